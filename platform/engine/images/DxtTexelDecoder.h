#pragma once
// Decodes one 4 x 4 block of DXT data (S3 texture compression) into sixteen texels of four bytes
// each: red, green, blue, alpha. DXT1 is a colour block; DXT3 an explicit 4-bit alpha block before
// the colour block; DXT5 an interpolated alpha block before it.

#include "platform/engine/images/NiPixelFormat.h"

#include <cstdint>

class DxtTexelDecoder {
public:
    // block holds GetBlockBytes() of format. False (texels untouched) for a format that is not DXT.
    bool DecodeBlock(NiPixelFormat::Format format, const uint8_t* block, uint8_t texels[16][4]) const;
};
