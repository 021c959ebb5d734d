// Image files built byte by byte for the image and D3DX tests.
#pragma once

#include "platform/d3d9/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace imagefiles {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

// A w x h picture in the B, G, R, A byte order where every pixel differs.
inline Bytes Pattern(uint32_t w, uint32_t h, bool varyAlpha) {
    Bytes p(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* px = &p[(size_t(y) * w + x) * 4];
            px[0] = uint8_t(x * 40 + 3);
            px[1] = uint8_t(y * 60 + 5);
            px[2] = uint8_t(x * 7 + y * 11 + 9);
            px[3] = varyAlpha ? uint8_t(255 - x * 20 - y * 30) : 255;
        }
    return p;
}

// A 32-bit TGA, uncompressed, with its rows top first (descriptor bit 5).
inline Bytes Tga32(uint32_t w, uint32_t h, const Bytes& bgra) {
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, w);
    Put16(b, h);
    b.push_back(32);
    b.push_back(0x28);  // top-left origin, 8 alpha bits
    b.insert(b.end(), bgra.begin(), bgra.end());
    return b;
}

// A 24-bit run-length TGA with bottom rows first: one run packet per row repeating its first
// pixel, so each row is a single colour.
inline Bytes TgaRle24(uint32_t w, uint32_t h, const Bytes& bgra) {
    Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, w);
    Put16(b, h);
    b.push_back(24);
    b.push_back(0);
    for (uint32_t y = h; y-- > 0;) {
        b.push_back(uint8_t(0x80 | (w - 1)));
        const uint8_t* px = &bgra[size_t(y) * w * 4];
        b.insert(b.end(), px, px + 3);
    }
    return b;
}

struct DdsLayout {
    uint32_t width = 4, height = 4, depth = 0, levels = 1;
    uint32_t pfFlags = 0x41, fourCC = 0, bits = 32;
    uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    uint32_t caps2 = 0;
};

inline void SetMasks(DdsLayout& s, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    s.masks[0] = r;
    s.masks[1] = g;
    s.masks[2] = b;
    s.masks[3] = a;
}

inline Bytes DdsHeader(const DdsLayout& s) {
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1007 | (s.levels > 1 ? 0x20000 : 0) | (s.depth ? 0x800000 : 0));
    Put32(b, s.height);
    Put32(b, s.width);
    Put32(b, 0);
    Put32(b, s.depth);
    Put32(b, s.levels);
    for (int i = 0; i < 11; ++i)
        Put32(b, 0);
    Put32(b, 32);
    Put32(b, s.pfFlags);
    Put32(b, s.fourCC);
    Put32(b, s.bits);
    for (uint32_t m : s.masks)
        Put32(b, m);
    Put32(b, 0x1000);
    Put32(b, s.caps2);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

// A header followed by `payload` bytes counting up from `seed`.
inline Bytes Dds(const DdsLayout& s, size_t payload, uint8_t seed = 0) {
    Bytes b = DdsHeader(s);
    for (size_t i = 0; i < payload; ++i)
        b.push_back(uint8_t(seed + i));
    return b;
}

inline DdsLayout Dxt(ImageFormat f, uint32_t w, uint32_t h) {
    DdsLayout s;
    s.width = w;
    s.height = h;
    s.pfFlags = 0x4;
    s.fourCC = uint32_t(f);
    s.bits = 0;
    std::memset(s.masks, 0, sizeof s.masks);
    return s;
}

// One DXT1 block: red and blue end points in four-colour mode, the texel indices as given.
inline Bytes RedBlueDxt1(uint32_t indices) {
    Bytes b;
    Put16(b, 0xF800);
    Put16(b, 0x001F);
    Put32(b, indices);
    return b;
}

inline Bytes Png(uint32_t w, uint32_t h, const Bytes& bgra, bool alpha) {
    Bytes out;
    EXPECT_TRUE(EncodePng(bgra.data(), w, h, size_t(w) * 4, alpha, &out));
    return out;
}

inline Bytes Bmp(uint32_t w, uint32_t h, const Bytes& bgra) {
    Bytes out;
    EXPECT_TRUE(EncodeBmp(bgra.data(), w, h, size_t(w) * 4, &out));
    return out;
}

}  // namespace imagefiles
