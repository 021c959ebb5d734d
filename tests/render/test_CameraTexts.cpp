// A camera's own texts, drawn at its EndRender into an 800 x 600 render target through the canvas's
// UI renderer and read back: centred in their rectangles, gone the frame after, shadowed with four
// outline copies, coloured, and dropped when there is no default font or no UI renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/core/IUIRenderer.h"
#include "platform/d3d9/D3D9TestHooks.h"
#include "render/Canvas.h"
#include "tests/render/RenderingApp.h"
#include "world/World.h"

namespace {

using rendertest::Image;
using rendertest::kGrey;
using rendertest::RenderingApp;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// One font draw the recorder saw: through the sprite (queued text) or straight (outline copies).
struct FontDraw {
    bool throughSprite;
    std::string text;
    RECT rect;
    uint32_t format;
    uint32_t colour;
};

class CameraTexts : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        ASSERT_NE(Start(), nullptr);
        canvas_ = static_cast<Canvas*>(app_->GetCanvas());
        raster_ = static_cast<RasterTexture*>(app_->CreateRaster(800, 600));
        camera_ = MakeCamera("Texts", raster_);
        ASSERT_TRUE(canvas_ && raster_ && camera_);
    }
    void TearDown() override {
        d3d9test::StopRecording();
        d3d9test::ClearRecordedCalls();
        RenderingApp::TearDown();
    }

    // One frame of the camera with nothing but its texts; the target read back after EndRender.
    Image Frame() {
        Image image;
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera_->BeginRender());
        camera_->EndRender();
        image = ReadTexture(*raster_);
        EXPECT_TRUE(app_->EndFrame());
        return image;
    }
    // The frame's text draws, measuring ones left out.
    std::vector<FontDraw> RecordedFrame() {
        d3d9test::ClearRecordedCalls();
        d3d9test::StartRecording();
        Frame();
        d3d9test::StopRecording();
        std::vector<FontDraw> draws;
        for (const d3d9test::RecordedCall& call : d3d9test::RecordedCalls()) {
            if (call.name != "Font.DrawTextA" || (call.args[6] & DT_CALCRECT))
                continue;
            draws.push_back({call.args[0] != 0,
                             call.text,
                             {LONG(call.args[2]), LONG(call.args[3]), LONG(call.args[4]), LONG(call.args[5])},
                             uint32_t(call.args[6]),
                             uint32_t(call.args[7])});
        }
        return draws;
    }

    Canvas* canvas_ = nullptr;
    RasterTexture* raster_ = nullptr;
    Camera* camera_ = nullptr;
};

// The smallest box around every pixel that is not the clear colour.
RECT BoxOfText(const Image& image) {
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (rendertest::NearColour(image.At(x, y), kGrey))
                continue;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

TEST_F(CameraTexts, ATextIsCentredOnItsPointForOneFrame) {
    canvas_->AddFont("body", "body.ttf", 16, 0, 0, 0, 0);
    camera_->AddText("Centred text", 400, 300, 12345, kWhite);
    const std::vector<FontDraw> draws = RecordedFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].throughSprite);
    EXPECT_EQ(draws[0].text, "Centred text");
    EXPECT_EQ(draws[0].rect.left, 100);
    EXPECT_EQ(draws[0].rect.right, 700);
    EXPECT_EQ(draws[0].rect.bottom, 350);
    EXPECT_EQ(draws[0].format, DWORD(DT_CENTER));
    EXPECT_EQ(draws[0].colour, kWhite);

    camera_->AddText("Centred text", 400, 300, 0, kWhite);
    const RECT box = BoxOfText(Frame());
    ASSERT_LT(box.left, box.right);
    EXPECT_NEAR((box.left + box.right) / 2.0, 400.0, 2.0);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 300.0, 4.0);
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 700);
    EXPECT_GE(box.top, 250);
    EXPECT_LE(box.bottom, 350);

    // Drawn once: the list is empty the frame after.
    EXPECT_EQ(Frame().CountNear(kGrey), 800 * 600);
}

TEST_F(CameraTexts, ShadowTextsGetFourOutlineCopiesAndColoursFollowEachText) {
    canvas_->AddFont("body", "body.ttf", 16, 0, 0, 0, 0);
    camera_->AddShadowText("shadowed", 200, 100, 0, kRed, kBlack);
    camera_->AddText("red", 200, 200, 0, kRed);
    camera_->AddText("green", 200, 300, 0, kGreen);
    camera_->AddText(nullptr, 200, 400, 0, kGreen);
    const std::vector<FontDraw> draws = RecordedFrame();
    ASSERT_EQ(draws.size(), 7u);
    // The four copies go straight to the target in the shadow colour, one pixel off each way.
    const RECT& text = draws[4].rect;
    const int offsets[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(draws[i].throughSprite);
        EXPECT_EQ(draws[i].text, "shadowed");
        EXPECT_EQ(draws[i].colour, kBlack);
        EXPECT_EQ(draws[i].rect.left, text.left + offsets[i][0]);
        EXPECT_EQ(draws[i].rect.top, text.top + offsets[i][1]);
    }
    const struct {
        const char* text;
        uint32_t colour;
    } queued[] = {{"shadowed", kRed}, {"red", kRed}, {"green", kGreen}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(draws[4 + i].throughSprite);
        EXPECT_EQ(draws[4 + i].text, queued[i].text);
        EXPECT_EQ(draws[4 + i].colour, queued[i].colour);
    }
}

TEST_F(CameraTexts, WithoutADefaultFontTextsAreDroppedUndrawn) {
    camera_->AddText("lost", 400, 300, 0, kWhite);
    camera_->AddShadowText("lost too", 400, 350, 0, kWhite, kBlack);
    EXPECT_TRUE(RecordedFrame().empty());
    canvas_->AddFont("body", "body.ttf", 16, 0, 0, 0, 0);
    EXPECT_TRUE(RecordedFrame().empty()) << "the list was emptied";
}

// The client releases the UI renderer itself: the camera's and the world's texts are dropped,
// nothing is drawn with the freed renderer, and the application's release does not free it again.
TEST_F(CameraTexts, AUiRendererTheClientReleasedIsNotDrawnWith) {
    canvas_->AddFont("body", "body.ttf", 16, 0, 0, 0, 0);
    World* world = static_cast<World*>(app_->CreateWorld("texts"));
    ASSERT_NE(world, nullptr);
    canvas_->GetUIRenderer()->Release();
    ASSERT_EQ(canvas_->GetUIRenderer(), nullptr);

    const float ahead[3] = {100.0f, 0.0f, 0.0f};
    d3d9test::ClearRecordedCalls();
    d3d9test::StartRecording();
    for (int frame = 0; frame < 2; ++frame) {
        camera_->AddText("camera", 400, 300, 0, kWhite);
        ASSERT_TRUE(app_->BeginFrame());
        ASSERT_TRUE(camera_->BeginRender());
        camera_->RenderWorld(world);
        EXPECT_TRUE(world->AddScreenText(ahead, "world", kWhite));
        camera_->RenderWorldTexts(world);
        EXPECT_TRUE(world->GetScreenTexts().empty());
        camera_->EndRender();
        EXPECT_TRUE(app_->EndFrame());
    }
    d3d9test::StopRecording();
    for (const d3d9test::RecordedCall& call : d3d9test::RecordedCalls())
        EXPECT_NE(call.name, "Font.DrawTextA");
}

}  // namespace
