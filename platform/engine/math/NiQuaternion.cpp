/*
 * Converts between angle and axis, rotation matrix and quaternion, composes rotations and
 * interpolates between them. FromAngleAxis and FromRotation produce the unit quaternions that
 * ToRotation and Slerp rely on, given a nonzero axis or a true rotation matrix. Since q and -q are
 * the same rotation, FromRotation and Slerp each pick a sign, while equality compares raw
 * components and tells the two apart.
 */
#include "platform/engine/math/NiQuaternion.h"

#include <algorithm>
#include <cmath>

const NiQuaternion NiQuaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

NiQuaternion::NiQuaternion(float angle, const NiPoint3& axis) { FromAngleAxis(angle, axis); }

NiQuaternion NiQuaternion::operator*(const NiQuaternion& q) const {
    return {m_fW * q.m_fW - m_fX * q.m_fX - m_fY * q.m_fY - m_fZ * q.m_fZ,
            m_fW * q.m_fX + m_fX * q.m_fW + m_fY * q.m_fZ - m_fZ * q.m_fY,
            m_fW * q.m_fY - m_fX * q.m_fZ + m_fY * q.m_fW + m_fZ * q.m_fX,
            m_fW * q.m_fZ + m_fX * q.m_fY - m_fY * q.m_fX + m_fZ * q.m_fW};
}

bool NiQuaternion::operator==(const NiQuaternion& q) const {
    return m_fW == q.m_fW && m_fX == q.m_fX && m_fY == q.m_fY && m_fZ == q.m_fZ;
}

void NiQuaternion::FromAngleAxis(float angle, const NiPoint3& axis) {
    NiPoint3 u = axis.UnitVector();
    // Rotating a vector applies the quaternion on both sides, so each side carries half the angle:
    // a turn of π about z gives roughly (0, 0, 0, 1).
    float half = 0.5f * angle;
    float s = std::sin(half);
    m_fW = std::cos(half);
    m_fX = u.x * s;
    m_fY = u.y * s;
    m_fZ = u.z * s;
}

void NiQuaternion::FromRotation(const NiMatrix3& rotation) {
    const auto& e = rotation.m_pEntry;
    float trace = e[0][0] + e[1][1] + e[2][2];
    // For a rotation the trace is 4w² - 1, so here |w| > 0.5 and dividing by root = 2|w| loses
    // little precision. The identity has trace 3, root 2, w = 1.
    if (trace > 0.0f) {
        float root = std::sqrt(trace + 1.0f);
        m_fW = 0.5f * root;
        float s = 0.5f / root;
        m_fX = (e[2][1] - e[1][2]) * s;
        m_fY = (e[0][2] - e[2][0]) * s;
        m_fZ = (e[1][0] - e[0][1]) * s;
        return;
    }
    // The largest diagonal entry picks the component computed from the root, for precision.
    int i = 0;
    if (e[1][1] > e[0][0])
        i = 1;
    if (e[2][2] > e[i][i])
        i = 2;
    int j = (i + 1) % 3, k = (i + 2) % 3;
    float root = std::sqrt(e[i][i] - e[j][j] - e[k][k] + 1.0f);
    float components[3];
    components[i] = 0.5f * root;
    float s = 0.5f / root;
    m_fW = (e[k][j] - e[j][k]) * s;
    components[j] = (e[j][i] + e[i][j]) * s;
    components[k] = (e[k][i] + e[i][k]) * s;
    m_fX = components[0];
    m_fY = components[1];
    m_fZ = components[2];
    // The root made component i positive, so w may have come out negative; negating all four keeps
    // the rotation.
    if (m_fW < 0.0f)
        *this = -*this;
}

void NiQuaternion::ToRotation(NiMatrix3& rotation) const {
    float x2 = m_fX + m_fX, y2 = m_fY + m_fY, z2 = m_fZ + m_fZ;
    float wx = m_fW * x2, wy = m_fW * y2, wz = m_fW * z2;
    float xx = m_fX * x2, xy = m_fX * y2, xz = m_fX * z2;
    float yy = m_fY * y2, yz = m_fY * z2, zz = m_fZ * z2;
    rotation.SetRow(0, 1.0f - (yy + zz), xy - wz, xz + wy);
    rotation.SetRow(1, xy + wz, 1.0f - (xx + zz), yz - wx);
    rotation.SetRow(2, xz - wy, yz + wx, 1.0f - (xx + yy));
}

NiQuaternion NiQuaternion::Slerp(float t, const NiQuaternion& p, const NiQuaternion& q) {
    float cosine = Dot(p, q);
    NiQuaternion target = q;
    if (cosine < 0.0f) {
        cosine = -cosine;
        target = -q;
    }
    // Rounding can push the dot of two unit quaternions just above 1, where acos returns NaN.
    cosine = std::min(cosine, 1.0f);
    float angle = std::acos(cosine);
    float sine = std::sin(angle);
    // Nearly equal rotations: the linear blend is exact enough and avoids dividing by ~0.
    if (sine < 1e-4f) {
        // The blend lies on the chord, slightly inside the unit sphere, hence the Normalize.
        NiQuaternion blend = p * (1.0f - t) + target * t;
        blend.Normalize();
        return blend;
    }
    float inverse = 1.0f / sine;
    return p * (std::sin((1.0f - t) * angle) * inverse) + target * (std::sin(t * angle) * inverse);
}
