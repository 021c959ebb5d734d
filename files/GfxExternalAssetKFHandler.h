#pragma once
// The game's KF asset handler: the engine's, as the game's own class.

#include "platform/engine/entities/NiExternalAssetKFHandler.h"

class GfxExternalAssetKFHandler : public NiExternalAssetKFHandler {
public:
    GfxExternalAssetKFHandler() : NiExternalAssetKFHandler(false) {}
    ~GfxExternalAssetKFHandler() override;

    // The creator the entity start-up registers under the engine handler's key.
    static NiExternalAssetHandler* Create();
};
