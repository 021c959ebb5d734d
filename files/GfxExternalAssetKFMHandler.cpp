/*
 * Creates the KFM handler and overrides the base's actor manager factory, passing its arguments
 * unchanged to gbActorManager.
 */
#include "files/GfxExternalAssetKFMHandler.h"

#include "files/gbActorManager.h"

NiExternalAssetHandler* GfxExternalAssetKFMHandler::Create() { return new GfxExternalAssetKFMHandler; }

NiActorManager* GfxExternalAssetKFMHandler::CreateActorManager(NiKFMTool* tool, const char* kfmPath, bool cumulative,
                                                               bool loadFiles, NiStream* stream) {
    return gbActorManager::Create(tool, kfmPath, cumulative, loadFiles, stream);
}
