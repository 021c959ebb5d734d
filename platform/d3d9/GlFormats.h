// How each Direct3D format is stored in memory and handed to OpenGL.
#pragma once

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/d3d9types.h"

#include <cstdint>

// The largest sides of textures and surfaces the device offers.
constexpr UINT kMaxTextureSize = 16384;
constexpr UINT kMaxTextureDepth = 2048;

struct GlFormat {
    D3DFORMAT format;
    UINT bytesPerPixel;  // 0 for block-compressed formats
    UINT blockBytes;     // bytes per 4×4 block for DXT formats, else 0
    GLenum internalFormat;
    // Direct upload when glFormat is not 0; otherwise the texels are widened to 0xAARRGGBB first.
    GLenum glFormat;
    GLenum glType;
    bool compressed;  // uploaded as S3TC when the context offers it
};

// Null for a format textures cannot have (depth formats, palettes, floats).
const GlFormat* FindTextureFormat(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
// Bytes of one row (of blocks, for DXT) and the number of such rows.
UINT FormatRowPitch(const GlFormat& format, UINT width);
UINT FormatRowCount(const GlFormat& format, UINT height);

// Widens a level stored in `format` to 0xAARRGGBB, rows top to bottom, `width` × `height` pixels.
// Signed formats are biased to unsigned (0 becomes 128).
void DecodeToArgb(const GlFormat& format, const uint8_t* bits, UINT pitch, UINT width, UINT height, uint32_t* out);
