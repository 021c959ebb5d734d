#pragma once
// The state of one clone: the map from originals to their copies and the copy mode for names.

#include <cstddef>
#include <unordered_map>
#include <unordered_set>

class NiObject;

class NiCloningProcess {
public:
    // How names are copied: not at all, exactly, or with the append character added.
    enum CopyType { COPY_NONE = 0, COPY_EXACT = 1, COPY_UNIQUE = 2 };
    static constexpr size_t DEFAULT_HASH_SIZE = 37;

    explicit NiCloningProcess(CopyType copyType = COPY_EXACT, size_t hashSize = DEFAULT_HASH_SIZE);
    NiCloningProcess(const NiCloningProcess&) = delete;
    NiCloningProcess& operator=(const NiCloningProcess&) = delete;

    // The copy already made of an original, or null.
    NiObject* FindClone(const NiObject* original) const;
    // The copy of an original, made now if none exists yet; null for null or a failed copy.
    NiObject* CloneObject(NiObject* original);
    // The copy of original when one was made in this process, otherwise original itself: for links
    // that may point outside the copied tree.
    NiObject* Remap(NiObject* original) const;
    void AddClone(const NiObject* original, NiObject* clone);
    // True the first time an original is offered: the link step runs once per original.
    bool MarkProcessed(const NiObject* original);

    CopyType m_eCopyType;
    char m_cAppendChar = '$';

private:
    std::unordered_map<const NiObject*, NiObject*> m_kCloneMap;
    std::unordered_set<const NiObject*> m_kProcessed;
};
