/*
 * Implements the light setters, cloning and the direction of directional lights. Each setter here
 * stores its value and advances the revision, even if the value is unchanged. Cloning runs the
 * base class's CopyMembers first, then copies the fields of the class itself.
 */
#include "platform/engine/scene/NiLight.h"

NiImplementRTTI(NiLight, NiDynamicEffect);
NiImplementRTTI(NiAmbientLight, NiLight);
NiImplementCreateClone(NiAmbientLight)
NiImplementRTTI(NiDirectionalLight, NiLight);
NiImplementCreateClone(NiDirectionalLight)
NiImplementRTTI(NiPointLight, NiLight);
NiImplementCreateClone(NiPointLight)

void NiLight::SetDimmer(float dimmer) {
    m_fDimmer = dimmer;
    MarkAsChanged();
}

void NiLight::SetAmbientColor(const NiColor& color) {
    m_kAmb = color;
    MarkAsChanged();
}

void NiLight::SetDiffuseColor(const NiColor& color) {
    m_kDiff = color;
    MarkAsChanged();
}

void NiLight::SetSpecularColor(const NiColor& color) {
    m_kSpec = color;
    MarkAsChanged();
}

void NiLight::CopyMembers(NiLight* dest, NiCloningProcess& cloning) {
    NiDynamicEffect::CopyMembers(dest, cloning);
    dest->m_fDimmer = m_fDimmer;
    dest->m_kAmb = m_kAmb;
    dest->m_kDiff = m_kDiff;
    dest->m_kSpec = m_kSpec;
    // The copy starts at the source's revision and counts on alone, so equal revisions on two
    // lights do not prove equal values.
    dest->m_uiRevID = m_uiRevID;
}

void NiAmbientLight::CopyMembers(NiAmbientLight* dest, NiCloningProcess& cloning) {
    NiLight::CopyMembers(dest, cloning);
}

void NiDirectionalLight::UpdateWorldData() {
    NiLight::UpdateWorldData();
    // Read after the base update, so that it follows the current world rotation. An identity
    // rotation gives (1, 0, 0).
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
}

void NiDirectionalLight::CopyMembers(NiDirectionalLight* dest, NiCloningProcess& cloning) {
    NiLight::CopyMembers(dest, cloning);
    dest->m_kWorldDir = m_kWorldDir;
}

void NiPointLight::CopyMembers(NiPointLight* dest, NiCloningProcess& cloning) {
    NiLight::CopyMembers(dest, cloning);
    dest->m_fAtten0 = m_fAtten0;
    dest->m_fAtten1 = m_fAtten1;
    dest->m_fAtten2 = m_fAtten2;
}
