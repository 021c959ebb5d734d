#include "platform/engine/core/NiCloningProcess.h"

#include "platform/engine/core/NiObject.h"

NiCloningProcess::NiCloningProcess(CopyType copyType, size_t hashSize)
    : m_eCopyType(copyType), m_kCloneMap(hashSize), m_kProcessed(hashSize) {}

NiObject* NiCloningProcess::FindClone(const NiObject* original) const {
    auto it = m_kCloneMap.find(original);
    return it == m_kCloneMap.end() ? nullptr : it->second;
}

NiObject* NiCloningProcess::CloneObject(NiObject* original) {
    if (!original)
        return nullptr;
    if (NiObject* clone = FindClone(original))
        return clone;
    return original->CreateClone(*this);
}

NiObject* NiCloningProcess::Remap(NiObject* original) const {
    NiObject* clone = FindClone(original);
    return clone ? clone : original;
}

void NiCloningProcess::AddClone(const NiObject* original, NiObject* clone) { m_kCloneMap[original] = clone; }

bool NiCloningProcess::MarkProcessed(const NiObject* original) { return m_kProcessed.insert(original).second; }
