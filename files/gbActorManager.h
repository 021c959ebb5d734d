#pragma once
// The game's actor manager: the engine's, except that the model NIF of a KFM is read through the
// library's stream WhFile from the KFM's own folder, under the file name of the model path the KFM
// holds (any folder in that path is dropped). KF files keep the paths the KFM gives them, relative
// to the KFM's folder.

#include <string>

#include "platform/engine/animation/NiActorManager.h"

class NiKFMTool;
class NiStream;

class gbActorManager : public NiActorManager {
public:
    gbActorManager(NiKFMTool* tool, bool cumulative) : NiActorManager(tool, cumulative) {}

    // A new KFM tool reads the file (through the engine's file hook); then Create. Null when the
    // KFM cannot be read.
    static gbActorManager* CreateFromFile(const char* kfmPath, bool cumulative, bool loadFiles, NiStream* stream);
    // A manager over the tool, whose base path becomes the KFM's drive and folder. With loadFiles,
    // the model and then every sequence load through the stream (one of its own when none is
    // given). Null when the model cannot be read or holds no scene object first, or the base path
    // exceeds 259 characters; a missing KF file only leaves its sequence out.
    static gbActorManager* Create(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                  NiStream* stream);
    // With loadModel, the stream loads the model file; its first object must be a scene object and
    // becomes the model root. False when the tool names no model or that fails.
    bool LoadFiles(NiStream* stream, bool loadModel);
};

// Everything after the last "\\" (the whole path when it has none).
std::string GetFileNamePart(const std::string& path);
// Everything up to and including the last "\\"; when that is the path's last character, up to and
// including the one before it (the parent folder). Empty when the path holds no "\\".
std::string GetDirectoryPart(const std::string& path);
