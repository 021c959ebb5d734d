// Fonts and text: registration, line breaking in byte columns with GBK characters, placement, the
// background box, underline and outline, scissor clipping, the colour slots and measuring.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXTestHooks.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/UIDrawContext.h"
#include "ui/UIFont.h"

namespace {

using d3d9test::RecordedCall;
using uitest::DrawnLines;
using uitest::kBlack;
using uitest::kBlue;
using uitest::kSixGbk;
using uitest::kWhite;
using uitest::UiTest;

using Lines = std::vector<std::string>;

// The font draws the recorder holds, without the measuring ones.
std::vector<RecordedCall> FontDraws(const std::vector<RecordedCall>& calls, bool throughSprite) {
    // A non-null sprite in args[0] marks text queued through the sprite; a null one marks text
    // drawn straight away, as the outline copies are.
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : calls) {
        // The recorded arguments run sprite, count, left, top, right, bottom, format and colour at
        // indices 0 to 7, and the tests below index them by these positions.
        if (call.name == "Font.DrawTextA" && !(call.args[6] & DT_CALCRECT) && (call.args[0] != 0) == throughSprite)
            out.push_back(call);
    }
    return out;
}

// Sets the scene for all tests here: a font "body" 20 high, white text and no frame open. Tests
// either draw a frame and look at its pixels, or record the device calls of that frame and compare
// their arguments.
class UiTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The height of 20 fixes the numbers below: a column is half the height, so 10 pixels, and
        // lines follow each other 20 pixels apart.
        ui().AddFont("body", "ignored face", 20, false, false, false, false, false);
        ui().SetCurrentFont("body");
        ui().SetTextColor(kWhite);
    }
    IUIRenderer& ui() { return *gui_->Renderer(); }
    UIDrawContext* Context() const { return Renderer()->GetDrawContext(); }

    // The calls one drawing frame makes.
    std::vector<RecordedCall> Recorded(const std::function<void(IUIRenderer&)>& draw, bool bracket = true) {
        // Clearing comes before starting, so that the list holds this frame's calls alone. The
        // caller gets its own vector, which a later recording does not change.
        d3d9test::ClearRecordedCalls();
        d3d9test::StartRecording();
        DrawFrame(draw, kBlack, bracket);
        d3d9test::StopRecording();
        return d3d9test::RecordedCalls();
    }
    // Lays the text out with one of three drawers and gives back the lines it drew: 0 is DrawText,
    // 1 is DrawTextEx with a blue outline of offset 1, any other value is DrawTextInRect.
    Lines LinesOf(const std::string& text, const RECT& rect, int drawer = 0) {
        return DrawnLines(Recorded([&](IUIRenderer& r) {
            if (drawer == 0)
                r.DrawText(text.c_str(), &rect, nullptr, 0);
            else if (drawer == 1)
                r.DrawTextEx(text.c_str(), &rect, nullptr, 0, 1, kBlue);
            else
                Renderer()->DrawTextInRect(text.c_str(), &rect, 0, 0);
        }));
    }
    // The box the font measures for one line at the rectangle's top.
    RECT Measured(const std::string& line, RECT rect, DWORD format = DT_LEFT) {
        // DT_CALCRECT makes the font write the text's box into rect instead of drawing. The
        // rectangle is a by-value copy, so the caller's stays as it was. The font "body" must have
        // its D3DX font, since the result of FindFont is used unchecked.
        Context()->FindFont("body")->DrawTextA(nullptr, line.c_str(), -1, &rect, format | DT_CALCRECT, kWhite);
        return rect;
    }
};

// The limit counts bytes, and a two-byte character takes two columns. It moves to the next line
// whole when only one column is left, so six GBK characters, 12 bytes, break after the fifth at 10
// columns.
TEST_F(UiTextTest, LinesBreakAtTheColumnLimitAndNeverSplitACharacter) {
    // 100 pixels in a font 20 high: 10 columns.
    const RECT wide = {0, 0, 100, 700};
    // A two-byte pinyin character. Each one raises the column limit by one: after nine letters it
    // makes 11 bytes, which still fit the raised limit of 11, and the following "k" would be the
    // twelfth.
    const std::string a8 = "\xA8\xA1";
    // A line feed closes a line but opens none after it at the end of the text, so "a\n" gives one
    // line and "\n\n" gives two empty ones.
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"ten letters", "abcdefghij", {"abcdefghij"}},
        {"twelve letters", "abcdefghijkl", {"abcdefghij", "kl"}},
        {"six GBK characters", kSixGbk, {kSixGbk.substr(0, 10), kSixGbk.substr(10)}},
        {"a letter and a line feed", "a\n", {"a"}},
        {"two line feeds", "\n\n", {"", ""}},
        {"one line feed", "\n", {""}},
        {"a line feed inside", "ab\ncd", {"ab", "cd"}},
        {"pinyin widens the rest", "abcdefghi" + a8 + "k", {"abcdefghi" + a8, "k"}},
        {"a lone lead byte at the end", "abc\xB0", {"abc\xB0"}},
        {"a lead byte without its trail", "abcdefghi\xB0 ", {"abcdefghi\xB0", " "}},
        {"a lead byte before an ASCII trail",
         "abcdefghi\xB0"
         "a",
         {"abcdefghi",
          "\xB0"
          "a"}},
    };
    // The last two cases turn on the byte after 0xB0. A space cannot be a GBK trail byte, so 0xB0
    // counts as one column and fills the tenth. The letter "a" can be one, so the pair needs two
    // columns and moves down together. The literal is split there because the hex escape would
    // otherwise swallow the "a".
    for (const auto& c : cases)
        EXPECT_EQ(LinesOf(c.text, wide), c.lines) << c.name;

    // 10 pixels: one column; a double-byte character first closes the empty line.
    const RECT narrow = {0, 0, 10, 700};
    EXPECT_EQ(LinesOf(kSixGbk.substr(0, 2), narrow), (Lines{"", kSixGbk.substr(0, 2)}));
    // A one-byte character fits the single column exactly, so no empty line comes first here.
    EXPECT_EQ(LinesOf("ab", narrow), (Lines{"a", "b"}));
}

// Runs the same text through each drawer to pin down where they part: widening on pinyin, clipping
// and right edge, and what happens when the rectangle is narrower than a character.
TEST_F(UiTextTest, TheThreeDrawersDifferAsSpecified) {
    const RECT wide = {0, 0, 100, 700};
    // Eleven bytes against ten columns: it stays on one line only where the drawer raises the
    // limit for pinyin.
    const std::string pinyin = "abcdefghi\xA8\xA1";
    EXPECT_EQ(LinesOf(pinyin, wide, 1), (Lines{pinyin})) << "DrawTextEx widens on pinyin too";
    EXPECT_EQ(LinesOf(pinyin, wide, 2), (Lines{"abcdefghi", "\xA8\xA1"})) << "the face's drawer does not";

    // The face's drawer: each line unclipped, 20 pixels wider.
    const std::vector<RecordedCall> face =
        FontDraws(Recorded([&](IUIRenderer&) { Renderer()->DrawTextInRect("abc", &wide, 0, 0x0A); }), true);
    // The assertion stops the test here when no draw was recorded, before face[0] is read.
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0].args[4], 120);
    EXPECT_EQ(face[0].args[6], DT_LEFT | DT_NOCLIP);

    // Narrower than one GBK character: it draws nothing at all and keeps its lines and batch.
    const RECT narrow = {0, 0, 15, 700};
    // The frame is begun before the recording starts, so its own device calls do not count against
    // the empty list expected below.
    ui().BeginFrame();
    d3d9test::ClearRecordedCalls();
    d3d9test::StartRecording();
    Renderer()->DrawTextInRect(kSixGbk.c_str(), &narrow, 0, 0);
    d3d9test::StopRecording();
    // The list is empty as a whole, so the drawer returned before it made even a measuring call.
    EXPECT_TRUE(d3d9test::RecordedCalls().empty());
    ui().EndFrame();
    // From here to the next EndFrame the drawers run outside a frame. DrawText ends the batch it
    // used, while the face's drawer, with the same narrow rectangle, leaves one begun.
    ui().DrawText(kSixGbk.c_str(), &narrow, nullptr, 0);
    EXPECT_FALSE(Context()->IsSpriteBegun()) << "DrawText lays it out and ends its batch";
    Renderer()->DrawTextInRect(kSixGbk.c_str(), &narrow, 0, 0);
    EXPECT_TRUE(Context()->IsSpriteBegun()) << "the face's drawer left the batch open";
    ui().EndFrame();
    // 15 pixels divided by 10 give one whole column. The first character closes an empty line, and
    // the six characters then take a line each: 1 + 6 = 7.
    EXPECT_EQ(LinesOf(kSixGbk, narrow, 0).size(), 7u) << "one column: an empty line, then a character a line";
}

// The drawer works out each line's top itself from the height of the whole block, here 3 lines of
// 20 = 60, and leaves the horizontal placement to the font through the DT_ format.
TEST_F(UiTextTest, BlocksAreAlignedBothWays) {
    const std::string threeLines = "a\nb\nc";
    // As the cases use them, 0x02 is left, 0x04 right and 0x40 centred; 0x08 is top, 0x10 bottom
    // and 0x20 centred vertically. Left wins over right, right over centred, and top over bottom.
    // The bits 0x01 and 0x80 move nothing.
    const struct {
        const char* name;
        uint8_t flags;
        RECT rect;
        // Centred in 100, the block starts at (100 - 60) / 2 = 20; at the bottom of 40 it starts
        // at 40 - 60 = -20, and lines above the rectangle are still drawn. A line whose top lies
        // below the rectangle is left out: with the top at 10 and the bottom at 40, the third
        // would start at 50. A top equal to the bottom, 20 in the last case, is kept.
        std::vector<int64_t> tops;
        DWORD format;
    } cases[] = {
        {"centred both ways", 0x60, {0, 0, 200, 100}, {20, 40, 60}, DT_CENTER},
        {"bottom", 0x10, {0, 0, 200, 40}, {-20, 0, 20}, DT_LEFT},
        {"top wins over bottom", 0x18, {0, 10, 200, 40}, {10, 30}, DT_LEFT},
        {"left wins over right", 0x06, {0, 0, 200, 100}, {0, 20, 40}, DT_LEFT},
        {"right", 0x44, {0, 0, 200, 100}, {0, 20, 40}, DT_RIGHT},
        {"none: left and top", 0x81, {0, 5, 200, 100}, {5, 25, 45}, DT_LEFT},
        {"taller than the rectangle, centred", 0x20, {0, 0, 200, 20}, {-20, 0, 20}, DT_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RecordedCall> draws = FontDraws(
            Recorded([&](IUIRenderer& r) { r.DrawText(threeLines.c_str(), &c.rect, nullptr, c.flags); }), true);
        std::vector<int64_t> tops;
        for (const RecordedCall& draw : draws) {
            tops.push_back(draw.args[3]);
            EXPECT_EQ(draw.args[6], int64_t(c.format));
            // Only the top moves from line to line; each draw keeps the bottom of the whole
            // rectangle.
            EXPECT_EQ(draw.args[5], c.rect.bottom);
        }
        // Comparing the whole vector also checks the number of lines and their order.
        EXPECT_EQ(tops, c.tops);
    }
}

// Checks the box through pixels and the underline through recorded vertices, both against the
// rectangle that the font itself measures for the same centred line.
TEST_F(UiTextTest, BackgroundBoxIsTheMeasuredLineAndUnderlineRunsAlongItsBottom) {
    ui().SetTextBackColor(kBlue);
    const RECT rect = {100, 100, 400, 200};
    DrawFrame([&](IUIRenderer& r) { r.DrawText("Box it", &rect, nullptr, 0x40); });
    const RECT box = Measured("Box it", rect, DT_CENTER);
    // The bounds of everything that is not black. They match the measured box only if the box is
    // filled to its edges and no glyph reaches past it.
    const RECT lit = BoxOfOther(kBlack);
    EXPECT_EQ(lit.left, box.left);
    EXPECT_EQ(lit.top, box.top);
    EXPECT_EQ(lit.right, box.right);
    EXPECT_EQ(lit.bottom, box.bottom);
    EXPECT_GT(CountOther(box, kBlue), 10) << "text over the box";

    // A back colour of 0 means no box, so the second half draws text and underline alone.
    ui().SetTextBackColor(0);
    // The second of the five flags asks for the underline.
    ui().AddFont("under", "", 20, false, true, false, false, false);
    ui().SetCurrentFont("under");
    const std::vector<RecordedCall> calls =
        Recorded([&](IUIRenderer& r) { r.DrawText("Box it", &rect, nullptr, 0x40); });
    // Holds the vertex floats of the line strip; the two indices keep the position of the last
    // queued text and of the last line in the recording.
    std::vector<float> line;
    size_t textAt = 0, lineAt = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "Font.DrawTextA" && calls[i].args[0] != 0)
            textAt = i;
        if (calls[i].name == "DrawPrimitiveUP") {
            lineAt = i;
            EXPECT_EQ(calls[i].args[0], D3DPT_LINESTRIP);
            line.resize(calls[i].data.size() / 4);
            // The recorded vertices are raw bytes, so they are copied into floats rather than read
            // through a cast pointer.
            std::memcpy(line.data(), calls[i].data.data(), calls[i].data.size());
        }
    }
    // Without any line strip lineAt stays 0 and this fails as well.
    EXPECT_GT(lineAt, textAt) << "the underline is drawn over the queued text";
    // Two vertices of seven floats each. Indices 0 and 1 are x and y of the first end, 7 and 8
    // those of the second, each shifted by half a pixel from the measured box.
    ASSERT_EQ(line.size(), 14u);
    const RECT underBox = Measured("Box it", rect, DT_CENTER);
    EXPECT_EQ(line[0], float(underBox.left) - 0.5f);
    EXPECT_EQ(line[1], float(underBox.bottom) - 0.5f);
    EXPECT_EQ(line[7], float(underBox.right) - 0.5f);
    EXPECT_EQ(line[8], float(underBox.bottom) - 0.5f);
}

// DrawTextEx draws four copies in the outline colour without the sprite, then queues the text
// itself once through it.
TEST_F(UiTextTest, OutlineCopiesComeFirstInTheirOrderAndColour) {
    const RECT rect = {50, 60, 300, 200};
    const std::vector<RecordedCall> calls =
        Recorded([&](IUIRenderer& r) { r.DrawTextEx("Pet", &rect, nullptr, 0, 2, kBlue); });
    const std::vector<RecordedCall> copies = FontDraws(calls, false);
    ASSERT_EQ(copies.size(), 4u);
    // Left, top and right all move by the same pair. With offset 2 the first copy has left 50 + 2
    // = 52, top 62 and right 302.
    const int64_t offsets[4][2] = {{2, 2}, {-2, -2}, {-2, 2}, {2, -2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(copies[i].args[2], 50 + offsets[i][0]) << i;
        EXPECT_EQ(copies[i].args[3], 60 + offsets[i][1]) << i;
        EXPECT_EQ(copies[i].args[4], 300 + offsets[i][0]) << i;
        EXPECT_EQ(copies[i].args[7], int64_t(kBlue)) << i;
    }
    EXPECT_EQ(FontDraws(calls, true).size(), 1u);
    // Blue fringes lie beside the white text.
    EXPECT_GT(CountOther({40, 50, 310, 90}, kBlack), 0);
    // Counts pixels whose blue, the low byte, exceeds red by more than 64. White and grey glyph
    // edges have equal channels and do not count, so only the outline can pass.
    int blue = 0;
    for (int y = 50; y < 90; ++y) {
        for (int x = 40; x < 120; ++x)
            blue += (Pixel(x, y) & 0xFF) > ((Pixel(x, y) >> 16) & 0xFF) + 64;
    }
    EXPECT_GT(blue, 5);
}

TEST_F(UiTextTest, GbkGlyphsAreReallyDrawn) {
    const RECT rect = {10, 10, 500, 60};
    DrawFrame([&](IUIRenderer& r) { r.DrawText(kSixGbk.c_str(), &rect, nullptr, 0); });
    const RECT box = Measured(kSixGbk, rect);
    EXPECT_GT(box.right - box.left, 6 * 14) << "six full-width glyphs";
    EXPECT_GT(CountOther(box, kBlack), 200);
    // Looks at the full height of the screen right of the measured box, so a stray line or a glyph
    // that is too wide shows up.
    EXPECT_EQ(CountOther({box.right, 0, 1024, 768}, kBlack), 0);
}

// Twenty letters need 20 of the 50 columns, so they stay on one line that runs well past the
// scissor's right edge at 200.
TEST_F(UiTextTest, ScissorClipsTheTextButNotWhatCameBefore) {
    const int32_t texture = ui().CreateTexture(8, 8, 0);
    ui().FillTexture(texture, 0xFFFF);
    const RECT rect = {100, 100, 600, 140};
    const std::string text = "MMMMMMMMMMMMMMMMMMMM";
    const RECT scissor = {100, 100, 200, 140};
    DrawFrame([&](IUIRenderer& r) {
        // DrawTexture takes the vertical position first: 300 is the top and 700 the left edge,
        // which is why the check below looks at {700, 300, 740, 340}.
        r.DrawTexture(texture, 300, 700, 40, 40);
        r.DrawText(text.c_str(), &rect, &scissor, 0);
    });
    EXPECT_GT(CountOther(scissor, kBlack), 50);
    EXPECT_EQ(CountOther({200, 0, 700, 768}, kBlack), 0) << "no text past the scissor";
    // The texture was queued outside the scissor rectangle before the text. It would vanish if it
    // were drawn only after the scissor test went on.
    EXPECT_EQ(CountOther({700, 300, 740, 340}, kWhite), 0) << "the texture queued before is whole";
    // Starts as TRUE so that a read which stores nothing cannot pass as a disabled test.
    DWORD scissorOn = TRUE;
    Device()->GetRenderState(D3DRS_SCISSORTESTENABLE, &scissorOn);
    EXPECT_EQ(scissorOn, FALSE);
}

// Colours go in as ARGB and are kept as RGBA: 0xFF112233 becomes 0x112233FF, with alpha in the low
// byte.
TEST_F(UiTextTest, ColourSlotsRotateAndTakeAlpha) {
    ui().SetTextColor(0xFF112233);
    EXPECT_EQ(ui().GetTextColor(), 0x112233FFu);
    EXPECT_TRUE(ui().HasTextColor());
    ui().SetTextBackColor(0);
    // Only the low byte of the argument counts: 0x180 sets an alpha of 0x80.
    ui().SetTextAlpha(0x180);
    EXPECT_EQ(ui().GetTextColor(), 0x11223380u);
    // Alpha leaves a back colour of 0 alone; otherwise 0 would turn into 0x00000080 and no longer
    // mean "no box".
    EXPECT_EQ(ui().GetTextBackColor(), 0u) << "no box stays no box";
    ui().SetTextBackColor(0xFF445566);
    ui().SetTextAlpha(0x40);
    EXPECT_EQ(ui().GetTextBackColor(), 0x44556640u);
    ui().SetTextColor(0);
    EXPECT_FALSE(ui().HasTextColor());
}

TEST_F(UiTextTest, FontsRegisterUnderTheirKeysWithTheDefaultFace) {
    // A null key, a null face or a height of 0 registers nothing, which leaves only "body" in the
    // list.
    ui().AddFont(nullptr, "f", 12, false, false, false, false, false);
    ui().AddFont("k", nullptr, 12, false, false, false, false, false);
    ui().AddFont("k", "f", 0, false, false, false, false, false);
    ASSERT_EQ(Context()->GetFonts().size(), 1u) << "only the fixture's font";

    // The third flag is bold and the fourth italic, as the weight and the italic field read
    // further down show. The same key may be registered twice, and look-ups find the earlier one.
    ui().AddFont("dup", "first", 12, false, false, true, false, false);
    ui().AddFont("dup", "second", 14, false, false, false, true, false);
    const UIFont* first = Context()->FindFontRecord("dup");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFace(), "first");
    D3DXFONT_DESCA desc{};
    Context()->FindFont("dup")->GetDescA(&desc);
    EXPECT_EQ(desc.Weight, 700u);
    EXPECT_EQ(desc.Height, 12);
    EXPECT_STREQ(desc.FaceName, "") << "the recorded face is not used";
    // Keys are compared with their case.
    EXPECT_EQ(Context()->FindFont("DUP"), nullptr);

    ui().SetCurrentFont("dup");
    EXPECT_STREQ(ui().GetCurrentFont(), "dup");
    EXPECT_EQ(ui().GetFontHeight(), 12);
    // Takes away one font only, the first under the key. The current font is kept as a key and
    // looked up afresh, so the height changes to that of the second font.
    ui().RemoveFont("dup");
    EXPECT_EQ(ui().GetFontHeight(), 14) << "the second font under the key remains";
    Context()->FindFont("dup")->GetDescA(&desc);
    EXPECT_EQ(desc.Weight, 400u);
    EXPECT_TRUE(desc.Italic);
    ui().RemoveFont("dup");
    // Nothing is left under the key by now, so this call and the null one after it have no effect.
    ui().RemoveFont("dup");
    ui().RemoveFont(nullptr);
    EXPECT_EQ(ui().GetFontHeight(), 0);
    EXPECT_STREQ(ui().GetCurrentFont(), "dup") << "the key stays, finding no font";
    ui().SetCurrentFont(nullptr);
    EXPECT_STREQ(ui().GetCurrentFont(), "dup");
    EXPECT_EQ(Context()->GetFonts().size(), 1u);
}

TEST_F(UiTextTest, MeasuringEstimatesOutsideAFrameAndMeasuresInside) {
    // Outside a frame only trailing white space counts: 10 a space, 40 a tab.
    const struct {
        const char* text;
        int32_t count;
        int32_t width;
    } outside[] = {
        {"ab  \t", -1, 60}, {"ab", -1, 0}, {" \t ", -1, 60}, {"ab  ", 2, 0},
        {"ab cd", 3, 10},   {"ab", 5, 0},  {"ab", 0, 0},     {"", -1, 0},
    };
    for (const auto& c : outside)
        EXPECT_EQ(ui().GetTextExtent(c.text, c.count), c.width) << c.text << " " << c.count;
    int32_t width = 0, height = 0;
    Context()->MeasureText("body", "ab  \t", &width, &height, -1);
    EXPECT_EQ(height, 20);
    EXPECT_EQ(ui().GetTextExtent(nullptr, 3), 0);

    // Inside, the font measures, and each trailing space adds half its height, a tab twice it.
    ui().BeginFrame();
    // An empty rectangle is enough, as the font writes the measured box into the copy it gets.
    const RECT origin = {0, 0, 0, 0};
    const auto fontWidth = [&](const char* text) {
        const RECT box = Measured(text, origin, DT_RIGHT);
        return box.right - box.left;
    };
    EXPECT_EQ(ui().GetTextExtent("ab", -1), fontWidth("ab"));
    // The added part comes on top of the font's own measure: two spaces at half of 20 make 20
    // pixels. The tab on the next line adds 2 * 20 = 40.
    EXPECT_EQ(ui().GetTextExtent("ab  ", -1), fontWidth("ab  ") + 2 * 10);
    EXPECT_EQ(ui().GetTextExtent("ab\t", -1), fontWidth("ab\t") + 40);
    // The count cuts the text to its first two letters; a count past the end, as in the next
    // check, measures the text as it is.
    EXPECT_EQ(ui().GetTextExtent("abcd", 2), fontWidth("ab"));
    EXPECT_EQ(ui().GetTextExtent("ab", 5), fontWidth("ab"));
    Context()->MeasureText("body", "ab", &width, &height, -1);
    EXPECT_EQ(height, 20);
    Context()->MeasureText("nothing", "ab ", &width, &height, -1);
    EXPECT_EQ(width, 10) << "no font: the estimate";
    ui().EndFrame();
}

TEST_F(UiTextTest, FontWithoutItsD3DXFontDrawsNothing) {
    // Must come before AddFont, since it makes the next single font creation fail. The record is
    // still added, with its height, but carries no D3DX font.
    d3dxtest::FailNextCreations(d3dxtest::Creation::Font, 1);
    ui().AddFont("broken", "", 18, false, false, false, false, false);
    ui().SetCurrentFont("broken");
    ASSERT_NE(Context()->FindFontRecord("broken"), nullptr);
    EXPECT_EQ(Context()->FindFont("broken"), nullptr);
    EXPECT_EQ(ui().GetFontHeight(), 18);
    const RECT rect = {0, 0, 300, 100};
    const std::vector<RecordedCall> calls = Recorded([&](IUIRenderer& r) {
        r.DrawText("text", &rect, nullptr, 0);
        r.DrawTextEx("text", &rect, nullptr, 0, 1, kBlue);
        // The estimate is a fixed 10 pixels a space: two give 20 although half of this font's
        // height would be 9.
        EXPECT_EQ(r.GetTextExtent("ab  ", -1), 20) << "the estimate inside a frame";
    });
    EXPECT_TRUE(FontDraws(calls, true).empty());
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
}

TEST_F(UiTextTest, LongLinesGrowWithoutLimit) {
    // A font 6 high in 600 pixels: 200 columns, past the 199 bytes a fixed line could hold.
    ui().AddFont("tiny", "", 6, false, false, false, false, false);
    ui().SetCurrentFont("tiny");
    const RECT wide = {0, 0, 600, 700};
    const std::string text(250, 'x');
    // A column is 3 pixels wide, so 600 / 3 = 200 letters fill the first line and the other 50
    // make the second.
    EXPECT_EQ(LinesOf(text, wide), (Lines{std::string(200, 'x'), std::string(50, 'x')}));

    // Each pinyin character raises the limit for the rest of the call.
    std::string pinyin;
    for (int i = 0; i < 400; ++i)
        pinyin += "\xA8\xA1";
    // Starts with 12 / 3 = 4 columns. As each character raises the limit by one, later lines hold
    // ever more of the 400 characters.
    const RECT narrow = {0, 0, 12, 700};
    const Lines lines = LinesOf(pinyin, narrow);
    size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    // The lines together hold all 800 bytes, so none is lost or doubled at a break.
    EXPECT_EQ(bytes, pinyin.size());
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    EXPECT_GT(longest, 199u);
}

// Each drawer gets a null text and then a null rectangle. The check covers the font's measuring
// calls too, as they are recorded under the same name.
TEST_F(UiTextTest, NullTextAndRectanglesDrawNothing) {
    const RECT rect = {0, 0, 300, 100};
    const std::vector<RecordedCall> calls = Recorded([&](IUIRenderer& r) {
        r.DrawText(nullptr, &rect, nullptr, 0);
        r.DrawText("text", nullptr, nullptr, 0);
        r.DrawTextEx(nullptr, &rect, nullptr, 0, 1, kBlue);
        r.DrawTextEx("text", nullptr, nullptr, 0, 1, kBlue);
        Renderer()->DrawTextInRect(nullptr, &rect, 0, 0);
        Renderer()->DrawTextInRect("text", nullptr, 0, 0);
    });
    for (const RecordedCall& call : calls)
        EXPECT_NE(call.name, "Font.DrawTextA");
}

}  // namespace
