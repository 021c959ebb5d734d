/*
 * Builds, combines and inverts 3 × 3 matrices held as rows of entries. The rotation makers
 * overwrite the whole matrix through SetRow, while the operators fill a fresh local and return it,
 * leaving their operands alone. Inverse relies on Determinant to turn singular input away before
 * it divides.
 */
#include "platform/engine/math/NiMatrix3.h"

#include <cmath>

const NiMatrix3 NiMatrix3::IDENTITY;
// Needs the column constructor, because a default-made matrix is the identity.
const NiMatrix3 NiMatrix3::ZERO(NiPoint3{}, NiPoint3{}, NiPoint3{});

void NiMatrix3::SetCol(int col, const NiPoint3& p) {
    m_pEntry[0][col] = p.x;
    m_pEntry[1][col] = p.y;
    m_pEntry[2][col] = p.z;
}

void NiMatrix3::SetRow(int row, const NiPoint3& p) {
    m_pEntry[row][0] = p.x;
    m_pEntry[row][1] = p.y;
    m_pEntry[row][2] = p.z;
}

void NiMatrix3::MakeIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_pEntry[r][c] = r == c ? 1.0f : 0.0f;
}

void NiMatrix3::MakeZero() {
    for (auto& row : m_pEntry)
        for (float& entry : row)
            entry = 0.0f;
}

// The sine signs turn y toward z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
void NiMatrix3::MakeXRotation(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    SetRow(0, 1.0f, 0.0f, 0.0f);
    SetRow(1, 0.0f, c, -s);
    SetRow(2, 0.0f, s, c);
}

// Here the minus sign sits in the bottom row, unlike the x and z forms, so that a positive angle
// turns z toward x.
void NiMatrix3::MakeYRotation(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    SetRow(0, c, 0.0f, s);
    SetRow(1, 0.0f, 1.0f, 0.0f);
    SetRow(2, -s, 0.0f, c);
}

void NiMatrix3::MakeZRotation(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    SetRow(0, c, -s, 0.0f);
    SetRow(1, s, c, 0.0f);
    SetRow(2, 0.0f, 0.0f, 1.0f);
}

// Rodrigues' formula, written out by rows: c on the diagonal, t times the products of the axis
// components, and s times the cross-product terms. For axis (0, 0, 2) and 90 degrees, u is (0, 0,
// 1), c is 0, s and t are 1, and the rows come out as (0, -1, 0), (1, 0, 0), (0, 0, 1), the same
// as MakeZRotation up to rounding.
void NiMatrix3::MakeRotation(float angle, const NiPoint3& axis) {
    NiPoint3 u = axis.UnitVector();
    // UnitVector returns exact zeros for an axis shorter than 1e-6, so the exact comparison is
    // enough to catch it.
    if (u == NiPoint3::ZERO) {
        MakeIdentity();
        return;
    }
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    SetRow(0, t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y);
    SetRow(1, t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x);
    SetRow(2, t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c);
}

NiPoint3 NiMatrix3::operator*(const NiPoint3& p) const {
    return {m_pEntry[0][0] * p.x + m_pEntry[0][1] * p.y + m_pEntry[0][2] * p.z,
            m_pEntry[1][0] * p.x + m_pEntry[1][1] * p.y + m_pEntry[1][2] * p.z,
            m_pEntry[2][0] * p.x + m_pEntry[2][1] * p.y + m_pEntry[2][2] * p.z};
}

// The right-hand matrix acts first: (A * B) * p equals A * (B * p) up to rounding, so swapping the
// operands generally changes the result.
NiMatrix3 NiMatrix3::operator*(const NiMatrix3& m) const {
    // A separate result keeps both operands intact while their entries are still being read, even
    // when m is this matrix.
    NiMatrix3 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product.m_pEntry[r][c] = m_pEntry[r][0] * m.m_pEntry[0][c] + m_pEntry[r][1] * m.m_pEntry[1][c] +
                                     m_pEntry[r][2] * m.m_pEntry[2][c];
    return product;
}

NiMatrix3 NiMatrix3::operator*(float s) const {
    NiMatrix3 scaled;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scaled.m_pEntry[r][c] = m_pEntry[r][c] * s;
    return scaled;
}

NiMatrix3 NiMatrix3::operator+(const NiMatrix3& m) const {
    NiMatrix3 sum;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            sum.m_pEntry[r][c] = m_pEntry[r][c] + m.m_pEntry[r][c];
    return sum;
}

NiMatrix3 NiMatrix3::operator-(const NiMatrix3& m) const {
    NiMatrix3 difference;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            difference.m_pEntry[r][c] = m_pEntry[r][c] - m.m_pEntry[r][c];
    return difference;
}

// Exact, entry by entry, with no tolerance: a rotation multiplied by its inverse may fail to equal
// IDENTITY through rounding.
bool NiMatrix3::operator==(const NiMatrix3& m) const {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m_pEntry[r][c] != m.m_pEntry[r][c])
                return false;
    return true;
}

NiMatrix3 NiMatrix3::Transpose() const {
    NiMatrix3 transposed;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            transposed.m_pEntry[r][c] = m_pEntry[c][r];
    return transposed;
}

// Reads down the columns instead of along the rows. For a pure rotation this undoes operator*,
// since the transpose is then the inverse.
NiPoint3 NiMatrix3::TransposeTimes(const NiPoint3& p) const {
    return {m_pEntry[0][0] * p.x + m_pEntry[1][0] * p.y + m_pEntry[2][0] * p.z,
            m_pEntry[0][1] * p.x + m_pEntry[1][1] * p.y + m_pEntry[2][1] * p.z,
            m_pEntry[0][2] * p.x + m_pEntry[1][2] * p.y + m_pEntry[2][2] * p.z};
}

// Expansion along the first row.
float NiMatrix3::Determinant() const {
    const auto& e = m_pEntry;
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

bool NiMatrix3::Inverse(NiMatrix3& out) const {
    float det = Determinant();
    // The limit is absolute, not relative to the entries: a uniform scale of 1e-7 has a
    // determinant near 1e-21 and is refused, though 1e-6 (near 1e-18) passes.
    if (std::fabs(det) < 1e-20f)
        return false;
    const auto& e = m_pEntry;
    float inv = 1.0f / det;
    // Filled apart from out, because out may be this very matrix and e still refers to its
    // entries.
    NiMatrix3 result;
    // Each entry is a cofactor over the determinant, already transposed: [0][1] holds the cofactor
    // of e[1][0]. The minus signs are folded in by swapping the two products.
    result.m_pEntry[0][0] = (e[1][1] * e[2][2] - e[1][2] * e[2][1]) * inv;
    result.m_pEntry[0][1] = (e[0][2] * e[2][1] - e[0][1] * e[2][2]) * inv;
    result.m_pEntry[0][2] = (e[0][1] * e[1][2] - e[0][2] * e[1][1]) * inv;
    result.m_pEntry[1][0] = (e[1][2] * e[2][0] - e[1][0] * e[2][2]) * inv;
    result.m_pEntry[1][1] = (e[0][0] * e[2][2] - e[0][2] * e[2][0]) * inv;
    result.m_pEntry[1][2] = (e[0][2] * e[1][0] - e[0][0] * e[1][2]) * inv;
    result.m_pEntry[2][0] = (e[1][0] * e[2][1] - e[1][1] * e[2][0]) * inv;
    result.m_pEntry[2][1] = (e[0][1] * e[2][0] - e[0][0] * e[2][1]) * inv;
    result.m_pEntry[2][2] = (e[0][0] * e[1][1] - e[0][1] * e[1][0]) * inv;
    out = result;
    return true;
}
