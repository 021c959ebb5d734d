/*
 * Gives colours channel-by-channel arithmetic in single precision. Nothing clamps, so sums and
 * products may leave 0 to 1, and a caller that needs that range must limit them itself.
 */
#pragma once
// Colours as plain f32 channels: NiColor (r, g, b) and NiColorA (r, g, b, a).

class NiColor {
public:
    constexpr NiColor() = default;
    constexpr NiColor(float fr, float fg, float fb) : r(fr), g(fg), b(fb) {}

    constexpr NiColor operator+(const NiColor& c) const { return {r + c.r, g + c.g, b + c.b}; }
    constexpr NiColor operator*(const NiColor& c) const { return {r * c.r, g * c.g, b * c.b}; }
    constexpr NiColor operator*(float s) const { return {r * s, g * s, b * s}; }
    // Exact comparison: colours a rounding step apart differ, and a NaN channel makes a colour
    // unequal even to itself.
    constexpr bool operator==(const NiColor& c) const { return r == c.r && g == c.g && b == c.b; }
    constexpr bool operator!=(const NiColor& c) const { return !(*this == c); }

    static const NiColor WHITE;
    static const NiColor BLACK;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

class NiColorA {
public:
    // Starts with alpha 0, so a default colour is not equal to BLACK, whose alpha is 1.
    constexpr NiColorA() = default;
    constexpr NiColorA(float fr, float fg, float fb, float fa) : r(fr), g(fg), b(fb), a(fa) {}

    constexpr NiColorA operator*(const NiColorA& c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    // Scales alpha too: (1, 1, 1, 1) * 0.5 gives (0.5, 0.5, 0.5, 0.5).
    constexpr NiColorA operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const NiColorA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const NiColorA& c) const { return !(*this == c); }

    static const NiColorA WHITE;
    static const NiColorA BLACK;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};
