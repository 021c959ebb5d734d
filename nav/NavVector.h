/*
 * Supplies the vector arithmetic for navigation points and directions as plain value types with
 * free inline functions. Each function returns a new value and leaves its arguments unchanged.
 */
#pragma once
// Small 2D and 3D vectors of the navigation mesh. A zero-length vector stays zero when normalised;
// equality is exact, component by component.

#include <cmath>

struct NavVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct NavVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline NavVec2 operator-(const NavVec2& a, const NavVec2& b) { return {a.x - b.x, a.y - b.y}; }
inline NavVec2 operator+(const NavVec2& a, const NavVec2& b) { return {a.x + b.x, a.y + b.y}; }
inline NavVec2 operator*(const NavVec2& a, float s) { return {a.x * s, a.y * s}; }
inline bool operator==(const NavVec2& a, const NavVec2& b) { return a.x == b.x && a.y == b.y; }
inline float Dot(const NavVec2& a, const NavVec2& b) { return a.x * b.x + a.y * b.y; }
inline float Length(const NavVec2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// (3, 4) has length 5 and becomes (0.6, 0.8). The test keeps a zero length out of the division, so
// a caller may pass the difference of two equal points and get (0, 0) rather than NaN.
inline NavVec2 Normalized(const NavVec2& a) {
    const float len = Length(a);
    return len > 0.0f ? NavVec2{a.x / len, a.y / len} : NavVec2{};
}

inline NavVec3 operator-(const NavVec3& a, const NavVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline NavVec3 operator+(const NavVec3& a, const NavVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline NavVec3 operator*(const NavVec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline bool operator==(const NavVec3& a, const NavVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline float Dot(const NavVec3& a, const NavVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped
// it gives (0, 0, -1). Parallel inputs give zero.
inline NavVec3 Cross(const NavVec3& a, const NavVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const NavVec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline NavVec3 Normalized(const NavVec3& a) {
    const float len = Length(a);
    return len > 0.0f ? NavVec3{a.x / len, a.y / len, a.z / len} : NavVec3{};
}
