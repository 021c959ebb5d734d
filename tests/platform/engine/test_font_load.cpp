// Engine fonts: a font made by tools/makefont loads from the disk and from a hooked source, its
// glyphs and atlas hold what the face rendered, and truncated or inconsistent files give null.

#include "MemoryFileSource.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/renderer/NiFont.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The face is read from a fixed path on the host, so this font file has to be installed wherever
// makefont was built.
constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Each test gets its own temporary folder and a freshly made 16 pixel font in it. The tests that
// use the file open it by path, the others work on `bytes`, its exact contents.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef PET_MAKEFONT
        GTEST_SKIP() << "makefont was not built";
#else
        const std::string out = folder.HostPath("help.nff").string();
        // Single quotes keep the shell from splitting paths that contain spaces. Only standard
        // output is discarded, so error messages from the tool still reach the test log.
        const std::string command = std::string("'") + PET_MAKEFONT + "' '" + kFace + "' 16 '" + out + "' > /dev/null";
        // A fatal failure here ends SetUp and keeps the test body from running on a font that does
        // not exist.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        bytes = folder.ReadFile("help.nff");
        ASSERT_FALSE(bytes.empty());
#endif
    }
    pettest::TempDataFolder folder;
    std::string bytes;
};

TEST_F(FontTest, AFontMadeByTheToolLoadsWithItsGlyphs) {
    // The file was written as help.nff, so this also checks that the lookup ignores case, even on
    // a host whose file names are case-sensitive.
    NiFontPtr font = NiFont::Create(nullptr, folder.WindowsPath("HELP.NFF").c_str());
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->GetName(), "DejaVu Sans");
    EXPECT_EQ(font->GetPixelHeight(), 16u);
    EXPECT_GE(font->GetLineHeight(), 16u);
    EXPECT_GT(font->GetAscent(), 8);
    EXPECT_EQ(font->GetDescription().glyphs.size(), 95u);  // every printable ASCII character

    const NiFontGlyph* a = font->GetGlyph('A');
    ASSERT_TRUE(a);
    EXPECT_GT(a->width, 5);
    EXPECT_GT(a->height, 8);
    EXPECT_GT(a->advance, 5);
    // With an ascent of 15, for example, tops from 8 to 16 pass, which leaves room for hinting and
    // rounding in the rasteriser.
    EXPECT_NEAR(a->top, font->GetAscent() - 3, 4);  // a capital stands on the baseline
    const NiFontGlyph* space = font->GetGlyph(' ');
    ASSERT_TRUE(space);
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(space->advance, 0);
    // The 95 printable codes run from 0x20 to 0x7E, so 0x7F is the first one past them. A code
    // without a glyph gives null, not a substitute.
    EXPECT_FALSE(font->GetGlyph(0x7F));
    EXPECT_FALSE(font->GetGlyph(0xB0A1));

    // The atlas: coverage inside the glyph's rectangle, as white texels with that alpha.
    const NiPixelData* atlas = font->GetAtlasPixelData();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetPixelFormat(), NiPixelFormat::RGBA32);
    unsigned int inked = 0;
    for (unsigned int y = a->y; y < a->y + a->height; ++y) {
        for (unsigned int x = a->x; x < a->x + a->width; ++x) {
            // The row stride counts bytes and x counts texels, hence the factor of 4 for RGBA32.
            const uint8_t* t = atlas->GetPixels() + y * atlas->GetRowStride() + x * 4;
            // The bitwise AND of the three colour bytes is 255 only if each of them is 255.
            EXPECT_EQ(t[0] & t[1] & t[2], 255);
            // The description keeps one coverage byte per texel with no row padding, so its index
            // uses the atlas width and not the stride.
            EXPECT_EQ(t[3], font->GetDescription().atlas[y * atlas->GetWidth() + x]);
            if (t[3] > 128)
                ++inked;
        }
    }
    // Without this count a completely blank glyph would pass the loop above.
    EXPECT_GT(inked, 10u);
    ASSERT_TRUE(font->GetTexture());
    EXPECT_EQ(font->GetTexture()->GetSourcePixelData(), atlas);
}

TEST_F(FontTest, LoadsThroughTheFileHookAndRoundTrips) {
    pettest::MemoryFileSource source;
    source.Add("data\\help.nff", bytes);
    NiFontPtr font = NiFont::Create(nullptr, "data\\help.nff");
    ASSERT_TRUE(font);
    EXPECT_EQ(source.OpenCount("data\\help.nff"), 1u);
    // This file does exist on the disk. The load fails because, while a source is installed, a
    // name it lacks is not looked for there.
    EXPECT_FALSE(NiFontPtr(NiFont::Create(nullptr, folder.WindowsPath("help.nff").c_str())));  // not in the source

    ASSERT_TRUE(font->SaveFile(folder.WindowsPath("copy.nff").c_str()));
    // Comparing whole files shows that saving loses nothing and adds nothing, including the order
    // of the glyphs.
    EXPECT_EQ(folder.ReadFile("copy.nff"), bytes);
}

TEST_F(FontTest, TruncatedOrInconsistentFilesGiveNull) {
    NiFontDescription good;
    ASSERT_TRUE(good.Read(bytes.data(), bytes.size()));
    // The header is 38 fixed bytes plus the name. For "DejaVu Sans", 11 characters, it is 49 bytes
    // long. The 95 glyph records of 20 bytes follow and end at 1949, where the atlas begins.
    const size_t header = 38 + good.name.size();
    const size_t records = header + 20 * good.glyphs.size();
    // Both helpers change a copy, so each case has exactly one fault. The memcpy is needed because
    // the name's length can leave later fields unaligned.
    auto patch16 = [&](size_t at, uint16_t v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, 2);
        return b;
    };
    auto patch32 = [&](size_t at, uint32_t v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // Offsets are taken from either end of the header because the name sits in the middle. The
    // atlas width, atlas height and glyph count are its last three 32-bit fields. Cutting at
    // header + 30 ends halfway through the second record. Writing 0 at header + 20 gives the
    // second glyph a code below the first one's.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"magic only", bytes.substr(0, 4)},
        {"cut in the name", bytes.substr(0, 12)},
        {"cut in the header", bytes.substr(0, header - 1)},
        {"cut in the glyph records", bytes.substr(0, header + 30)},
        {"cut in the atlas", bytes.substr(0, records + 100)},
        {"one byte short", bytes.substr(0, bytes.size() - 1)},
        {"one byte over", bytes + '\0'},
        {"bad magic", patch32(0, 0x12345678)},
        {"another version", patch32(4, 2)},
        {"name longer than the file", patch16(8, 255)},
        {"zero atlas width", patch32(header - 12, 0)},
        {"huge atlas height", patch32(header - 8, 0xFFFFFFFFu)},
        {"huge glyph count", patch32(header - 4, 0x40000000u)},
        {"glyph outside the atlas", patch16(header + 20 * 40 + 4, 0xFFFF)},
        {"codes out of order", patch32(header + 20, 0)},
        {"zero pixel height", patch32(10 + good.name.size(), 0)},
    };
    pettest::MemoryFileSource source;
    for (const auto& [what, file] : cases) {
        // The label doubles as the file name, so a failure message names the case directly.
        source.Add(what, file);
        EXPECT_FALSE(NiFontPtr(NiFont::Create(nullptr, what))) << what;
        NiFontDescription description;
        // Read is called directly as well, so the parser itself has to refuse the data, whatever
        // Create checks around it.
        EXPECT_FALSE(description.Read(file.data(), file.size())) << what;
    }
    EXPECT_FALSE(NiFontPtr(NiFont::Create(nullptr, "missing.nff")));
    EXPECT_FALSE(NiFontPtr(NiFont::Create(nullptr, nullptr)));
}

}  // namespace
