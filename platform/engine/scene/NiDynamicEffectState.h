#pragma once
// The dynamic effects that reach a geometry, as the effect pass found them: lights and texture
// effects, nearest ancestor's last, each once.

#include "platform/engine/core/NiRefObject.h"
#include "platform/engine/scene/NiDynamicEffect.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiTextureEffect.h"

#include <vector>

class NiDynamicEffectState : public NiRefObject {
public:
    NiDynamicEffectState() = default;
    NiDynamicEffectState(const NiDynamicEffectState& other);
    ~NiDynamicEffectState() override;

    // Ignores an effect already present.
    void AddEffect(NiDynamicEffect* effect);
    bool IsEmpty() const { return m_kLights.empty() && m_kTextureEffects.empty(); }

    const std::vector<NiPointer<NiLight>>& GetLights() const { return m_kLights; }
    const std::vector<NiPointer<NiTextureEffect>>& GetTextureEffects() const { return m_kTextureEffects; }

private:
    std::vector<NiPointer<NiLight>> m_kLights;
    std::vector<NiPointer<NiTextureEffect>> m_kTextureEffects;
};

using NiDynamicEffectStatePtr = NiPointer<NiDynamicEffectState>;
