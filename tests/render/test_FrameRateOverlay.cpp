// The window raster's frame-rate measurement and overlay on the test clock: the text of the last
// frame's rate, the mean handed to IApp::SetFPS, and the line drawn at the top-left corner.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/win/WinTestHooks.h"
#include "tests/render/RenderingApp.h"

namespace {

using rendertest::Image;
using rendertest::kGrey;
using rendertest::RenderingApp;

class FrameRateOverlay : public RenderingApp {
protected:
    static constexpr int64_t kFrame32 = kTicksPerSecond / 32;

    // The application (with or without its font) and a camera on the window raster.
    void StartWith(bool withFont) {
        Start(withFont);
        windowRaster_ = app_->GetWindowRaster();
        ASSERT_NE(windowRaster_, nullptr);
        camera_ = MakeCamera("MainCamera", windowRaster_);
        ASSERT_NE(camera_, nullptr);
    }

    // The clock moves on by the ticks, then one frame through the camera.
    Image Frame(int64_t ticks = 0) {
        WinTest::AdvanceClock(ticks);
        Image back;
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera_->BeginRender());
        camera_->EndRender();
        back = ReadBackBuffer();
        EXPECT_TRUE(app_->EndFrame());
        return back;
    }

    std::string Text() const {
        const NiString2D* stats = windowRaster_->GetStatsString();
        return stats ? stats->GetText() : "(no string)";
    }

    // The overlay's corner: pixels that are not the clear colour.
    static int MarkedCornerPixels(const Image& back) { return 40 * 10 - back.CountNear(kGrey, 0, 0, 40, 10); }

    RasterWindow* windowRaster_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(FrameRateOverlay, ShowsTheLastFrameAndHandsOnTheMeanOfTen) {
    StartWith(true);
    // The previous frame time belongs to the process: the first frame measures against whatever
    // frame came last.
    Frame();

    // Nine more frames make ten times; until then the mean is the last frame's own rate.
    const int64_t steps[] = {kFrame32, kFrame32, kFrame32, kFrame32, kTicksPerSecond / 4,
                             kFrame32, kFrame32, kFrame32, kFrame32};
    const int32_t handedOn[] = {32, 32, 32, 32, 4, 32, 32, 32, 32};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Frame(steps[i]);
        EXPECT_EQ(app_->GetFPS(), handedOn[i]);
    }
    EXPECT_EQ(Text(), "FPS: 32.00  :Triangle Num:0");

    // The eleventh: ten intervals (9 x 1/32 + 1/4 = 17/32 s) since the time ten frames back.
    Frame(kFrame32);
    EXPECT_EQ(Text(), "FPS: 32.00  :Triangle Num:0");
    EXPECT_EQ(app_->GetFPS(), 18);  // 10 / (17 / 32) = 18.8
    EXPECT_EQ(windowRaster_->GetAverageFrameRate(), 18);
}

TEST_F(FrameRateOverlay, RatesAreTruncated) {
    WinTest::SetClock(599, 1000 * 599);  // 10 ticks: 59.9 frames per second
    StartWith(true);
    for (int i = 0; i < 12; ++i)
        Frame(10);
    EXPECT_EQ(app_->GetFPS(), 59);
    EXPECT_EQ(Text(), "FPS: 59.90  :Triangle Num:0");
}

// Frames within the same clock reading: an interval of 0 gives 0, for the last frame and for the
// ten-frame span alike.
TEST_F(FrameRateOverlay, AClockThatStandsStillGivesARateOfZero) {
    StartWith(true);
    Frame();
    Frame(kFrame32);
    ASSERT_EQ(app_->GetFPS(), 32);
    // Frames 3 to 10 measure one frame of 0 s; frame 11 the ten since frame 1 (1/32 s); then the
    // ten since frame 2, all at one time.
    const int32_t handedOn[] = {0, 0, 0, 0, 0, 0, 0, 0, 320, 0, 0};
    for (size_t i = 0; i < std::size(handedOn); ++i) {
        Frame();
        EXPECT_EQ(app_->GetFPS(), handedOn[i]) << "frame " << i + 3;
        EXPECT_EQ(Text(), "FPS:  0.00  :Triangle Num:0");
    }
}

TEST_F(FrameRateOverlay, ShownItMarksTheCornerHiddenItStillMeasures) {
    StartWith(true);
    Frame();

    windowRaster_->ShowStats(true);
    EXPECT_GT(MarkedCornerPixels(Frame(kFrame32)), 40);
    EXPECT_EQ(app_->GetFPS(), 32);

    windowRaster_->ShowStats(false);
    EXPECT_EQ(MarkedCornerPixels(Frame(kTicksPerSecond / 8)), 0);
    EXPECT_EQ(app_->GetFPS(), 8);
    EXPECT_EQ(Text(), "FPS:  8.00  :Triangle Num:0");
}

TEST_F(FrameRateOverlay, AnOffscreenRasterNeverDrawsIt) {
    StartWith(true);
    windowRaster_->ShowStats(true);
    IRaster* texture = app_->CreateRaster(64, 32);
    texture->ShowStats(true);
    Camera* onTexture = MakeCamera("Map", texture);
    Frame();

    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(onTexture->BeginRender());
    onTexture->EndRender();
    const Image drawn = ReadTexture(*static_cast<RasterTexture*>(texture));
    EXPECT_TRUE(app_->EndFrame());
    ASSERT_EQ(drawn.width, 64);
    EXPECT_EQ(drawn.CountNear(kGrey), 64 * 32);
}

// Without the engine font there is no overlay to draw, but the rate is still measured.
TEST_F(FrameRateOverlay, WithoutTheFontItMeasuresAndDrawsNothing) {
    StartWith(false);
    windowRaster_->ShowStats(true);
    Frame();
    const Image back = Frame(kFrame32);
    EXPECT_EQ(windowRaster_->GetStatsString(), nullptr);
    EXPECT_EQ(MarkedCornerPixels(back), 0);
    EXPECT_EQ(app_->GetFPS(), 32);
}

}  // namespace
