#pragma once
// The resource cache: one shared resource per lower-cased file name for the life of the
// application. The application's initialisation makes the one cache and its release deletes it;
// outside that span there is none. Client's thread only.

#include "files/ResObj.h"

#include <map>
#include <string>

class KfmRes;
class NifRes;
class TextureRes;

class ModelMgr {
public:
    // The empty cache, which becomes the instance.
    ModelMgr();
    // Clears the instance and lets every resource go (actors' references keep theirs alive).
    ~ModelMgr();
    ModelMgr(const ModelMgr&) = delete;
    ModelMgr& operator=(const ModelMgr&) = delete;

    // The instance; never made on demand.
    static ModelMgr* Get();

    // The resource cached under the lower-cased name, whatever its kind; else a new one of the kind
    // type selects (ResourceType), cached. Null for another code. The cache keeps the resource
    // alive; the pointer carries no reference.
    ResObj* GetRes(uint32_t type, const std::string& name);

    // GetRes for uses that depend on the kind: null when the name is cached as another kind.
    // type: RES_TEXTURE or RES_TEXTURE_MERGE, both served as textures.
    TextureRes* GetTextureRes(uint32_t type, const std::string& name);
    NifRes* GetNifRes(const std::string& name);
    KfmRes* GetKfmRes(const std::string& name);

    size_t GetCount() const { return resources_.size(); }

private:
    std::map<std::string, ResObjPtr> resources_;
};

// A copy with A to Z lower-cased, every other byte as it is.
std::string ToLowerString(const std::string& text);
