/*
 * Maps Direct3D texture formats to their memory layout and OpenGL upload parameters, and widens
 * stored texels to 32-bit ARGB on the CPU. FindTextureFormat supplies the table entry that the row
 * functions and DecodeToArgb work from. DecodeToArgb then takes one of two paths: block formats go
 * to DecodeDxtSurface one row of blocks at a time, and the others go through DecodePixel, which
 * rescales unsigned fields with Expand and signed ones with Biased. The table is constant and
 * nothing else is kept between calls.
 */
#include "platform/d3d9/GlFormats.h"

#include "platform/d3d9/ImageCodec.h"

#include <algorithm>

namespace {

// In each row exactly one of bytesPerPixel and blockBytes is nonzero, and a nonzero blockBytes is
// what selects the block path. The _REV types fit Direct3D's 16-bit layouts, which keep blue in
// the lowest bits and alpha in the highest. A new uncompressed entry also needs a case in
// DecodePixel, or it decodes to 0.
const GlFormat kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, 0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_X8R8G8B8, 4, 0, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_A8B8G8R8, 4, 0, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_X8B8G8R8, 4, 0, GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_R8G8B8, 3, 0, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, false},
    {D3DFMT_R5G6B5, 2, 0, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {D3DFMT_A1R5G5B5, 2, 0, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
    {D3DFMT_X1R5G5B5, 2, 0, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false},
    {D3DFMT_A4R4G4B4, 2, 0, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false},
    {D3DFMT_X4R4G4B4, 2, 0, GL_RGB4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false},
    {D3DFMT_A8, 1, 0, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_L8, 1, 0, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
    {D3DFMT_A8L8, 2, 0, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false},
    {D3DFMT_DXT1, 0, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true},
    {D3DFMT_DXT2, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true},
    {D3DFMT_DXT3, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true},
    {D3DFMT_DXT4, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true},
    {D3DFMT_DXT5, 0, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true},
    // Signed (bump) formats: no fixed-function use, stored biased so that they can be sampled.
    {D3DFMT_V8U8, 2, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_CxV8U8, 2, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_L6V5U5, 2, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_X8L8V8U8, 4, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_Q8W8V8U8, 4, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_V16U16, 4, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_A2W10V10U10, 4, 0, GL_RGBA8, 0, 0, false},
    {D3DFMT_Q16W16V16U16, 8, 0, GL_RGBA8, 0, 0, false},
};

// Nothing is masked, so each component must already be within 0..255, or it spills into its
// neighbour.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Widens an n-bit field to 8 bits.
uint32_t Expand(uint32_t value, int bits) {
    // Scales by 255 / max and rounds to nearest, so both ends are exact. For 5 bits, 31 becomes
    // 255 and 16 becomes (4080 + 15) / 31 = 132.
    const uint32_t max = (1u << bits) - 1;
    return (value * 255 + max / 2) / max;
}

// A signed field of `bits` bits, biased so that 0 maps to 128.
uint32_t Biased(uint32_t raw, int bits) {
    // The left shift drops whatever lies above the field and puts its sign bit at bit 31; the
    // signed right shift then copies that bit down. For 5 bits, raw 31 is -1 and gives 128 - 8 =
    // 120, raw 16 is -16 and gives 0, and raw 15 gives 248.
    const int32_t shift = 32 - bits;
    const int32_t value = static_cast<int32_t>(raw << shift) >> shift;  // sign-extended
    const int32_t half = 1 << (bits - 1);
    int32_t out = 128 + value * 128 / half;
    if (out > 255)
        out = 255;
    if (out < 0)
        out = 0;
    return static_cast<uint32_t>(out);
}

// Built from single bytes, so p needs no alignment and the result is little-endian on any host.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Reads one texel of an uncompressed format. Colour formats without alpha come out opaque, and a
// format with no case here gives transparent black.
uint32_t DecodePixel(D3DFORMAT format, const uint8_t* p) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
            return Read32(p);
        case D3DFMT_X8R8G8B8:
            return Read32(p) | 0xFF000000u;
        case D3DFMT_A8B8G8R8:
            return Argb(p[3], p[0], p[1], p[2]);
        case D3DFMT_X8B8G8R8:
            return Argb(255, p[0], p[1], p[2]);
        case D3DFMT_R8G8B8:
            return Argb(255, p[2], p[1], p[0]);
        case D3DFMT_R5G6B5: {
            const uint32_t v = Read16(p);
            return Argb(255, Expand(v >> 11, 5), Expand((v >> 5) & 63, 6), Expand(v & 31, 5));
        }
        case D3DFMT_A1R5G5B5:
        case D3DFMT_X1R5G5B5: {
            const uint32_t v = Read16(p);
            // The top bit counts only in the A variant: 0x7C00 is 0x00FF0000 as A1R5G5B5 but
            // 0xFFFF0000 as X1R5G5B5.
            const uint32_t a = format == D3DFMT_X1R5G5B5 || (v & 0x8000) ? 255 : 0;
            return Argb(a, Expand((v >> 10) & 31, 5), Expand((v >> 5) & 31, 5), Expand(v & 31, 5));
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: {
            const uint32_t v = Read16(p);
            const uint32_t a = format == D3DFMT_X4R4G4B4 ? 255 : Expand(v >> 12, 4);
            return Argb(a, Expand((v >> 8) & 15, 4), Expand((v >> 4) & 15, 4), Expand(v & 15, 4));
        }
        case D3DFMT_A8:
            // The texel carries no colour, so black stands in; L8 below is the reverse, grey with
            // full alpha.
            return Argb(p[0], 0, 0, 0);
        case D3DFMT_L8:
            return Argb(255, p[0], p[0], p[0]);
        case D3DFMT_A8L8:
            return Argb(p[1], p[0], p[0], p[0]);
        case D3DFMT_V8U8:
        case D3DFMT_CxV8U8:
            // U goes to red and V to green. Blue has no source in the two-channel formats and is
            // set to full.
            return Argb(255, Biased(p[0], 8), Biased(p[1], 8), 255);
        case D3DFMT_L6V5U5: {
            const uint32_t v = Read16(p);
            // The upper six bits are unsigned luminance, hence Expand; only the two 5-bit fields
            // are signed.
            return Argb(255, Biased(v & 31, 5), Biased((v >> 5) & 31, 5), Expand(v >> 10, 6));
        }
        case D3DFMT_X8L8V8U8:
            return Argb(255, Biased(p[0], 8), Biased(p[1], 8), p[2]);
        case D3DFMT_Q8W8V8U8:
            // Memory holds U, V, W, Q in that order, so the last byte becomes alpha.
            return Argb(Biased(p[3], 8), Biased(p[0], 8), Biased(p[1], 8), Biased(p[2], 8));
        case D3DFMT_V16U16:
            return Argb(255, Biased(Read16(p), 16), Biased(Read16(p + 2), 16), 255);
        case D3DFMT_A2W10V10U10: {
            const uint32_t v = Read32(p);
            // The two alpha bits are unsigned, unlike the three 10-bit fields, and expand to 0,
            // 85, 170 or 255.
            return Argb(Expand(v >> 30, 2), Biased(v & 1023, 10), Biased((v >> 10) & 1023, 10),
                        Biased((v >> 20) & 1023, 10));
        }
        case D3DFMT_Q16W16V16U16:
            return Argb(Biased(Read16(p + 6), 16), Biased(Read16(p), 16), Biased(Read16(p + 2), 16),
                        Biased(Read16(p + 4), 16));
        default:
            return 0;
    }
}

// The premultiplied DXT2 and DXT4 decode as DXT3 and DXT5.
ImageFormat BlockFormatOf(D3DFORMAT format) {
    // The default stands for DXT4 and DXT5. The one caller has already checked blockBytes, so no
    // uncompressed format arrives here.
    switch (format) {
        case D3DFMT_DXT1:
            return ImageFormat::DXT1;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
            return ImageFormat::DXT3;
        default:
            return ImageFormat::DXT5;
    }
}

}  // namespace

// The result points into the constant table, so it stays valid for the life of the program and is
// not to be freed.
const GlFormat* FindTextureFormat(D3DFORMAT format) {
    for (const GlFormat& f : kFormats) {
        if (f.format == format)
            return &f;
    }
    return nullptr;
}

// None of these formats has an entry in kFormats, so FindTextureFormat returns null for each of
// them.
bool IsDepthFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D32:
        case D3DFMT_D15S1:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4:
        case D3DFMT_D16:
            return true;
        default:
            return false;
    }
}

// A partly covered block is stored whole: a DXT1 row 5 texels wide has (5 + 3) / 4 = 2 blocks, 16
// bytes, and a width of 1 still takes 8. Uncompressed rows get no padding, so 5 texels of R8G8B8
// are 15 bytes.
UINT FormatRowPitch(const GlFormat& format, UINT width) {
    if (format.blockBytes)
        return ((width + 3) / 4) * format.blockBytes;
    return width * format.bytesPerPixel;
}

// Goes together with FormatRowPitch: the product of the two is the size of a tightly stored level.
// A DXT height of 5 gives 2 rows of blocks.
UINT FormatRowCount(const GlFormat& format, UINT height) { return format.blockBytes ? (height + 3) / 4 : height; }

// The output is packed, so out must have room for width * height texels, whatever the source pitch
// is.
void DecodeToArgb(const GlFormat& format, const uint8_t* bits, UINT pitch, UINT width, UINT height, uint32_t* out) {
    if (format.blockBytes) {
        // A row of blocks at a time, so that the source pitch holds.
        const ImageFormat blocks = BlockFormatOf(format.format);
        // The last strip may be short. With a height of 6, the first pass decodes 4 rows and the
        // second asks for min(4, 6 - 4) = 2, written from output row 4, so nothing lands past the
        // end of out.
        for (UINT by = 0; by * 4 < height; ++by) {
            // The decoder writes the bytes B, G, R, A, which a little-endian host reads back as
            // the 0xAARRGGBB words that the other path stores.
            DecodeDxtSurface(blocks, bits + static_cast<size_t>(by) * pitch, width, std::min(4u, height - by * 4),
                             reinterpret_cast<uint8_t*>(out + static_cast<size_t>(by) * 4 * width),
                             static_cast<size_t>(width) * 4);
        }
        return;
    }
    for (UINT y = 0; y < height; ++y) {
        const uint8_t* row = bits + static_cast<size_t>(y) * pitch;
        for (UINT x = 0; x < width; ++x) {
            out[static_cast<size_t>(y) * width + x] = DecodePixel(format.format, row + x * format.bytesPerPixel);
        }
    }
}
