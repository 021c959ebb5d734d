// Cameras drawing into the window and into an off-screen raster, read back from the device: where
// the quads land, what is cleared, what each raster leaves alone, and the top view's orientation.

#include <gtest/gtest.h>

#include "tests/render/RenderingApp.h"

namespace {

using rendertest::Image;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kGrey;
using rendertest::kRed;
using rendertest::MakeFacingQuad;
using rendertest::NearColour;
using rendertest::Pixel;
using rendertest::RenderingApp;
using rendertest::ScreenPixel;

// Draws quads that face the camera, through cameras bound to the window raster or to an off-screen
// raster, and checks the pixels the device hands back. Each test builds its cameras first and its
// quads from them, then draws between BeginFrame and EndFrame with a BeginRender and EndRender
// pair around each camera's work. The back buffer is read before EndFrame, a texture after it.
// Expected positions come from projecting the same world points through the camera, or from plain
// arithmetic in the top view.
class CameraPixels : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        window_raster_ = Start();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null window raster.
        ASSERT_NE(window_raster_, nullptr);
    }

    // A camera at the position looking at the target.
    Camera* Place(Camera* camera, const NiPoint3& position, const NiPoint3& target) const {
        // The position goes in first because LookAt aims from wherever the camera stands at that
        // moment.
        camera->SetPosition(&position);
        camera->LookAt(&target);
        return camera;
    }

    IRaster* window_raster_ = nullptr;
};

// The quad's centre pixel and the pixels a quad of this size cannot reach.
void ExpectQuadAt(const Image& image, Pixel centre, uint32_t colour, int halfPixels) {
    // This leaves only the helper, not the calling test, and keeps At from reading an empty image.
    ASSERT_GT(image.width, 0);
    EXPECT_TRUE(NearColour(image.At(centre.x, centre.y), colour)) << std::hex << image.At(centre.x, centre.y);
    // The box is one pixel smaller on each side than the quad, so rounding at the edges cannot
    // fail the test. With halfPixels 5 it runs from centre - 4 up to but not including centre + 4,
    // which is 8 by 8 or 64 pixels.
    const int inside = image.CountNear(colour, centre.x - halfPixels + 1, centre.y - halfPixels + 1,
                                       centre.x + halfPixels - 1, centre.y + halfPixels - 1);
    EXPECT_EQ(inside, (2 * halfPixels - 2) * (2 * halfPixels - 2));
    // Counted over the whole image, with one pixel of slack on each side: for halfPixels 5 at most
    // 12 by 12, or 144. A quad drawn too large fails here, though it would fill the inner box.
    EXPECT_LE(image.CountNear(colour), (2 * halfPixels + 2) * (2 * halfPixels + 2));
}

TEST_F(CameraPixels, WindowAndTextureCamerasDrawWhereTheirEngineCamerasSay) {
    IRaster* textureRaster = app_->CreateRaster(128, 96);
    Camera* onWindow = Place(MakeCamera("MainCamera", window_raster_), NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    Camera* onTexture = Place(MakeCamera("Map", textureRaster), NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    // The aspect matches the 128 by 96 raster, so the square quad stays square in pixels, as
    // ExpectQuadAt requires. The near plane of 10 keeps the quad at distance 100 in view.
    const ProjectionParams textureProjection{128.0f / 96.0f, 45.0f, 10.0f, 5000.0f};
    onTexture->SetProjection(&textureProjection);

    // Off the view axis: to the camera's right (world -y) and up.
    const NiPoint3 redCentre(100.0f, -20.0f, 10.0f);
    const NiPoint3 greenCentre(100.0f, 15.0f, -12.0f);
    const NiNodePtr windowScene = MakeScene({MakeFacingQuad(*onWindow, redCentre, 4.0f, kRed)});
    const NiNodePtr textureScene = MakeScene({MakeFacingQuad(*onTexture, greenCentre, 4.0f, kGreen)});

    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(onWindow->BeginRender());
    Draw(*onWindow, windowScene);
    onWindow->EndRender();
    ASSERT_TRUE(onTexture->BeginRender());
    Draw(*onTexture, textureScene);
    onTexture->EndRender();
    // Read after both cameras have drawn, so anything the texture camera spilled into the window
    // would show.
    const Image back = ReadBackBuffer();
    EXPECT_TRUE(app_->EndFrame());

    // 4 units at distance 100 with tan 22.5 = 0.414: 4 / 41.4 of the half height.
    const int windowHalf = static_cast<int>(4.0f / 41.421356f * kHeight / 2);
    const Pixel red = ScreenPixel(*onWindow, redCentre, kWidth, kHeight);
    // Screen y grows downwards, so a point above the view axis has a y below half the height.
    EXPECT_GT(red.x, kWidth / 2);
    EXPECT_LT(red.y, kHeight / 2);
    ExpectQuadAt(back, red, kRed, windowHalf);
    EXPECT_EQ(back.CountNear(kGreen), 0);  // the texture camera left the back buffer alone
    // Background and quad together account for every pixel, which shows that the clear covered the
    // whole target.
    EXPECT_EQ(back.CountNear(kGrey) + back.CountNear(kRed), kWidth * kHeight);

    const Image texture = ReadTexture(*static_cast<RasterTexture*>(textureRaster));
    ASSERT_EQ(texture.width, 128);
    ASSERT_EQ(texture.height, 96);
    const Pixel green = ScreenPixel(*onTexture, greenCentre, 128, 96);
    EXPECT_LT(green.x, 64);
    EXPECT_GT(green.y, 48);
    // 4 / 41.4 * 48 is about 4.6, cut to 4. The cast rounds down, so the inner box stays within
    // the drawn quad.
    ExpectQuadAt(texture, green, kGreen, static_cast<int>(4.0f / 41.421356f * 96 / 2));
    EXPECT_EQ(texture.CountNear(kRed), 0);
    EXPECT_EQ(texture.CountNear(kGrey) + texture.CountNear(kGreen), 128 * 96);
}

TEST_F(CameraPixels, TopViewShowsPlusXAtTheTopAndMinusYToTheRight) {
    Camera* camera = MakeCamera("MainCamera", window_raster_);
    const NiPoint3 above(0.0f, 0.0f, 1000.0f);
    camera->SetPosition(&above);
    // This also switches the camera to the top view, so it comes before the quads that are built
    // to face it.
    camera->SetTopViewSize(60.0f);
    const NiNodePtr scene = MakeScene({
        MakeFacingQuad(*camera, NiPoint3(40.0f, 0.0f, 0.0f), 5.0f, kRed),    // +x
        MakeFacingQuad(*camera, NiPoint3(0.0f, -40.0f, 0.0f), 5.0f, kBlue),  // -y
    });

    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    Draw(*camera, scene);
    camera->EndRender();
    const Image back = ReadBackBuffer();
    EXPECT_TRUE(app_->EndFrame());

    // 60 units of half height over 60 pixels: one pixel per unit.
    ExpectQuadAt(back, Pixel{kWidth / 2, kHeight / 2 - 40}, kRed, 5);
    ExpectQuadAt(back, Pixel{kWidth / 2 + 40, kHeight / 2}, kBlue, 5);
}

TEST_F(CameraPixels, ClearDepthClearsOnlyInsideAFrameWithATargetOpen) {
    Camera* camera = Place(MakeCamera("MainCamera", window_raster_), NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    // The near quad is drawn first and hides the centre of the larger far quad, unless its depth
    // is cleared in between. The centre pixel therefore tells whether ClearDepth worked: blue if
    // it did, red if not.
    const NiNodePtr nearScene = MakeScene({MakeFacingQuad(*camera, NiPoint3(50, 0, 0), 5.0f, kRed)});
    const NiNodePtr farScene = MakeScene({MakeFacingQuad(*camera, NiPoint3(100, 0, 0), 20.0f, kBlue)});
    const Pixel centre{kWidth / 2, kHeight / 2};

    const struct {
        const char* name;
        bool frameStateInside;
        uint32_t centreColour;
    } cases[] = {
        {"inside a frame", true, kBlue},
        {"frame state outside", false, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app_->BeginFrame());
        ASSERT_TRUE(camera->BeginRender());
        Draw(*camera, nearScene);
        NiDX9Renderer* renderer = camera->GetRenderer();
        const NiDX9Renderer::FrameState state = renderer->GetFrameState();
        if (!c.frameStateInside)
            renderer->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
        camera->ClearDepth();
        // The state is put back before the next Draw, so that only ClearDepth sees the altered
        // one.
        renderer->SetFrameState(state);
        Draw(*camera, farScene);
        camera->EndRender();
        const Image back = ReadBackBuffer();
        EXPECT_TRUE(app_->EndFrame());
        EXPECT_TRUE(NearColour(back.At(centre.x, centre.y), c.centreColour));
        // The near quad reaches 5 / 50 / 0.414 * 60, about 14.5 pixels from the centre, and the
        // far one about 29. A pixel 15 away is thus blue in both cases.
        EXPECT_TRUE(NearColour(back.At(centre.x + 15, centre.y), kBlue));  // the far quad's edge: colour kept
    }
    camera->ClearDepth();  // outside a frame: nothing to clear
}

TEST_F(CameraPixels, ARasterRendersAgainAfterADeviceReset) {
    IRaster* textureRaster = app_->CreateRaster(128, 96);
    Camera* camera = Place(MakeCamera("Map", textureRaster), NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    Camera* onWindow = Place(MakeCamera("MainCamera", window_raster_), NiPoint3(0, 0, 0), NiPoint3(100, 0, 0));
    const NiNodePtr scene = MakeScene({MakeFacingQuad(*camera, NiPoint3(100, 0, 0), 10.0f, kGreen)});

    // Rasters, cameras and scene are all made before the resize, so the frame below draws with
    // objects that lived through the reset.
    app_->Resize(200, 150);
    ASSERT_FALSE(app_->IsDeviceLost());
    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    Draw(*camera, scene);
    camera->EndRender();
    ASSERT_TRUE(onWindow->BeginRender());
    Draw(*onWindow, scene);
    onWindow->EndRender();
    const Image back = ReadBackBuffer();
    EXPECT_TRUE(app_->EndFrame());

    const Image texture = ReadTexture(*static_cast<RasterTexture*>(textureRaster));
    // The off-screen raster keeps its own size, while the back buffer takes the new one.
    ASSERT_EQ(texture.width, 128);
    EXPECT_TRUE(NearColour(texture.At(64, 48), kGreen));
    EXPECT_TRUE(NearColour(texture.At(2, 2), kGrey));
    ASSERT_EQ(back.width, 200);
    EXPECT_TRUE(NearColour(back.At(100, 75), kGreen));
}

}  // namespace
