#pragma once
// The plane normal · p = constant; the normal's side is the positive side.

#include "platform/engine/math/NiPoint3.h"

class NiPlane {
public:
    NiPlane() = default;
    NiPlane(const NiPoint3& normal, float constant) : m_kNormal(normal), m_fConstant(constant) {}
    NiPlane(const NiPoint3& normal, const NiPoint3& point) : m_kNormal(normal), m_fConstant(normal.Dot(point)) {}

    const NiPoint3& GetNormal() const { return m_kNormal; }
    float GetConstant() const { return m_fConstant; }
    // Signed distance for a unit normal.
    float Distance(const NiPoint3& p) const { return m_kNormal.Dot(p) - m_fConstant; }

private:
    NiPoint3 m_kNormal = NiPoint3::UNIT_Z;
    float m_fConstant = 0.0f;
};
