/*
 * Hands out one shared resource for each name and makes it on the first request. The typed getters
 * go through GetRes and cast what it returns to the class they promise. GetRes looks the name up
 * before it considers the type, and calls no load on what it makes.
 */
#include "files/ModelMgr.h"

#include "app/core/TextUtil.h"
#include "files/KfmRes.h"
#include "files/NifRes.h"
#include "files/TextureMergeRes.h"
#include "files/TextureRes.h"

namespace {
ModelMgr* g_modelMgr = nullptr;
}

std::string ToLowerString(const std::string& text) { return ToLowerCopy(text); }

ModelMgr::ModelMgr() { g_modelMgr = this; }

ModelMgr::~ModelMgr() {
    // A cache made later has taken the pointer over and must keep it.
    if (g_modelMgr == this)
        g_modelMgr = nullptr;
}

ModelMgr* ModelMgr::Get() { return g_modelMgr; }

ResObj* ModelMgr::GetRes(uint32_t type, const std::string& name) {
    const std::string key = ToLowerString(name);
    // The key holds no type, so the first request settles the kind: once a name is cached by
    // GetNifRes, GetTextureRes finds that NifRes and its cast gives null.
    const auto found = resources_.find(key);
    if (found != resources_.end())
        return found->second;
    ResObj* res = nullptr;
    switch (type) {
        case RES_TEXTURE:
            res = new TextureRes(key);
            break;
        case RES_TEXTURE_MERGE:
            res = new TextureMergeRes(key);
            break;
        case RES_NIF:
            res = new NifRes(key);
            break;
        case RES_KFM:
            res = new KfmRes(key);
            break;
        default:
            return nullptr;
    }
    if (res)
        resources_.emplace(key, res);
    return res;
}

TextureRes* ModelMgr::GetTextureRes(uint32_t type, const std::string& name) {
    if (type != RES_TEXTURE && type != RES_TEXTURE_MERGE)
        return nullptr;
    return NiDynamicCast(TextureRes, GetRes(type, name));
}

NifRes* ModelMgr::GetNifRes(const std::string& name) { return NiDynamicCast(NifRes, GetRes(RES_NIF, name)); }

KfmRes* ModelMgr::GetKfmRes(const std::string& name) { return NiDynamicCast(KfmRes, GetRes(RES_KFM, name)); }
