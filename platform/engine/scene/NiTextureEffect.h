#pragma once
// A texture projected over the affected subtrees. For a world point p the texture coordinates are
// m_kWorldProjMat · p + m_kWorldProjTrans, derived at each update from the model projection, the
// effect's world rotation and translation, and its scale, which scales the coordinates (a scale
// of 0.01 spreads the texture a hundred times wider).

#include "platform/engine/images/NiTexture.h"
#include "platform/engine/scene/NiDynamicEffect.h"
#include "platform/engine/scene/NiTexturingProperty.h"

class NiTextureEffect : public NiDynamicEffect {
    NiDeclareRTTI;
    NiDeclareClone(NiTextureEffect);

public:
    enum TextureType { PROJECTED_LIGHT = 0, PROJECTED_SHADOW = 1, ENVIRONMENT_MAP = 2, FOG_MAP = 3 };
    enum CoordGenType {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4
    };

    NiTextureEffect();
    EffectType GetEffectType() const override { return TEXTURE_EFFECT; }

    NiTexture* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(NiTexture* texture) { m_spTexture = texture; }

    const NiMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMatrix3& matrix) { m_kModelProjMat = matrix; }
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& translation) { m_kModelProjTrans = translation; }
    const NiMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    NiTexturingProperty::FilterMode GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(NiTexturingProperty::FilterMode filter) { m_eFilter = filter; }
    NiTexturingProperty::ClampMode GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(NiTexturingProperty::ClampMode clamp) { m_eClamp = clamp; }
    TextureType GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(TextureType type) { m_eTextureMode = type; }
    CoordGenType GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(CoordGenType type) { m_eCoordMode = type; }

    // Derives the world projection after the world transform.
    void UpdateWorldData() override;

    // The projection and its settings, set directly by their owners.
    NiMatrix3 m_kModelProjMat;
    NiPoint3 m_kModelProjTrans;
    NiMatrix3 m_kWorldProjMat;
    NiPoint3 m_kWorldProjTrans;
    NiTexturingProperty::FilterMode m_eFilter = NiTexturingProperty::FILTER_BILERP;
    NiTexturingProperty::ClampMode m_eClamp = NiTexturingProperty::WRAP_S_WRAP_T;
    TextureType m_eTextureMode = PROJECTED_LIGHT;
    CoordGenType m_eCoordMode = WORLD_PARALLEL;

private:
    NiTexturePtr m_spTexture;
};

NiSmartPointer(NiTextureEffect);
