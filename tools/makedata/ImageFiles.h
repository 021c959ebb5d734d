#pragma once
// Pictures drawn in code and the image files made of them: BMP (24-bit through the device layer's
// writer, or 32-bit with alpha), TGA (32-bit, top row first) and DDS (32-bit with mip levels, or
// DXT1 blocks with mip levels).

#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top first

    Picture(uint32_t w, uint32_t h) : width(w), height(h), argb(size_t(w) * h, 0xFF000000u) {}
    uint32_t& At(uint32_t x, uint32_t y) { return argb[size_t(y) * width + x]; }
    uint32_t At(uint32_t x, uint32_t y) const { return argb[size_t(y) * width + x]; }
};

// 0xAARRGGBB from channels in 0..1 (clamped).
uint32_t Argb(float a, float r, float g, float b);
// Smooth value noise in 0..1 over a wrapping lattice of the given period, the same for the same seed.
float TileNoise(float x, float y, uint32_t period, uint32_t seed);
// Noise of several octaves, each twice as fine, wrapping at the picture's size.
float Fractal(float x, float y, uint32_t period, uint32_t seed, int octaves);

std::string Bmp24(const Picture& picture);
std::string Bmp32(const Picture& picture);
std::string Tga32(const Picture& picture);
// A full chain of mip levels down to 1 x 1, each level the box filter of the one above.
std::string DdsArgb(const Picture& picture, bool mipLevels);
std::string DdsDxt1(const Picture& picture);

}  // namespace sampledata
