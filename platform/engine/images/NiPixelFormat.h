#pragma once
// How the texels of pixel data are laid out. Uncompressed formats are little-endian words read
// from the texel's bytes, described by a mask and a shift per channel; RGBA32 is stored as the
// bytes R, G, B, A (alpha in the top byte of the word). The block formats have 0 bytes per texel.

#include <cstdint>

class NiPixelFormat {
public:
    enum Format { FORMAT_RGB, FORMAT_RGBA, FORMAT_PAL, FORMAT_DXT1, FORMAT_DXT3, FORMAT_DXT5 };
    enum Component { COMP_RED, COMP_GREEN, COMP_BLUE, COMP_ALPHA, COMP_COUNT };

    static const NiPixelFormat RGBA32;  // bytes R, G, B, A
    static const NiPixelFormat RGB24;   // bytes R, G, B
    static const NiPixelFormat RGBA16;  // 4-4-4-4: alpha bits 12-15, red 8-11, green 4-7, blue 0-3
    static const NiPixelFormat PAL8;    // one byte indexing an RGBA palette
    static const NiPixelFormat DXT1;
    static const NiPixelFormat DXT3;
    static const NiPixelFormat DXT5;

    constexpr NiPixelFormat() = default;
    constexpr NiPixelFormat(Format format, unsigned int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                            uint32_t alpha)
        : m_eFormat(format), m_uiBitsPerPixel(bitsPerPixel), m_auiMasks{red, green, blue, alpha} {}

    Format GetFormat() const { return m_eFormat; }
    unsigned int GetBitsPerPixel() const { return m_uiBitsPerPixel; }
    // 0 for the block formats.
    unsigned int GetBytesPerPixel() const { return IsCompressed() ? 0 : m_uiBitsPerPixel / 8; }
    bool IsCompressed() const {
        return m_eFormat == FORMAT_DXT1 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
    }
    // Bytes of one 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5, 0 otherwise.
    unsigned int GetBlockBytes() const { return m_eFormat == FORMAT_DXT1 ? 8 : IsCompressed() ? 16 : 0; }

    uint32_t GetMask(Component component) const { return component < COMP_COUNT ? m_auiMasks[component] : 0; }
    // Bit position of the channel's lowest bit (0 for a channel that is absent).
    unsigned int GetShift(Component component) const;
    // Whether texels carry alpha: an alpha mask, or a block format with alpha.
    bool HasAlpha() const {
        return m_auiMasks[COMP_ALPHA] != 0 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
    }

    bool operator==(const NiPixelFormat& other) const;
    bool operator!=(const NiPixelFormat& other) const { return !(*this == other); }

private:
    Format m_eFormat = FORMAT_RGBA;
    unsigned int m_uiBitsPerPixel = 32;
    uint32_t m_auiMasks[COMP_COUNT] = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u};
};
