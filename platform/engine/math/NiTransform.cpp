/*
 * Composes, compares and inverts transforms made of a rotation, a translation and a uniform scale,
 * each part computed separately.
 */
#include "platform/engine/math/NiTransform.h"

void NiTransform::MakeIdentity() {
    m_Rotate.MakeIdentity();
    m_Translate = NiPoint3::ZERO;
    m_fScale = 1.0f;
}

NiTransform NiTransform::operator*(const NiTransform& t) const {
    NiTransform result;
    result.m_Rotate = m_Rotate * t.m_Rotate;
    result.m_fScale = m_fScale * t.m_fScale;
    result.m_Translate = m_Rotate * t.m_Translate * m_fScale + m_Translate;
    return result;
}

bool NiTransform::operator==(const NiTransform& t) const {
    return m_Rotate == t.m_Rotate && m_Translate == t.m_Translate && m_fScale == t.m_fScale;
}

void NiTransform::Invert(NiTransform& dest) const {
    dest.m_Rotate = m_Rotate.Transpose();
    dest.m_fScale = m_fScale == 0.0f ? 0.0f : 1.0f / m_fScale;
    // Solving q = R · p · s + t for p gives the translation -Rᵀ · t / s, so the new rotation and
    // scale must be set first. Without rotation, scale 2 and translation 6 become 0.5 and -3.
    dest.m_Translate = dest.m_Rotate * -m_Translate * dest.m_fScale;
}

NiTransform NiTransform::Inverse() const {
    NiTransform inverse;
    Invert(inverse);
    return inverse;
}
