// The back-to-front sorter's quicksort keeps each item with its depth and orders any input, and a
// subclass can take over the sort through the arrays the base keeps.

#include "platform/engine/core/NiInit.h"
#include "platform/engine/renderer/NiBackToFrontAccumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Fills the protected arrays directly, so the sort can be tested without building geometry or a
// camera.
class ExposedSorter : public NiBackToFrontAccumulator {
public:
    // Sorts the depths given, each item standing for its original position.
    std::vector<int> SortDepths(const std::vector<float>& depths) {
        const auto count = static_cast<unsigned int>(depths.size());
        if (!ReserveItems(count))
            return {};
        // The item pointers are never dereferenced here. Each is the address of slot i, so
        // subtracting the array's start after the sort gives back the original index. This holds
        // for up to 4096 items.
        for (unsigned int i = 0; i < count; ++i) {
            m_ppkItems[i] = reinterpret_cast<NiGeometry*>(&m_acSlots[i]);
            m_pfDepths[i] = depths[i];
        }
        // The bounds are inclusive. Casting before subtracting turns an empty input into the range
        // 0 to -1 rather than a huge unsigned end.
        SortObjectsByDepth(0, static_cast<int>(count) - 1);
        std::vector<int> order;
        for (unsigned int i = 0; i < count; ++i) {
            order.push_back(static_cast<int>(reinterpret_cast<char*>(m_ppkItems[i]) - m_acSlots));
            // Looks up the item's original depth, so a swap that moved one array without the other
            // shows here.
            EXPECT_EQ(m_pfDepths[i], depths[order.back()]) << "an item left its depth at " << i;
        }
        return order;
    }
    unsigned int Capacity() const { return m_uiMaxItems; }

private:
    char m_acSlots[4096];
};

class SorterTest : public ::testing::Test {
protected:
    void SetUp() override { NiInit(); }
    void TearDown() override { NiShutdown(); }
};

TEST_F(SorterTest, QuicksortOrdersEveryInputAscending) {
    // A fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
    std::vector<float> large(2000);
    for (float& depth : large)
        depth = spread(random);
    std::vector<float> ascending(300);
    for (size_t i = 0; i < ascending.size(); ++i)
        ascending[i] = static_cast<float>(i);
    std::vector<float> descending(ascending.rbegin(), ascending.rend());
    // Covers the usual quicksort edge cases: nothing to sort, all keys equal, repeated keys, and
    // input already in order or reversed.
    const std::vector<std::vector<float>> inputs = {
        {},        {5.0f},     {20.0f, 10.0f}, {3.0f, 3.0f, 3.0f, 3.0f}, {1.0f, -2.0f, 1.0f, -2.0f, 0.0f, 1.0f},
        ascending, descending, large,
    };
    // One sorter takes all the inputs in turn, so later sorts also run on arrays that still hold
    // earlier items.
    NiPointer<ExposedSorter> sorter = new ExposedSorter;
    for (const std::vector<float>& depths : inputs) {
        SCOPED_TRACE(depths.size());
        const std::vector<int> order = sorter->SortDepths(depths);
        ASSERT_EQ(order.size(), depths.size());
        // Sorted, the returned indices must read 0, 1, 2 and so on, which proves the result is a
        // permutation of the input.
        std::vector<int> seen(order);
        std::sort(seen.begin(), seen.end());
        for (size_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i], static_cast<int>(i)) << "an item was lost or doubled";
        // Equal neighbours pass, since no order is required among ties. For depths 20 and 10 the
        // order is 1, 0, which reads 10 then 20.
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LE(depths[order[i - 1]], depths[order[i]]);
    }
    // The arrays only grow.
    EXPECT_EQ(sorter->Capacity(), 2000u);
    // Two items fit in the space already reserved for 2000, so the capacity must stay as it was.
    sorter->SortDepths({1.0f, 0.0f});
    EXPECT_EQ(sorter->Capacity(), 2000u);
}

}  // namespace
