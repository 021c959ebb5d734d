#include "platform/engine/entities/NiExternalAssetNIFHandler.h"

#include "platform/engine/entities/NiEntityStaticData.h"
#include "platform/engine/scene/NiAVObject.h"

NiExternalAssetNIFHandler::NiExternalAssetNIFHandler(bool cloneFromPristine)
    : NiExternalAssetHandler(cloneFromPristine) {}

NiExternalAssetNIFHandler::~NiExternalAssetNIFHandler() = default;

NiFixedString NiExternalAssetNIFHandler::GetAssetType() const { return NiEntityStaticData::NIFAssetType(); }

bool NiExternalAssetNIFHandler::LoadAsset(const NiFixedString& name, bool, NiEntityErrorInterface* errors,
                                          NiExternalAssetManager* extra) {
    return LoadAsset(name, errors, extra);
}

bool NiExternalAssetNIFHandler::LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors,
                                          NiExternalAssetManager*) {
    m_kStream.RemoveAllObjects();
    if (!name.Exists() || !m_kStream.Load(name.c_str())) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED, name);
        return false;
    }
    return StoreStreamScene(name, errors);
}

bool NiExternalAssetNIFHandler::StoreStreamScene(const NiFixedString& name, NiEntityErrorInterface* errors) {
    NiAVObject* scene = NiDynamicCast(NiAVObject, m_kStream.GetObjectAt(0));
    if (!scene) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_NOT_SCENE_OBJECT, name);
        m_kStream.RemoveAllObjects();
        return false;
    }
    StoreAsset(name, scene, false);
    m_kStream.RemoveAllObjects();
    return true;
}
