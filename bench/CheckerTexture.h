#pragma once
// A 64 x 64 opaque texture in checks of 8 texels with a red ramp and a green ramp, the red shifted by
// seed x shift so that textures of different seeds differ.

#include <cstdint>

#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"

inline NiSourceTexturePtr MakeCheckerTexture(int seed, int shift) {
    NiPixelDataPtr pixels = NiPixelData::Create(64, 64, NiPixelFormat::RGBA32);
    uint8_t* texel = pixels->GetPixels();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x, texel += 4) {
            texel[0] = static_cast<uint8_t>(x * 4 + seed * shift);
            texel[1] = static_cast<uint8_t>(y * 4);
            texel[2] = static_cast<uint8_t>(((x / 8 + y / 8) & 1) * 255);
            texel[3] = 255;
        }
    }
    return NiSourceTexture::Create(pixels);
}
