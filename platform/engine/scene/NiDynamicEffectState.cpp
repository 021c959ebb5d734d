/*
 * Gathers lights and texture effects into two lists of counted references.
 * NiNode::UpdateEffectsDownward copies the parent's state through the copy constructor and then
 * adds its own effects, so inherited effects come first and the parent's state, which siblings
 * share, stays as it was.
 */
#include "platform/engine/scene/NiDynamicEffectState.h"

#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiTextureEffect.h"

#include <algorithm>

NiDynamicEffectState::NiDynamicEffectState(const NiDynamicEffectState& other)
    : NiRefObject(), m_kLights(other.m_kLights), m_kTextureEffects(other.m_kTextureEffects) {}

NiDynamicEffectState::~NiDynamicEffectState() = default;

void NiDynamicEffectState::AddEffect(NiDynamicEffect* effect) {
    if (!effect)
        return;
    // An effect that is neither a light nor of type TEXTURE_EFFECT is dropped silently.
    if (effect->IsLight()) {
        NiPointer<NiLight> light = static_cast<NiLight*>(effect);
        if (std::find(m_kLights.begin(), m_kLights.end(), light) == m_kLights.end())
            m_kLights.push_back(light);
    } else if (effect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT) {
        NiPointer<NiTextureEffect> textureEffect = static_cast<NiTextureEffect*>(effect);
        if (std::find(m_kTextureEffects.begin(), m_kTextureEffects.end(), textureEffect) == m_kTextureEffects.end())
            m_kTextureEffects.push_back(textureEffect);
    }
}
