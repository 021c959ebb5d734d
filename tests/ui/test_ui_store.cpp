// The UI texture store through the GUI's texture slots: loading and slot reuse, the compressed
// preferences, pack archives, the pixel writes and their effects, texel reads in every format the
// engine keeps, grey copies, and what render targets refuse.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/PackArchiveWriter.h"
#include "platform/engine/files/NiFileTestHooks.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "tests/platform/d3d9/ImageFileWriters.h"
#include "tests/platform/engine/ImageFiles.h"
#include "tests/ui/UiTestFixture.h"

namespace {

using pettest::GuiImage;
using uitest::UiTest;
using Prefs = NiTexture::FormatPrefs;

// A 2 x 2 32-bit TGA: opaque red, half-transparent green, transparent blue, opaque white.
std::vector<uint8_t> FourColourTga() {
    return imagefiles::Tga32(2, 2, {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 255, 255, 255, 255});
}

// One DXT1 block of a single 5-6-5 colour (every index 0).
std::vector<uint8_t> SolidDxt1(uint16_t colour) { return {uint8_t(colour), uint8_t(colour >> 8), 0, 0, 0, 0, 0, 0}; }

std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A CPU-side texture of the store made from pixel data built in code.
int32_t AddPixels(UITextureStore* store, NiPixelData* pixels) {
    return store->AddEntry(NiSourceTexture::Create(pixels), std::string());
}

TEST_F(UiTest, LoadingReusesNamesAndSlotsLowestFirst) {
    const std::string tga = pettest::MakeTga(4, 4);
    for (const char* name : {"ui\\a.tga", "ui\\b.tga", "ui\\c.tga"})
        WriteFile(name, tga);
    IUIRenderer& ui = *gui_->Renderer();

    NiFileTestResetOpenCounts();
    const int32_t a = ui.LoadTexture("ui\\a.tga");
    ASSERT_GE(a, 0);
    const unsigned int opens = NiFileTestGetTotalOpenCount();
    EXPECT_EQ(ui.LoadTexture("ui\\a.tga"), a);
    EXPECT_EQ(NiFileTestGetTotalOpenCount(), opens) << "a known name is not read again";
    // The same file in another letter case is another name.
    const int32_t upper = ui.LoadTexture("ui\\A.tga");
    EXPECT_NE(upper, a);
    EXPECT_GE(upper, 0);

    const int32_t b = ui.LoadTexture("ui\\b.tga");
    EXPECT_TRUE(ui.ReleaseTexture(a));
    EXPECT_EQ(ui.LoadTexture("ui\\c.tga"), a) << "the lowest empty slot";
    EXPECT_EQ(ui.LoadTexture("ui\\a.tga"), b + 1) << "released, so loaded again into a new slot";
    EXPECT_TRUE(ui.ReleaseTexture(a));
    EXPECT_TRUE(ui.ReleaseTexture(a)) << "true in every case";
    EXPECT_TRUE(ui.ReleaseTexture(-1));

    EXPECT_EQ(ui.LoadTexture("ui\\missing.tga"), -1);
    EXPECT_EQ(ui.LoadTexture(nullptr), -1);
    EXPECT_EQ(ui.LoadTexture(""), -1) << "no file has an empty name, though created textures do";
    EXPECT_EQ(ui.GetTextureWidth(b), 4);
    EXPECT_EQ(ui.GetTextureHeight(b), 4);
}

TEST_F(UiTest, ReleasedFirstSlotIsTheNextCreated) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t first = ui.CreateTexture(4, 4, 1);
    ui.CreateTexture(4, 4, 1);
    const int32_t third = ui.CreateTexture(4, 4, 1);
    ui.ReleaseTexture(first);
    EXPECT_EQ(ui.CreateTexture(4, 4, 1), first);
    EXPECT_EQ(ui.CreateTexture(4, 4, 1), third + 1);
    EXPECT_EQ(ui.CreateTexture(0, 4, 1), -1);
    EXPECT_EQ(ui.CreateTexture(4, -1, 1), -1);
}

TEST_F(UiTest, IndexesOutsideTheArrayAndPast16BitsAreRefused) {
    EXPECT_EQ(Store()->GetEntry(-2), nullptr);
    EXPECT_EQ(Store()->GetEntry(Store()->GetSlotCount()), nullptr);
    EXPECT_EQ(gui_->Renderer()->GetTextureWidth(-2), 0);

    // Every slot an index can name taken, by one shared texture.
    const int32_t shared = gui_->Renderer()->CreateTexture(1, 1, 0);
    NiTexture* texture = Store()->GetEntry(shared)->texture;
    while (Store()->GetSlotCount() < UITextureStore::kMaxSlots)
        ASSERT_GE(Store()->AddEntry(texture, std::string()), 0);
    EXPECT_EQ(gui_->Renderer()->CreateTexture(4, 4, 1), -1) << "a slot past 65 535 would alias another";
    EXPECT_EQ(Store()->GetSlotCount(), UITextureStore::kMaxSlots);
    gui_->Renderer()->ReleaseTexture(7);
    EXPECT_EQ(gui_->Renderer()->CreateTexture(4, 4, 1), 7);
}

TEST(UiTexturePreferences, OnlyTheThreeLettersAfterTheLastDotCount) {
    const Prefs compressed(Prefs::COMPRESSED, Prefs::ALPHA_DEFAULT, Prefs::NO);
    const struct {
        const char* name;
        bool compressed;
    } cases[] = {
        {"ui\\a.dds", true}, {"ui\\A.DDS", true}, {"a.Dds", true}, {"a.ddsx", true},     {"dir.dds\\a.tga", false},
        {"a.tga", false},    {"a.dd", false},     {"dds", false},  {"a.dds.png", false}, {"a.png.DdS", true},
    };
    for (const auto& c : cases) {
        const Prefs prefs = UITextureStore::PreferencesFor(c.name);
        EXPECT_EQ(prefs == compressed, c.compressed) << c.name;
        if (!c.compressed) {
            EXPECT_TRUE(prefs == Prefs()) << c.name << " takes the engine defaults";
        }
    }
}

TEST_F(UiTest, DdsFilesStayCompressedWithoutMipMaps) {
    // Two mip levels of DXT1: four blocks, then one.
    const std::vector<uint8_t> blocks =
        Join({SolidDxt1(0xF800), SolidDxt1(0x07E0), SolidDxt1(0x001F), SolidDxt1(0xFFFF), SolidDxt1(0)});
    const std::string dds = pettest::MakeDxtDds("DXT1", 8, 8, blocks);
    // The header's mip count (offset 28) and the flag that says it is there.
    std::string twoLevels = dds;
    twoLevels[10] |= 0x02;
    twoLevels[28] = 2;
    for (const char* name : {"ui\\t.dds", "ui\\T.DDS"}) {
        WriteFile(name, twoLevels);
        const int32_t index = gui_->Renderer()->LoadTexture(name);
        ASSERT_GE(index, 0) << name;
        const NiPixelData* pixels = PixelsOf(index);
        ASSERT_NE(pixels, nullptr) << "the pixels stay on the CPU side too";
        EXPECT_EQ(pixels->GetPixelStride(), 0u) << name;
        EXPECT_EQ(pixels->GetNumMipmapLevels(), 1u) << name;
        EXPECT_FALSE(gui_->Renderer()->TextureHasAlpha(index)) << "compressed data has no alpha mask";
    }
    WriteFile("ui\\t.tga", FourColourTga());
    const int32_t tga = gui_->Renderer()->LoadTexture("ui\\t.tga");
    ASSERT_NE(PixelsOf(tga), nullptr);
    EXPECT_EQ(PixelsOf(tga)->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_TRUE(gui_->Renderer()->TextureHasAlpha(tga));
    WriteFile("ui\\t.bmp", pettest::MakeBmp(2, 2));
    EXPECT_FALSE(gui_->Renderer()->TextureHasAlpha(gui_->Renderer()->LoadTexture("ui\\t.bmp")));
}

class UiPackedTexture : public UiTest {
protected:
    void PrepareData() override {
        const std::vector<uint8_t> tga = FourColourTga();
        PackArchiveWriter pack;
        ASSERT_TRUE(pack.Add("ui\\packed.tga", tga.data(), tga.size()));
        const std::vector<unsigned char> archive = pack.Finish();
        folder_.WriteFile("datas\\ui.pak", std::string(archive.begin(), archive.end()));
        folder_.WriteFile("datas\\package.cfg", BuildPackageList({"ui.pak"}));
    }
};

TEST_F(UiPackedTexture, TextureIsReadFromThePackArchive) {
    ASSERT_FALSE(folder_.Exists("ui\\packed.tga"));
    const int32_t index = gui_->Renderer()->LoadTexture("ui\\packed.tga");
    ASSERT_GE(index, 0);
    EXPECT_EQ(gui_->Renderer()->GetTextureWidth(index), 2);
    // Opaque red: bytes R, G, B, A read as a word and shifted left by 8.
    EXPECT_EQ(gui_->Renderer()->GetPixel(index, 0, 0), 0x0000FF00u);
}

TEST_F(UiTest, PixelWritesConvertEveryFormatTo4444) {
    const struct {
        const char* name;
        int32_t format;
        uint32_t texel;
        uint16_t stored;
    } cases[] = {
        {"1-5-5-5 white", 0, 0xFFFF, 0xFFFF},
        {"1-5-5-5 red without alpha", 0, 0x7C00, 0x0F00},
        {"1-5-5-5 mixed", 0, 0x8000 | 0x10 << 10 | 0x08 << 5 | 0x1F, 0xF000 | 0x8 << 8 | 0x4 << 4 | 0xF},
        {"4-4-4-4 unchanged", 1, 0x1234, 0x1234},
        {"8-8-8-8 top nibbles", 2, 0x80FF8040, 0x8F84},
    };
    IUIRenderer& ui = *gui_->Renderer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t texture = ui.CreateTexture(4, 4, 0);
        GuiImage image(1, 1, c.format);
        image.Set(0, 0, c.texel);
        ui.WritePixels(texture, 2, 1, image.Get());
        EXPECT_EQ(TexelOf(texture, 1, 2), c.stored);
        EXPECT_EQ(TexelOf(texture, 0, 0), 0u);
    }
}

TEST_F(UiTest, EachWriteSetsItsStaticFlagCounterAndDirtyFlag) {
    IUIRenderer& ui = *gui_->Renderer();
    GuiImage image(2, 2, 1);
    image.Fill(0xF0F0);
    const RECT all = {0, 0, 1, 1};
    const struct {
        const char* name;
        std::function<void(int32_t)> write;
        bool isStatic;
    } cases[] = {
        {"WritePixels", [&](int32_t t) { ui.WritePixels(t, 0, 0, image.Get()); }, false},
        {"WritePixelsRect", [&](int32_t t) { ui.WritePixelsRect(t, 0, 0, image.Get(), &all); }, true},
        {"FillTexture", [&](int32_t t) { ui.FillTexture(t, 0x1111); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t texture = ui.CreateTexture(4, 4, 0);
        auto* source = NiDynamicCast(NiSourceTexture, Store()->GetEntry(texture)->texture.Get());
        source->SetStatic(!c.isStatic);
        const unsigned int revision = PixelsOf(texture)->GetRevisionID();
        c.write(texture);
        EXPECT_EQ(source->GetStatic(), c.isStatic);
        EXPECT_EQ(PixelsOf(texture)->GetRevisionID(), revision + 1);
        EXPECT_EQ(Store()->GetEntry(texture)->dirty, 1);
    }
}

TEST_F(UiTest, RectangleWritesStayInsideTheImageAndTheTexture) {
    IUIRenderer& ui = *gui_->Renderer();
    GuiImage image(4, 4, 1);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            image.Set(x, y, uint32_t(0x1000 + y * 16 + x));
    }
    const int32_t texture = ui.CreateTexture(8, 8, 0);
    // Both bounds included, each texel displaced by (left 3, top 2).
    const RECT inner = {1, 2, 2, 3};
    ui.WritePixelsRect(texture, 2, 3, image.Get(), &inner);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool written = x >= 4 && x <= 5 && y >= 4 && y <= 5;
            EXPECT_EQ(TexelOf(texture, x, y), written ? uint32_t(0x1000 + (y - 2) * 16 + (x - 3)) : 0u)
                << x << ", " << y;
        }
    }

    const unsigned int revision = PixelsOf(texture)->GetRevisionID();
    const RECT refused[] = {{0, 0, 4, 3}, {0, 0, 3, 4}, {-1, 0, 3, 3}, {0, -1, 3, 3}};
    for (const RECT& r : refused)
        ui.WritePixelsRect(texture, 0, 0, image.Get(), &r);
    ui.WritePixelsRect(texture, 0, 0, image.Get(), nullptr);
    EXPECT_EQ(PixelsOf(texture)->GetRevisionID(), revision) << "nothing written";

    // Half the image falls outside the texture.
    ui.WritePixels(texture, 6, 6, image.Get());
    EXPECT_EQ(TexelOf(texture, 7, 7), 0x1011u);
    ui.WritePixels(texture, -3, -3, image.Get());
    EXPECT_EQ(TexelOf(texture, 0, 0), 0x1033u);
}

TEST_F(UiTest, ImagesThatCannotBeReadWriteNothing) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(4, 4, 0);
    const RECT one = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::function<void(ClientImage&)> spoil;
    } cases[] = {
        {"width 0", [](ClientImage& i) { i.width = 0; }},
        {"negative height", [](ClientImage& i) { i.height = -2; }},
        {"pitch too small", [](ClientImage& i) { i.pitch = 3; }},
        {"unknown format", [](ClientImage& i) { i.format = 3; }},
        {"no rows", [](ClientImage& i) { i.pixels = nullptr; }},
    };
    const unsigned int revision = PixelsOf(texture)->GetRevisionID();
    for (const auto& c : cases) {
        GuiImage image(2, 2, 1);
        image.Fill(0xFFFF);
        c.spoil(image.Record());
        ui.WritePixels(texture, 0, 0, image.Get());
        ui.WritePixelsRect(texture, 0, 0, image.Get(), &one);
        EXPECT_EQ(PixelsOf(texture)->GetRevisionID(), revision) << c.name;
    }
    ui.WritePixels(texture, 0, 0, nullptr);
    ui.WritePixelsRect(texture, 0, 0, nullptr, &one);
    EXPECT_EQ(PixelsOf(texture)->GetRevisionID(), revision);
    EXPECT_EQ(TexelOf(texture, 0, 0), 0u);
}

TEST_F(UiTest, WritesAndFillsLeaveTexturesOfOtherTexelSizesAlone) {
    IUIRenderer& ui = *gui_->Renderer();
    WriteFile("ui\\t.tga", FourColourTga());
    WriteFile("ui\\t.dds", pettest::MakeDxtDds("DXT1", 4, 4, SolidDxt1(0xF800)));
    NiPixelData* palettised = NiPixelData::Create(4, 4, NiPixelFormat::PAL8);
    palettised->SetPalette(new NiPalette(false, 16));
    const int32_t textures[] = {ui.LoadTexture("ui\\t.tga"), ui.LoadTexture("ui\\t.dds"),
                                AddPixels(Store(), palettised)};
    GuiImage image(4, 4, 1);
    image.Fill(0xFFFF);
    for (int32_t texture : textures) {
        ASSERT_GE(texture, 0);
        NiPixelData* pixels = PixelsOf(texture);
        const std::vector<uint8_t> before(pixels->GetPixels(), pixels->GetPixels() + pixels->GetSizeInBytes());
        const unsigned int revision = pixels->GetRevisionID();
        ui.FillTexture(texture, 0xFFFF);
        ui.WritePixels(texture, 0, 0, image.Get());
        EXPECT_EQ(pixels->GetRevisionID(), revision);
        EXPECT_EQ(std::vector<uint8_t>(pixels->GetPixels(), pixels->GetPixels() + pixels->GetSizeInBytes()), before);
        EXPECT_EQ(Store()->GetEntry(texture)->dirty, 0);
    }
}

TEST_F(UiTest, FillOfOpaqueBlueReadsOpaqueEverywhere) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(3, 2, 0);
    ui.FillTexture(texture, 0xF00F);
    ui.FillTexture(-1, 0xFFFF);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(TexelOf(texture, x, y), 0xF00Fu);
            EXPECT_EQ(ui.GetPixelValue(texture, x, y), 1.0f);
            EXPECT_EQ(ui.GetPixel(texture, x, y), 0xFF010100u);
        }
    }
    EXPECT_EQ(ui.GetPixel(texture, 3, 0), 0u) << "x at the width";
    EXPECT_EQ(ui.GetPixel(texture, 0, -1), 0u);
    ui.FillTexture(texture, 0);
    EXPECT_EQ(ui.GetPixel(texture, 0, 0), 0xFF000000u);
    EXPECT_EQ(ui.GetPixelValue(texture, 0, 0), 0.0f);
}

TEST_F(UiTest, TexelsOfLoadedFilesReadInTheirOwnForms) {
    IUIRenderer& ui = *gui_->Renderer();
    WriteFile("ui\\four.tga", FourColourTga());
    const int32_t tga = ui.LoadTexture("ui\\four.tga");
    // 32-bit texels: bytes R, G, B, A as a word, shifted left by 8 (alpha falls out).
    EXPECT_EQ(ui.GetPixel(tga, 0, 0), 0x0000FF00u);
    EXPECT_EQ(ui.GetPixel(tga, 1, 0), 0x00FF0000u);
    EXPECT_EQ(ui.GetPixel(tga, 0, 1), 0xFF000000u);
    EXPECT_EQ(ui.GetPixelValue(tga, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(ui.GetPixelValue(tga, 1, 0), 128.0f / 255.0f);
    EXPECT_EQ(ui.GetPixelValue(tga, 0, 1), 0.0f);

    // DXT1 8 x 8, one colour per block: red, green / blue, white.
    const std::vector<uint8_t> blocks =
        Join({SolidDxt1(0xF800), SolidDxt1(0x07E0), SolidDxt1(0x001F), SolidDxt1(0xFFFF)});
    WriteFile("ui\\blocks.dds", pettest::MakeDxtDds("DXT1", 8, 8, blocks));
    const int32_t dxt1 = ui.LoadTexture("ui\\blocks.dds");
    const struct {
        int x, y;
        uint32_t texel;  // 0xAABBGGRR
    } dxt1Texels[] = {{0, 0, 0xFF0000FF}, {5, 1, 0xFF00FF00}, {2, 7, 0xFFFF0000}, {7, 7, 0xFFFFFFFF}, {8, 0, 0}};
    for (const auto& t : dxt1Texels)
        EXPECT_EQ(ui.GetPixel(dxt1, t.x, t.y), t.texel) << t.x << ", " << t.y;
    EXPECT_EQ(ui.GetPixelValue(dxt1, 3, 3), 1.0f);

    // 6 x 6 DXT3, two blocks a row: explicit alpha 0x8 in every texel of the first block, 0xF in
    // the others.
    std::vector<uint8_t> dxt3;
    for (int b = 0; b < 4; ++b) {
        const uint8_t alpha = b == 0 ? 0x88 : 0xFF;
        dxt3.insert(dxt3.end(), 8, alpha);
        const std::vector<uint8_t> colour = SolidDxt1(b == 3 ? 0x001F : 0xF800);
        dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    }
    WriteFile("ui\\alpha.dds", pettest::MakeDxtDds("DXT3", 6, 6, dxt3));
    const int32_t dxt3Index = ui.LoadTexture("ui\\alpha.dds");
    EXPECT_EQ(ui.GetPixel(dxt3Index, 1, 1), 0x880000FFu);
    EXPECT_FLOAT_EQ(ui.GetPixelValue(dxt3Index, 1, 1), 136.0f / 255.0f);
    EXPECT_EQ(ui.GetPixel(dxt3Index, 5, 5), 0xFFFF0000u) << "the block past the row's first";
    EXPECT_EQ(ui.GetPixel(dxt3Index, 6, 0), 0u);

    // DXT5 with the alpha ends 255 and 0: index 0 gives 255, index 1 gives 0.
    const std::vector<uint8_t> dxt5 = {255, 0, 0x08, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
    WriteFile("ui\\ends.dds", pettest::MakeDxtDds("DXT5", 4, 4, dxt5));
    const int32_t dxt5Index = ui.LoadTexture("ui\\ends.dds");
    EXPECT_EQ(ui.GetPixelValue(dxt5Index, 0, 0), 1.0f);
    EXPECT_EQ(ui.GetPixelValue(dxt5Index, 1, 0), 0.0f);
    EXPECT_EQ(ui.GetPixel(dxt5Index, 1, 0), 0x000000FFu);
}

TEST_F(UiTest, PaletteTexelsReadTheirEntriesAndNothingPastThem) {
    NiPalette::Entry entries[16];
    entries[3] = {0x12, 0x34, 0x56, 0x78};
    NiPixelData* pixels = NiPixelData::Create(2, 1, NiPixelFormat::PAL8);
    pixels->SetPalette(new NiPalette(true, 16, entries));
    pixels->GetPixels()[0] = 3;
    pixels->GetPixels()[1] = 200;
    const int32_t texture = AddPixels(Store(), pixels);
    EXPECT_EQ(gui_->Renderer()->GetPixel(texture, 0, 0), 0x12345678u);
    EXPECT_EQ(gui_->Renderer()->GetPixel(texture, 1, 0), 0u) << "index 200 of 16 entries";
    EXPECT_EQ(gui_->Renderer()->GetPixelValue(texture, 0, 0), 0.0f) << "palette indexes have no alpha field";
}

TEST_F(UiTest, ReadsStayInsideTheTextureWhateverTheDrawRectangle) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(4, 4, 0);
    ui.FillTexture(texture, 0xF00F);
    ui.SetTextureRect(texture, 0, 0, 2, 2);
    EXPECT_EQ(ui.GetPixel(texture, 1, 1), 0xFF010100u);
    EXPECT_EQ(ui.GetPixel(texture, 2, 0), 0u) << "past the rectangle's width";
    ui.SetTextureRect(texture, 0, 0, 100, 100);
    EXPECT_EQ(ui.GetPixel(texture, 4, 0), 0u) << "past the texture";
    EXPECT_EQ(ui.GetPixelValue(texture, 0, 50), 0.0f);
    // Coordinates count from the texture's corner, not the rectangle's.
    ui.SetTextureRect(texture, 3, 3, 4, 4);
    EXPECT_EQ(ui.GetPixel(texture, 0, 0), 0xFF010100u);
}

TEST_F(UiTest, GreyCopiesAverageTheColourAndKeepAlpha) {
    IUIRenderer& ui = *gui_->Renderer();
    WriteFile("ui\\four.tga", FourColourTga());
    const int32_t source = ui.LoadTexture("ui\\four.tga");
    const int32_t copy = ui.CopyTexture(source);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, source);
    // Bytes R, G, B, A: opaque red gives 85 each, half-transparent green keeps its 128.
    EXPECT_EQ(TexelOf(copy, 0, 0), 0xFF555555u);
    EXPECT_EQ(TexelOf(copy, 1, 0), 0x80555555u);
    EXPECT_EQ(TexelOf(copy, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(TexelOf(source, 0, 0), 0xFF0000FFu) << "the source is untouched";
    auto* texture = NiDynamicCast(NiSourceTexture, Store()->GetEntry(copy)->texture.Get());
    EXPECT_TRUE(texture->GetStatic());
    EXPECT_EQ(Store()->GetEntry(copy)->dirty, 0) << "its renderer copy was sent at once";

    // The device already samples the grey.
    auto* d3d = static_cast<IDirect3DTexture9*>(app_->GetRenderer()->GetD3DTexture(texture));
    std::vector<uint32_t> level;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadTextureLevel(d3d, 0, level, w, h));
    EXPECT_EQ(level[0], 0xFF555555u);

    // A compressed source is decompressed first.
    WriteFile("ui\\red.dds", pettest::MakeDxtDds("DXT1", 4, 4, SolidDxt1(0xF800)));
    const int32_t dxtCopy = ui.CopyTexture(ui.LoadTexture("ui\\red.dds"));
    ASSERT_GE(dxtCopy, 0);
    EXPECT_EQ(PixelsOf(dxtCopy)->GetPixelFormat(), NiPixelFormat::RGBA32);
    EXPECT_EQ(TexelOf(dxtCopy, 3, 3), 0xFF555555u);
}

TEST_F(UiTest, GreyCopiesOfNarrowFieldsDoNotSpill) {
    // 5-6-5 white: (31 + 63 + 31) / 3 = 41 fits green's six bits, not red's and blue's five.
    const NiPixelFormat rgb565(NiPixelFormat::FORMAT_RGB, 16, 0xF800, 0x07E0, 0x001F, 0);
    NiPixelData* pixels = NiPixelData::Create(1, 1, rgb565);
    const uint16_t white = 0xFFFF;
    std::memcpy(pixels->GetPixels(), &white, 2);
    const int32_t copy = gui_->Renderer()->CopyTexture(AddPixels(Store(), pixels));
    ASSERT_GE(copy, 0);
    EXPECT_EQ(TexelOf(copy, 0, 0), uint32_t(31 << 11 | 41 << 5 | 31));

    // Palette indexes have no fields: the palette turns grey.
    NiPalette::Entry entries[2] = {{255, 0, 0, 255}, {0, 0, 90, 255}};
    NiPixelData* palettised = NiPixelData::Create(2, 1, NiPixelFormat::PAL8);
    palettised->SetPalette(new NiPalette(false, 2, entries));
    palettised->GetPixels()[1] = 1;
    const int32_t greyPalette = gui_->Renderer()->CopyTexture(AddPixels(Store(), palettised));
    EXPECT_EQ(gui_->Renderer()->GetPixel(greyPalette, 0, 0), 0x555555FFu);
    EXPECT_EQ(gui_->Renderer()->GetPixel(greyPalette, 1, 0), 0x1E1E1EFFu);
}

TEST_F(UiTest, RenderTargetsRefuseEveryPixelOperation) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t target = ui.CreateRenderTarget(16, 8);
    ASSERT_GE(target, 0);
    EXPECT_EQ(ui.GetTextureWidth(target), 16);
    EXPECT_EQ(ui.GetTextureHeight(target), 8);
    EXPECT_EQ(ui.GetPixel(target, 0, 0), 0u);
    EXPECT_EQ(ui.GetPixelValue(target, 0, 0), 0.0f);
    EXPECT_FALSE(ui.TextureHasAlpha(target));
    EXPECT_EQ(ui.CopyTexture(target), -1);
    GuiImage image(2, 2, 1);
    ui.WritePixels(target, 0, 0, image.Get());
    ui.FillTexture(target, 0xFFFF);
    EXPECT_EQ(Store()->GetEntry(target)->dirty, 0);
    EXPECT_EQ(ui.CreateRenderTarget(0, 8), -1);
    EXPECT_EQ(ui.CreateRenderTarget(100000, 8), -1);
}

TEST_F(UiTest, PixelWritesReachTheScreenAtTheNextDraw) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(8, 8, 0);
    ui.FillTexture(texture, 0xFF00);
    DrawFrame([&](IUIRenderer& r) { r.DrawTexture(texture, 10, 20, 8, 8); });
    EXPECT_EQ(Pixel(23, 13), uitest::kRed);
    EXPECT_EQ(Store()->GetEntry(texture)->dirty, 0);

    GuiImage blue(8, 8, 2);
    blue.Fill(0xFF0000FF);
    ui.WritePixels(texture, 0, 0, blue.Get());
    DrawFrame([&](IUIRenderer& r) { r.DrawTexture(texture, 10, 20, 8, 8); });
    EXPECT_EQ(Pixel(23, 13), uitest::kBlue);
    EXPECT_EQ(CountOther({20, 10, 28, 18}, uitest::kBlue), 0);
}

}  // namespace
