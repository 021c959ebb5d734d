/*
 * Computes noise and colours for drawing pictures, and encodes finished pictures as BMP, TGA or
 * DDS files in memory. The noise comes from an integer hash of lattice points, so the same
 * arguments give the same picture on each run. Except for Bmp24, which hands its pixels to
 * EncodeBmp, the encoders append header fields and pixels to a string through Put16 and Put32. The
 * DDS writers first build their mip levels and then write them largest first behind one header.
 */
#include "tools/makedata/ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/d3d9/ImageCodec.h"

namespace sampledata {

namespace {

// Low byte first whatever the host's byte order, as all the formats here want. Higher bits are
// dropped, so a value above 65535 does not survive.
void Put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Unsigned overflow wraps by definition, so the products are well defined and the result is
// repeatable.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

float Lattice(uint32_t x, uint32_t y, uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f;
}

// The slope is zero at 0 and at 1, so neighbouring lattice cells join without a visible crease;
// 0.25 becomes 0.15625 and 0.5 stays 0.5.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

uint32_t Channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// The picture in the codec's byte order: B, G, R, A.
std::vector<uint8_t> Bgra(const Picture& picture) {
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.argb.size() * 4);
    for (uint32_t p : picture.argb) {
        bytes.push_back(static_cast<uint8_t>(Channel(p, 0)));
        bytes.push_back(static_cast<uint8_t>(Channel(p, 8)));
        bytes.push_back(static_cast<uint8_t>(Channel(p, 16)));
        bytes.push_back(static_cast<uint8_t>(Channel(p, 24)));
    }
    return bytes;
}

Picture HalfSize(const Picture& picture) {
    Picture half(std::max(1u, picture.width / 2), std::max(1u, picture.height / 2));
    for (uint32_t y = 0; y < half.height; ++y)
        for (uint32_t x = 0; x < half.width; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t dy = 0; dy < 2; ++dy)
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    // The clamp matters once a side is down to 1: its only row or column is then
                    // read twice and the sum still has four texels. With an odd side of 5 the half
                    // has 2, and the last column is not read.
                    const uint32_t p =
                        picture.At(std::min(picture.width - 1, x * 2 + dx), std::min(picture.height - 1, y * 2 + dy));
                    for (int c = 0; c < 4; ++c)
                        sum[c] += Channel(p, c * 8);
                }
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + 2) / 4) << (c * 8);
            half.At(x, y) = out;
        }
    return half;
}

std::vector<Picture> MipChain(const Picture& picture) {
    std::vector<Picture> levels{picture};
    // Goes on until both sides are 1, so an 8 x 2 picture gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
    while (levels.back().width > 1 || levels.back().height > 1)
        levels.push_back(HalfSize(levels.back()));
    return levels;
}

// The DDS header; pixelFlags 0x41 (RGB with alpha) with 32-bit masks, or 0x4 with a four-character code.
std::string DdsHeader(uint32_t width, uint32_t height, uint32_t levels, bool compressed, uint32_t topLevelBytes) {
    std::string out = "DDS ";
    Put32(out, 124);
    uint32_t flags = 0x1007;  // caps, height, width, pixel format
    // Tells how to read the size field after the width: 0x80000 for the bytes of the whole top
    // level, 0x8 for the bytes of one row.
    flags |= compressed ? 0x80000 : 0x8;
    if (levels > 1)
        flags |= 0x20000;
    Put32(out, flags);
    Put32(out, height);
    Put32(out, width);
    Put32(out, compressed ? topLevelBytes : width * 4);
    Put32(out, 0);  // depth
    Put32(out, levels);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    if (compressed) {
        Put32(out, 0x4);
        out += "DXT1";
        for (int i = 0; i < 5; ++i)
            Put32(out, 0);
    } else {
        Put32(out, 0x41);
        Put32(out, 0);
        Put32(out, 32);
        Put32(out, 0x00FF0000);
        Put32(out, 0x0000FF00);
        Put32(out, 0x000000FF);
        Put32(out, 0xFF000000);
    }
    // 0x1000 marks a texture; 0x400008 adds the mipmap and complex bits, needed only with more
    // than one level.
    Put32(out, 0x1000 | (levels > 1 ? 0x400008 : 0));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    return out;
}

// Adding 127 before the division rounds to nearest: 128 becomes 16 of 31 in red and blue, and 32
// of 63 in green.
uint16_t To565(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r * 31 + 127) / 255) << 11 | ((g * 63 + 127) / 255) << 5 | ((b * 31 + 127) / 255));
}

void From565(uint16_t c, int out[3]) {
    out[0] = static_cast<int>(((c >> 11) & 31) * 255 / 31);
    out[1] = static_cast<int>(((c >> 5) & 63) * 255 / 63);
    out[2] = static_cast<int>((c & 31) * 255 / 31);
}

// One 4 x 4 block: the two ends of the colours' bounding box, every texel the nearest of the four
// colours between them.
void EncodeDxt1Block(const Picture& picture, uint32_t bx, uint32_t by, std::string& out) {
    int texels[16][3];
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (uint32_t i = 0; i < 16; ++i) {
        // Clamping repeats the last column and row, which fills the blocks of sizes not divisible
        // by 4 and of the 2 x 2 and 1 x 1 levels.
        const uint32_t p =
            picture.At(std::min(picture.width - 1, bx * 4 + i % 4), std::min(picture.height - 1, by * 4 + i / 4));
        for (int c = 0; c < 3; ++c) {
            texels[i][c] = static_cast<int>(Channel(p, 16 - c * 8));
            low[c] = std::min(low[c], texels[i][c]);
            high[c] = std::max(high[c], texels[i][c]);
        }
    }
    uint16_t c0 = To565(high[0], high[1], high[2]);
    uint16_t c1 = To565(low[0], low[1], low[2]);
    // A DXT1 decoder uses four opaque colours only when the first end is greater than the second;
    // otherwise index 3 means transparent black.
    if (c0 < c1)
        std::swap(c0, c1);
    uint32_t indices = 0;
    // With equal ends the block has one colour, and index 0 for all texels names it in either
    // mode.
    if (c0 != c1) {
        int e0[3], e1[3], palette[4][3];
        From565(c0, e0);
        From565(c1, e1);
        for (int c = 0; c < 3; ++c) {
            // The order is fixed by the format: the two ends first, then the colours one third and
            // two thirds of the way to the second end.
            palette[0][c] = e0[c];
            palette[1][c] = e1[c];
            palette[2][c] = (2 * e0[c] + e1[c]) / 3;
            palette[3][c] = (e0[c] + 2 * e1[c]) / 3;
        }
        for (uint32_t i = 0; i < 16; ++i) {
            int best = 0, bestDistance = 1 << 30;
            for (int k = 0; k < 4; ++k) {
                int distance = 0;
                for (int c = 0; c < 3; ++c)
                    distance += (texels[i][c] - palette[k][c]) * (texels[i][c] - palette[k][c]);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = k;
                }
            }
            // Two bits per texel, the top left one in the lowest bits, row by row.
            indices |= static_cast<uint32_t>(best) << (2 * i);
        }
    }
    Put16(out, c0);
    Put16(out, c1);
    Put32(out, indices);
}

}  // namespace

uint32_t Argb(float a, float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

float TileNoise(float x, float y, uint32_t period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = Smooth(x - fx), ty = Smooth(y - fy);
    const auto wrap = [period](float v) {
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again: with period 8, -1 becomes 7. The period must not be 0.
        const long p = static_cast<long>(period);
        return static_cast<uint32_t>(((static_cast<long>(v) % p) + p) % p);
    };
    // The right and lower neighbours wrap too: at x = 7.5 with period 8 the cell lies between
    // points 7 and 0, which makes the edges tile.
    const uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
    const float top = Lattice(x0, y0, seed) + (Lattice(x1, y0, seed) - Lattice(x0, y0, seed)) * tx;
    const float bottom = Lattice(x0, y1, seed) + (Lattice(x1, y1, seed) - Lattice(x0, y1, seed)) * tx;
    return top + (bottom - top) * ty;
}

float Fractal(float x, float y, uint32_t period, uint32_t seed, int octaves) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const float scale = static_cast<float>(1u << o);
        // The period doubles along with the scale, so each octave still repeats over the same
        // stretch of x and y. The seed changes so that the octaves do not echo each other.
        sum += TileNoise(x * scale, y * scale, period << o, seed + static_cast<uint32_t>(o)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the weights used keeps the result in 0..1: three octaves weigh 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this is 0 / 0.
    return sum / total;
}

std::string Bmp24(const Picture& picture) {
    const std::vector<uint8_t> bgra = Bgra(picture);
    std::vector<uint8_t> out;
    if (!EncodeBmp(bgra.data(), picture.width, picture.height, picture.width * 4u, &out))
        throw std::runtime_error("cannot encode a BMP");
    return std::string(out.begin(), out.end());
}

std::string Bmp32(const Picture& picture) {
    const uint32_t imageBytes = picture.width * picture.height * 4;
    std::string out = "BM";
    // A 14-byte file header, a 40-byte info header and the pixels; a 2 x 2 picture takes 54 + 16 =
    // 70 bytes. Rows of 4-byte pixels need no padding.
    Put32(out, 14 + 40 + imageBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, picture.width);
    Put32(out, picture.height);  // positive: bottom row first
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // no compression: the fourth byte of each pixel is its alpha
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t y = picture.height; y-- > 0;)
        for (uint32_t x = 0; x < picture.width; ++x)
            Put32(out, picture.At(x, y));
    return out;
}

std::string Tga32(const Picture& picture) {
    std::string out;
    // The third byte, 2, means uncompressed true colour; there is no palette and the origin is 0,
    // 0. Width and height follow as 16-bit fields.
    out.append({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Put16(out, picture.width);
    Put16(out, picture.height);
    out.push_back(32);
    out.push_back(0x28);  // top row first, 8 alpha bits
    for (uint32_t p : picture.argb)
        Put32(out, p);
    return out;
}

std::string DdsArgb(const Picture& picture, bool mipLevels) {
    const std::vector<Picture> levels = mipLevels ? MipChain(picture) : std::vector<Picture>{picture};
    std::string out = DdsHeader(picture.width, picture.height, static_cast<uint32_t>(levels.size()), false, 0);
    for (const Picture& level : levels)
        for (uint32_t p : level.argb)
            Put32(out, p);
    return out;
}

std::string DdsDxt1(const Picture& picture) {
    const std::vector<Picture> levels = MipChain(picture);
    // A block of 4 x 4 texels takes 8 bytes and partial blocks count whole: 10 x 6 texels need 3 *
    // 2 * 8 = 48 bytes.
    const uint32_t topBytes = std::max(1u, (picture.width + 3) / 4) * std::max(1u, (picture.height + 3) / 4) * 8;
    std::string out = DdsHeader(picture.width, picture.height, static_cast<uint32_t>(levels.size()), true, topBytes);
    for (const Picture& level : levels)
        for (uint32_t by = 0; by < (level.height + 3) / 4; ++by)
            for (uint32_t bx = 0; bx < (level.width + 3) / 4; ++bx)
                EncodeDxt1Block(level, bx, by, out);
    return out;
}

}  // namespace sampledata
