#pragma once
// The KF asset handler: each asset is a KF file; every sequence of it is kept, the first also as
// the asset's object.

#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/entities/NiExternalAssetHandler.h"

class NiExternalAssetKFHandler : public NiExternalAssetHandler {
public:
    explicit NiExternalAssetKFHandler(bool cloneFromPristine);
    ~NiExternalAssetKFHandler() override;

    // "KF" (empty outside the entity static data's start-up and shutdown).
    NiFixedString GetAssetType() const override;
    void UnloadAll() override;

    // The loaded sequences of an asset, in file order; empty when it is not loaded.
    std::vector<NiControllerSequencePtr> GetSequences(const NiFixedString& name) const;

protected:
    // A file without sequences, or one that cannot be read, reports ERR_ASSET_LOAD_FAILED.
    virtual bool LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors, NiExternalAssetManager* extra);
    bool LoadAsset(const NiFixedString& name, bool fromPristineList, NiEntityErrorInterface* errors,
                   NiExternalAssetManager* extra) override;

private:
    std::map<NiFixedString, std::vector<NiControllerSequencePtr>> m_kSequences;
};
