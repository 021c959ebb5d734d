// Clipping, the direct primitives and the texture draws, on the pixels they light and, where the
// vertices or the sprite's source rectangles are fixed, on the calls they make.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/ui/UiTestFixture.h"
#include "ui/UIDrawContext.h"

namespace {

using d3d9test::RecordedCall;
using uitest::kBlack;
using uitest::kBlue;
using uitest::kGreen;
using uitest::kRed;
using uitest::kWhite;
using uitest::UiTest;

// Must stay exactly two floats: Positions copies sizeof(Point) bytes from the start of each vertex
// over it.
struct Point {
    float x, y;
};

// The positions of a recorded DrawPrimitiveUP's 28-byte vertices.
std::vector<Point> Positions(const RecordedCall& call) {
    // The vertex count follows from the byte count: 140 bytes give five points.
    std::vector<Point> points(call.data.size() / 28);
    for (size_t i = 0; i < points.size(); ++i)
        std::memcpy(&points[i], &call.data[i * 28], sizeof(Point));
    return points;
}

// Returns copies in call order, so a result stays valid when a later Recorded clears the recorder.
std::vector<RecordedCall> Named(const std::vector<RecordedCall>& calls, const std::string& name) {
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : calls) {
        if (call.name == name)
            out.push_back(call);
    }
    return out;
}

// Index of the first call with that name at or after `from`, or calls.size().
size_t Find(const std::vector<RecordedCall>& calls, const std::string& name, size_t from = 0) {
    // The not-found value is greater than any real index, so in EXPECT_LT(Find(a), Find(b)) a
    // missing first call fails the expectation.
    for (size_t i = from; i < calls.size(); ++i) {
        if (calls[i].name == name)
            return i;
    }
    return calls.size();
}

class UiDrawTest : public UiTest {
protected:
    // A white texture of the size, made as the GUI makes one.
    int32_t WhiteTexture(int32_t width, int32_t height) {
        const int32_t texture = gui_->Renderer()->CreateTexture(width, height, 0);
        // All four 4-bit channels are full, which gives kWhite, so a tint shows as its exact
        // colour.
        gui_->Renderer()->FillTexture(texture, 0xFFFF);
        return texture;
    }
    // Records one whole DrawFrame, including the fixture's own SetViewport and Clear. The same
    // frame's pixels stay in pixels_, so a test can check calls and pixels from a single run,
    // until the next frame replaces them.
    std::vector<RecordedCall> Recorded(const std::function<void(IUIRenderer&)>& draw) {
        d3d9test::ClearRecordedCalls();
        d3d9test::StartRecording();
        DrawFrame(draw);
        d3d9test::StopRecording();
        return d3d9test::RecordedCalls();
    }
};

// DrawRect takes top, left, height and width: here rows 10 to 15 and columns 20 to 28. Each corner
// is moved by -0.5, as Direct3D 9 puts pixel centres on whole coordinates, so x runs from 19.5 to
// 27.5 and y from 9.5 to 14.5.
TEST_F(UiDrawTest, RectangleOutlineAndFillSitOnTheirPixels) {
    const std::vector<RecordedCall> calls =
        Recorded([](IUIRenderer& ui) { ui.DrawRect(10, 20, 5, 8, 0xFFFF0000u, false); });
    const std::vector<RecordedCall> draws = Named(calls, "DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], D3DPT_LINESTRIP);
    // Four line segments need five vertices, so the first corner is repeated to close the strip.
    EXPECT_EQ(draws[0].args[1], 4);
    const std::vector<Point> outline = Positions(draws[0]);
    const Point corners[] = {{19.5f, 9.5f}, {27.5f, 9.5f}, {27.5f, 14.5f}, {19.5f, 14.5f}, {19.5f, 9.5f}};
    ASSERT_EQ(outline.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // Halves are exact in a float, so plain equality holds.
        EXPECT_EQ(outline[i].x, corners[i].x) << i;
        EXPECT_EQ(outline[i].y, corners[i].y) << i;
    }
    // Lit around the rectangle's edge, not inside it.
    EXPECT_EQ(CountOther({21, 11, 27, 14}, kBlack), 0);
    const RECT box = BoxOfOther(kBlack);
    // The outline runs along the border between two pixels and may light either side of it, so its
    // box is only bounded, whereas the fill further down is compared exactly.
    EXPECT_GE(box.left, 19);
    EXPECT_LE(box.right, 29);
    EXPECT_GT(CountOther({0, 0, 1024, 768}, kBlack), 20);

    // The batch is flushed first; the vertex colour alone is drawn, and stage 0 modulates again after.
    const size_t flush = Find(calls, "Sprite.Flush");
    const size_t draw = Find(calls, "DrawPrimitiveUP");
    EXPECT_LT(flush, draw);
    std::vector<int64_t> stageOps;
    // Starts at the flush, so stage states set earlier in the frame are left out. The arguments
    // are stage, state and value.
    for (size_t i = flush; i < calls.size(); ++i) {
        if (calls[i].name == "SetTextureStageState" && calls[i].args[0] == 0 &&
            (calls[i].args[1] == D3DTSS_COLOROP || calls[i].args[1] == D3DTSS_ALPHAOP)) {
            stageOps.push_back(calls[i].args[2]);
        }
    }
    EXPECT_EQ(stageOps, (std::vector<int64_t>{D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_MODULATE}));

    const std::vector<RecordedCall> filled =
        Named(Recorded([](IUIRenderer& ui) { ui.DrawRect(10, 20, 5, 8, 0xFFFF0000u, true); }), "DrawPrimitiveUP");
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].args[0], D3DPT_TRIANGLEFAN);
    EXPECT_EQ(filled[0].args[1], 2);
    EXPECT_EQ(Positions(filled[0]).size(), 4u);
    const RECT lit = BoxOfOther(kBlack);
    // The half-pixel shift makes the fill cover whole pixels: columns 20 to 27 and rows 10 to 14,
    // with right 20 + 8 = 28 and bottom 10 + 5 = 15 exclusive.
    EXPECT_EQ(lit.left, 20);
    EXPECT_EQ(lit.top, 10);
    EXPECT_EQ(lit.right, 28);
    EXPECT_EQ(lit.bottom, 15);
    EXPECT_EQ(CountOther({20, 10, 28, 15}, kRed), 0);
}

TEST_F(UiDrawTest, LinesAndOpenPolygonsKeepTheirPoints) {
    const std::vector<RecordedCall> line =
        Named(Recorded([](IUIRenderer& ui) { ui.DrawLine(0, 0, 0, 10, kWhite); }), "DrawPrimitiveUP");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].args[1], 1);
    const std::vector<Point> ends = Positions(line[0]);
    EXPECT_EQ(ends[0].x, -0.5f);
    EXPECT_EQ(ends[0].y, -0.5f);
    EXPECT_EQ(ends[1].x, 9.5f);
    EXPECT_EQ(ends[1].y, -0.5f);

    DrawFrame([](IUIRenderer& ui) { ui.DrawLine(40, 100, 40, 200, kWhite); });
    // At y 39.5 the line lies between rows 39 and 40, so both are searched. The box spans 80
    // columns, and more than 70 lit pixels prove a line without gaps of note.
    EXPECT_GT(CountOther({110, 39, 190, 41}, kBlack), 70);
    EXPECT_EQ(CountOther({0, 0, 1024, 38}, kBlack), 0);

    // The outline is not closed, and its points are not shifted.
    const int32_t triangle[] = {100, 100, 300, 100, 200, 300};
    const std::vector<RecordedCall> open =
        Named(Recorded([&](IUIRenderer& ui) { ui.DrawPolygon(triangle, 3, kWhite, false); }), "DrawPrimitiveUP");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].args[0], D3DPT_LINESTRIP);
    EXPECT_EQ(open[0].args[1], 2);
    EXPECT_EQ(Positions(open[0])[2].x, 200.0f);
    EXPECT_GT(CountOther({190, 95, 210, 105}, kBlack), 0) << "the first edge";
    // A closing edge from (200, 300) to (100, 100) would pass through (150, 200), the centre of
    // this box.
    EXPECT_EQ(CountOther({140, 190, 160, 210}, kBlack), 0) << "no edge back to the first point";
    // At row 150 the triangle spans x 125 to 275, so this box lies wholly inside it. The filled
    // draw below must light all of the same box.
    EXPECT_EQ(CountOther({180, 130, 220, 170}, kBlack), 0) << "not filled";

    DrawFrame([&](IUIRenderer& ui) { ui.DrawPolygon(triangle, 3, kWhite, true); });
    EXPECT_EQ(CountOther({180, 130, 220, 170}, kWhite), 0);

    const int32_t two[] = {0, 0, 50, 50};
    // Two points cannot bound a filled area, one point makes no line, and a null array is refused
    // whatever the count.
    const std::vector<RecordedCall> refused = Recorded([&](IUIRenderer& ui) {
        ui.DrawPolygon(two, 2, kWhite, true);
        ui.DrawPolygon(two, 1, kWhite, false);
        ui.DrawPolygon(nullptr, 3, kWhite, true);
    });
    EXPECT_TRUE(Named(refused, "DrawPrimitiveUP").empty());
}

TEST_F(UiDrawTest, ClipRectangleIsClampedAndAppliedAsTheViewport) {
    IUIRenderer& ui = *gui_->Renderer();
    ui.SetScreenSize(40, 40);
    // Rows and columns from -10 to 40 meet the 40 x 40 screen as 0 to 40, so position and size
    // both come back clamped.
    ui.SetClipRect(-10, -10, 50, 50);
    int32_t top = -1, left = -1, height = -1, width = -1;
    ui.GetClipRect(&top, &left, &height, &width);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(width, 40);
    // Each output may be null on its own.
    ui.GetClipRect(nullptr, &left, nullptr, nullptr);

    ui.SetScreenSize(1024, 768);
    ui.SetClipRect(100, 200, 50, 60);
    // Top 900 is below the last row, 767, so the call is ignored and the rectangle set just before
    // stays in force.
    ui.SetClipRect(900, 0, 50, 60);  // no area on the screen
    ui.GetClipRect(&top, &left, &height, &width);
    EXPECT_EQ(top, 100);
    EXPECT_EQ(left, 200);
    ui.EnableClip(true);
    EXPECT_TRUE(ui.IsClipEnabled());
    // The fill covers the whole screen, so the lit box is the clip itself: right 200 + 60 = 260
    // and bottom 100 + 50 = 150.
    DrawFrame([](IUIRenderer& r) { r.DrawRect(0, 0, 768, 1024, kGreen, true); });
    EXPECT_EQ(BoxOfOther(kBlack).left, 200);
    EXPECT_EQ(BoxOfOther(kBlack).top, 100);
    EXPECT_EQ(BoxOfOther(kBlack).right, 260);
    EXPECT_EQ(BoxOfOther(kBlack).bottom, 150);

    // Each frame puts the clip back as the viewport; the same rectangle again changes nothing.
    const std::vector<RecordedCall> calls = Recorded([](IUIRenderer& r) {
        r.SetClipRect(100, 200, 50, 60);
        r.DrawRect(0, 0, 768, 1024, kGreen, true);
    });
    const std::vector<RecordedCall> viewports = Named(calls, "SetViewport");
    ASSERT_EQ(viewports.size(), 2u) << "the test's full viewport, then BeginFrame's";
    // The viewport is given as x, y, width, height, while SetClipRect takes top, left, height,
    // width.
    EXPECT_EQ(viewports[1].args, (std::vector<int64_t>{200, 100, 60, 50}));
    // The inner Find gives the first SetViewport, and searching from one past it gives the second,
    // which is BeginFrame's.
    EXPECT_LT(Find(calls, "Sprite.End"), Find(calls, "SetViewport", Find(calls, "SetViewport") + 1))
        << "the batch ends before the viewport changes";

    // Off: the whole screen again; off twice keeps the batch open.
    ui.EnableClip(false);
    DrawFrame([](IUIRenderer& r) {
        r.DrawRect(0, 0, 768, 1024, kGreen, true);
        r.EnableClip(false);
    });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kGreen), 0);
    // Drawn outside a frame, so the batch is opened and left open. Had the second
    // EnableClip(false) changed the viewport, it would have ended that batch and the check below
    // would fail.
    ui.DrawRect(0, 0, 1, 1, kGreen, true);
    ui.EnableClip(false);
    EXPECT_TRUE(Renderer()->GetDrawContext()->IsSpriteBegun());
    ui.EndFrame();
}

TEST_F(UiDrawTest, ClippingOnChangesTheViewportAtOnce) {
    IUIRenderer& ui = *gui_->Renderer();
    ui.SetScreenSize(1024, 768);
    ui.EnableClip(true);
    // Both fills cover the screen, so each shows the clip in force at its own call. If the change
    // waited for the next frame, the two fills would share one area; pixel (100, 100) lies in
    // neither clip and stays black.
    DrawFrame([](IUIRenderer& r) {
        r.SetClipRect(10, 10, 20, 20);
        r.DrawRect(0, 0, 768, 1024, kGreen, true);
        r.SetClipRect(300, 300, 10, 10);
        r.DrawRect(0, 0, 768, 1024, kBlue, true);
    });
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kGreen), 0);
    EXPECT_EQ(CountOther({300, 300, 310, 310}, kBlue), 0);
    EXPECT_EQ(Pixel(100, 100), kBlack);
}

TEST_F(UiDrawTest, DrawTextureScalesItsRectangleThenMovesItInItsTint) {
    const int32_t texture = WhiteTexture(64, 32);
    IUIRenderer& ui = *gui_->Renderer();
    ui.SetTextureTint(texture, kGreen);
    // The arguments are top 40, left 30, height 64 and width 128. For the 64 x 32 texture that is
    // a scale of 128 / 64 = 2 across and 64 / 32 = 2 down.
    const std::vector<RecordedCall> calls = Recorded([&](IUIRenderer& r) { r.DrawTexture(texture, 40, 30, 64, 128); });
    const std::vector<RecordedCall> transforms = Named(calls, "Sprite.SetTransform");
    ASSERT_EQ(transforms.size(), 1u);
    const std::vector<float>& m = transforms[0].values;
    EXPECT_EQ(m[0], 2.0f);
    EXPECT_EQ(m[5], 2.0f);
    // Elements 12 and 13 hold the translation. It equals the unscaled position, which shows that
    // the scale is applied before the move; the other order would give 60 and 80.
    EXPECT_EQ(m[12], 30.0f);
    EXPECT_EQ(m[13], 40.0f);
    const RECT lit = BoxOfOther(kBlack);
    EXPECT_EQ(lit.left, 30);
    EXPECT_EQ(lit.top, 40);
    EXPECT_EQ(lit.right, 158);
    EXPECT_EQ(lit.bottom, 104);
    EXPECT_EQ(CountOther({30, 40, 158, 104}, kGreen), 0);

    // The record's rectangle is the source.
    ui.SetTextureRect(texture, 4, 8, 10, 20);
    const std::vector<RecordedCall> draws =
        Named(Recorded([&](IUIRenderer& r) { r.DrawTexture(texture, 0, 0, 10, 20); }), "Sprite.Draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(std::vector<int64_t>(draws[0].args.begin() + 1, draws[0].args.end()),
              (std::vector<int64_t>{1, 8, 4, 28, 14, int64_t(kGreen)}));

    // An empty record would divide by zero: nothing is drawn.
    ui.SetTextureRect(texture, 0, 0, 0, 0);
    EXPECT_TRUE(Named(Recorded([&](IUIRenderer& r) { r.DrawTexture(texture, 0, 0, 10, 20); }), "Sprite.Draw").empty());
    // The index after the newest texture names no entry.
    EXPECT_TRUE(
        Named(Recorded([&](IUIRenderer& r) { r.DrawTexture(texture + 1, 0, 0, 10, 20); }), "Sprite.Draw").empty());
}

// Along each axis the tile count is the destination size divided by the source size, plus one. 100
// / 30 gives 3 + 1 columns, the last cut to 10. 90 / 30 also gives 3 + 1, the last with width 0,
// so an exact fit still makes an empty draw.
TEST_F(UiDrawTest, TilesRunColumnsFirstAndCutTheLast) {
    const int32_t texture = WhiteTexture(30, 30);
    const RECT source = {0, 0, 30, 30};
    const struct {
        const char* name;
        RECT destination;
        std::vector<int64_t> widths;  // of each column's first tile
    } cases[] = {
        {"100 wide", {10, 10, 110, 40}, {30, 30, 30, 10}},
        {"90 wide", {10, 10, 100, 40}, {30, 30, 30, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RecordedCall> draws =
            Named(Recorded([&](IUIRenderer& ui) {
                      EXPECT_TRUE(ui.DrawTextureRect(texture, 1, &source, &c.destination, 255));
                  }),
                  "Sprite.Draw");
        // Two rows (30 into 30 leaves a second row of height 0), columns outer.
        ASSERT_EQ(draws.size(), c.widths.size() * 2);
        for (size_t column = 0; column < c.widths.size(); ++column) {
            // With columns outer, draw 2 * column is the column's top tile and the one after it is
            // the second row. Arguments 2 to 5 are the source's left, top, right and bottom.
            EXPECT_EQ(draws[column * 2].args[4] - draws[column * 2].args[2], c.widths[column]) << column;
            EXPECT_EQ(draws[column * 2 + 1].args[5] - draws[column * 2 + 1].args[3], 0) << column;
        }
        const RECT lit = BoxOfOther(kBlack);
        EXPECT_EQ(lit.left, c.destination.left);
        EXPECT_EQ(lit.right, c.destination.right);
        EXPECT_EQ(CountOther(c.destination, kWhite), 0);
    }
}

TEST_F(UiDrawTest, StretchDrawsInTheTintWithTheGivenAlpha) {
    const int32_t texture = WhiteTexture(16, 16);
    IUIRenderer& ui = *gui_->Renderer();
    ui.SetTextureTint(texture, kRed);
    const RECT source = {0, 0, 16, 16};
    const RECT destination = {100, 50, 180, 90};
    const std::vector<RecordedCall> calls =
        Recorded([&](IUIRenderer& r) { EXPECT_TRUE(r.DrawTextureRect(texture, 0, &source, &destination, 128)); });
    // Red at alpha 128 over black leaves 255 * 128 / 255 = 128, or 0x80. Near leaves room for
    // blending to round differently.
    EXPECT_TRUE(uitest::Near(Pixel(140, 70), 0xFF800000u));
    EXPECT_EQ(BoxOfOther(kBlack).left, 100);
    EXPECT_EQ(BoxOfOther(kBlack).bottom, 90);
    const std::vector<RecordedCall> draws = Named(calls, "Sprite.Draw");
    ASSERT_EQ(draws.size(), 1u);
    // The colour is the tint with its alpha byte replaced by the argument: 0xFFFF0000 with 128
    // becomes 0x80FF0000.
    EXPECT_EQ(draws[0].args[6], 0x80FF0000);
    // Inside a frame the batch is flushed after the draw.
    EXPECT_LT(Find(calls, "Sprite.Draw"), Find(calls, "Sprite.Flush"));

    // Only the width is zero, since left equals right; the height is 15. One empty side is enough
    // for a refusal.
    const RECT empty = {5, 5, 5, 20};
    const struct {
        const char* name;
        int32_t texture, mode;
        const RECT *source, *destination;
    } refused[] = {
        {"empty source", texture, 0, &empty, &destination}, {"empty destination", texture, 1, &source, &empty},
        {"mode 2", texture, 2, &source, &destination},      {"no texture", texture + 1, 0, &source, &destination},
        {"null source", texture, 0, nullptr, &destination}, {"null destination", texture, 1, &source, nullptr},
    };
    for (const auto& c : refused) {
        const std::vector<RecordedCall> none = Recorded(
            [&](IUIRenderer& r) { EXPECT_FALSE(r.DrawTextureRect(c.texture, c.mode, c.source, c.destination, 255)); });
        EXPECT_TRUE(Named(none, "Sprite.Draw").empty()) << c.name;
        EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0) << c.name;
    }
}

TEST_F(UiDrawTest, QuadTakesColourAndAlphaFromItsTexturesAtTheScreenPosition) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t colour = ui.CreateTexture(8, 8, 0);
    ui.FillTexture(colour, 0xFF00);  // opaque red
    const int32_t alpha = ui.CreateTexture(8, 8, 0);
    // Only the alpha of this texture may count. Its green is there to show up in the pixels if the
    // wrong channels were taken.
    ui.FillTexture(alpha, 0x80F0);  // green at alpha 8 of 15
    const std::vector<RecordedCall> calls = Recorded([&](IUIRenderer& r) {
        // The quad takes x before y and width before height: it covers columns 300 to 340 and rows
        // 200 to 220.
        r.DrawTextureQuad(colour, alpha, 300, 200, 40, 20);
        r.DrawRect(0, 0, 10, 10, kBlue, true);
    });
    const RECT lit = BoxOfOther(kBlack);
    EXPECT_EQ(lit.left, 0);
    // Compares the whole quad with one of its own pixels, so this checks evenness; the colour
    // itself is checked next.
    EXPECT_EQ(CountOther({300, 200, 340, 220}, Pixel(310, 210)), 0);
    // A 4-bit alpha of 8 widens to 8 * 17 = 136, or 0x88, so full red over black comes out as 0x88
    // in the red channel.
    EXPECT_TRUE(uitest::Near(Pixel(310, 210), 0xFF880000u, 3)) << std::hex << Pixel(310, 210);
    EXPECT_EQ(CountOther({340, 200, 1024, 768}, kBlack), 0);
    EXPECT_EQ(CountOther({0, 220, 1024, 768}, kBlack), 0);
    // Stage 1 is off again: the rectangle after it is its own colour, opaque.
    EXPECT_EQ(CountOther({0, 0, 10, 10}, kBlue), 0);

    const std::vector<RecordedCall> textures = Named(calls, "SetTexture");
    ASSERT_GE(textures.size(), 4u);
    EXPECT_EQ(textures[textures.size() - 1].object, nullptr) << "both stages unbound after the quad";
    EXPECT_EQ(textures[textures.size() - 2].object, nullptr);

    // A missing texture draws nothing.
    DrawFrame([&](IUIRenderer& r) { r.DrawTextureQuad(colour, alpha + 1, 300, 200, 40, 20); });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
}

// The mode starts at 2. Values outside the range, 3 above and -1 below, leave the last accepted
// mode as it was, while 0 is taken.
TEST_F(UiDrawTest, BlendModeIsRecordedOnly) {
    IUIRenderer& ui = *gui_->Renderer();
    EXPECT_EQ(Renderer()->GetBlendMode(), 2);
    ui.SetBlendMode(3);
    EXPECT_EQ(Renderer()->GetBlendMode(), 2);
    ui.SetBlendMode(0);
    EXPECT_EQ(Renderer()->GetBlendMode(), 0);
    ui.SetBlendMode(-1);
    EXPECT_EQ(Renderer()->GetBlendMode(), 0);
}

}  // namespace
