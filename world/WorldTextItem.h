#pragma once
// The screen texts a world queues for its next draw, and the queue that holds them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One text, centred on (x, y) in window pixels from the top-left.
struct WorldTextItem {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;              // 8-bit, GBK for Chinese
    uint32_t colour = 0xFFFFFFFF;  // ARGB
    uint8_t shadow = 0;            // drawn with a shadow in the shadow colour
    uint32_t shadowColour = 0xFF000000;
};

// Texts in queue order. Emptying keeps the items and their text buffers for the next frame, so a
// queue that has reached its frame's size no longer allocates.
class WorldTextQueue {
public:
    // A new item at the back with the defaults but for the given values.
    WorldTextItem& Append(int32_t x, int32_t y, const char* text, uint32_t colour);
    void Clear() { count_ = 0; }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const WorldTextItem& operator[](size_t i) const { return items_[i]; }
    const WorldTextItem* begin() const { return items_.data(); }
    const WorldTextItem* end() const { return items_.data() + count_; }

private:
    std::vector<WorldTextItem> items_;
    size_t count_ = 0;
};
