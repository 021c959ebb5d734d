#pragma once
// One texture of the UI texture store: the engine texture and how the UI renderer draws it.

#include <cstdint>
#include <string>

#include "platform/engine/images/NiTexture.h"

struct TextureRect {
    NiTexturePtr texture;  // a source texture or a rendered texture
    // Pixels changed on the CPU side; the renderer's copy is refreshed before the next draw.
    uint8_t dirty = 0;
    // The texel rectangle that is drawn; the whole texture when the entry is made.
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t tint = 0xFFFFFFFFu;  // ARGB
    std::string name;             // the file name of a loaded texture, else empty
};
