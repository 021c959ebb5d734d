// Pixel data and formats: level, face and row geometry, copies, the change counter, conversions
// between formats and DXT block decoding.

#include "platform/engine/images/DxtTexelDecoder.h"
#include "platform/engine/images/NiImageConverter.h"
#include "platform/engine/images/NiPixelData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks pixel formats, pixel buffers, format conversion and DXT decoding against sizes and bytes
// worked out by hand. The geometry tests walk tables with one row per shape, while the conversion
// tests write raw texel bytes into tiny buffers and compare what comes out. One constant colour
// block serves both DXT tests: it is first decoded on its own and then as part of an image, so a
// wrong texel can be told from wrong clipping at the edge. Every test makes its own buffers, and
// their order does not matter.
TEST(PixelFormat, MasksShiftsAndSizes) {
    struct Case {
        const NiPixelFormat* format;
        unsigned int bytes;
        uint32_t red, green, blue, alpha;
        unsigned int redShift, alphaShift;
        bool alphaPresent;
    };
    // The masks apply to a texel read low byte first, so red of RGBA32 is the first byte in
    // memory. RGBA16 keeps red in bits 8 to 11, hence mask 0x0F00 with shift 8. Palette and block
    // formats have no channel bits at all, and block formats give 0 bytes per pixel because a
    // single texel has no bytes of its own.
    const Case cases[] = {
        {&NiPixelFormat::RGBA32, 4, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, 0, 24, true},
        {&NiPixelFormat::RGB24, 3, 0xFF, 0xFF00, 0xFF0000, 0, 0, 0, false},
        {&NiPixelFormat::RGBA16, 2, 0x0F00, 0x00F0, 0x000F, 0xF000, 8, 12, true},
        {&NiPixelFormat::PAL8, 1, 0, 0, 0, 0, 0, 0, false},
        {&NiPixelFormat::DXT1, 0, 0, 0, 0, 0, 0, 0, false},
        {&NiPixelFormat::DXT5, 0, 0, 0, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        const NiPixelFormat& f = *c.format;
        EXPECT_EQ(f.GetBytesPerPixel(), c.bytes);
        EXPECT_EQ(f.GetMask(NiPixelFormat::COMP_RED), c.red);
        EXPECT_EQ(f.GetMask(NiPixelFormat::COMP_GREEN), c.green);
        EXPECT_EQ(f.GetMask(NiPixelFormat::COMP_BLUE), c.blue);
        EXPECT_EQ(f.GetMask(NiPixelFormat::COMP_ALPHA), c.alpha);
        EXPECT_EQ(f.GetShift(NiPixelFormat::COMP_RED), c.redShift);
        EXPECT_EQ(f.GetShift(NiPixelFormat::COMP_ALPHA), c.alphaShift);
        EXPECT_EQ(f.HasAlpha(), c.alphaPresent);
    }
    // A block covers 4 × 4 texels. DXT3 needs twice the bytes of DXT1 because 8 bytes of alpha
    // stand before the 8 bytes of colour.
    EXPECT_EQ(NiPixelFormat::DXT1.GetBlockBytes(), 8u);
    EXPECT_EQ(NiPixelFormat::DXT3.GetBlockBytes(), 16u);
    EXPECT_NE(NiPixelFormat::RGBA32, NiPixelFormat::RGBA16);
    // The copy lives at another address and must still compare equal, so formats are compared by
    // content.
    EXPECT_EQ(NiPixelFormat::RGBA32, NiPixelFormat(NiPixelFormat::RGBA32));
}

TEST(PixelData, LevelsFacesAndRowsLieWhereTheOffsetsSay) {
    struct Case {
        const NiPixelFormat* format;
        unsigned int width, height, levels, faces;
        std::vector<size_t> offsets;  // per level, then the face size
        size_t rowStride;
    };
    // Each level halves both sides, stopping at 1, and rows are not padded. For 8 × 4 RGBA32 the
    // levels take 128, 32, 8 and 4 bytes, which gives the running offsets 128, 160, 168 and 172. A
    // 5 × 5 DXT1 image needs 2 × 2 blocks of 8 bytes, so 32, and its 2 × 2 and 1 × 1 levels still
    // take a whole block each. The row stride of a block format spans one row of blocks.
    const Case cases[] = {
        {&NiPixelFormat::RGBA32, 8, 4, 4, 1, {0, 128, 160, 168, 172}, 32},
        {&NiPixelFormat::RGB24, 3, 3, 1, 1, {0, 27}, 9},
        {&NiPixelFormat::RGBA16, 4, 4, 9, 6, {0, 32, 40, 42}, 8},  // levels clamp to the chain
        {&NiPixelFormat::DXT1, 5, 5, 3, 1, {0, 32, 40, 48}, 16},   // blocks round up
        {&NiPixelFormat::DXT5, 4, 4, 1, 6, {0, 16}, 16},
    };
    for (const Case& c : cases) {
        NiPointer<NiPixelData> data = NiPixelData::Create(c.width, c.height, *c.format, c.levels, c.faces);
        ASSERT_TRUE(data);
        // The last entry of the list is the face size and not a level, hence the minus one.
        const unsigned int levels = static_cast<unsigned int>(c.offsets.size()) - 1;
        ASSERT_EQ(data->GetNumMipmapLevels(), levels);
        // The loop deliberately goes one step past the last level: the offset asked for there is
        // the end of the face.
        for (unsigned int level = 0; level <= levels; ++level)
            EXPECT_EQ(data->GetOffsetInBytes(level), c.offsets[level]);
        EXPECT_EQ(data->GetFaceSizeInBytes(), c.offsets.back());
        EXPECT_EQ(data->GetTotalSizeInBytes(), c.offsets.back() * c.faces);
        EXPECT_EQ(data->GetRowStride(), c.rowStride);
        EXPECT_EQ(data->GetWidth(levels - 1), std::max(1u, c.width >> (levels - 1)));
        EXPECT_EQ(data->GetWidth(levels), 0u);
        // Faces follow one another, each with its whole mip chain. For the six-faced RGBA16 case,
        // level 2 of face 5 starts at 5 * 42 + 40 = 250.
        EXPECT_EQ(data->GetPixels(levels - 1, c.faces - 1) - data->GetPixels(),
                  static_cast<ptrdiff_t>((c.faces - 1) * c.offsets.back() + c.offsets[levels - 1]));
        // A face index one past the end gives null and not a pointer just behind the buffer.
        EXPECT_EQ(data->GetPixels(0, c.faces), nullptr);
        EXPECT_EQ(data->GetPixelStride(), c.format->GetBytesPerPixel());
    }
}

TEST(PixelData, RefusesSizesItCannotHold) {
    struct Case {
        unsigned int width, height, faces;
    };
    // The rows stand for a zero side, a side of 16385, a face count that is neither one nor a
    // cube's six, and a total of 16384 * 16384 * 4 * 6 bytes, about 6 GiB, which no longer fits in
    // 32 bits.
    for (const Case& c : {Case{0, 4, 1}, Case{4, 0, 1}, Case{16385, 4, 1}, Case{4, 4, 2}, Case{16384, 16384, 6}}) {
        EXPECT_EQ(NiPixelData::Create(c.width, c.height, NiPixelFormat::RGBA32, 1, c.faces), nullptr)
            << c.width << "x" << c.height << "x" << c.faces;
        // A constructor cannot return null as Create does, so a refused size leaves an object
        // without a buffer. Code that uses new directly has to look at GetPixels().
        NiPointer<NiPixelData> empty = new NiPixelData(c.width, c.height, NiPixelFormat::RGBA32, 1, c.faces);
        EXPECT_EQ(empty->GetPixels(), nullptr);
        EXPECT_EQ(empty->GetTotalSizeInBytes(), 0u);
    }
}

TEST(PixelData, CopiesAreDeepAndTheCounterCountsChanges) {
    NiPointer<NiPixelData> original = NiPixelData::Create(2, 2, NiPixelFormat::PAL8);
    ASSERT_TRUE(original && original->GetPalette());
    original->GetPixels()[3] = 7;
    original->GetPalette()->GetEntries()[7] = {1, 2, 3, 4};
    // Only the difference to this value is tested, so no starting value is assumed. Writes through
    // the raw pointers go unseen by the object, which is why MarkAsChanged has to be called after
    // them.
    const unsigned int revision = original->GetRevisionID();
    original->MarkAsChanged();
    EXPECT_EQ(original->GetRevisionID(), revision + 1);

    // Pixels and palette are both changed in the copy below, since sharing either one would let
    // the change show in the original.
    NiPointer<NiPixelData> copy = new NiPixelData(*original);
    ASSERT_TRUE(copy->GetPixels());
    EXPECT_EQ(copy->GetPixels()[3], 7);
    EXPECT_EQ(copy->GetPalette()->GetEntries()[7].m_ucBlue, 3);
    copy->GetPixels()[3] = 9;
    copy->GetPalette()->GetEntries()[7].m_ucBlue = 99;
    EXPECT_EQ(original->GetPixels()[3], 7);
    EXPECT_EQ(original->GetPalette()->GetEntries()[7].m_ucBlue, 3);
}

TEST(PixelConversion, ChannelsMoveBetweenFormats) {
    // RGBA16 texel 0xF00F: opaque blue.
    NiPointer<NiPixelData> high = NiPixelData::Create(1, 1, NiPixelFormat::RGBA16);
    // The low byte comes first. Its low four bits are blue and the high four bits of the second
    // byte are alpha; a 4-bit F must widen to 255, not to 240.
    high->GetPixels()[0] = 0x0F;
    high->GetPixels()[1] = 0xF0;
    NiPointer<NiPixelData> wide = NiImageConverter::ConvertPixelData(*high, NiPixelFormat::RGBA32, true);
    ASSERT_TRUE(wide);
    const uint8_t* p = wide->GetPixels();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 255, 255}));

    // RGBA32 down to 4-4-4-4 keeps each channel's top bits.
    NiPointer<NiPixelData> rgba = NiPixelData::Create(1, 1, NiPixelFormat::RGBA32);
    const uint8_t texel[4] = {0xFF, 0x80, 0x1F, 0x40};
    std::memcpy(rgba->GetPixels(), texel, 4);
    NiPointer<NiPixelData> packed = NiImageConverter::ConvertPixelData(*rgba, NiPixelFormat::RGBA16, true);
    ASSERT_TRUE(packed);
    // Red FF gives F, green 80 gives 8, blue 1F gives 1 and alpha 40 gives 4, packed as alpha,
    // red, green, blue. Blue shows that the low bits are cut off: rounding to the nearest step
    // would give 2.
    EXPECT_EQ(packed->GetPixels()[0] | packed->GetPixels()[1] << 8, 0x4F81);

    // A palette becomes its entries; RGB24 gets opaque alpha.
    NiPointer<NiPixelData> pal = NiPixelData::Create(2, 1, NiPixelFormat::PAL8);
    // This replaces the palette made by Create with one of two entries, so that an index of 200
    // lies outside it.
    pal->SetPalette(new NiPalette(true, 2));
    pal->GetPalette()->GetEntries()[1] = {10, 20, 30, 40};
    pal->GetPixels()[0] = 1;
    pal->GetPixels()[1] = 200;  // beyond the palette: opaque black
    NiPointer<NiPixelData> fromPal = NiImageConverter::ConvertPixelData(*pal, NiPixelFormat::RGBA32, true);
    ASSERT_TRUE(fromPal);
    // The length is given because the expected bytes contain zeros. The first four are 10, 20, 30
    // and 40 in hexadecimal.
    EXPECT_EQ(std::memcmp(fromPal->GetPixels(), "\x0A\x14\x1E\x28\x00\x00\x00\xFF", 8), 0);

    // Only the first level when mip-maps are not wanted; no encoder for palettes or blocks.
    NiPointer<NiPixelData> chain = NiPixelData::Create(4, 4, NiPixelFormat::RGB24, 3);
    NiPointer<NiPixelData> first = NiImageConverter::ConvertPixelData(*chain, NiPixelFormat::RGBA32, false);
    EXPECT_EQ(first->GetNumMipmapLevels(), 1u);
    EXPECT_EQ(NiImageConverter::ConvertPixelData(*chain, NiPixelFormat::DXT1, true), nullptr);
    EXPECT_EQ(NiImageConverter::ConvertPixelData(*chain, NiPixelFormat::PAL8, true), nullptr);
    NiPointer<NiPixelData> same = NiImageConverter::ConvertPixelData(*chain, NiPixelFormat::RGB24, true);
    EXPECT_EQ(same->GetNumMipmapLevels(), 3u);
}

// Colour endpoints red (0xF800) and blue (0x001F); DXT1 index 2 is 2/3 red + 1/3 blue.
const uint8_t kColourBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};

TEST(DxtDecoding, BlocksDecodeToRgbaTexels) {
    const DxtTexelDecoder decoder;
    // The array starts uninitialised, so each successful decode is asserted before a texel is
    // read.
    uint8_t texels[16][4];
    // Indices take two bits each, lowest bits first, so 0b11100100 gives the top row the indices
    // 0, 1, 2, 3. The other index bytes are zero, which makes the remaining rows red.
    ASSERT_TRUE(decoder.DecodeBlock(NiPixelFormat::FORMAT_DXT1, kColourBlock, texels));
    EXPECT_EQ((std::vector<int>{texels[0][0], texels[0][1], texels[0][2], texels[0][3]}),
              (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<int>{texels[1][0], texels[1][2]}), (std::vector<int>{0, 255}));
    EXPECT_NEAR(texels[2][0], 170, 1);
    EXPECT_NEAR(texels[2][2], 85, 1);

    uint8_t dxt3[16] = {0x0F, 0xF0};  // explicit alpha: texel 0 = 0xF, texel 1 = 0, texel 3 = 0xF
    // The colour half of a DXT3 or DXT5 block is an ordinary 8-byte colour block behind the alpha
    // half.
    std::memcpy(dxt3 + 8, kColourBlock, 8);
    ASSERT_TRUE(decoder.DecodeBlock(NiPixelFormat::FORMAT_DXT3, dxt3, texels));
    EXPECT_EQ(texels[0][3], 255);
    EXPECT_EQ(texels[1][3], 0);
    EXPECT_EQ(texels[3][3], 255);

    // The bytes not listed are zero, so every 3-bit alpha index is 0 and picks the first endpoint.
    uint8_t dxt5[16] = {200, 100};  // index 0 everywhere: alpha 200
    std::memcpy(dxt5 + 8, kColourBlock, 8);
    ASSERT_TRUE(decoder.DecodeBlock(NiPixelFormat::FORMAT_DXT5, dxt5, texels));
    EXPECT_EQ(texels[5][3], 200);
    EXPECT_FALSE(decoder.DecodeBlock(NiPixelFormat::FORMAT_RGBA, kColourBlock, texels));
}

TEST(DxtDecoding, DecompressionCutsBlocksAtTheImageEdge) {
    NiPointer<NiPixelData> dxt = NiPixelData::Create(6, 2, NiPixelFormat::DXT1);
    // Six texels need two blocks across and two rows need one down: 2 * 8 bytes.
    ASSERT_EQ(dxt->GetSizeInBytes(), 16u);
    std::memcpy(dxt->GetPixels(), kColourBlock, 8);
    std::memcpy(dxt->GetPixels() + 8, kColourBlock, 8);
    dxt->GetPixels()[12] = 0x55;  // second block, first row: index 1 (blue)
    // Columns 4 and 5 come from the second block. Its columns 6 and 7, and rows 2 and 3 of both
    // blocks, lie outside the image and must not be written.
    NiPointer<NiPixelData> rgba = NiImageConverter::ConvertPixelData(*dxt, NiPixelFormat::RGBA32, true);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->GetWidth(), 6u);
    const uint8_t* row0 = rgba->GetPixels();
    EXPECT_EQ(row0[4 * 4 + 2], 255);  // texel (4, 0): blue
    EXPECT_EQ(row0[4 * 4 + 0], 0);
    const uint8_t* row1 = row0 + rgba->GetRowStride();
    EXPECT_EQ(row1[0], 255);  // texel (0, 1): red
}

}  // namespace
