#pragma once
// Values the renderer hands the device: a float render state as its bits, and a colour packed as a
// D3DCOLOR.

#include "platform/d3d9/d3d9types.h"

#include <algorithm>
#include <cstring>

inline DWORD NiD3DFloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Each channel clamped to 0 to 1 and rounded to 8 bits.
inline D3DCOLOR NiD3DPackColor(float r, float g, float b, float a) {
    const auto channel = [](float value) { return static_cast<DWORD>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
