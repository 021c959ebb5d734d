/*
 * Holds a pair of floats with component-wise arithmetic that returns new values and leaves the
 * operands unchanged; the default is (0, 0).
 */
#pragma once
// A 2D point or texture coordinate.

class NiPoint2 {
public:
    constexpr NiPoint2() = default;
    constexpr NiPoint2(float fx, float fy) : x(fx), y(fy) {}

    constexpr NiPoint2 operator+(const NiPoint2& p) const { return {x + p.x, y + p.y}; }
    constexpr NiPoint2 operator-(const NiPoint2& p) const { return {x - p.x, y - p.y}; }
    constexpr NiPoint2 operator*(float s) const { return {x * s, y * s}; }
    constexpr float Dot(const NiPoint2& p) const { return x * p.x + y * p.y; }
    // Exact comparison, so coordinates that differ only by rounding are unequal.
    constexpr bool operator==(const NiPoint2& p) const { return x == p.x && y == p.y; }

    float x = 0.0f;
    float y = 0.0f;
};
