// Image readers and the device-independent converter: each kind of file becomes pixel data in the
// nearest format, through the file hook too, and corrupt files give null.

#include "ImageFiles.h"
#include "MemoryFileSource.h"
#include "platform/engine/images/NiBMPReader.h"
#include "platform/engine/images/NiDDSReader.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiTGAReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using pettest::TestTexelAt;

// Checks that image files built in memory come back from each reader as the expected pixels, and
// that damaged ones come back as null. This helper compares every texel of a level with a formula
// of its coordinates, so flipped rows or swapped channels show up at once; its assertions leave
// only the helper, not the calling test. Damaged files are made by cutting or patching the same
// generated files. The last test puts such files behind an in-memory file source and lets the
// converter choose the reader by extension.
void ExpectTestImage(const NiPixelData& data, unsigned int level, bool alpha) {
    const unsigned int stride = data.GetPixelStride();
    for (unsigned int y = 0; y < data.GetHeight(level); ++y) {
        for (unsigned int x = 0; x < data.GetWidth(level); ++x) {
            const uint8_t* p = data.GetPixels(level) + y * data.GetRowStride(level) + x * stride;
            // The coordinates start again at (0, 0) in each level, so a level is checked against
            // the formula itself and not against a shrunken level 0.
            const pettest::TestTexel t = TestTexelAt(x, y);
            ASSERT_EQ(p[0], t.r) << x << "," << y;
            ASSERT_EQ(p[1], t.g) << x << "," << y;
            ASSERT_EQ(p[2], t.b) << x << "," << y;
            // RGB24 has no fourth byte: p[3] would be the red of the next texel, or lie past the
            // buffer at the last one.
            if (alpha) {
                ASSERT_EQ(p[3], t.a) << x << "," << y;
            }
        }
    }
}

TEST(ImageReaders, EachKindGivesItsNearestFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        const NiCodecImageReader* reader;
        const NiPixelFormat* format;
        unsigned int levels;
    };
    // The readers are declared before the table because its rows keep their addresses.
    const NiBMPReader bmp;
    const NiTGAReader tga;
    const NiDDSReader dds;
    const NiPNGReader png;
    // The odd width matters: five texels of a 24-bit BMP take 15 bytes, which the file pads to 16,
    // so a reader that forgot the padding would slip by a byte per row. The DDS file has 3 levels
    // where 8 × 4 allows 4, so the count must come from the file.
    const Case cases[] = {
        {"bmp", pettest::MakeBmp(5, 3), &bmp, &NiPixelFormat::RGB24, 1},
        {"tga", pettest::MakeTga(5, 3), &tga, &NiPixelFormat::RGBA32, 1},
        {"png", pettest::MakePng(5, 3), &png, &NiPixelFormat::RGBA32, 1},
        {"dds", pettest::MakeDds(8, 4, 3), &dds, &NiPixelFormat::RGBA32, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<NiPixelData> data = c.reader->ReadMemory(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->GetPixelFormat(), *c.format);
        EXPECT_EQ(data->GetNumMipmapLevels(), c.levels);
        for (unsigned int level = 0; level < c.levels; ++level)
            ExpectTestImage(*data, level, c.format->HasAlpha());
    }
}

TEST(ImageReaders, DxtDataStaysCompressed) {
    // Two DXT1 blocks cover 8 × 4 texels. They differ only in their first index byte, which is
    // enough to notice a swapped or repeated block.
    const std::vector<uint8_t> blocks = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x55, 0, 0, 0};
    const std::string file = pettest::MakeDxtDds("DXT1", 8, 4, blocks);
    NiPointer<NiPixelData> data = NiDDSReader().ReadMemory(file.data(), file.size());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetPixelFormat(), NiPixelFormat::DXT1);
    ASSERT_EQ(data->GetSizeInBytes(), blocks.size());
    EXPECT_EQ(std::memcmp(data->GetPixels(), blocks.data(), blocks.size()), 0);
}

TEST(ImageReaders, CubeMapsKeepTheirSixFaces) {
    const std::string file = pettest::MakeDds(4, 4, 2, true);
    NiPointer<NiPixelData> data = NiDDSReader().ReadMemory(file.data(), file.size());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetNumFaces(), 6u);
    EXPECT_EQ(data->GetNumMipmapLevels(), 2u);
    for (unsigned int face = 0; face < 6; ++face) {
        for (unsigned int level = 0; level < 2; ++level) {
            const uint8_t* texel = data->GetPixels(level, face) + data->GetRowStride(level) + 4;  // (1, 1)
            // The generated file adds the face number to blue, so faces can be told apart. DDS
            // stores a face with all its levels before the next face; reading level by level would
            // mix the faces up here.
            EXPECT_EQ(texel[2], TestTexelAt(1, 1).b + face) << face << "/" << level;
        }
    }
}

TEST(ImageReaders, CorruptFilesGiveNull) {
    const std::string png = pettest::MakePng(4, 4), bmp = pettest::MakeBmp(4, 4), tga = pettest::MakeTga(4, 4),
                      dds = pettest::MakeDds(4, 4, 1);
    // The string is taken by value, so patching leaves the shared original as it was for the other
    // rows.
    auto patched = [](std::string bytes, size_t at, uint32_t value) {
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::function<NiPixelData*(const std::string&)> read;
    };
    // Each reader type is copied into a lambda, which gives all of them the one signature the
    // table needs.
    auto with = [](auto reader) {
        return [reader](const std::string& b) { return reader.ReadMemory(b.data(), b.size()); };
    };
    // The cuts follow the file layouts. Twenty bytes of a PNG end inside its header chunk, and
    // taking 20 off the end removes the 12-byte end chunk and part of the one before. Eighteen
    // bytes are exactly a TGA header, and 100 are less than the 128 before DDS pixels. The patches
    // hit the BMP width at 18 and the DDS height at 12 and level count at 28; a 4 × 4 image has at
    // most 3 levels, not 40.
    const Case cases[] = {
        {"empty", "", with(NiPNGReader())},
        {"png cut in the header", png.substr(0, 20), with(NiPNGReader())},
        {"png cut in the data", png.substr(0, png.size() - 20), with(NiPNGReader())},
        {"png through the bmp reader", png, with(NiBMPReader())},
        {"bmp cut in the pixels", bmp.substr(0, bmp.size() - 10), with(NiBMPReader())},
        {"bmp with a huge width", patched(bmp, 18, 0x7FFFFFFF), with(NiBMPReader())},
        {"tga cut in the pixels", tga.substr(0, tga.size() - 1), with(NiTGAReader())},
        {"tga header only", tga.substr(0, 18), with(NiTGAReader())},
        {"dds cut in the pixels", dds.substr(0, dds.size() - 1), with(NiDDSReader())},
        {"dds cut in the header", dds.substr(0, 100), with(NiDDSReader())},
        {"dds with a huge height", patched(dds, 12, 0xFFFFFFF0u), with(NiDDSReader())},
        {"dds with too many levels", patched(pettest::MakeDds(4, 4, 2), 28, 40), with(NiDDSReader())},
        {"dds through the tga reader", dds, with(NiTGAReader())},
    };
    for (const Case& c : cases) {
        NiPointer<NiPixelData> data = c.read(c.bytes);
        EXPECT_FALSE(data) << c.what;
    }
}

TEST(ImageConverter, ReadsThroughTheFileHookByExtension) {
    pettest::MemoryFileSource source;
    source.Add("tex\\a.bmp", pettest::MakeBmp(4, 2));
    // The capital extension checks that the reader is chosen without regard to case.
    source.Add("tex\\a.TGA", pettest::MakeTga(4, 2));
    source.Add("tex\\a.dds", pettest::MakeDds(4, 2, 1));
    source.Add("tex\\a.png", pettest::MakePng(4, 2));
    source.Add("tex\\bad.tga", "not an image");

    NiPointer<NiDevImageConverter> converter = new NiDevImageConverter;
    for (const char* name : {"tex\\a.bmp", "tex\\a.TGA", "tex\\a.dds"}) {
        NiPointer<NiPixelData> data = converter->ReadImageFile(name);
        ASSERT_TRUE(data) << name;
        EXPECT_EQ(data->GetWidth(), 4u);
        // A count of one means that the file is not opened again for each reader in turn.
        EXPECT_EQ(source.OpenCount(name), 1u);
    }
    // PNG needs its reader added.
    EXPECT_FALSE(converter->CanReadImageFile("tex\\a.png"));
    EXPECT_FALSE(NiPointer<NiPixelData>(converter->ReadImageFile("tex\\a.png")));
    // The extension alone decides the refusal, before the file is opened.
    EXPECT_EQ(source.OpenCount("tex\\a.png"), 0u);
    converter->AddReader(new NiPNGReader);
    NiPointer<NiPixelData> png = converter->ReadImageFile("tex\\a.png");
    ASSERT_TRUE(png);
    ExpectTestImage(*png, 0, true);

    // Four separate ways to fail: bytes no reader accepts, a file that is not there, an extension
    // without a reader, and a name without an extension.
    for (const char* name : {"tex\\bad.tga", "tex\\missing.bmp", "tex\\a.jpg", "noextension"})
        EXPECT_FALSE(NiPointer<NiPixelData>(converter->ReadImageFile(name))) << name;

    // The base converter reads nothing; the current one is whatever was set.
    NiPointer<NiImageConverter> base = new NiImageConverter;
    EXPECT_FALSE(NiPointer<NiPixelData>(base->ReadImageFile("tex\\a.bmp")));
    NiImageConverter::SetImageConverter(converter);
    EXPECT_EQ(NiImageConverter::GetImageConverter().Get(), converter.Get());
    // The current converter is static and would outlast this test, so it is cleared again; the
    // clearing is itself checked.
    NiImageConverter::SetImageConverter(nullptr);
    EXPECT_FALSE(NiImageConverter::GetImageConverter());
}

}  // namespace
