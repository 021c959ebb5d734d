/*
 * Reads a NIF file into linked objects and writes such a graph back. A load first parses the type
 * table, block table and top list into locals, then makes the objects, fills them from their
 * blocks, runs the postponed link steps and keeps the top-level objects. An object's id is its
 * position in the block table, and links are stored as these ids. A save starts from the top-level
 * objects and grows its list as save functions write links. Both use members as scratch space for
 * the call in progress, so calls on one stream must not overlap.
 */
#include "platform/engine/stream/NiStream.h"

#include "platform/engine/files/NiBinaryStream.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/stream/NiStreamTypes.h"

#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

namespace {

constexpr uint8_t kMagic[4] = {'N', 'I', 'F', 0};

// Whether every top-level scene object is a root or lies in the tree of a top-level root. A file
// that lists a subtree but not the tree it is in would have that tree freed once the load ends,
// while skins and sequences of the subtree still point into it. Nodes a good walk passed are
// remembered, so no node is walked twice.
bool TopObjectsKeepTheirTrees(const std::vector<NiObjectPtr>& loaded, const std::vector<uint32_t>& topIds) {
    std::unordered_set<const NiObject*> kept;
    // All listed objects go in before any walk, so the order of the top list does not matter.
    for (uint32_t id : topIds)
        kept.insert(loaded[id]);
    std::vector<const NiAVObject*> walked;
    for (uint32_t id : topIds) {
        const NiAVObject* object = NiDynamicCast(NiAVObject, loaded[id].Get());
        if (!object || !object->GetParent())
            continue;
        walked.clear();
        const NiAVObject* at = object->GetParent();
        // Stopping at a listed object that has a parent of its own is enough, since that object
        // gets its own walk in this loop.
        while (at && !kept.count(at)) {
            walked.push_back(at);
            at = at->GetParent();
        }
        // The walk ran past the root without meeting a listed object, so nothing in the list keeps
        // this tree.
        if (!at)
            return false;
        kept.insert(walked.begin(), walked.end());
    }
    return true;
}

// The class names the file uses.
bool ReadTypeTable(NiStreamReader& file, std::vector<const NiStreamType*>& types) {
    uint32_t typeCount = 0;
    if (!file.ReadCount(typeCount, sizeof(uint32_t)))
        return false;
    types.resize(typeCount);
    for (uint32_t i = 0; i < typeCount; ++i) {
        std::string name;
        if (!file.ReadString(name))
            return false;
        // An unregistered class name fails the load even when no block uses it.
        types[i] = NiStreamFindType(name.c_str());
        if (!types[i])
            return false;
    }
    return true;
}

// The ids of the top-level objects, which end the file.
bool ReadTopList(NiStreamReader& file, size_t objectCount, std::vector<uint32_t>& topIds) {
    uint32_t topCount = 0;
    if (!file.ReadCount(topCount, sizeof(uint32_t)))
        return false;
    topIds.resize(topCount);
    if (!file.ReadArray(topIds.data(), topCount) || !file.AtEnd())
        return false;
    // Checked once here; the later steps index m_kLoaded with these ids unchecked.
    for (uint32_t id : topIds) {
        if (id >= objectCount)
            return false;
    }
    return true;
}

}  // namespace

// One object's entry in the file: its class and its block.
struct NiStream::Block {
    const NiStreamType* m_pkType;
    // Points into the file's bytes and owns nothing, so the byte buffer must outlive every use of
    // the block table.
    const uint8_t* m_pucData;
    uint32_t m_uiSize;
};

NiStream::NiStream() : m_pkSearchPath(new NiSearchPath) {}

NiStream::~NiStream() { delete m_pkSearchPath; }

bool NiStream::Load(NiBinaryStream* istr) {
    if (!istr)
        return false;
    std::vector<uint8_t> bytes;
    // A NiFile can tell its size beforehand; for another kind of stream 0 is passed.
    NiFile* file = dynamic_cast<NiFile*>(istr);
    if (!NiStreamReadAll(*istr, bytes, file ? file->GetFileSize() : 0))
        return false;
    return LoadBytes(bytes);
}

bool NiStream::Load(const char* fileName) { return LoadFile(fileName, false); }

bool NiStream::Load(const char* fileName, bool deferTextures) { return LoadFile(fileName, deferTextures); }

bool NiStream::LoadFile(const char* fileName, bool deferTextures) {
    std::vector<uint8_t> bytes;
    if (!fileName || !NiStreamReadFile(fileName, bytes))
        return false;
    // Set before the blocks are read, because load functions may look up textures through the
    // search path. The new folder stays even if the load then fails.
    if (m_pkSearchPath)
        m_pkSearchPath->SetFilePath(fileName);
    m_bDeferTextures = deferTextures;
    const bool loaded = LoadBytes(bytes);
    // The flag covers this one load; a later load from a stream must not inherit it.
    m_bDeferTextures = false;
    return loaded;
}

bool NiStream::LoadBytes(const std::vector<uint8_t>& bytes) {
    NiStreamReader file(bytes.data(), bytes.size());
    uint32_t version = 0;
    std::vector<const NiStreamType*> types;
    std::vector<Block> blocks;
    std::vector<uint32_t> topIds;
    // Up to here just locals are filled, so a malformed table leaves the stream's members as they
    // were.
    if (!file.ReadHeader(kMagic, CURRENT_VERSION, version) || !ReadTypeTable(file, types) ||
        !ReadBlockTable(file, types, blocks) || !ReadTopList(file, blocks.size(), topIds))
        return false;

    m_uiFileVersion = version;
    m_kLoaded.assign(blocks.size(), nullptr);
    // The order matters: links need the objects to exist, link steps need every block read, and
    // the tree check needs the parents set. The first failure skips the rest.
    bool ok = CreateEmptyObjects(blocks) && LoadBlocks(blocks) && RunLinkSteps() &&
              TopObjectsKeepTheirTrees(m_kLoaded, topIds);
    // Dropped on failure too, so that no step is left to run in the next load.
    m_kLinkSteps.clear();
    if (ok) {
        for (uint32_t id : topIds)
            m_kTopObjects.push_back(m_kLoaded[id]);
        // Must come before m_kLoaded is cleared, while that list still keeps the unlisted nodes
        // alive.
        HoldUnlistedTrees(topIds);
    }
    m_kUnheldLinks.clear();
    // Lets go of the load's own references; objects that neither a top-level object nor a held
    // tree keeps are freed here.
    m_kLoaded.clear();
    return ok;
}

// Every object's class and block, before anything is made.
bool NiStream::ReadBlockTable(NiStreamReader& file, const std::vector<const NiStreamType*>& types,
                              std::vector<Block>& blocks) {
    uint32_t objectCount = 0;
    // A block takes at least a type index and a size, 8 bytes.
    if (!file.ReadCount(objectCount, 2 * sizeof(uint32_t)))
        return false;
    blocks.resize(objectCount);
    for (Block& block : blocks) {
        uint32_t typeIndex = 0;
        if (!file.Read(typeIndex) || typeIndex >= types.size() || !file.Read(block.m_uiSize))
            return false;
        block.m_pkType = types[typeIndex];
        block.m_pucData = file.Take(block.m_uiSize);
        if (!block.m_pucData)
            return false;
    }
    return true;
}

// Objects made empty, so that every link resolves while the blocks are read.
bool NiStream::CreateEmptyObjects(const std::vector<Block>& blocks) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Types with m_pfnLoadNew leave their slot null here; LoadBlocks fills it.
        if (blocks[i].m_pkType->m_pfnCreate && !blocks[i].m_pkType->m_pfnLoadNew) {
            m_kLoaded[i] = blocks[i].m_pkType->m_pfnCreate();
            if (!m_kLoaded[i])
                return false;
        }
    }
    return true;
}

// Objects made from their values come first; they hold no links. Then the empty objects read
// their blocks, links and all.
bool NiStream::LoadBlocks(const std::vector<Block>& blocks) {
    bool ok = true;
    // While this is false ReadLink refuses anything but a null link, as slots may still be empty.
    m_bLinksAvailable = false;
    for (size_t i = 0; ok && i < blocks.size(); ++i) {
        if (!blocks[i].m_pkType->m_pfnLoadNew)
            continue;
        m_kBlock = NiStreamReader(blocks[i].m_pucData, blocks[i].m_uiSize);
        NiObject* made = nullptr;
        ok = blocks[i].m_pkType->m_pfnLoadNew(*this, made);
        // Stored before the checks, so that an object made by a failed load is released along with
        // m_kLoaded.
        m_kLoaded[i] = made;
        // A block must be used up exactly: a function that reads 8 bytes of a 12-byte block fails
        // the load.
        ok = ok && !m_kBlock.Failed() && m_kBlock.AtEnd();
    }
    m_bLinksAvailable = true;
    for (size_t i = 0; ok && i < blocks.size(); ++i) {
        if (blocks[i].m_pkType->m_pfnLoadNew)
            continue;
        m_kBlock = NiStreamReader(blocks[i].m_pucData, blocks[i].m_uiSize);
        // Linked objects exist by now, but those with a higher id may still be unread; work that
        // needs their values belongs in AddLinkStep.
        ok = blocks[i].m_pkType->m_pfnLoad(*this, m_kLoaded[i]);
        ok = ok && !m_kBlock.Failed() && m_kBlock.AtEnd();
    }
    m_bLinksAvailable = false;
    // Leaves no reader pointing into the file's bytes, which go away after the load.
    m_kBlock = NiStreamReader();
    return ok;
}

// The steps that needed linked objects' values, in the order they were added.
bool NiStream::RunLinkSteps() {
    for (size_t i = 0; i < m_kLinkSteps.size(); ++i) {
        if (!m_kLinkSteps[i]())
            return false;
    }
    return true;
}

void NiStream::HoldUnlistedTrees(const std::vector<uint32_t>& topIds) {
    // Once the load ends only top-level objects are held: a tree none of them keeps is freed, and
    // a top-level object pointing into it would point at freed nodes.
    std::unordered_set<const NiObject*> kept;
    for (uint32_t id : topIds)
        kept.insert(m_kLoaded[id]);
    // A separate copy, because kept grows with tree roots below and those must not count as
    // top-level.
    const std::unordered_set<const NiObject*> top = kept;
    for (const auto& [object, node] : m_kUnheldLinks) {
        if (!node || !top.count(object))
            continue;
        // Climbs to the root because holding the node alone would not keep its parents.
        NiAVObject* root = node;
        while (root->GetParent())
            root = root->GetParent();
        // Inserting succeeds once per root and not for listed roots, so a skin with 30 bones in
        // one unlisted skeleton adds one entry.
        if (kept.insert(root).second)
            m_kHeldTrees.push_back(root);
    }
}

void NiStream::AddUnheldLink(const NiObject* object, NiAVObject* node) {
    if (object && node)
        m_kUnheldLinks.emplace_back(object, node);
}

bool NiStream::ReadLink(NiObject*& object) {
    // Callers get null on every failing path, not a stale pointer.
    object = nullptr;
    uint32_t id = 0;
    if (!m_kBlock.Read(id))
        return false;
    if (id == NULL_LINK)
        return true;
    if (!m_bLinksAvailable || id >= m_kLoaded.size()) {
        // Marks the block as failed, so the load is refused even if the caller ignores the result.
        m_kBlock.Fail();
        return false;
    }
    object = m_kLoaded[id];
    return true;
}

bool NiStream::Save(NiBinaryStream* ostr) {
    if (!ostr)
        return false;
    // The blocks go to a buffer of their own, because the type table and object count stand before
    // them in the file and are known only once every object is saved.
    NiStreamWriter body;
    std::vector<const NiStreamType*> types;
    std::map<const NiStreamType*, uint32_t> typeIndex;
    m_kSaveIds.clear();
    m_kSaveOrder.clear();
    m_pkWriter = &body;

    std::vector<uint32_t> topIds;
    // Top-level objects take the first ids. With A and B on top they get 0 and 1, and a C first
    // linked while A is saved gets 2.
    for (const NiObjectPtr& object : m_kTopObjects)
        topIds.push_back(LinkId(object));

    // Objects are saved in the order their first link reached them; saving one may add more.
    bool ok = true;
    // The size is read anew each round, since m_pfnSave can append objects through WriteLink.
    for (size_t i = 0; ok && i < m_kSaveOrder.size(); ++i) {
        const NiObject* object = m_kSaveOrder[i];
        const NiStreamType* type = NiStreamFindType(object->GetRTTI());
        if (!type) {
            ok = false;
            break;
        }
        auto [it, added] = typeIndex.try_emplace(type, static_cast<uint32_t>(types.size()));
        if (added)
            types.push_back(type);
        body.Write<uint32_t>(it->second);
        const size_t sizeAt = body.GetSize();
        // Holds the place of the block size, which is known after the save function has run. With
        // sizeAt 100 and a 20-byte block the buffer ends at 124, and 124 - 100 - 4 gives 20.
        body.Write<uint32_t>(0);
        ok = type->m_pfnSave(*this, object);
        const size_t size = body.GetSize() - sizeAt - sizeof(uint32_t);
        ok = ok && size <= UINT32_MAX;
        body.PatchU32(sizeAt, static_cast<uint32_t>(size));
    }
    // The writer is a local of this call, so the pointer must not outlast it.
    m_pkWriter = nullptr;
    // Taken before the list is cleared; the file header part below still needs it.
    const uint32_t objectCount = static_cast<uint32_t>(m_kSaveOrder.size());
    m_kSaveIds.clear();
    m_kSaveOrder.clear();
    if (!ok)
        return false;

    // The output is put together after every object has been saved, so an object that fails leaves
    // the stream unwritten.
    NiStreamWriter out;
    out.WriteHeader(kMagic, CURRENT_VERSION);
    out.Write<uint32_t>(static_cast<uint32_t>(types.size()));
    for (const NiStreamType* type : types)
        out.WriteString(type->m_pcName);
    out.Write<uint32_t>(objectCount);
    out.WriteBytes(body.GetBytes().data(), body.GetSize());
    out.Write<uint32_t>(static_cast<uint32_t>(topIds.size()));
    out.WriteArray(topIds.data(), topIds.size());
    return NiStreamWriteAll(*ostr, out.GetBytes());
}

bool NiStream::Save(const char* fileName) {
    std::unique_ptr<NiFile> file(fileName ? NiFile::GetFile(fileName, NiFile::WRITE_ONLY) : nullptr);
    return file && *file && Save(file.get());
}

uint32_t NiStream::LinkId(const NiObject* object) {
    if (!object)
        return NULL_LINK;
    // The id is the position the object takes in m_kSaveOrder, which is also its block's position
    // in the file. A repeated object gets its first id back, so shared objects are saved once and
    // cycles end.
    auto [it, added] = m_kSaveIds.try_emplace(object, static_cast<uint32_t>(m_kSaveOrder.size()));
    if (added)
        m_kSaveOrder.push_back(object);
    return it->second;
}

// Valid just during Save, while m_pkWriter is set.
void NiStream::WriteLink(const NiObject* object) { m_pkWriter->Write<uint32_t>(LinkId(object)); }

void NiStream::InsertObject(NiObject* object) {
    if (object)
        m_kTopObjects.push_back(object);
}

void NiStream::RemoveAllObjects() {
    // Top-level objects are released before the trees they may point into.
    m_kTopObjects.clear();
    m_kHeldTrees.clear();
}

NiObject* NiStream::GetObjectAt(unsigned int index) const {
    return index < m_kTopObjects.size() ? m_kTopObjects[index].Get() : nullptr;
}

void NiStream::SetSearchPath(NiSearchPath* searchPath) {
    // Setting the current path again must do nothing; going on would delete it and then store the
    // dead pointer.
    if (searchPath == m_pkSearchPath)
        return;
    delete m_pkSearchPath;
    m_pkSearchPath = searchPath;
}

bool NiStream::AreEqual(const NiObject* a, const NiObject* b) {
    NiStreamCompare compare;
    return compare.Links(a, b);
}
