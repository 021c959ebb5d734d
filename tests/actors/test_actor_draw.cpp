// Actors in a world inside a running application, drawn on a 160 x 120 window and read back: a model
// put on and moved, one texture over every geometry, wireframe, the actors' blending, debug lines,
// hiding, the animated actor's own light and its highlight, a skinned pet drawn and picked in a
// pose, a trail behind a moving static actor, the deferred pass, and the texts of the cull pass
// projected with the window's camera; walking to a window point through that camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/GfxEffectNode.h"
#include "actors/KfmActor.h"
#include "actors/NifActor.h"
#include "actors/ShadowManager.h"
#include "nav/PathModel.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/TerrainScene.h"
#include "tests/render/RenderingApp.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldFixtures.h"

namespace {

using rendertest::Image;
using rendertest::kGrey;
using rendertest::NearColour;
using rendertest::Pixel;
using rendertest::ScreenPixel;

constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;

// The red, green and blue channels added up: how bright a pixel is.
int Brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

class ActorDraw : public rendertest::RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        if (withShadowTexture_)
            folder_.WriteFile("data/shadow.bmp", restest::Bmp(4, 4));
        for (const auto& [name, argb] : {std::pair{"red", kRed}, std::pair{"blue", kBlue}}) {
            folder_.WriteFile(std::string("data/") + name + ".png",
                              restest::Png(4, 4, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, 255));
        }
        folder_.WriteFile("data/white.png", restest::Png(4, 4, 255, 255, 255, 255));
        // The files first: once the application runs, the engine's files only read.
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\box.nif"), {actortest::MakeStaticModel({})}));
        actortest::StaticModel trail;
        trail.trailNodes = true;
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\trail.nif"), {actortest::MakeStaticModel(trail)}));
        // Two white quads, the second with a red texture of its own.
        actortest::StaticModel white;
        white.half = 30.0f;
        white.colour = 0xFFFFFFFF;
        NiNodePtr two = actortest::MakeStaticModel(white);
        NiTriShapePtr lid = actortest::MakeQuad(80.0f, 0.0f, 0.0f, 30.0f, 0xFFFFFFFF);
        lid->SetName("lid");
        lid->AttachProperty(new NiTexturingProperty(NiSourceTexture::CreateDeferred(PathOf("data\\red.png").c_str())));
        two->AttachChild(lid);
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\two.nif"), {two}));
        // A lit quad: grey in the light, black without one.
        NiNodePtr lit = new NiNode;
        lit->AttachChild(actortest::MakeQuad(0.0f, 0.0f, 0.0f, 30.0f, 0xFF666666, false));
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\lit.nif"), {lit}));
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\pet.nif"), {actortest::MakePetModel()}));
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\litpet.nif"), {actortest::MakePetModel(30.0f, 0xFF666666, false)}));
        // Straight to disk, whatever file hooks an earlier application left installed.
        bool written = false;
        restest::WithDiskFiles([&] {
            written = restest::SaveKf(PathOf("data\\idle.kf"), {"idle"});
            KfFormat::File moves;
            KfFormat::Sequence reach;
            reach.m_kName = "reach";
            reach.m_eCycleType = KfFormat::CYCLE_CLAMP;
            reach.m_fEndTime = 1.0f;
            KfFormat::TransformTrack track;
            track.m_kTargetName = "Bip01 Spine";
            const NiPoint3 posed = actortest::kSpineBind + NiPoint3(0.0f, 200.0f, 0.0f);
            track.m_kTranslations = {{0.0f, posed}, {1.0f, posed}};
            reach.m_kTracks.push_back(track);
            moves.m_kSequences.push_back(reach);
            written = written && KfFormat::WriteFile(PathOf("data\\moves.kf").c_str(), moves);
            written = written &&
                      restest::SaveKfm(PathOf("data\\pet.kfm"), "pet.nif", {{0, "idle.kf", 0}, {6, "moves.kf", 0}});
            written = written && restest::SaveKfm(PathOf("data\\litpet.kfm"), "litpet.nif", {});
        });
        ASSERT_TRUE(written);

        raster_ = Start();
        ASSERT_NE(raster_, nullptr);
        camera_ = MakeCamera("MainCamera", raster_);
        ASSERT_NE(camera_, nullptr);
        Look(camera_, {0, 0, 800}, {0, 0, 0}, {0, 1, 0});
        world_ = static_cast<World*>(app_->CreateWorld("actors"));
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override {
        NiDX9RendererTestStopDrawRecorder();
        NiDX9RendererTestClearDraws();
        RenderingApp::TearDown();
    }

    std::string PathOf(const std::string& relative) const { return folder_.WindowsPath(relative); }
    static void Look(Camera* camera, NiPoint3 eye, NiPoint3 target, NiPoint3 up) {
        camera->SetPosition(&eye);
        camera->LookAtUp(&target, &up);
    }
    // A new actor filed in the world's main layer under the name, with its model loaded at once.
    template <class Actor>
    NiPointer<Actor> File(const char* name, const char* model) {
        NiPointer<Actor> actor = new Actor;
        actor->SetWorld(world_);
        WorldTestAccess::File(*world_, Layer::Main, actor, name);
        actor->SetModel(PathOf(std::string("data\\") + model).c_str());
        return actor;
    }
    // One update and one frame drawn by the camera; the window read back.
    Image Frame(Camera* camera = nullptr, float step = 1.0f / 60.0f) {
        Camera* view = camera ? camera : camera_;
        world_->Update(step);
        world_->UpdateScene();
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(view->BeginRender());
        world_->Render(view);
        view->EndRender();
        EXPECT_TRUE(app_->EndFrame());
        return ReadBackBuffer();
    }
    Pixel At(const NiPoint3& point, Camera* camera = nullptr) const {
        return ScreenPixel(camera ? *camera : *camera_, point, kWidth, kHeight);
    }
    uint32_t PixelAt(const Image& image, const NiPoint3& point, Camera* camera = nullptr) const {
        const Pixel pixel = At(point, camera);
        return image.At(pixel.x, pixel.y);
    }

    bool withShadowTexture_ = true;
    IRaster* raster_ = nullptr;
    Camera* camera_ = nullptr;
    World* world_ = nullptr;
};

TEST_F(ActorDraw, AModelIsDrawnWhereTheActorStandsUnlessItIsHidden) {
    const NifActorPtr box = File<NifActor>("box", "box.nif");
    box->SetPositionXYZ(100.0f, 50.0f, 0.0f);
    Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {100, 50, 0}), kGreen));
    EXPECT_TRUE(NearColour(PixelAt(image, {-100, 0, 0}), kGrey));

    box->SetPositionXYZ(-100.0f, 0.0f, 0.0f);
    image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {-100, 0, 0}), kGreen));
    EXPECT_TRUE(NearColour(PixelAt(image, {100, 50, 0}), kGrey));

    box->SetHidden(true);
    EXPECT_EQ(Frame().CountNear(kGreen), 0);
    box->Show();
    EXPECT_GT(Frame().CountNear(kGreen), 0);
}

TEST_F(ActorDraw, OneTextureCoversEveryGeometryOfTheModel) {
    const NifActorPtr two = File<NifActor>("two", "two.nif");
    Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {0, 0, 0}), 0xFFFFFFFF));
    EXPECT_TRUE(NearColour(PixelAt(image, {80, 0, 0}), kRed)) << "its own texture";
    two->SetTexture(PathOf("data\\blue.png").c_str());
    image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {0, 0, 0}), kBlue));
    EXPECT_TRUE(NearColour(PixelAt(image, {80, 0, 0}), kBlue));
}

TEST_F(ActorDraw, WireframeDrawsTheEdgesOnly) {
    const NifActorPtr box = File<NifActor>("box", "box.nif");
    const int filled = Frame().CountNear(kGreen);
    box->SetWireframe(true);
    Image image = Frame();
    const int edges = image.CountNear(kGreen);
    EXPECT_GT(edges, 0);
    EXPECT_LT(edges * 4, filled);
    EXPECT_TRUE(NearColour(PixelAt(image, {10, 20, 0}), kGrey)) << "inside the quad";
    box->SetWireframe(false);
    EXPECT_EQ(Frame().CountNear(kGreen), filled);
}

// Source alpha over the destination colour: green at alpha 1 over the grey clear colour gives green
// plus grey times grey.
TEST_F(ActorDraw, BlendingAddsTheSceneBehindTimesItself) {
    const NifActorPtr box = File<NifActor>("box", "box.nif");
    box->EnableAlphaBlend(0);
    EXPECT_TRUE(NearColour(PixelAt(Frame(), {0, 0, 0}), 0xFF40FF40));
}

TEST_F(ActorDraw, DebugLinesAreDrawnInTheirColour) {
    const NifActorPtr lines = new NifActor;
    lines->SetWorld(world_);
    WorldTestAccess::File(*world_, Layer::Main, lines, "lines");
    const float points[6] = {-200.0f, -100.0f, 10.0f, 200.0f, -100.0f, 10.0f};
    const float red[3] = {1.0f, 0.0f, 0.0f};
    lines->SetDebugLines(points, 2, red);
    const Image image = Frame();
    const Pixel middle = At({0, -100, 10});
    // The 400 units of the line are about 70 of the window's 160 pixels at this distance.
    EXPECT_GT(image.CountNear(kRed, 0, middle.y - 1, kWidth, middle.y + 2), kWidth / 3);
    EXPECT_EQ(image.CountNear(kRed, 0, 0, kWidth, middle.y - 2), 0);
}

// The pet's own light lights the pet and not the static neighbour of the same material; the
// highlight makes it brighter, and switching it off brings the first colour back.
TEST_F(ActorDraw, TheActorsLightLightsItAloneAndItsHighlightBrightensIt) {
    const KfmActorPtr pet = File<KfmActor>("pet", "litpet.kfm");
    pet->SetPositionXYZ(-80.0f, 0.0f, 0.0f);
    const NifActorPtr neighbour = File<NifActor>("neighbour", "lit.nif");
    neighbour->SetPositionXYZ(80.0f, 0.0f, 0.0f);
    Image image = Frame();
    const uint32_t lit = PixelAt(image, {-80, 0, 0});
    const uint32_t unlit = PixelAt(image, {80, 0, 0});
    EXPECT_GT(Brightness(lit), Brightness(unlit) + 60);
    EXPECT_FALSE(NearColour(lit, kGrey));

    pet->SetHighlight(true);
    image = Frame();
    EXPECT_GT(Brightness(PixelAt(image, {-80, 0, 0})), Brightness(lit) + 60);
    EXPECT_EQ(PixelAt(image, {80, 0, 0}), unlit);
    pet->SetHighlight(false);
    EXPECT_TRUE(NearColour(PixelAt(Frame(), {-80, 0, 0}), lit));
}

// "reach" holds the spine 200 units along +y: the skinned part is drawn there, and picked there.
TEST_F(ActorDraw, ASkinnedPetIsPickedWhereItIsDrawnInAPose) {
    const KfmActorPtr pet = File<KfmActor>("pet", "pet.kfm");
    pet->PlayAnimationByID(6);
    const Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {0, 200, 0}), kBlue));
    EXPECT_TRUE(NearColour(PixelAt(image, {0, 0, 0}), kGrey));

    const float posed[6] = {0.0f, 200.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    NiPoint3 hit;
    EXPECT_STREQ(pet->PickRay(posed, &hit), "skin");
    EXPECT_TRUE(pettest::PointNear(hit, {0, 200, 0}, 1e-3f));
    const float bound[6] = {0.0f, 0.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    EXPECT_EQ(pet->PickRay(bound, &hit), nullptr) << "where the bind pose has it, nothing is drawn";
}

// Seen from the side, a started trail leaves a ribbon along the way the actor came.
TEST_F(ActorDraw, AStartedTrailFollowsAMovingActor) {
    Camera* side = MakeCamera("SideCamera", raster_);
    Look(side, {0, -900, 50}, {0, 0, 50}, {0, 0, 1});
    const auto swept = [&](bool start) {
        const NifActorPtr actor = File<NifActor>(start ? "started" : "idle", "trail.nif");
        actor->InitializeTrailEffect(PathOf("data\\white.png").c_str());
        GfxEffectNode* node = nullptr;
        for (unsigned int slot = 0; slot < actor->GetArrayCount(); ++slot)
            node = node ? node : NiDynamicCast(GfxEffectNode, actor->GetAt(slot));
        EXPECT_NE(node, nullptr);
        if (!node || !node->GetEffect())
            return -1;
        if (start)
            node->GetEffect()->Start();
        Image image;
        // Moved as a holder's update moves it, so that the scene's update sees it travel over a step
        // (SetPosition updates the node at once, at the clock of the last update: no speed at all).
        for (int frame = 0; frame <= 10; ++frame) {
            actor->SetTranslate(NiPoint3(-200.0f + 30.0f * frame, 0.0f, 0.0f));
            image = Frame(side);
        }
        WorldTestAccess::Unfile(*world_, Layer::Main, start ? "started" : "idle");
        // What is not the clear colour behind the actor's last place, between its two nodes.
        const Pixel from = At({-200, 0, 80}, side);
        const Pixel to = At({60, 0, 20}, side);
        const int area = (to.x - from.x) * (to.y - from.y);
        return area - image.CountNear(kGrey, from.x, from.y, to.x, to.y);
    };
    EXPECT_EQ(swept(false), 0) << "an idle trail shows nothing";
    EXPECT_GT(swept(true), 0);
}

// Deferred: drawn after the scene and the shadows, once a frame.
TEST_F(ActorDraw, ADeferredActorIsDrawnAfterEverythingElseOncePerFrame) {
    const NifActorPtr late = File<NifActor>("a_late", "box.nif");
    late->SetDeferDraw();
    const NifActorPtr box = File<NifActor>("b_box", "box.nif");
    box->SetPositionXYZ(150.0f, 0.0f, 0.0f);
    const KfmActorPtr pet = File<KfmActor>("c_pet", "pet.kfm");
    pet->SetPositionXYZ(-150.0f, 0.0f, 0.0f);
    pet->SetShadowVisible(true);
    ASSERT_NE(pet->GetShadowIndex(), -1);
    const NiTriShape* shadow = GetShadowManager()->GetSlot(static_cast<uint32_t>(pet->GetShadowIndex()))->GetQuad();
    const NiAVObject* lateMesh = late->GetObjectByName("mesh");

    NiDX9RendererTestStartDrawRecorder();
    for (int frame = 0; frame < 2; ++frame) {
        NiDX9RendererTestClearDraws();
        const Image image = Frame();
        std::vector<const void*> drawn;
        for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws())
            if (draw.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE)
                drawn.push_back(draw.object);
        ASSERT_GE(drawn.size(), 4u) << frame;
        EXPECT_EQ(drawn.back(), lateMesh) << frame;
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), lateMesh), 1) << frame;
        EXPECT_EQ(drawn[drawn.size() - 2], shadow) << frame;
        EXPECT_TRUE(NearColour(PixelAt(image, {0, 0, 0}), kGreen)) << frame;
    }
}

// The texts of the cull pass, projected with the window's camera in the window's size.
TEST_F(ActorDraw, CaptionsAndLabelsStandWhereTheirPointsShow) {
    const KfmActorPtr pet = File<KfmActor>("pet", "pet.kfm");
    pet->SetPositionXYZ(50.0f, -30.0f, 0.0f);
    pet->SetCaption("Rex", 100.0f, 0xFFFFFF00);
    pet->SetSubCaption("owner", 150.0f, 0xFF00FF00);
    const NifActorPtr marker = File<NifActor>("marker", "box.nif");
    marker->SetPositionXYZ(-60.0f, 40.0f, 0.0f);
    marker->SetTagType(TAG_NPC_GENERATION);
    marker->SetTagId(7);
    world_->SetUserFlag(1);
    Frame();
    EXPECT_TRUE(world_->GetScreenTexts().empty()) << "drawn and emptied by the draw";

    // Culled again with the camera of that draw, the texts stay queued to be looked at.
    camera_->GetCullingProcess()->Process(camera_->GetNiCamera(), world_->GetSceneRoot());
    const WorldTextQueue& texts = world_->GetScreenTexts();
    struct Expected {
        const char* text;
        NiPoint3 point;
        uint32_t colour;
        uint8_t shadow;
    };
    const float torsoX = 50.0f + actortest::kTorsoOffset.x, torsoY = -30.0f + actortest::kTorsoOffset.y;
    // In the order the actors are culled: the pet's caption and sub-caption, then the tag's label.
    const Expected expected[] = {{"Rex", {torsoX, torsoY, 100}, 0xFFFFFF00, 0},
                                 {"owner", {torsoX, torsoY, 150}, 0xFF1B53E2, 1},
                                 {"NPC:7", {-60, 40, 200}, 0xFFFFFFFF, 0}};
    ASSERT_EQ(texts.size(), std::size(expected));
    for (size_t i = 0; i < texts.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_STREQ(texts.Text(texts[i]), e.text);
        const Pixel pixel = At(e.point);
        EXPECT_NEAR(texts[i].x, pixel.x, 1) << e.text;
        EXPECT_NEAR(texts[i].y, pixel.y, 1) << e.text;
        EXPECT_EQ(texts[i].colour, e.colour) << e.text;
        EXPECT_EQ(texts[i].shadow, e.shadow) << e.text;
    }
    EXPECT_EQ(texts[1].shadowColour, 0xFFFFFFFFu);
}

TEST_F(ActorDraw, AWalkToAWindowPointGoesToTheGroundTheMainCameraSeesThere) {
    const std::vector<navtest::Triangle> ground = {{{-1000, -1000, 0}, {1000, -1000, 0}, {1000, 1000, 0}},
                                                   {{-1000, -1000, 0}, {1000, 1000, 0}, {-1000, 1000, 0}}};
    world_->GetPathModel()->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(ground)}));
    const KfmActorPtr pet = File<KfmActor>("pet", "pet.kfm");
    Frame();
    const Pixel target = At({100, 50, 0});
    ASSERT_TRUE(pet->WalkToScreenPoint(target.x, target.y));
    const Path& path = pet->GetWalkPath();
    ASSERT_GE(path.GetCount(), 2);
    const PathPoint& end = path.GetPoint(path.GetCount() - 1);
    // Within the size of a pixel, about 5.5 units at this distance.
    EXPECT_TRUE(pettest::PointNear({end.x, end.y, end.z}, {100, 50, 0}, 8.0f));

    app_->DestroyCamera(camera_);
    camera_ = nullptr;
    EXPECT_FALSE(pet->WalkToScreenPoint(target.x, target.y)) << "without a \"MainCamera\"";
}

class ActorDrawWithoutShadowTexture : public ActorDraw {
protected:
    void SetUp() override {
        withShadowTexture_ = false;
        ActorDraw::SetUp();
    }
};

// "shadow.bmp" is missing: the shadows have no quad to draw, and the pets go on without them.
TEST_F(ActorDrawWithoutShadowTexture, PetsAskForShadowsThatHaveNothingToDraw) {
    ASSERT_NE(GetShadowManager(), nullptr);
    EXPECT_EQ(GetShadowManager()->GetSharedQuad(), nullptr);
    const KfmActorPtr pet = File<KfmActor>("pet", "pet.kfm");
    pet->SetShadowVisible(true);
    EXPECT_EQ(pet->GetShadowIndex(), 0);
    Image image;
    for (int frame = 0; frame < 3; ++frame)
        image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, {0, 0, 0}), kBlue));
    pet->SetShadowVisible(false);
    EXPECT_EQ(pet->GetShadowIndex(), -1);
    Frame();
}

}  // namespace
