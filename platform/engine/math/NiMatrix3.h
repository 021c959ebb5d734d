#pragma once
// A 3 × 3 matrix acting on column vectors (M · v). Rotations are active and right-handed: a
// rotation by a positive angle about z turns x toward y. Entries are [row][column].

#include "platform/engine/math/NiPoint3.h"

class NiMatrix3 {
public:
    // The identity.
    constexpr NiMatrix3() = default;
    constexpr NiMatrix3(const NiPoint3& col0, const NiPoint3& col1, const NiPoint3& col2)
        : m_pEntry{{col0.x, col1.x, col2.x}, {col0.y, col1.y, col2.y}, {col0.z, col1.z, col2.z}} {}

    float GetEntry(int row, int col) const { return m_pEntry[row][col]; }
    void SetEntry(int row, int col, float value) { m_pEntry[row][col] = value; }

    NiPoint3 GetCol(int col) const { return {m_pEntry[0][col], m_pEntry[1][col], m_pEntry[2][col]}; }
    void GetCol(int col, NiPoint3& out) const { out = GetCol(col); }
    void SetCol(int col, const NiPoint3& p);
    void SetCol(int col, float f0, float f1, float f2) { SetCol(col, NiPoint3(f0, f1, f2)); }
    NiPoint3 GetRow(int row) const { return {m_pEntry[row][0], m_pEntry[row][1], m_pEntry[row][2]}; }
    void SetRow(int row, const NiPoint3& p);
    void SetRow(int row, float f0, float f1, float f2) { SetRow(row, NiPoint3(f0, f1, f2)); }

    void MakeIdentity();
    void MakeZero();
    // Rotations by angle radians about the axis.
    void MakeXRotation(float angle);
    void MakeYRotation(float angle);
    void MakeZRotation(float angle);
    // About any axis (made unit here; a zero axis gives the identity).
    void MakeRotation(float angle, const NiPoint3& axis);

    NiPoint3 operator*(const NiPoint3& p) const;
    NiMatrix3 operator*(const NiMatrix3& m) const;
    NiMatrix3 operator*(float s) const;
    NiMatrix3 operator+(const NiMatrix3& m) const;
    NiMatrix3 operator-(const NiMatrix3& m) const;
    bool operator==(const NiMatrix3& m) const;
    bool operator!=(const NiMatrix3& m) const { return !(*this == m); }

    NiMatrix3 Transpose() const;
    // Transpose() · p without forming the transpose.
    NiPoint3 TransposeTimes(const NiPoint3& p) const;
    // False (and out unchanged) for a singular matrix.
    bool Inverse(NiMatrix3& out) const;
    float Determinant() const;

    static const NiMatrix3 IDENTITY;
    static const NiMatrix3 ZERO;

    float m_pEntry[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
};
