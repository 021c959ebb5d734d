#pragma once
// A quaternion w + xi + yj + zk. Unit quaternions are rotations in the same convention as
// NiMatrix3 (active, right-handed, column vectors); the product is Hamilton's, so p · q rotates
// by q first and then by p.

#include <cmath>

#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint3.h"

class NiQuaternion {
public:
    constexpr NiQuaternion() = default;
    constexpr NiQuaternion(float w, float x, float y, float z) : m_fW(w), m_fX(x), m_fY(y), m_fZ(z) {}
    // The rotation by angle radians about the axis (made unit here).
    NiQuaternion(float angle, const NiPoint3& axis);

    float GetW() const { return m_fW; }
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetZ() const { return m_fZ; }
    void SetW(float w) { m_fW = w; }
    void SetX(float x) { m_fX = x; }
    void SetY(float y) { m_fY = y; }
    void SetZ(float z) { m_fZ = z; }

    NiQuaternion operator*(const NiQuaternion& q) const;
    NiQuaternion operator*(float s) const { return {m_fW * s, m_fX * s, m_fY * s, m_fZ * s}; }
    NiQuaternion operator+(const NiQuaternion& q) const {
        return {m_fW + q.m_fW, m_fX + q.m_fX, m_fY + q.m_fY, m_fZ + q.m_fZ};
    }
    NiQuaternion operator-(const NiQuaternion& q) const {
        return {m_fW - q.m_fW, m_fX - q.m_fX, m_fY - q.m_fY, m_fZ - q.m_fZ};
    }
    NiQuaternion operator-() const { return {-m_fW, -m_fX, -m_fY, -m_fZ}; }
    bool operator==(const NiQuaternion& q) const;
    bool operator!=(const NiQuaternion& q) const { return !(*this == q); }

    static float Dot(const NiQuaternion& p, const NiQuaternion& q) {
        return p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
    }
    // Made unit length; the zero quaternion stays zero.
    void Normalize() {
        const float length = std::sqrt(Dot(*this, *this));
        if (length == 0.0f)
            return;
        *this = *this * (1.0f / length);
    }
    NiQuaternion Conjugate() const { return {m_fW, -m_fX, -m_fY, -m_fZ}; }

    void FromAngleAxis(float angle, const NiPoint3& axis);
    // The angle in [0, 2π] and a unit axis; a rotation of angle 0 gives the axis (1, 0, 0).
    void ToAngleAxis(float& angle, NiPoint3& axis) const {
        const float vectorLength = std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
        if (vectorLength < NiPoint3::UNIT_TOLERANCE) {
            angle = 0.0f;
            axis = NiPoint3::UNIT_X;
            return;
        }
        angle = 2.0f * std::atan2(vectorLength, m_fW);
        const float inverse = 1.0f / vectorLength;
        axis = NiPoint3(m_fX * inverse, m_fY * inverse, m_fZ * inverse);
    }

    // From a rotation matrix (the quaternion with w ≥ 0 when the matrix is a rotation).
    void FromRotation(const NiMatrix3& rotation);
    // The matrix 1 − 2(y² + z²), …, which assumes a unit quaternion: the zero quaternion gives the
    // identity.
    void ToRotation(NiMatrix3& rotation) const;

    // Spherical interpolation from p (t = 0) to q (t = 1) along the shorter arc.
    static NiQuaternion Slerp(float t, const NiQuaternion& p, const NiQuaternion& q);

    static const NiQuaternion IDENTITY;

    float m_fW = 1.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
};
