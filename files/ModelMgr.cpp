#include "files/ModelMgr.h"

namespace {
ModelMgr* g_modelMgr = nullptr;
}

ModelMgr::ModelMgr() { g_modelMgr = this; }

ModelMgr::~ModelMgr() {
    if (g_modelMgr == this) g_modelMgr = nullptr;
}

ModelMgr* ModelMgr::Get() { return g_modelMgr; }
