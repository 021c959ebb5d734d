/*
 * Defines the shared format constants, the lookup of a channel's bit position and the comparison
 * by which callers decide whether pixel data needs converting.
 */
#include "platform/engine/images/NiPixelFormat.h"

const NiPixelFormat NiPixelFormat::RGBA32(FORMAT_RGBA, 32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
const NiPixelFormat NiPixelFormat::RGB24(FORMAT_RGB, 24, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0);
const NiPixelFormat NiPixelFormat::RGBA16(FORMAT_RGBA, 16, 0x0F00u, 0x00F0u, 0x000Fu, 0xF000u);
const NiPixelFormat NiPixelFormat::PAL8(FORMAT_PAL, 8, 0, 0, 0, 0);
// Block formats count average bits per texel: 8 bytes over 16 texels is 4.
const NiPixelFormat NiPixelFormat::DXT1(FORMAT_DXT1, 4, 0, 0, 0, 0);
const NiPixelFormat NiPixelFormat::DXT3(FORMAT_DXT3, 8, 0, 0, 0, 0);
const NiPixelFormat NiPixelFormat::DXT5(FORMAT_DXT5, 8, 0, 0, 0, 0);

// The zero test is needed because __builtin_ctz is undefined for 0. Red in RGBA16, mask 0x0F00,
// gives 8.
unsigned int NiPixelFormat::GetShift(Component component) const {
    const uint32_t mask = GetMask(component);
    return mask == 0 ? 0 : static_cast<unsigned int>(__builtin_ctz(mask));
}

bool NiPixelFormat::operator==(const NiPixelFormat& other) const {
    if (m_eFormat != other.m_eFormat || m_uiBitsPerPixel != other.m_uiBitsPerPixel)
        return false;
    for (int i = 0; i < COMP_COUNT; ++i)
        if (m_auiMasks[i] != other.m_auiMasks[i])
            return false;
    return true;
}
