// The actor manager's creation from files and its model load through a stream.

#include "platform/engine/animation/NiActorManager.h"

#include "platform/engine/stream/NiStream.h"

#include <memory>

// The tool's smart pointer keeps it alive until the manager holds a reference of its own.
NiActorManager* NiActorManager::Create(const char* kfmPath, bool cumulative, bool loadFiles, NiStream* stream) {
    NiKFMToolPtr tool = new NiKFMTool;
    if (!tool || !tool->ReadFile(kfmPath))
        return nullptr;
    return Create(tool, kfmPath, cumulative, loadFiles, stream);
}

NiActorManager* NiActorManager::Create(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                       NiStream* stream) {
    if (!tool)
        return nullptr;
    // The base path is the KFM path up to and including its last separator: "data\actors\wolf.kfm"
    // gives "data\actors\", and a bare file name gives an empty path. A null path leaves the
    // tool's base path unchanged.
    if (kfmPath) {
        const std::string path(kfmPath);
        const size_t separator = path.find_last_of("\\/");
        tool->SetBaseKFMPath(separator == std::string::npos ? "" : path.substr(0, separator + 1).c_str());
    }
    NiActorManager* manager = new NiActorManager(tool, cumulative);
    if (!manager || !loadFiles)
        return manager;
    std::unique_ptr<NiStream> own;
    // A private stream lives only until this function returns; the manager keeps the model through
    // its own reference.
    if (!stream) {
        own.reset(new NiStream);
        stream = own.get();
    }
    if (!manager->LoadNIFFile(*stream)) {
        delete manager;
        return nullptr;
    }
    // The result is ignored, so a manager with a model but missing sequences is still returned.
    manager->LoadAllSequences(stream);
    return manager;
}

bool NiActorManager::LoadNIFFile(NiStream& stream, bool loadFile, bool deferTextures) {
    if (!m_spKFMTool || m_spKFMTool->GetModelPath().empty())
        return false;
    if (loadFile) {
        // Emptied first, so that object 0 below comes from this file. Without loadFile the
        // caller's stream contents are used as they are.
        stream.RemoveAllObjects();
        if (!stream.Load(m_spKFMTool->GetFullModelPath().c_str(), deferTextures))
            return false;
    }
    // The cast yields null when the first object is not a scene object, and the current root then
    // stays in place.
    NiAVObject* root = NiDynamicCast(NiAVObject, stream.GetObjectAt(0));
    return root && ChangeNIFRoot(root);
}

bool NiActorManager::LoadAllSequences(NiStream*) {
    if (!m_spKFMTool)
        return false;
    for (SequenceID id : m_spKFMTool->GetSequenceIDs())
        LoadSequence(id);
    return true;
}

bool NiActorManager::LoadSequence(SequenceID id) {
    const NiKFMTool::Sequence* record = m_spKFMTool ? m_spKFMTool->GetSequence(id) : nullptr;
    // A negative index is refused before the cast below would turn it into a huge unsigned one.
    if (!record || record->m_iAnimIndex < 0)
        return false;
    NiControllerSequencePtr sequence = NiControllerSequence::CreateFromFile(
        m_spKFMTool->GetFullKFFilename(id).c_str(), static_cast<unsigned int>(record->m_iAnimIndex));
    return sequence && ChangeSequence(id, sequence);
}
