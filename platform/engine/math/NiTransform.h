#pragma once
// A rotation, a translation and a uniform scale: p ↦ R · p · s + t.

#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint3.h"

class NiTransform {
public:
    NiTransform() = default;
    NiTransform(const NiMatrix3& rotate, const NiPoint3& translate, float scale)
        : m_Rotate(rotate), m_Translate(translate), m_fScale(scale) {}

    void MakeIdentity();

    NiPoint3 operator*(const NiPoint3& p) const { return m_Rotate * p * m_fScale + m_Translate; }
    // The transform that applies t first, then this one.
    NiTransform operator*(const NiTransform& t) const;
    bool operator==(const NiTransform& t) const;

    // The inverse transform (rotation transposed, scale inverted); a zero scale gives a zero scale.
    void Invert(NiTransform& dest) const;
    NiTransform Inverse() const;

    NiMatrix3 m_Rotate;
    NiPoint3 m_Translate;
    float m_fScale = 1.0f;
};
