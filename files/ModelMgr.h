#pragma once
// The resource cache: one shared resource per lower-cased file name for the life of the
// application. The application's initialisation makes the one cache and its release deletes it;
// outside that span there is none.

class ModelMgr {
public:
    // The empty cache, which becomes the instance.
    ModelMgr();
    // Clears the instance.
    ~ModelMgr();
    ModelMgr(const ModelMgr&) = delete;
    ModelMgr& operator=(const ModelMgr&) = delete;

    // The instance; never made on demand.
    static ModelMgr* Get();
};
