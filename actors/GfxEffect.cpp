/*
 * Makes the effect object for a description; GfxEffectNode owns what it returns.
 */
#include "actors/GfxEffect.h"

#include "actors/EffectDesc.h"
#include "actors/GfxTrailEffect.h"

GfxSpecialEffect* CreateSpecialEffect(const EffectDesc* desc) {
    if (!desc || desc->type != 0)
        return nullptr;
    return new GfxTrailEffect(desc);
}
