/*
 * A KFM path becomes an actor manager in steps: the tool reads the KFM, Create sets its base path,
 * LoadFiles loads the model and sets the root, and the sequences follow. Two helpers split paths
 * at the last backslash.
 */
#include "files/gbActorManager.h"

#include <memory>

#include "files/WhFile.h"
#include "platform/engine/animation/NiKFMTool.h"
#include "platform/engine/files/NiPath.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/stream/NiStream.h"

gbActorManager* gbActorManager::CreateFromFile(const char* kfmPath, bool cumulative, bool loadFiles, NiStream* stream) {
    NiKFMToolPtr tool = new NiKFMTool;
    if (!tool || !kfmPath || !tool->ReadFile(kfmPath))
        return nullptr;
    return Create(tool, kfmPath, cumulative, loadFiles, stream);
}

gbActorManager* gbActorManager::Create(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                       NiStream* stream) {
    if (!tool || !kfmPath)
        return nullptr;
    std::string drive;
    std::string directory;
    NiPath::Split(kfmPath, &drive, &directory, nullptr, nullptr);
    const std::string basePath = drive + directory;
    // A base path cut to fit would look for the model in another folder.
    if (basePath.size() > WhFile::kMaxNameLength)
        return nullptr;
    // Must come before LoadFiles, which builds the model's path from it.
    tool->SetBaseKFMPath(basePath.c_str());

    gbActorManager* manager = new gbActorManager(tool, cumulative);
    if (!manager || !loadFiles)
        return manager;

    // Declared outside the branch so that a stream made here lives until the sequences have
    // loaded.
    std::unique_ptr<NiStream> ownStream;
    if (!stream) {
        ownStream.reset(new NiStream);
        stream = ownStream.get();
    }
    if (!stream || !manager->LoadFiles(stream, true)) {
        // The manager is not yet handed out, so a failed load must free it here.
        delete manager;
        return nullptr;
    }
    // Runs only after the model root is set; its result does not affect the return value.
    manager->LoadAllSequences(stream);
    return manager;
}

bool gbActorManager::LoadFiles(NiStream* stream, bool loadModel) {
    NiKFMTool* tool = GetKFMTool();
    if (!stream || !tool || tool->GetModelPath().empty())
        return false;
    if (loadModel) {
        // With base path "C:\Data\" and a model path ending in "\old\a.nif", the file read is
        // "C:\Data\a.nif".
        const std::string fileName = GetFileNamePart(tool->GetFullModelPath());
        WhFile file((tool->GetBaseKFMPath() + fileName).c_str());
        // The model's objects are the stream's first, as when the engine loads a model.
        stream->RemoveAllObjects();
        if (!stream->Load(&file))
            return false;
    }
    // Without loadModel, this takes the first object the caller's stream already holds.
    NiAVObject* root = NiDynamicCast(NiAVObject, stream->GetObjectAt(0));
    // The cast gives null for an object of another kind, which counts as failure.
    return root && ChangeNIFRoot(root);
}

std::string GetFileNamePart(const std::string& path) {
    const size_t separator = path.rfind('\\');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string GetDirectoryPart(const std::string& path) {
    size_t separator = path.rfind('\\');
    if (separator == std::string::npos)
        return std::string();
    if (separator + 1 == path.size()) {
        // At index 0, separator - 1 would wrap round and the search would find the same backslash
        // again.
        if (separator == 0)
            return std::string();
        // For "a\b\" the last separator is at 3, the search from 2 finds 1, and the result is
        // "a\". For "a\" there is none before it, so the result is empty.
        separator = path.rfind('\\', separator - 1);
        if (separator == std::string::npos)
            return std::string();
    }
    return path.substr(0, separator + 1);
}
