// State values as the device keeps them: a float render state held in a DWORD's bits, and a
// D3DCOLOR taken apart into OpenGL's four float channels.
#pragma once

#include "platform/d3d9/d3d9types.h"

#include <cstring>

inline DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatOf(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Red, green, blue and alpha, each in 0 to 1.
inline void UnpackColor(D3DCOLOR color, float out[4]) {
    out[0] = ((color >> 16) & 255) / 255.f;
    out[1] = ((color >> 8) & 255) / 255.f;
    out[2] = (color & 255) / 255.f;
    out[3] = ((color >> 24) & 255) / 255.f;
}
