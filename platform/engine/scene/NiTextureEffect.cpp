/*
 * Turns the effect's model projection into a world projection at each world update, and copies
 * both to clones.
 */
#include "platform/engine/scene/NiTextureEffect.h"

NiImplementRTTI(NiTextureEffect, NiDynamicEffect);
NiImplementCreateClone(NiTextureEffect)

NiTextureEffect::NiTextureEffect() { m_kModelProjMat.MakeIdentity(); }

void NiTextureEffect::UpdateWorldData() {
    // Must run first: the lines below read the m_kWorld it brings up to date.
    NiDynamicEffect::UpdateWorldData();
    // World point p to model point: Rᵀ(p − t); the scale then scales the coordinates.
    m_kWorldProjMat = m_kModelProjMat * m_kWorld.m_Rotate.Transpose() * m_kWorld.m_fScale;
    // Uses the matrix just derived. With identity projection and rotation, no model translation,
    // scale 0.5 and position (10, 0, 0), the translation is (−5, 0, 0), so the effect's own
    // position maps to coordinate 0.
    m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * m_kWorld.m_Translate;
}

void NiTextureEffect::CopyMembers(NiTextureEffect* dest, NiCloningProcess& cloning) {
    NiDynamicEffect::CopyMembers(dest, cloning);
    dest->m_kModelProjMat = m_kModelProjMat;
    dest->m_kModelProjTrans = m_kModelProjTrans;
    dest->m_kWorldProjMat = m_kWorldProjMat;
    dest->m_kWorldProjTrans = m_kWorldProjTrans;
    dest->m_eFilter = m_eFilter;
    dest->m_eClamp = m_eClamp;
    dest->m_eTextureMode = m_eTextureMode;
    dest->m_eCoordMode = m_eCoordMode;
    // The clone refers to the same texture object.
    dest->m_spTexture = m_spTexture;
}
