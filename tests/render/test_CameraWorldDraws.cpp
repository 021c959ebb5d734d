// What a camera draws of a world on the 160 x 120 window, read back: the world's scene, the
// navigation view of its terrain as a white wireframe, its cell numbers queued as yellow screen texts
// at the projected centres and drawn by the next text pass, a camera destroyed after the world last
// rendered with it, one actor drawn alone, and null worlds and actors.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/NifActor.h"
#include "nav/PathModel.h"
#include "render/Canvas.h"
#include "tests/nav/TerrainScene.h"
#include "tests/render/RenderingApp.h"
#include "world/World.h"

namespace {

using navtest::Triangle;
using rendertest::Image;
using rendertest::kGrey;
using rendertest::kRed;
using rendertest::MakeFacingQuad;
using rendertest::NearColour;
using rendertest::Pixel;
using rendertest::RenderingApp;
using rendertest::ScreenPixel;

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kCellYellow = 0xF0FFFF00;

class CameraWorldDraws : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        window_raster_ = Start();
        ASSERT_NE(window_raster_, nullptr);
        world_ = static_cast<World*>(app_->CreateWorld("drawn"));
        ASSERT_NE(world_, nullptr);
        camera_ = LookingDown("Above");
    }

    // A window camera 300 above the origin looking straight down, +y to the top of the window.
    Camera* LookingDown(const char* name) {
        Camera* camera = MakeCamera(name, window_raster_);
        const NiPoint3 eye(0.0f, 0.0f, 300.0f);
        const NiPoint3 origin(0.0f, 0.0f, 0.0f);
        const NiPoint3 up(0.0f, 1.0f, 0.0f);
        camera->SetPosition(&eye);
        camera->LookAtUp(&origin, &up);
        return camera;
    }
    // Ground in view: a square of two cells around the origin, and one cell far outside the view.
    void GiveTerrain() {
        const std::vector<Triangle> ground = {
            {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}},
            {{-100, -100, 0}, {100, 100, 0}, {-100, 100, 0}},
            {{5000, 5000, 0}, {5100, 5000, 0}, {5100, 5100, 0}},
        };
        world_->GetPathModel()->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(ground)}));
    }
    // One frame of the camera running the step, with the back buffer read before the end.
    Image Frame(Camera& camera, const std::function<void()>& step) {
        Image image;
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera.BeginRender());
        step();
        image = ReadBackBuffer();
        camera.EndRender();
        EXPECT_TRUE(app_->EndFrame());
        return image;
    }

    IRaster* window_raster_ = nullptr;
    World* world_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(CameraWorldDraws, RenderWorldDrawsTheSceneWithThisCameraAndEmptiesTheTexts) {
    NiNode* node = world_->GetWorldNode();
    node->AttachChild(MakeFacingQuad(*camera_, NiPoint3(0, 0, 0), 30.0f, kRed));
    node->Update(0.0f);
    node->UpdateProperties();
    node->UpdateEffects();
    const Image image = Frame(*camera_, [&] { camera_->RenderWorld(world_); });
    EXPECT_TRUE(NearColour(image.At(kWidth / 2, kHeight / 2), kRed));
    EXPECT_EQ(world_->GetCurrentCamera(), camera_);
    EXPECT_TRUE(world_->GetScreenTexts().empty());
}

TEST_F(CameraWorldDraws, TheNavigationViewIsTheTerrainAsAWhiteWireframe) {
    EXPECT_EQ(Frame(*camera_, [&] { camera_->RenderNavMesh(world_); }).CountNear(kGrey), kWidth * kHeight)
        << "no terrain, nothing drawn";
    GiveTerrain();
    const Image image = Frame(*camera_, [&] { camera_->RenderNavMesh(world_); });
    // The square's outline and diagonal are white; inside the cells the window shows through.
    const Pixel corner = ScreenPixel(*camera_, NiPoint3(-100, 100, 0), kWidth, kHeight);
    const Pixel opposite = ScreenPixel(*camera_, NiPoint3(100, -100, 0), kWidth, kHeight);
    const Pixel inside = ScreenPixel(*camera_, NiPoint3(50, -20, 0), kWidth, kHeight);
    EXPECT_GT(image.CountNear(kWhite), 4 * (opposite.x - corner.x));
    EXPECT_TRUE(NearColour(image.At(inside.x, inside.y), kGrey));
    EXPECT_EQ(image.CountNear(kWhite) + image.CountNear(kGrey), kWidth * kHeight);
}

TEST_F(CameraWorldDraws, CellNumbersBecomeYellowScreenTextsWhereTheCameraSeesTheCells) {
    GiveTerrain();
    // Before the world has rendered it has no camera to place texts with.
    camera_->ShowNavCellIds(world_);
    EXPECT_TRUE(world_->GetScreenTexts().empty());

    static_cast<Canvas*>(app_->GetCanvas())->AddFont("body", "body.ttf", 14, 0, 0, 0, 0);
    Frame(*camera_, [&] { camera_->RenderWorld(world_); });
    camera_->ShowNavCellIds(world_);
    const WorldTextQueue& texts = world_->GetScreenTexts();
    ASSERT_EQ(texts.size(), 2u) << "the cell outside the view gets none";
    const NavMesh& mesh = *world_->GetPathModel()->GetNavMesh();
    for (size_t id = 0; id < 2; ++id) {
        SCOPED_TRACE(id);
        const Pixel centre =
            ScreenPixel(*camera_, mesh.GetCell(static_cast<uint32_t>(id))->GetCenter(), kWidth, kHeight);
        EXPECT_EQ(std::string(texts.Text(texts[id])), std::to_string(id));
        EXPECT_EQ(texts[id].colour, kCellYellow);
        EXPECT_NEAR(texts[id].x, centre.x, 1);
        EXPECT_NEAR(texts[id].y, centre.y, 1);
    }

    // The next text pass draws them.
    const Image image = Frame(*camera_, [&] { camera_->RenderWorldTexts(world_); });
    EXPECT_TRUE(texts.empty());
    int yellow = 0;
    for (const uint32_t pixel : image.pixels)
        yellow += ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) < 64;
    EXPECT_GT(yellow, 4);
}

// The world keeps the camera it last rendered with, so that another camera's cell numbers are
// placed with it even after the client destroyed it.
TEST_F(CameraWorldDraws, CellNumbersAfterTheWorldsCameraWasDestroyed) {
    GiveTerrain();
    Frame(*camera_, [&] { camera_->RenderWorld(world_); });
    app_->DestroyCamera(camera_);
    Camera* second = LookingDown("Second");
    second->ShowNavCellIds(world_);
    EXPECT_EQ(world_->GetScreenTexts().size(), 2u);
    Frame(*second, [&] { second->RenderWorldTexts(world_); });
    EXPECT_TRUE(world_->GetScreenTexts().empty());
}

TEST_F(CameraWorldDraws, RenderActorDrawsTheOneActorAtOnce) {
    // Two static actors side by side, each holding a quad.
    const NiPointer<NifActor> drawnNode = new NifActor;
    const NiPointer<NifActor> otherNode = new NifActor;
    PetActor* drawn = PetActorInternal::ToHandle(drawnNode);
    drawnNode->AttachChild(MakeFacingQuad(*camera_, NiPoint3(-40, 0, 0), 20.0f, kRed));
    otherNode->AttachChild(MakeFacingQuad(*camera_, NiPoint3(40, 0, 0), 20.0f, kRed));
    for (NifActor* node : {drawnNode.Get(), otherNode.Get()}) {
        node->Update(0.0f);
        node->UpdateProperties();
        node->UpdateEffects();
    }
    const Image image = Frame(*camera_, [&] { camera_->RenderActor(drawn); });
    const Pixel left = ScreenPixel(*camera_, NiPoint3(-40, 0, 0), kWidth, kHeight);
    const Pixel right = ScreenPixel(*camera_, NiPoint3(40, 0, 0), kWidth, kHeight);
    EXPECT_TRUE(NearColour(image.At(left.x, left.y), kRed));
    EXPECT_TRUE(NearColour(image.At(right.x, right.y), kGrey)) << "the other actor is not drawn";
}

TEST_F(CameraWorldDraws, NullWorldsAndActorsDrawNothing) {
    const Image image = Frame(*camera_, [&] {
        camera_->RenderWorld(nullptr);
        camera_->RenderScreenTextures(nullptr);
        camera_->RenderWorldTexts(nullptr);
        camera_->RenderNavMesh(nullptr);
        camera_->ShowNavCellIds(nullptr);
        camera_->RenderActor(nullptr);
    });
    EXPECT_EQ(image.CountNear(kGrey), kWidth * kHeight);
}

}  // namespace
