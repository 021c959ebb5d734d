// The window raster and off-screen rasters as cameras open and close them: when they refuse, what
// a refused texture does, and how long a raster lives under its cameras.

#include <gtest/gtest.h>

#include "platform/d3d9/D3D9TestHooks.h"
#include "tests/render/RenderingApp.h"

namespace {

using rendertest::Image;
using rendertest::kGreen;
using rendertest::kGrey;
using rendertest::MakeFacingQuad;
using rendertest::NearColour;
using rendertest::RenderingApp;

class Rasters : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        window_raster_ = Start();
        ASSERT_NE(window_raster_, nullptr);
    }

    IRaster* window_raster_ = nullptr;
};

TEST_F(Rasters, TheWindowRasterOpensOnlyInsideAFrameAndNeverNested) {
    Camera* first = MakeCamera("MainCamera", window_raster_);
    Camera* second = MakeCamera("Second", window_raster_);
    EXPECT_FALSE(first->BeginRender());  // outside a frame

    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(first->BeginRender());
    EXPECT_EQ(first->GetRenderer()->GetCurrentCamera(), first->GetNiCamera());
    EXPECT_FALSE(second->BeginRender());  // the first camera's target is still open
    EXPECT_EQ(first->GetRenderer()->GetCurrentCamera(), first->GetNiCamera());
    first->EndRender();
    EXPECT_FALSE(first->GetRenderer()->IsRenderTargetGroupActive());
    EXPECT_TRUE(second->BeginRender());
    EXPECT_EQ(second->GetRenderer()->GetCurrentCamera(), second->GetNiCamera());
    second->EndRender();
    EXPECT_TRUE(app_->EndFrame());

    EXPECT_FALSE(first->BeginRender());  // after the frame
}

TEST_F(Rasters, BeginRenderEmptiesTheVisibleArray) {
    Camera* camera = MakeCamera("MainCamera", window_raster_);
    const NiPoint3 target(100.0f, 0.0f, 0.0f);
    camera->LookAt(&target);
    const NiNodePtr scene = MakeScene({MakeFacingQuad(*camera, target, 5.0f, kGreen)});
    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    camera->GetCullingProcess()->Process(camera->GetNiCamera(), scene);
    EXPECT_EQ(camera->GetVisibleArray()->GetCount(), 1u);
    camera->EndRender();
    ASSERT_TRUE(camera->BeginRender());
    EXPECT_EQ(camera->GetVisibleArray()->GetCount(), 0u);
    camera->EndRender();
    EXPECT_TRUE(app_->EndFrame());
}

// A texture the renderer refused leaves the raster without a target: it never opens and closing it
// does nothing, not even to a target another camera holds open.
TEST_F(Rasters, ARefusedTextureNeverOpens) {
    IRaster* empty = app_->CreateRaster(0, 0);
    d3d9test::FailNextCreations(d3d9test::Creation::RenderTarget, 1);
    IRaster* failed = app_->CreateRaster(64, 64);
    for (IRaster* raster : {empty, failed}) {
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(static_cast<RasterTexture*>(raster)->GetTexture(), nullptr);
    }
    Camera* onEmpty = MakeCamera("Empty", empty);
    Camera* onFailed = MakeCamera("Failed", failed);
    Camera* onWindow = MakeCamera("MainCamera", window_raster_);

    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_FALSE(onEmpty->BeginRender());
    EXPECT_FALSE(onFailed->BeginRender());
    ASSERT_TRUE(onWindow->BeginRender());
    onEmpty->EndRender();
    onFailed->EndRender();
    EXPECT_TRUE(onWindow->GetRenderer()->IsRenderTargetGroupActive());
    onWindow->EndRender();
    EXPECT_TRUE(app_->EndFrame());
}

// The camera holds its raster: destroying the raster drops only the application's reference, and
// the camera still draws into it.
TEST_F(Rasters, ADestroyedRasterLivesOnUnderItsCamera) {
    RasterTexture* raster = static_cast<RasterTexture*>(app_->CreateRaster(128, 96));
    EXPECT_EQ(raster->GetRefCount(), 1u);
    Camera* camera = MakeCamera("Map", raster);
    EXPECT_EQ(raster->GetRefCount(), 2u);
    app_->DestroyRaster(raster);
    ASSERT_EQ(raster->GetRefCount(), 1u);

    const NiPoint3 target(100.0f, 0.0f, 0.0f);
    camera->LookAt(&target);
    const NiNodePtr scene = MakeScene({MakeFacingQuad(*camera, target, 10.0f, kGreen)});
    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    Draw(*camera, scene);
    camera->EndRender();
    EXPECT_TRUE(app_->EndFrame());
    const Image texture = ReadTexture(*raster);
    ASSERT_EQ(texture.width, 128);
    EXPECT_TRUE(NearColour(texture.At(64, 48), kGreen));
    EXPECT_TRUE(NearColour(texture.At(1, 1), kGrey));

    // The camera is the last holder.
    app_->DestroyCamera(camera);
}

// Release empties the camera map: a camera nobody else holds goes, and with it its hold on the
// raster, which the application keeps until its destruction.
TEST_F(Rasters, ReleaseDestroysTheCamerasButNotTheRenderTargets) {
    RasterTexture* raster = static_cast<RasterTexture*>(app_->CreateRaster(32, 32));
    ASSERT_NE(MakeCamera("Map", raster), nullptr);
    ASSERT_EQ(raster->GetRefCount(), 2u);
    app_->Release();
    EXPECT_EQ(app_->GetCamera("Map"), nullptr);
    EXPECT_EQ(raster->GetRefCount(), 1u);
}

}  // namespace
