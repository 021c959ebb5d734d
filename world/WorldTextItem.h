#pragma once
// The screen texts a world queues for its next draw, and the queue that holds them.

#include <algorithm>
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

// Texts in queue order, their characters one after another in one store. Both stores only grow
// and emptying keeps their room, so that a queue which has reached its frame's size makes no
// allocation; appending is a length, one copy and a check of the room on the way.
class WorldTextQueue {
public:
    // A new item at the back with the defaults but for the given values; null text is empty.
    WorldTextItem& Append(int32_t x, int32_t y, const char* text, uint32_t colour) {
        const char* characters = text ? text : "";
        const size_t length = std::strlen(characters) + 1;
        if (count_ == itemRoom_ || characterRoom_ - characterCount_ < length)
            Grow(length);
        WorldTextItem& item = items_[count_++];
        item = WorldTextItem{};
        item.x = x;
        item.y = y;
        item.textOffset = characterCount_;
        item.colour = colour;
        std::memcpy(characters_.data() + characterCount_, characters, length);
        characterCount_ += length;
        return item;
    }
    void Clear() {
        count_ = 0;
        characterCount_ = 0;
    }

    // The item's text, terminated; valid until the queue is emptied or grows.
    const char* Text(const WorldTextItem& item) const { return characters_.data() + item.textOffset; }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const WorldTextItem& operator[](size_t i) const { return items_[i]; }
    const WorldTextItem* begin() const { return items_.data(); }
    const WorldTextItem* end() const { return items_.data() + count_; }

private:
    // Room for one more item and for a text of the given length (with its terminator), doubling.
    [[gnu::noinline]] void Grow(size_t length) {
        if (count_ == items_.size())
            items_.resize(items_.empty() ? 16 : 2 * items_.size());
        const size_t needed = characterCount_ + length;
        if (characters_.size() < needed)
            characters_.resize(std::max(needed, std::max<size_t>(256, 2 * characters_.size())));
        itemRoom_ = items_.size();
        characterRoom_ = characters_.size();
    }

    // Both are kept at their room: the first count_ items and characterCount_ characters are queued.
    // Their sizes are kept beside them, so that the test of the room reads two counts.
    std::vector<WorldTextItem> items_;
    std::vector<char> characters_;
    size_t count_ = 0;
    size_t characterCount_ = 0;
    size_t itemRoom_ = 0;
    size_t characterRoom_ = 0;
};
