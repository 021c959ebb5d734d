/*
 * Loads a NIF through CResource into the handler's stream, then stores the scene found there.
 */
#include "files/GfxExternalAssetNIFHandler.h"

#include "files/CResource.h"

NiExternalAssetHandler* GfxExternalAssetNIFHandler::Create() { return new GfxExternalAssetNIFHandler; }

bool GfxExternalAssetNIFHandler::LoadAsset(const NiFixedString& name, NiEntityErrorInterface* errors,
                                           NiExternalAssetManager*) {
    // The stream is reused between loads, so the previous NIF's objects must go first.
    m_kStream.RemoveAllObjects();
    if (!name.Exists() || !CResource::GetInstance()->LoadNiStream(name.c_str(), &m_kStream)) {
        Report(errors, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED, name);
        return false;
    }
    return StoreStreamScene(name, errors);
}
