#include "platform/engine/entities/NiExternalAssetKFHandler.h"

#include "platform/engine/entities/NiEntityStaticData.h"

NiExternalAssetKFHandler::NiExternalAssetKFHandler(bool cloneFromPristine)
    : NiExternalAssetHandler(cloneFromPristine) {}

NiExternalAssetKFHandler::~NiExternalAssetKFHandler() = default;

NiFixedString NiExternalAssetKFHandler::GetAssetType() const { return NiEntityStaticData::KFAssetType(); }

void NiExternalAssetKFHandler::UnloadAll() {
    NiExternalAssetHandler::UnloadAll();
    m_kSequences.clear();
}

std::vector<NiControllerSequencePtr> NiExternalAssetKFHandler::GetSequences(const NiFixedString& name) const {
    const auto it = m_kSequences.find(name);
    return it == m_kSequences.end() ? std::vector<NiControllerSequencePtr>() : it->second;
}

bool NiExternalAssetKFHandler::LoadAsset(const NiFixedString& name, bool fromPristineList,
                                         NiEntityErrorInterface* errors, NiExternalAssetManager* extra) {
    if (!LoadAsset(name, errors, extra))
        return false;
    m_kNameMap[name] = fromPristineList;
    return true;
}

bool NiExternalAssetKFHandler::LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors,
                                         NiExternalAssetManager*) {
    std::vector<NiControllerSequencePtr> sequences;
    if (!name.Exists() || NiControllerSequence::CreateAllFromFile(name.c_str(), sequences) == 0) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED, name);
        return false;
    }
    StoreAsset(name, sequences.front(), false);
    m_kSequences[name] = std::move(sequences);
    return true;
}
