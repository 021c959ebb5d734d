#pragma once
// The screen texts a world queues for its next draw, and the queue that holds them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// One text, centred on (x, y) in window pixels from the top-left. Its characters (8-bit, GBK for
// Chinese) are kept by the queue that holds the item: WorldTextQueue::Text.
struct WorldTextItem {
    int32_t x = 0;
    int32_t y = 0;
    size_t textOffset = 0;
    uint32_t colour = 0xFFFFFFFF;  // ARGB
    uint8_t shadow = 0;            // drawn with a shadow in the shadow colour
    uint32_t shadowColour = 0xFF000000;
};

// Texts in queue order, their characters one after another in one store. Emptying keeps the room
// of both, so that a queue which has reached its frame's size makes no allocation, and a frame's
// texts are written and read in sequence.
class WorldTextQueue {
public:
    // A new item at the back with the defaults but for the given values; null text is empty.
    WorldTextItem& Append(int32_t x, int32_t y, const char* text, uint32_t colour) {
        const char* characters = text ? text : "";
        WorldTextItem& item = items_.emplace_back();
        item.x = x;
        item.y = y;
        item.textOffset = characters_.size();
        item.colour = colour;
        characters_.insert(characters_.end(), characters, characters + std::strlen(characters) + 1);
        return item;
    }
    void Clear() {
        items_.clear();
        characters_.clear();
    }

    // The item's text, terminated; valid until the queue is emptied or grows.
    const char* Text(const WorldTextItem& item) const { return characters_.data() + item.textOffset; }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const WorldTextItem& operator[](size_t i) const { return items_[i]; }
    std::vector<WorldTextItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<WorldTextItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<WorldTextItem> items_;
    std::vector<char> characters_;
};
