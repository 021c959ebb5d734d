// The alpha blend of one 32-bit image over another.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/core/PixelBlend.h"

namespace {

// The destination is taken by value, so the blend changes the local copy, which is then returned.
// One pixel of 4 bytes is also the whole row, hence both pitches of 4.
uint32_t BlendOne(uint32_t source, uint32_t destination) {
    BlendPixelRows(&destination, 4, &source, 4, 1, 1);
    return destination;
}

TEST(BlendPixelRows, ChannelsMixByTheSourceAlphaOverTwoHundredFiftySix) {
    struct Case {
        uint32_t source;
        uint32_t destination;
        uint32_t expected;
    };
    // In the last case red is (255 * 128) >> 8 = 127 (0x7F) and blue is (255 * 127) >> 8 = 126
    // (0x7E). The weights add up to 255 but the shift divides by 256, so even an opaque 255 comes
    // out as 254.
    const Case cases[] = {
        // Transparent source: the destination darkens by 1/256 and becomes opaque.
        {0x00FFFFFF, 0x00FFFFFF, 0xFFFEFEFE},
        {0x00123456, 0x80102030, 0xFF0F1F2F},
        // Opaque source: (s * 255) >> 8.
        {0xFFFFFFFF, 0x00000000, 0xFFFEFEFE},
        {0xFF102030, 0xFFFFFFFF, 0xFF0F1F2F},
        // Half: (s * 128 + d * 127) >> 8 per channel.
        {0x80FF0000, 0x000000FF, 0xFF7F007E},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlendOne(c.source, c.destination), c.expected) << std::hex << c.source << " over " << c.destination;
    }
}

TEST(BlendPixelRows, EachImageStepsByItsOwnPitchAndPaddingStaysUntouched) {
    // Destination 2 x 2 with 12-byte rows (4 bytes of padding); source 2 x 2 with 8-byte rows.
    std::vector<uint8_t> destination(24, 0xAB);
    const uint32_t opaque[4] = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    BlendPixelRows(destination.data(), 12, opaque, 8, 2, 2);
    uint32_t row0[2];
    uint32_t row1[2];
    std::memcpy(row0, destination.data(), 8);
    std::memcpy(row1, destination.data() + 12, 8);
    EXPECT_EQ(row0[0], 0xFF000000u);
    EXPECT_EQ(row0[1], 0xFF0000FEu);
    EXPECT_EQ(row1[0], 0xFF00FE00u);
    EXPECT_EQ(row1[1], 0xFFFE0000u);
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(destination[i], 0xAB) << "padding byte " << i;
    for (int i = 20; i < 24; ++i)
        EXPECT_EQ(destination[i], 0xAB) << "padding byte " << i;
}

// Tries a zero in each dimension and a null pointer for each image. The source is opaque white, so
// a single blended pixel would show as 0xFFFEFEFE.
TEST(BlendPixelRows, NothingToBlendChangesNothing) {
    uint32_t destination = 0x12345678;
    const uint32_t source = 0xFFFFFFFF;
    BlendPixelRows(&destination, 4, &source, 4, 0, 1);
    BlendPixelRows(&destination, 4, &source, 4, 1, 0);
    BlendPixelRows(nullptr, 4, &source, 4, 1, 1);
    BlendPixelRows(&destination, 4, nullptr, 4, 1, 1);
    EXPECT_EQ(destination, 0x12345678u);
}

}  // namespace
