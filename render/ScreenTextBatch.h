#pragma once
// The screen-text pass that cameras and worlds share: one UI frame in the given font, white with no
// background box, and each text centred in a rectangle 600 pixels wide and 100 high around its point,
// drawn with its shadow outline (one pixel, the shadow colour) when it has one. The text colour is
// set again only when it changes. Items carry x, y, colour, shadow and shadowColour.

#include <algorithm>
#include <cstdint>

#include "app/core/IUIRenderer.h"

namespace screentext {

constexpr int32_t kHalfWidth = 300;
constexpr int32_t kHalfHeight = 50;
// Centred both ways.
constexpr uint8_t kFormat = 0x60;
constexpr int32_t kShadowOffset = 1;

// centre + offset within the pixel type; a text at the edge of the range keeps a narrower rectangle.
inline int32_t Side(int32_t centre, int32_t offset) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{centre} + offset, INT32_MIN, INT32_MAX));
}

// textOf(item) gives the item's text.
template <class Items, class TextOf>
void DrawBatch(IUIRenderer& renderer, const char* fontName, const Items& items, TextOf textOf) {
    renderer.BeginFrame();
    renderer.SetCurrentFont(fontName);
    uint32_t colour = 0xFFFFFFFF;
    renderer.SetTextColor(colour);
    renderer.SetTextBackColor(0);
    renderer.Reserved37();
    for (const auto& item : items) {
        const RECT rect{Side(item.x, -kHalfWidth), Side(item.y, -kHalfHeight), Side(item.x, kHalfWidth),
                        Side(item.y, kHalfHeight)};
        if (item.colour != colour) {
            colour = item.colour;
            renderer.SetTextColor(colour);
        }
        if (item.shadow)
            renderer.DrawTextEx(textOf(item), &rect, nullptr, kFormat, kShadowOffset, item.shadowColour);
        else
            renderer.DrawText(textOf(item), &rect, nullptr, kFormat);
    }
    renderer.Reserved38();
    renderer.EndFrame();
}

}  // namespace screentext
