// DXT1, DXT3 and DXT5 block decoding into 0xAARRGGBB texels.

#include "platform/d3d9/ImageCodec.h"

#include <algorithm>
#include <cstring>

namespace {

// Decodes 4x4 blocks of DXT colour and alpha into 32-bit texels, then lays them out as rows of a
// surface. DecodeDxtSurface walks the blocks in file order, left to right and top to bottom, and
// hands each to DecodeDxtBlock. That fills a 16-texel scratch array: DecodeColours writes whole
// texels first, and for DXT3 and DXT5 SetAlpha then replaces their top byte. No state is kept
// between blocks, and source lengths are not checked here, so the caller must supply every block.
uint32_t Load16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t Load32(const uint8_t* p) { return Load16(p) | Load16(p + 2) << 16; }

// Copies each channel's top bits into its empty low bits, so the full range is reached: red 31
// gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
void Expand565(uint32_t c, uint32_t rgb[3]) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = r << 3 | r >> 2;
    rgb[1] = g << 2 | g >> 4;
    rgb[2] = b << 3 | b >> 2;
}

uint32_t Pack(uint32_t a, const uint32_t rgb[3]) { return a << 24 | rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

// The colour half of every block format. DXT1 alone uses the three-colour mode with a transparent
// fourth entry when the first end point is not the larger.
void DecodeColours(const uint8_t* block, bool allowThreeColour, uint32_t texels[16]) {
    const uint32_t c0 = Load16(block), c1 = Load16(block + 2);
    uint32_t e[4][3];
    Expand565(c0, e[0]);
    Expand565(c1, e[1]);
    uint32_t palette[4];
    palette[0] = Pack(255, e[0]);
    palette[1] = Pack(255, e[1]);
    // The raw 16-bit end points are compared, not their expanded colours. Equal end points
    // therefore select the three-colour mode when it is allowed.
    if (c0 > c1 || !allowThreeColour) {
        for (int i = 0; i < 3; ++i) {
            e[2][i] = (2 * e[0][i] + e[1][i]) / 3;
            e[3][i] = (e[0][i] + 2 * e[1][i]) / 3;
        }
        palette[2] = Pack(255, e[2]);
        palette[3] = Pack(255, e[3]);
    } else {
        for (int i = 0; i < 3; ++i)
            e[2][i] = (e[0][i] + e[1][i]) / 2;
        palette[2] = Pack(255, e[2]);
        // Zero is transparent black: colour and alpha are both cleared.
        palette[3] = 0;
    }
    // Two bits per texel, lowest bits first, so texel 5 reads bits 10 and 11.
    const uint32_t indices = Load32(block + 4);
    for (int i = 0; i < 16; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
}

void SetAlpha(uint32_t& texel, uint32_t alpha) { texel = (texel & 0x00FFFFFF) | alpha << 24; }

}  // namespace

void DecodeDxtBlock(ImageFormat format, const uint8_t* block, uint32_t texels[16]) {
    switch (format) {
        case ImageFormat::DXT1:
            DecodeColours(block, true, texels);
            return;
        case ImageFormat::DXT3: {
            // The colour half follows eight bytes of alpha. It must be decoded first, because it
            // overwrites whole texels with alpha 255.
            DecodeColours(block + 8, false, texels);
            for (int i = 0; i < 16; ++i) {
                // Each byte holds two texels, the even one in the low nibble. Repeating the nibble
                // scales 0..15 to 0..255, so 8 becomes 136.
                const uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 15;
                SetAlpha(texels[i], a << 4 | a);
            }
            return;
        }
        case ImageFormat::DXT5: {
            DecodeColours(block + 8, false, texels);
            const uint32_t a0 = block[0], a1 = block[1];
            uint32_t alpha[8] = {a0, a1};
            // The order of the end points picks the ramp. With 200 and 60, six values lie between
            // them, from (6*200 + 60) / 7 = 180 down to 80.
            if (a0 > a1) {
                for (uint32_t i = 1; i < 7; ++i)
                    alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
            } else {
                for (uint32_t i = 1; i < 5; ++i)
                    alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
                alpha[6] = 0;
                alpha[7] = 255;
            }
            // Sixteen 3-bit indices fill 48 bits and cross byte boundaries, and texel 10 spans
            // bits 30 to 32, hence one 64-bit value.
            uint64_t bits = 0;
            for (int i = 0; i < 6; ++i)
                bits |= uint64_t(block[2 + i]) << (8 * i);
            for (int i = 0; i < 16; ++i)
                SetAlpha(texels[i], alpha[(bits >> (3 * i)) & 7]);
            return;
        }
        default:
            std::fill(texels, texels + 16, 0u);
            return;
    }
}

void DecodeDxtSurface(ImageFormat format, const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst,
                      size_t dstPitch) {
    const uint32_t blockBytes = ImageFormatBlockBytes(format);
    // A format without blocks leaves dst untouched.
    if (blockBytes == 0)
        return;
    const uint32_t blocksWide = std::max<uint32_t>(1, (width + 3) / 4);
    const uint32_t blocksHigh = std::max<uint32_t>(1, (height + 3) / 4);
    uint32_t texels[16];
    for (uint32_t by = 0; by < blocksHigh; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            DecodeDxtBlock(format, src, texels);
            src += blockBytes;
            // Blocks of a surface smaller than 4 texels hold texels outside it: drop those.
            for (uint32_t y = 0; y < 4 && by * 4 + y < height; ++y) {
                // At width 6 the second block keeps 6 - 4 = 2 columns, so the copy stays inside
                // the row.
                const uint32_t columns = std::min<uint32_t>(4, width - bx * 4);
                std::memcpy(dst + (by * 4 + y) * dstPitch + bx * 16, texels + y * 4, columns * 4);
            }
        }
    }
}
