#pragma once
// The game's NIF asset handler: the engine's, except that each NIF is read through the library's
// file access (CResource), so its textures are looked for beside the model.

#include "platform/engine/entities/NiExternalAssetNIFHandler.h"

class GfxExternalAssetNIFHandler : public NiExternalAssetNIFHandler {
public:
    GfxExternalAssetNIFHandler() : NiExternalAssetNIFHandler(false) {}

    // The creator the entity start-up registers under the engine handler's key.
    static NiExternalAssetHandler* Create();

protected:
    using NiExternalAssetNIFHandler::LoadAsset;
    // A file that does not load reports ERR_ASSET_LOAD_FAILED, one without a scene object first
    // ERR_ASSET_NOT_SCENE_OBJECT; nothing is stored then.
    bool LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors, NiExternalAssetManager* extra) override;
};
