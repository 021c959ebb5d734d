#pragma once
// Loads and saves graphs of engine objects in the NIF format (docs/formats.md). A stream holds the
// top-level objects of what it loaded, or of what it is about to save, and a search path that finds
// the texture files a scene names. One stream serves one load at a time; separate streams may load
// on separate threads.
//
// Every class a file may hold is registered by type name (NiStreamTypes.h) with the functions that
// read and write its block. Those functions use the block reading and writing members below.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/images/NiTexture.h"
#include "platform/engine/stream/NiSearchPath.h"
#include "platform/engine/stream/NiStreamIO.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class NiAVObject;
class NiBinaryStream;
class NiSourceTexture;
struct NiStreamType;

class NiStream : public NiMemObject {
public:
    static constexpr uint32_t NULL_LINK = 0xFFFFFFFFu;
    // The format version this build writes; older versions are read.
    static constexpr uint32_t CURRENT_VERSION = 1;

    NiStream();
    virtual ~NiStream();
    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;

    // Reads a whole file from the stream and adds its top-level objects after those already held.
    // False when the stream delivers no bytes or the data is not a well-formed file; nothing is
    // added then.
    bool Load(NiBinaryStream* istr);
    // Opens the file through the engine's file factory and loads it; the search path's reference
    // folder becomes the file's folder. The plain form makes the textures' renderer copies as it
    // goes.
    bool Load(const char* fileName);
    // deferTextures: reads everything, the textures' pixels included, and makes no renderer copy
    // and no device call, so it may run on any thread. CompleteDeferredTextures then makes the
    // copies on the client's thread.
    bool Load(const char* fileName, bool deferTextures);
    // Makes the renderer copies of the textures deferred loads read, then forgets them. Client's
    // thread; harmless when there are none.
    void CompleteDeferredTextures();
    unsigned int GetDeferredTextureCount() const { return static_cast<unsigned int>(m_kDeferredTextures.size()); }

    // Writes the top-level objects and everything they reach. False when an object's class is not
    // registered or the output refuses bytes.
    bool Save(NiBinaryStream* ostr);
    bool Save(const char* fileName);

    // Top-level objects. A loaded top-level object may point into a tree that no top-level object
    // keeps (the skeleton of a skin, the model a sequence or manager is bound to, listed without
    // it): the stream holds that tree as long as it holds the object. Whoever keeps such an object
    // past the stream keeps its tree too.
    void InsertObject(NiObject* object);
    // Empties the stream for the next load (pending deferred textures stay until completed).
    void RemoveAllObjects();
    unsigned int GetObjectCount() const { return static_cast<unsigned int>(m_kTopObjects.size()); }
    // Null past the last object.
    NiObject* GetObjectAt(unsigned int index) const;

    // Takes ownership of the search path and deletes the previous one. Without a search path names
    // are used as they stand.
    void SetSearchPath(NiSearchPath* searchPath);
    NiSearchPath* GetSearchPath() const { return m_pkSearchPath; }

    // Version of the file being read.
    uint32_t GetFileVersion() const { return m_uiFileVersion; }

    // Two object graphs hold the same streamed values (links compared object by object).
    static bool AreEqual(const NiObject* a, const NiObject* b);

    // --- For the registered load functions: reading the current object's block ---
    // Every read fails once the block runs out; a failed read fails the whole load.
    NiStreamReader& Reader() { return m_kBlock; }
    template <class T>
    bool Read(T& value) {
        return m_kBlock.Read(value);
    }
    bool ReadBool(bool& value) { return m_kBlock.ReadBool(value); }
    bool ReadFixedString(NiFixedString& text) { return m_kBlock.ReadFixedString(text); }
    // A count of items that take at least minItemBytes each in the block.
    bool ReadCount(uint32_t& count, size_t minItemBytes) { return m_kBlock.ReadCount(count, minItemBytes); }
    // A new NiAlloc array of count values read from the block (null for a count of 0); false when
    // the block is short or the allocation fails.
    template <class T>
    bool ReadNewArray(T*& values, size_t count);
    // A link to another object of the file (any class), or null.
    bool ReadLink(NiObject*& object);
    // A link that must be null or of class T (or derived).
    template <class T>
    bool ReadLink(T*& object) {
        NiObject* any = nullptr;
        if (!ReadLink(any))
            return false;
        object = NiDynamicCast(T, any);
        if (any && !object) {
            m_kBlock.Fail();
            return false;
        }
        return true;
    }
    // The object points at the node without holding it (a skin's bones, the model a sequence is
    // bound to); the node may be null.
    void AddUnheldLink(const NiObject* object, NiAVObject* node);
    // A step that needs the values of linked objects, which may not be read yet: it runs once every
    // block is read, in the order steps were added; false fails the load.
    void AddLinkStep(std::function<bool()> step) { m_kLinkSteps.push_back(std::move(step)); }
    // A texture by file name: found through the search path, read now, and given its renderer
    // copy now (plain form) or at completion (deferred form). Null when the plain form cannot load
    // the file; the deferred form always gives a texture.
    NiSourceTexture* LoadTexture(const char* fileName, const NiTexture::FormatPrefs& prefs);

    // --- For the registered save functions: writing the current object's block ---
    NiStreamWriter& Writer() { return *m_pkWriter; }
    template <class T>
    void Write(T value) {
        m_pkWriter->Write(value);
    }
    void WriteBool(bool value) { m_pkWriter->WriteBool(value); }
    void WriteFixedString(const NiFixedString& text) { m_pkWriter->WriteFixedString(text); }
    // A link to an object; the object and what it reaches are saved too. Null is allowed.
    void WriteLink(const NiObject* object);

private:
    struct Block;
    bool LoadBytes(const std::vector<uint8_t>& bytes);
    static bool ReadBlockTable(NiStreamReader& file, const std::vector<const NiStreamType*>& types,
                               std::vector<Block>& blocks);
    bool CreateEmptyObjects(const std::vector<Block>& blocks);
    bool LoadBlocks(const std::vector<Block>& blocks);
    bool RunLinkSteps();
    void HoldUnlistedTrees(const std::vector<uint32_t>& topIds);
    bool LoadFile(const char* fileName, bool deferTextures);
    uint32_t LinkId(const NiObject* object);

    std::vector<NiObjectPtr> m_kTopObjects;
    // Trees that top-level objects point into and no top-level object keeps.
    std::vector<NiObjectPtr> m_kHeldTrees;
    // Source textures of deferred loads that await their renderer copies.
    std::vector<NiTexturePtr> m_kDeferredTextures;
    NiSearchPath* m_pkSearchPath = nullptr;

    // Load in progress.
    NiStreamReader m_kBlock;
    std::vector<NiObjectPtr> m_kLoaded;
    std::vector<std::function<bool()>> m_kLinkSteps;
    std::vector<std::pair<const NiObject*, NiAVObject*>> m_kUnheldLinks;
    bool m_bLinksAvailable = false;
    bool m_bDeferTextures = false;
    uint32_t m_uiFileVersion = 0;

    // Save in progress.
    NiStreamWriter* m_pkWriter = nullptr;
    std::unordered_map<const NiObject*, uint32_t> m_kSaveIds;
    std::vector<const NiObject*> m_kSaveOrder;
};

template <class T>
bool NiStream::ReadNewArray(T*& values, size_t count) {
    values = nullptr;
    if (count == 0)
        return true;
    if (count > m_kBlock.GetRemaining() / sizeof(T)) {
        m_kBlock.Fail();
        return false;
    }
    values = NiAlloc<T>(count);
    if (!values) {
        m_kBlock.Fail();
        return false;
    }
    if (!m_kBlock.ReadArray(values, count)) {
        NiFree(values);
        values = nullptr;
        return false;
    }
    return true;
}
