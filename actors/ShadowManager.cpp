#include "actors/ShadowManager.h"

namespace {
ShadowManager* g_shadowManager = nullptr;
}

ShadowManager::ShadowManager() { g_shadowManager = this; }

ShadowManager::~ShadowManager() {
    if (g_shadowManager == this)
        g_shadowManager = nullptr;
}

uint32_t ShadowManager::Init(const NiFixedString*, const NiPoint3*, const NiPoint3*, const float*) {
    // No shared quad is built yet, so no texture was taken.
    return 5;
}

ShadowManager* GetShadowManager() { return g_shadowManager; }
