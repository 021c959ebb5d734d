#pragma once
// One line of screen text queued for a frame: centred at (x, y), window pixels from the top-left.

#include <cstdint>
#include <string>

struct TextItem {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;              // GBK
    uint32_t colour = 0xFFFFFFFF;  // ARGB
    uint8_t shadow = 0;            // drawn with an outline in the shadow colour
    uint32_t shadowColour = 0xFF000000;
};
