#pragma once
// The NIF asset handler: each asset is a NIF file whose first top-level object must be a scene
// object; that object is kept under the asset's name.

#include "platform/engine/entities/NiExternalAssetHandler.h"

class NiExternalAssetNIFHandler : public NiExternalAssetHandler {
public:
    explicit NiExternalAssetNIFHandler(bool cloneFromPristine);
    ~NiExternalAssetNIFHandler() override;

    // "NIF" (empty outside the entity static data's start-up and shutdown).
    NiFixedString GetAssetType() const override;

protected:
    // Reads the file with the handler's stream. A file that does not load reports
    // ERR_ASSET_LOAD_FAILED, one without a scene object first ERR_ASSET_NOT_SCENE_OBJECT; nothing
    // is stored then.
    virtual bool LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors, NiExternalAssetManager* extra);
    bool LoadAsset(const NiFixedString& name, bool fromPristineList, NiEntityErrorInterface* errors,
                   NiExternalAssetManager* extra) override;
    // After a load by whatever means: the stream's first object checked and stored, the stream reset.
    bool StoreStreamScene(const NiFixedString& name, NiEntityErrorInterface* errors);
};
