// The font on a real headless device: measured boxes hold what is drawn, in Latin and GBK text,
// alignment and clipping, drawing through a sprite, and the lost-device cycle.

#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/d3d9/d3dx9.h"

#include "tests/platform/d3d9/D3dxTestDevice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using d3dxtesting::LitBox;
using d3dxtesting::TestDevice;

// Draws and measures text through one 20-pixel font per test and compares the measured box with
// the pixels that changed. Measure asks for the box without drawing, DrawAndFindInk clears, draws
// and reads the frame back, and ExpectInside relates the two results. The fixture owns the device
// and the font, and the font has to go first. Recording and the creation hooks are state outside
// the fixture, so tests take their baselines or clear the log before they count anything.
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
// "中文测试" in GBK: four double-byte characters.
const std::string kChinese = "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4";

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(device.get(), nullptr);
        // The height of 20 is what the expected line heights in the tests rest on: 20 for one
        // line, 40 for two.
        ASSERT_EQ(D3DXCreateFontA(device.get(), 20, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &font),
                  D3D_OK);
        Clear();
    }
    void TearDown() override {
        // The font is still null if SetUp stopped early, as TearDown runs even then. Releasing it
        // here puts it before the device, a member that is destroyed later.
        if (font)
            font->Release();
        d3d9test::StopRecording();
        d3d9test::ClearRecordedCalls();
    }
    void Clear() { device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0); }
    // The rectangle is taken by value: DT_CALCRECT writes the measured box into the copy, and the
    // caller's area stays usable for the draw that follows.
    RECT Measure(const std::string& text, RECT rect, DWORD format = DT_LEFT, ID3DXFont* with = nullptr) {
        (with ? with : font)->DrawTextA(nullptr, text.c_str(), -1, &rect, format | DT_CALCRECT, kWhite);
        return rect;
    }
    RECT DrawAndFindInk(const std::string& text, RECT rect, DWORD format = DT_LEFT, ID3DXFont* with = nullptr) {
        Clear();
        device->BeginScene();
        // The result is the height of the text, so this helper suits single lines in a font of
        // height 20. Clipping does not lower it: the 8-pixel-high rectangle below expects 20 as
        // well.
        EXPECT_EQ((with ? with : font)->DrawTextA(nullptr, text.c_str(), -1, &rect, format, kWhite), 20);
        device->EndScene();
        return LitBox(device.Pixels(), device.Width());
    }

    TestDevice device{256, 64};
    ID3DXFont* font = nullptr;
};

void ExpectInside(const RECT& ink, const RECT& box) {
    // The strict comparison carries the others. With nothing drawn the ink would be {256, 64, 0,
    // 0}, which passes the four checks below for the boxes used here.
    EXPECT_LT(ink.left, ink.right) << "something is drawn";
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.right, box.right);
    EXPECT_LE(ink.bottom, box.bottom);
}

TEST_F(FontTest, LatinAndGbkTextLightPixelsInsideTheirMeasuredBox) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"latin", "Hello, jQy!"},
        {"gbk", kChinese},
        {"mixed", "Pet " + kChinese + " 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT area = {10, 12, 250, 60};
        const RECT box = Measure(c.text, area);
        EXPECT_EQ(box.left, 10);
        EXPECT_EQ(box.top, 12);
        // Top 12 plus height 20.
        EXPECT_EQ(box.bottom, 32) << "one line of the font's height";
        EXPECT_GT(box.right, 10);
        ExpectInside(DrawAndFindInk(c.text, area), box);
    }
}

TEST_F(FontTest, DoubleByteCharacterIsOneGlyph) {
    const RECT origin = {0, 0, 200, 40};
    // The origin's left side is 0, so the measured right side is the width itself.
    const LONG one = Measure("\xD6\xD0", origin).right;
    const LONG four = Measure(kChinese, origin).right;
    // A Chinese glyph is about a square of the em: neither two narrow glyphs nor nothing.
    EXPECT_GE(one, 12);
    EXPECT_LE(one, 22);
    // A few pixels of slack, because the width of a run need not be an exact multiple of one
    // glyph's width.
    EXPECT_NEAR(four, 4 * one, 4);
    // A lead byte cut off by the count stands alone, and the bytes after it are never read.
    RECT rect = origin;
    font->DrawTextA(nullptr, "\xD6\xD0", 1, &rect, DT_CALCRECT, kWhite);
    EXPECT_GT(rect.right, 0);
    // In the second string the lead byte is followed by the terminator, so both ways of cutting
    // the character short must measure alike.
    EXPECT_EQ(rect.right, Measure("\xD6", origin).right);
}

TEST_F(FontTest, CountLimitsTheTextAndLineFeedsAddLines) {
    const RECT origin = {0, 0, 200, 60};
    RECT rect = origin;
    font->DrawTextA(nullptr, "abcdef", 2, &rect, DT_CALCRECT, kWhite);
    EXPECT_EQ(rect.right, Measure("ab", origin).right);
    rect = origin;
    // Two lines of 20. The box is as wide as its widest line, here the second.
    EXPECT_EQ(font->DrawTextA(nullptr, "ab\ncdefg", -1, &rect, DT_CALCRECT, kWhite), 40);
    EXPECT_EQ(rect.bottom, 40);
    EXPECT_EQ(rect.right, Measure("cdefg", origin).right);
    rect = origin;
    EXPECT_EQ(font->DrawTextA(nullptr, "", -1, &rect, DT_CALCRECT, kWhite), 0);
}

TEST_F(FontTest, AlignmentPlacesTheBoxAndTheInk) {
    const RECT area = {20, 0, 220, 40};
    // The area starts at x = 20, which is taken off to leave the width alone.
    const LONG width = Measure("Align", area).right - 20;
    // The area is 200 wide. For a text 50 wide the left side would be 20, 95 or 170 for left,
    // centre and right.
    const struct {
        DWORD format;
        LONG left;
    } cases[] = {
        {DT_LEFT, 20},
        {DT_CENTER, 20 + (200 - width) / 2},
        {DT_RIGHT, 220 - width},
        {DT_RIGHT | DT_NOCLIP, 220 - width},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const RECT box = Measure("Align", area, c.format);
        EXPECT_EQ(box.left, c.left);
        EXPECT_EQ(box.right, c.left + width);
        ExpectInside(DrawAndFindInk("Align", area, c.format), box);
    }
}

TEST_F(FontTest, TextIsClippedToItsRectangleUnlessNoClip) {
    const RECT narrow = {0, 0, 15, 40};
    EXPECT_LE(DrawAndFindInk("WWWWWW", narrow).right, 15);
    // The same text without clipping passes x = 30, which shows that the rectangle's right side at
    // 15 really cuts it.
    EXPECT_GT(DrawAndFindInk("WWWWWW", narrow, DT_NOCLIP).right, 30);
    const RECT shallow = {0, 0, 200, 8};
    EXPECT_LE(DrawAndFindInk("Hello", shallow).bottom, 8);
}

TEST_F(FontTest, WithASpriteTextWaitsForTheBatchAndFollowsItsTransform) {
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device.get(), &sprite), D3D_OK);
    const RECT area = {0, 0, 200, 40};
    const RECT box = Measure("Queued", area);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 30.0f, 10.0f, 0.0f);
    device->BeginScene();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->SetTransform(&move);
    // DrawTextA takes a pointer it may write through, so it gets a copy and the constant area
    // remains for later.
    RECT rect = area;
    EXPECT_EQ(font->DrawTextA(sprite, "Queued", -1, &rect, DT_LEFT, kWhite), 20);
    // The frame is read while the batch is still open: a right side of 0 is LitBox's answer for an
    // unchanged frame.
    EXPECT_EQ(LitBox(device.Pixels(), device.Width()).right, 0) << "queued, not drawn";
    sprite->End();
    device->EndScene();
    const RECT ink = LitBox(device.Pixels(), device.Width());
    // The box was measured without the sprite, so the sprite's translation of (30, 10) is added by
    // hand.
    ExpectInside(ink, RECT{box.left + 30, box.top + 10, box.right + 30, box.bottom + 10});
    EXPECT_GE(ink.left, 30);

    // A sprite that is not begun takes no text.
    rect = area;
    // End has closed the batch, so the call reports a height of 0.
    EXPECT_EQ(font->DrawTextA(sprite, "x", -1, &rect, DT_LEFT, kWhite), 0);
    sprite->Release();
}

TEST_F(FontTest, DescriptionBoldAndFaceFallback) {
    D3DXFONT_DESCA desc = {};
    ASSERT_EQ(font->GetDescA(&desc), D3D_OK);
    EXPECT_EQ(desc.Height, 20);
    EXPECT_EQ(desc.Weight, 400u);
    EXPECT_EQ(desc.CharSet, 1);

    ID3DXFont* bold = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device.get(), 20, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &bold), D3D_OK);
    // Both boxes start out equal, so any difference in width comes from the weight. The regular
    // width is used again for the fallback face below.
    RECT regular = {0, 0, 200, 40}, heavy = regular;
    font->DrawTextA(nullptr, "Bold text", -1, &regular, DT_CALCRECT, kWhite);
    bold->DrawTextA(nullptr, "Bold text", -1, &heavy, DT_CALCRECT, kWhite);
    EXPECT_GT(heavy.right, regular.right);
    bold->Release();

    // Slanted and thickened glyphs reach past their advance: the box still holds their ink.
    ID3DXFont* boldItalic = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device.get(), 20, 0, FW_BOLD, 1, TRUE, DEFAULT_CHARSET, 0, 0, 0, "", &boldItalic),
              D3D_OK);
    const RECT area = {0, 0, 250, 40};
    const std::string slanted = "fjW" + kChinese + "f";
    ExpectInside(DrawAndFindInk(slanted, area, DT_LEFT, boldItalic), Measure(slanted, area, DT_LEFT, boldItalic));
    boldItalic->Release();

    // A face the host does not have falls back to the default faces.
    ID3DXFont* missing = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device.get(), 20, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "No Such Face 123",
                              &missing),
              D3D_OK);
    RECT fallback = {0, 0, 200, 40};
    missing->DrawTextA(nullptr, "Bold text", -1, &fallback, DT_CALCRECT, kWhite);
    // Text, height and weight are those of the regular measurement, so equal widths point to the
    // same glyphs.
    EXPECT_EQ(fallback.right, regular.right);
    missing->Release();
}

TEST_F(FontTest, DrawTextCallsAreRecorded) {
    d3d9test::ClearRecordedCalls();
    d3d9test::StartRecording();
    RECT rect = {1, 2, 3, 4};
    font->DrawTextA(nullptr, "abc", 2, &rect, DT_CALCRECT | DT_NOCLIP | DT_RIGHT, 0x11223344u);
    RECT area = {0, 0, 100, 30};
    device->BeginScene();
    font->DrawTextA(nullptr, "drawn", -1, &area, DT_LEFT, kWhite);
    device->EndScene();
    d3d9test::StopRecording();
    // Only the font's own calls: the drawing it does for itself stays out of the log.
    const auto calls = d3d9test::RecordedCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Font.DrawTextA");
    EXPECT_EQ(calls[0].object, font);
    // The log holds the text cut to the count of 2, not the whole string.
    EXPECT_EQ(calls[0].text, "ab");
    // In order: no sprite, the count, the four sides, the format and the colour. The sides are the
    // ones passed in, not the measured box, and 0x502 is DT_CALCRECT (0x400), DT_NOCLIP (0x100)
    // and DT_RIGHT (0x2).
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{0, 2, 1, 2, 3, 4, 0x502, 0x11223344}));
    EXPECT_EQ(calls[1].text, "drawn");
}

TEST_F(FontTest, SurvivesALostAndResetDeviceWithItsCounters) {
    d3d9test::LoseDeviceNow(device.get());
    EXPECT_TRUE(FAILED(device.Reset())) << "the font still holds device objects";
    // The order matters: the font lets go of its device objects, the device is reset, and only
    // then does the font take them up again.
    EXPECT_EQ(font->OnLostDevice(), D3D_OK);
    ASSERT_EQ(device.Reset(), D3D_OK);
    EXPECT_EQ(font->OnResetDevice(), D3D_OK);
    const RECT area = {4, 4, 250, 60};
    ExpectInside(DrawAndFindInk("Again " + kChinese, area), Measure("Again " + kChinese, area));

    EXPECT_EQ(d3dxtest::GetLifecycleCounters(font).lostDevice, 1);
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(font).resetDevice, 1);
    // The counter follows calls to Release, not destruction: this pair leaves the font alive and
    // still counts as one.
    font->AddRef();
    font->Release();
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(font).releases, 1);
    // A running total that other tests may have raised, so only the step of one is checked.
    const int destroyed = d3dxtest::GetDestroyedCount(d3dxtest::Creation::Font);
    font->Release();
    // Keeps TearDown from releasing the font a second time.
    font = nullptr;
    EXPECT_EQ(d3dxtest::GetDestroyedCount(d3dxtest::Creation::Font), destroyed + 1);
}

TEST_F(FontTest, CreationFailsOnTheHookAndOnBadArguments) {
    ID3DXFont* made = nullptr;
    d3dxtest::FailNextCreations(d3dxtest::Creation::Font, 1);
    EXPECT_TRUE(FAILED(D3DXCreateFontA(device.get(), 20, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &made)));
    EXPECT_EQ(made, nullptr);
    // The single armed failure is used up by now, so this refusal comes from the height of 0 and
    // the next one from the null device.
    EXPECT_EQ(D3DXCreateFontA(device.get(), 0, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &made),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateFontA(nullptr, 20, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &made),
              D3DERR_INVALIDCALL);
    // A null face name is accepted, unlike the arguments above.
    ASSERT_EQ(D3DXCreateFontA(device.get(), 20, 0, FW_NORMAL, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, nullptr, &made),
              D3D_OK);
    made->Release();
}

}  // namespace
