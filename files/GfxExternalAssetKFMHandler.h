#pragma once
// The game's KFM asset handler: the engine's, except that its actor managers are gbActorManagers,
// whose model NIF is read through the library's stream from the KFM's own folder.

#include "platform/engine/entities/NiExternalAssetKFMHandler.h"

class GfxExternalAssetKFMHandler : public NiExternalAssetKFMHandler {
public:
    GfxExternalAssetKFMHandler() : NiExternalAssetKFMHandler(false) {}

    // The creator the entity start-up registers under the engine handler's key.
    static NiExternalAssetHandler* Create();

protected:
    NiActorManager* CreateActorManager(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                       NiStream* stream) override;
};
