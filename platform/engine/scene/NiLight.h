#pragma once
// Lights: ambient, directional and point. The colour setters advance the light's revision, which
// marks it changed for the renderer. A light lights the subtrees of its affected nodes.

#include "platform/engine/math/NiColor.h"
#include "platform/engine/scene/NiDynamicEffect.h"

class NiLight : public NiDynamicEffect {
    NiDeclareRTTI;

public:
    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float dimmer);
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& color);
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& color);
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& color);

    unsigned int GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }

protected:
    NiLight() = default;
    void CopyMembers(NiLight* dest, NiCloningProcess& cloning);

private:
    float m_fDimmer = 1.0f;
    NiColor m_kAmb{0.0f, 0.0f, 0.0f};
    NiColor m_kDiff{1.0f, 1.0f, 1.0f};
    NiColor m_kSpec{0.0f, 0.0f, 0.0f};
    unsigned int m_uiRevID = 0;
};

NiSmartPointer(NiLight);

class NiAmbientLight : public NiLight {
    NiDeclareRTTI;
    NiDeclareClone(NiAmbientLight);

public:
    NiAmbientLight() = default;
    EffectType GetEffectType() const override { return AMBIENT_LIGHT; }
};

NiSmartPointer(NiAmbientLight);

// Shines along the first column of its world rotation.
class NiDirectionalLight : public NiLight {
    NiDeclareRTTI;
    NiDeclareClone(NiDirectionalLight);

public:
    NiDirectionalLight() = default;
    EffectType GetEffectType() const override { return DIR_LIGHT; }

    // Current after the last update.
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    void UpdateWorldData() override;

private:
    NiPoint3 m_kWorldDir = NiPoint3::UNIT_X;
};

NiSmartPointer(NiDirectionalLight);

// Shines from its world position, attenuated by 1 / (c + l · d + q · d²).
class NiPointLight : public NiLight {
    NiDeclareRTTI;
    NiDeclareClone(NiPointLight);

public:
    NiPointLight() = default;
    EffectType GetEffectType() const override { return POINT_LIGHT; }

    const NiPoint3& GetWorldLocation() const { return GetWorldTranslate(); }
    float GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(float value) {
        m_fAtten0 = value;
        MarkAsChanged();
    }
    float GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(float value) {
        m_fAtten1 = value;
        MarkAsChanged();
    }
    float GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(float value) {
        m_fAtten2 = value;
        MarkAsChanged();
    }

private:
    float m_fAtten0 = 1.0f;
    float m_fAtten1 = 0.0f;
    float m_fAtten2 = 0.0f;
};

NiSmartPointer(NiPointLight);
