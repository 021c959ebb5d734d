#pragma once
// A 3D point or vector in single precision. The small operations are inline: actors and picks call
// them per step and per triangle.

#include <cmath>

class NiPoint3 {
public:
    constexpr NiPoint3() = default;
    constexpr NiPoint3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

    constexpr NiPoint3 operator+(const NiPoint3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    constexpr NiPoint3 operator-(const NiPoint3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr NiPoint3 operator-() const { return {-x, -y, -z}; }
    constexpr NiPoint3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Division by zero gives the IEEE results, as the arithmetic would.
    NiPoint3 operator/(float s) const { return {x / s, y / s, z / s}; }
    NiPoint3& operator+=(const NiPoint3& p) {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    NiPoint3& operator-=(const NiPoint3& p) {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    NiPoint3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    NiPoint3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const NiPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    constexpr bool operator!=(const NiPoint3& p) const { return !(*this == p); }

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float Dot(const NiPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    constexpr NiPoint3 Cross(const NiPoint3& p) const {
        return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
    }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }

    // Makes the vector unit length and returns its former length; a length below 1e-6 makes it the
    // zero vector and returns 0.
    float Unitize() {
        const float length = Length();
        if (length < UNIT_TOLERANCE) {
            x = y = z = 0.0f;
            return 0.0f;
        }
        const float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
        return length;
    }
    // The unit vector along this one, by the same rule.
    NiPoint3 UnitVector() const {
        NiPoint3 unit = *this;
        unit.Unitize();
        return unit;
    }
    // unit(this × p).
    NiPoint3 UnitCross(const NiPoint3& p) const { return Cross(p).UnitVector(); }

    static constexpr float UNIT_TOLERANCE = 1e-6f;
    static const NiPoint3 ZERO;
    static const NiPoint3 UNIT_X;
    static const NiPoint3 UNIT_Y;
    static const NiPoint3 UNIT_Z;
    static const NiPoint3 UNIT_ALL;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

constexpr NiPoint3 operator*(float s, const NiPoint3& p) { return p * s; }
