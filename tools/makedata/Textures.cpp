/*
 * Turns small per-pixel colour functions into finished pictures. Each picture function hands Draw
 * a lambda, and Draw calls it once for every pixel with whole-number coordinates counted from (0,
 * 0). The lambda mixes Fractal noise, remainders and distances into four floats for Argb, alpha
 * first and then red, green and blue. Nothing is kept between pixels or pictures, so a picture can
 * be changed without disturbing the others.
 */
#include "tools/makedata/Textures.h"

#include <algorithm>
#include <cmath>

namespace sampledata {

namespace {

// Shade is a template parameter, so each lambda is called directly. It must depend on x and y
// alone, since that keeps the result independent of the order in which pixels are visited.
template <class Shade>
Picture Draw(uint32_t width, uint32_t height, Shade shade) {
    Picture picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.At(x, y) = shade(static_cast<float>(x), static_cast<float>(y));
    return picture;
}

// Gives a at t = 0 and b at t = 1. It does not clamp, so callers pass a t already held to that
// range.
float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Picture GrassPicture() {
    return Draw(256, 256, [](float x, float y) {
        // The third argument matches the picture's width in noise units: 256 / 16 = 16 here and
        // 256 / 64 = 4 for the patches. Change a divisor and that argument together.
        const float fine = Fractal(x / 16, y / 16, 16, 11, 4);
        const float patches = Fractal(x / 64, y / 64, 4, 12, 2);
        // Grass turns to dirt gradually: 0 up to a patch value of 0.55, 0.5 at 0.675 and full dirt
        // from 0.8.
        const float dirt = std::clamp((patches - 0.55f) * 4.0f, 0.0f, 1.0f);
        const float light = 0.65f + 0.6f * fine;
        return Argb(1, Mix(0.22f, 0.45f, dirt) * light, Mix(0.52f, 0.36f, dirt) * light,
                    Mix(0.16f, 0.2f, dirt) * light);
    });
}

Picture BarkPicture() {
    return Draw(64, 128, [](float x, float y) {
        // Dividing y by 32 but x by 4 stretches the noise eightfold along y, which makes upright
        // streaks.
        const float grain = Fractal(x / 4, y / 32, 16, 21, 3);
        const float light = 0.55f + 0.6f * grain;
        return Argb(1, 0.42f * light, 0.27f * light, 0.14f * light);
    });
}

Picture LeavesPicture() {
    return Draw(128, 128, [](float x, float y) {
        const float cover = Fractal(x / 8, y / 8, 16, 31, 3);
        const float shade = Fractal(x / 16, y / 16, 8, 32, 2);
        // Alpha is either 0 or 1, so an alpha test such as the Foliage shader's cuts a crisp edge.
        // The holes keep their green, and filtering at the edge therefore brings in no foreign
        // colour.
        const float alpha = cover > 0.42f ? 1.0f : 0.0f;
        return Argb(alpha, 0.15f + 0.2f * shade, 0.38f + 0.35f * shade, 0.1f + 0.1f * shade);
    });
}

Picture RockPicture() {
    return Draw(128, 128, [](float x, float y) {
        const float n = Fractal(x / 16, y / 16, 8, 41, 4);
        const float v = 0.35f + 0.45f * n;
        return Argb(1, v, v * 0.97f, v * 0.92f);
    });
}

Picture WallPicture() {
    return Draw(128, 128, [](float x, float y) {
        const int row = static_cast<int>(y) / 16;
        // Odd rows move by half of the 32-pixel brick. Row 0 has upright joints from x = 0 and 32,
        // while row 1 has them from x = 16 and 48. Four bricks and eight rows fit exactly, so the
        // bond continues when the picture is repeated.
        const float shifted = x + (row % 2 ? 16.0f : 0.0f);
        const bool mortar = static_cast<int>(y) % 16 < 2 || static_cast<int>(shifted) % 32 < 2;
        const float n = Fractal(x / 8, y / 8, 16, 51, 2);
        if (mortar)
            return Argb(1, 0.75f, 0.73f, 0.68f);
        return Argb(1, 0.55f + 0.25f * n, 0.42f + 0.15f * n, 0.32f + 0.1f * n);
    });
}

Picture RoofPicture() {
    return Draw(128, 128, [](float x, float y) {
        // Climbs from 0 to 15/16 down each 16-pixel course and then drops back, so the sudden dark
        // step reads as the edge of a tile.
        const float tile = std::fmod(y, 16.0f) / 16.0f;
        const float n = Fractal(x / 8, y / 8, 16, 61, 2);
        const float light = 0.6f + 0.4f * tile + 0.2f * n;
        return Argb(1, 0.62f * light, 0.2f * light, 0.14f * light);
    });
}

Picture WindowPicture() {
    return Draw(64, 64, [](float x, float y) {
        // The border is five pixels wide on each side. The middle lies between pixels 31 and 32,
        // so the cross bars cover the four pixels 30 to 33 and stay centred.
        const bool frame =
            x < 5 || x > 58 || y < 5 || y > 58 || std::fabs(x - 31.5f) < 2.5f || std::fabs(y - 31.5f) < 2.5f;
        if (frame)
            return Argb(1, 0.35f, 0.22f, 0.12f);
        return Argb(0.35f, 0.6f + y / 320.0f, 0.8f, 0.95f);
    });
}

Picture PlankPicture() {
    return Draw(128, 128, [](float x, float y) {
        const bool gap = static_cast<int>(x) % 32 < 2;
        const float grain = Fractal(x / 32, y / 4, 4, 71, 3);
        const float light = gap ? 0.3f : 0.6f + 0.5f * grain;
        return Argb(1, 0.5f * light, 0.34f * light, 0.18f * light);
    });
}

Picture SkyPicture() {
    return Draw(512, 128, [](float x, float y) {
        const float up = 1.0f - y / 127.0f;  // 0 at the horizon
        // Noise up to 0.5 leaves clear sky. The second factor thins the clouds over the lower
        // half, from full strength at up = 0.5 to none at the horizon.
        const float cloud = std::clamp((Fractal(x / 32, y / 16, 16, 81, 4) - 0.5f) * 3.0f, 0.0f, 1.0f) *
                            std::clamp(up * 2.0f, 0.0f, 1.0f);
        const float r = Mix(0.78f, 0.28f, up), g = Mix(0.86f, 0.5f, up), b = Mix(0.95f, 0.88f, up);
        return Argb(1, Mix(r, 1.0f, cloud * 0.8f), Mix(g, 1.0f, cloud * 0.8f), Mix(b, 1.0f, cloud * 0.8f));
    });
}

Picture CloudsPicture() {
    return Draw(256, 256, [](float x, float y) {
        const float n = Fractal(x / 32, y / 32, 8, 91, 4);
        // The colour is white even where alpha is 0, so only alpha shapes the clouds: nothing up
        // to noise 0.45, opaque from 0.85.
        return Argb(std::clamp((n - 0.45f) * 2.5f, 0.0f, 1.0f), 1, 1, 1);
    });
}

Picture ShadowPicture() {
    return Draw(64, 64, [](float x, float y) {
        // Dark well out from the middle, which the pet's body hides, then fading smoothly to
        // nothing before the rim.
        const float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
        // t stays 1 out to d = 0.35, about 11 pixels, and reaches 0 at d = 1. Halfway, at d =
        // 0.675, the smooth curve gives 0.5 and alpha is 0.425.
        const float t = std::clamp((1.0f - d) / 0.65f, 0.0f, 1.0f);
        return Argb(0.85f * t * t * (3.0f - 2.0f * t), 0, 0, 0);
    });
}

Picture FurPicture() {
    return Draw(128, 128, [](float x, float y) {
        // Six whole sine waves span the width, so the wave itself meets at the left and right
        // edges. The noise shifts its phase and makes the stripes waver.
        const float stripes =
            0.5f + 0.5f * std::sin(x / 128.0f * 6.2832f * 6.0f + Fractal(x / 16, y / 16, 8, 101, 2) * 4);
        // Blends from back to belly between rows 80 and 110. The same factor fades out the
        // stripes, so the belly is plain.
        const float belly = std::clamp((y - 80.0f) / 30.0f, 0.0f, 1.0f);
        const float fine = Fractal(x / 4, y / 4, 32, 102, 2);
        const float light = 0.75f + 0.35f * fine - 0.25f * stripes * (1 - belly);
        return Argb(1, Mix(0.92f, 0.98f, belly) * light, Mix(0.55f, 0.9f, belly) * light,
                    Mix(0.2f, 0.8f, belly) * light);
    });
}

Picture ClothPicture(float r, float g, float b) {
    return Draw(128, 128, [r, g, b](float x, float y) {
        // Checks of 2 x 2 pixels alternate between 0.85 and 1. The skin band ignores this factor.
        const float weave = 0.85f + 0.15f * ((static_cast<int>(x) / 2 + static_cast<int>(y) / 2) % 2);
        // The bands are fixed rows: skin in 0 to 23, the given colour in 24 to 100, trousers from
        // 101. Texture coordinates of the meshes have to follow when a limit moves.
        if (y < 24)  // the skin of head and hands
            return Argb(1, 0.93f, 0.76f, 0.62f);
        if (y > 100)  // trousers and boots
            return Argb(1, 0.25f * weave, 0.2f * weave, 0.18f * weave);
        return Argb(1, r * weave, g * weave, b * weave);
    });
}

Picture HatPicture() {
    return Draw(64, 64, [](float x, float y) {
        // Marks of 2 x 2 pixels stand 16 apart. The y * 0.5 term moves them by 8 from one line to
        // the next, so they are staggered: x = 0 at y = 0, x = 8 at y = 16.
        const bool star = std::fmod(x + y * 0.5f, 16.0f) < 2.0f && std::fmod(y, 16.0f) < 2.0f;
        return star ? Argb(1, 1, 0.9f, 0.3f) : Argb(1, 0.45f, 0.2f, 0.6f);
    });
}

Picture VestPicture() {
    return Draw(64, 64, [](float x, float y) {
        const bool check = (static_cast<int>(x) / 8 + static_cast<int>(y) / 8) % 2 == 0;
        return check ? Argb(1, 0.15f, 0.35f, 0.85f) : Argb(1, 0.9f, 0.92f, 0.95f);
    });
}

Picture WandPicture() {
    return Draw(32, 32, [](float x, float y) { return Argb(1, 0.85f, 0.7f + y / 128.0f, 0.25f + x / 128.0f); });
}

Picture TrailPicture() {
    return Draw(64, 16, [](float x, float y) {
        // Opaque at the left edge and gone at x = 63. The other factor peaks between rows 7 and 8
        // and falls to 0.0625 at the outer rows, which softens both sides.
        const float along = 1.0f - x / 63.0f;
        const float across = 1.0f - std::fabs(y - 7.5f) / 8.0f;
        return Argb(along * across, 0.7f + 0.3f * along, 0.85f, 1.0f);
    });
}

Picture TagPicture() {
    return Draw(32, 32, [](float x, float y) {
        // Diagonal stripes repeat every 16 pixels of x + y, which divides 32, so they carry on
        // across repeated pictures.
        return static_cast<int>(x + y) / 8 % 2 ? Argb(1, 0.1f, 0.1f, 0.1f) : Argb(1, 0.95f, 0.8f, 0.1f);
    });
}

Picture PanelPicture() {
    return Draw(256, 128, [](float x, float y) {
        // Distance to the nearest side, 0 on the outermost pixels, so the test below gives an
        // opaque border three pixels wide.
        const float edge = std::min(std::min(x, 255.0f - x), std::min(y, 127.0f - y));
        if (edge < 3)
            return Argb(1, 0.95f, 0.85f, 0.4f);
        const float shade = y / 127.0f;
        return Argb(0.75f, 0.1f, 0.15f + 0.1f * shade, 0.3f + 0.2f * shade);
    });
}

}  // namespace sampledata
