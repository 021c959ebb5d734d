#pragma once
// The KFM asset handler: each asset is a KFM file made into an actor manager with its model and
// sequences, read through the handler's stream. How the manager is made from the KFM tool is the
// one step a derived handler may change (CreateActorManager).

#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/entities/NiExternalAssetHandler.h"

class NiExternalAssetKFMHandler : public NiExternalAssetHandler {
public:
    explicit NiExternalAssetKFMHandler(bool cloneFromPristine);
    ~NiExternalAssetKFMHandler() override;

    // "KFM" (empty outside the entity static data's start-up and shutdown).
    NiFixedString GetAssetType() const override;

protected:
    // The tool reads the file; then the manager is made (CreateActorManager with cumulative
    // animations off, files loaded, the handler's stream). A KFM that cannot be read or a manager
    // that cannot be made reports ERR_ASSET_LOAD_FAILED.
    bool LoadAsset(const NiFixedString& name, bool fromPristineList, NiEntityErrorInterface* errors,
                   NiExternalAssetManager* extra) override;
    virtual NiActorManager* CreateActorManager(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                               NiStream* stream);
};
