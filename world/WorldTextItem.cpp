#include "world/WorldTextItem.h"

WorldTextItem& WorldTextQueue::Append(int32_t x, int32_t y, const char* text, uint32_t colour) {
    if (count_ == items_.size())
        items_.emplace_back();
    WorldTextItem& item = items_[count_++];
    item.x = x;
    item.y = y;
    item.text.assign(text ? text : "");
    item.colour = colour;
    item.shadow = 0;
    item.shadowColour = 0xFF000000;
    return item;
}
