#include "platform/engine/entities/NiExternalAssetKFMHandler.h"

#include "platform/engine/entities/NiEntityStaticData.h"

NiExternalAssetKFMHandler::NiExternalAssetKFMHandler(bool cloneFromPristine)
    : NiExternalAssetHandler(cloneFromPristine) {}

NiExternalAssetKFMHandler::~NiExternalAssetKFMHandler() = default;

NiFixedString NiExternalAssetKFMHandler::GetAssetType() const { return NiEntityStaticData::KFMAssetType(); }

bool NiExternalAssetKFMHandler::LoadAsset(const NiFixedString& name, bool fromPristineList,
                                          NiEntityErrorInterface* errors, NiExternalAssetManager*) {
    NiKFMToolPtr tool = new NiKFMTool;
    if (!tool || !name.Exists() || !tool->ReadFile(name.c_str())) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED, name);
        return false;
    }
    m_kStream.RemoveAllObjects();
    NiActorManagerPtr manager = CreateActorManager(tool, name.c_str(), false, true, &m_kStream);
    m_kStream.RemoveAllObjects();
    if (!manager) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED, name);
        return false;
    }
    StoreAsset(name, manager, fromPristineList);
    return true;
}

NiActorManager* NiExternalAssetKFMHandler::CreateActorManager(NiKFMTool* tool, const char* kfmPath, bool cumulative,
                                                              bool loadFiles, NiStream* stream) {
    return NiActorManager::Create(tool, kfmPath, cumulative, loadFiles, stream);
}
