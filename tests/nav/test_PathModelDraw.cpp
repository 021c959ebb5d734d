// The navigation view draws the terrain through the renderer.

#include <gtest/gtest.h>

#include "nav/PathModel.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/win/HostWindow.h"
#include "tests/nav/TerrainScene.h"

namespace {

// Runs complete frames on a 64 x 64 window and checks which objects the model hands to the
// renderer, without looking at pixels. SetUp builds the window, then the renderer on it, then the
// camera. DrawnBy wraps the model's draw in a frame while a recorder listens, and the test
// compares the recorded pointers. The recorded draws live outside the fixture, so they are cleared
// before each recording and again in TearDown.
class PathModelDraw : public ::testing::Test {
protected:
    void SetUp() override {
        NiInit();
        window_ = CreateHostWindow("navigation view", 64, 64, false);
        ASSERT_TRUE(window_);
        renderer_ = NiDX9Renderer::Create(window_);
        ASSERT_TRUE(renderer_);
        // A camera at the origin looking along +x, seeing the ground ahead of it.
        camera_ = new NiCamera;
        // Half extents of 0.5 at distance 1 grow to 20 at distance 40, where the test's ground
        // begins, so ground at height -5 is in view.
        camera_->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 500.0f));
        camera_->Update(0.0f);
    }

    void TearDown() override {
        NiDX9RendererTestStopDrawRecorder();
        NiDX9RendererTestClearDraws();
        // Dropped by hand, since the members' own destructors run only after TearDown, when the
        // window is already destroyed and NiShutdown has run.
        camera_ = nullptr;
        renderer_ = nullptr;
        if (window_)
            DestroyHostWindow(window_);
        NiShutdown();
    }

    // The geometry drawn while the model draws its view inside a frame.
    std::vector<const void*> DrawnBy(PathModel& model) {
        NiDX9RendererTestClearDraws();
        NiDX9RendererTestStartDrawRecorder();
        EXPECT_TRUE(renderer_->BeginFrame());
        renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
        EXPECT_TRUE(renderer_->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL));
        model.Draw(camera_, culler_);
        renderer_->EndUsingRenderTargetGroup();
        renderer_->EndFrame();
        renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
        renderer_->DisplayFrame();
        renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
        NiDX9RendererTestStopDrawRecorder();
        std::vector<const void*> drawn;
        for (const NiDX9RendererTestDraw& d : NiDX9RendererTestGetDraws())
            if (d.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE)
                drawn.push_back(d.object);
        return drawn;
    }

    HWND window_ = nullptr;
    NiDX9RendererPtr renderer_;
    NiCameraPtr camera_;
    NiVisibleArray visible_;
    // Declared after visible_, whose address it takes, so the array is built first and destroyed
    // last.
    NiCullingProcess culler_{&visible_};
};

TEST_F(PathModelDraw, DrawsTheTerrainForTheCamera) {
    PathModelPtr empty = new PathModel;
    EXPECT_TRUE(DrawnBy(*empty).empty());

    navtest::HeightField field;
    field.columns = 4;
    field.rows = 4;
    field.originX = 40.0f;
    field.originY = -20.0f;
    field.height = [](float, float) { return -5.0f; };
    NiTriShapePtr shape = navtest::MakeShape(field.Triangles());
    NiNodePtr terrain = navtest::MakeTerrain({shape});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    // Whole vectors are compared, so a second draw of the shape would fail just as a missing one
    // does.
    EXPECT_EQ(DrawnBy(*model), std::vector<const void*>{shape.Get()});
}

}  // namespace
