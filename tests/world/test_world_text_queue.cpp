// The queue of a world's screen texts on its own: texts of many lengths through the queue's growth,
// read back in order, and a frame after emptying that starts from default items again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/WorldTextItem.h"

namespace {

TEST(WorldTextQueue, KeepsEveryTextThroughGrowthAndStartsAgainAfterEmptying) {
    WorldTextQueue queue;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Lengths up to 600 characters, beyond any room the queue starts with; a null text is empty.
        std::vector<std::string> texts;
        for (int i = 0; i < 300; ++i) {
            texts.emplace_back(size_t(i * 37 % 601), char('a' + (i + frame) % 26));
            WorldTextItem& item = queue.Append(i, -i, texts.back().c_str(), 0xFF000000u + uint32_t(i));
            EXPECT_EQ(item.shadow, 0) << i;
            EXPECT_EQ(item.shadowColour, 0xFF000000u) << i;
            // As a shadowed text marks its item, in the first frame only.
            if (frame == 0 && i % 3 == 0) {
                item.shadow = 1;
                item.shadowColour = 0xFF0000FF;
            }
        }
        queue.Append(7, 8, nullptr, 0xFFFFFFFF);
        texts.emplace_back();

        ASSERT_EQ(queue.size(), texts.size());
        int i = 0;
        for (const WorldTextItem& item : queue) {
            SCOPED_TRACE(i);
            EXPECT_EQ(queue.Text(item), texts[size_t(i)]);
            EXPECT_EQ(&queue[size_t(i)], &item);
            if (i < 300) {
                EXPECT_EQ(item.x, i);
                EXPECT_EQ(item.y, -i);
                EXPECT_EQ(item.colour, 0xFF000000u + uint32_t(i));
                EXPECT_EQ(item.shadow, frame == 0 && i % 3 == 0 ? 1 : 0);
            }
            ++i;
        }
        queue.Clear();
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(queue.begin(), queue.end());
    }
}

}  // namespace
