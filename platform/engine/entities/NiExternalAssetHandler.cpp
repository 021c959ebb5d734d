#include "platform/engine/entities/NiExternalAssetHandler.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

NiExternalAssetHandler::NiExternalAssetHandler(bool cloneFromPristine) : m_bCloneFromPristine(cloneFromPristine) {}

NiExternalAssetHandler::~NiExternalAssetHandler() = default;

bool NiExternalAssetHandler::CanHandleParams(NiExternalAssetParams* params) const {
    const NiFixedString name = GetAssetName(params);
    const NiFixedString type = GetAssetType();
    if (!name.Exists() || !type.Exists())
        return false;
    const char* dot = std::strrchr(name.c_str(), '.');
    return dot && strcasecmp(dot + 1, type.c_str()) == 0;
}

bool NiExternalAssetHandler::Register(NiExternalAssetParams* params) {
    if (!CanHandleParams(params))
        return false;
    std::vector<NiFixedString>& list = m_bCloneFromPristine ? m_kPristineList : m_kAssetList;
    const NiFixedString name = GetAssetName(params);
    if (std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
    return true;
}

bool NiExternalAssetHandler::Unregister(NiExternalAssetParams* params) {
    const NiFixedString name = GetAssetName(params);
    bool found = false;
    for (std::vector<NiFixedString>* list : {&m_kAssetList, &m_kPristineList}) {
        const auto it = std::find(list->begin(), list->end(), name);
        if (it != list->end()) {
            list->erase(it);
            found = true;
        }
    }
    m_kAssetMap.erase(name);
    m_kNameMap.erase(name);
    return found;
}

bool NiExternalAssetHandler::LoadAll(NiExternalAssetParams* params, NiEntityErrorInterface* errors,
                                     NiExternalAssetManager* extra) {
    if (params && !CanHandleParams(params))
        return false;
    bool all = true;
    // Copies: a load may register further assets.
    for (bool pristine : {false, true}) {
        const std::vector<NiFixedString> names = pristine ? m_kPristineList : m_kAssetList;
        for (const NiFixedString& name : names) {
            if (!IsAssetLoaded(name) && !LoadAsset(name, pristine, errors, extra))
                all = false;
        }
    }
    return all;
}

bool NiExternalAssetHandler::Load(NiExternalAssetParams* asset, NiEntityErrorInterface* errors,
                                  NiExternalAssetManager* extra) {
    if (!CanHandleParams(asset))
        return false;
    const NiFixedString name = GetAssetName(asset);
    if (IsAssetLoaded(name))
        return true;
    const bool pristine = std::find(m_kPristineList.begin(), m_kPristineList.end(), name) != m_kPristineList.end();
    return LoadAsset(name, pristine, errors, extra);
}

void NiExternalAssetHandler::UnloadAll() {
    m_kAssetMap.clear();
    m_kNameMap.clear();
}

NiRefObject* NiExternalAssetHandler::Retrieve(NiExternalAssetParams* params) const {
    const auto it = m_kAssetMap.find(GetAssetName(params));
    return it == m_kAssetMap.end() ? nullptr : it->second.Get();
}

NiFixedString NiExternalAssetHandler::GetAssetName(NiExternalAssetParams* params) {
    return params ? params->GetAssetPath() : NiFixedString();
}

void NiExternalAssetHandler::StoreAsset(const NiFixedString& name, NiRefObject* object, bool fromPristineList) {
    m_kAssetMap[name] = object;
    m_kNameMap[name] = fromPristineList;
}

void NiExternalAssetHandler::Report(NiEntityErrorInterface* errors, NiEntityErrorInterface::ErrorType type,
                                    const NiFixedString& name) {
    if (errors)
        errors->ReportError(type, name);
}
