// A world's actors, picks and level inside a running application, seen by the camera "MainCamera"
// from above: what is drawn (read back from the window) and what window points pick, actors posed
// by their animation included, and a level whose terrain leaves the drawn scene for the path model.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/scene/NiMaterialProperty.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/TerrainScene.h"
#include "tests/render/RenderingApp.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldApp.h"
#include "tests/world/WorldFixtures.h"

namespace {

using pettest::PointNear;
using rendertest::Image;
using rendertest::NearColour;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

class WorldSceneTest : public worldtest::WorldApp {
protected:
    void SetUp() override {
        WorldApp::SetUp();
        for (const auto& [name, colour] : {std::pair{"red", kRed}, {"green", kGreen}, {"blue", kBlue}})
            WriteBox(std::string(name) + ".nif", colour);
    }

    // A static model under the data folder: a square of side 40 in the plane z = 0, facing up.
    void WriteBox(const std::string& name, uint32_t colour) {
        actortest::StaticModel model;
        model.half = 20.0f;
        model.colour = colour;
        ASSERT_TRUE(restest::SaveNif(folder_.WindowsPath("data\\" + name), {actortest::MakeStaticModel(model)}));
    }

    // A static actor of the model at (x, y, z).
    PetActor* Actor(const char* name, const char* model, float x, float y, float z, bool attach = true,
                    bool subGroup = false) {
        PetActor* actor = world_->CreateActor(name, false, attach, subGroup);
        actor->SetModel(folder_.WindowsPath(std::string("data\\") + model).c_str());
        actor->SetPositionXYZ(x, y, z);
        return actor;
    }

    // One frame after an update of the world.
    Image Frame() {
        world_->Update(1.0f / 60.0f);
        return WorldApp::Frame();
    }
    PetActor* PickAt(float x, float y, float z = 0.0f) {
        const rendertest::Pixel pixel = At(x, y, z);
        return world_->PickActor(pixel.x, pixel.y);
    }
};

TEST_F(WorldSceneTest, AnActorMadeWithoutAttachIsTickedButNeitherDrawnNorPicked) {
    PetActor* loose = Actor("loose", "red.nif", -80.0f, 0.0f, 0.0f, false);
    PetActor* shown = Actor("shown", "green.nif", 80.0f, 0.0f, 0.0f);
    const Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, -80.0f, 0.0f), rendertest::kGrey));
    EXPECT_TRUE(NearColour(PixelAt(image, 80.0f, 0.0f), kGreen));
    EXPECT_GT(loose->GetAnimTime(), 0.0f);
    EXPECT_EQ(PickAt(-80.0f, 0.0f), nullptr);
    EXPECT_EQ(PickAt(80.0f, 0.0f), shown);

    // Hidden, it is no longer drawn, but still picked.
    shown->SetHidden(true);
    EXPECT_TRUE(NearColour(PixelAt(Frame(), 80.0f, 0.0f), rendertest::kGrey));
    EXPECT_EQ(PickAt(80.0f, 0.0f), shown);
}

TEST_F(WorldSceneTest, WindowPointsPickTheNearestActorAndTheSubGroupFirst) {
    Actor("low", "red.nif", 0.0f, 0.0f, 0.0f);
    PetActor* high = Actor("high", "green.nif", 0.0f, 0.0f, 50.0f);
    // Under the sub-group, and behind a nearer actor of the actor node.
    PetActor* grouped = Actor("grouped", "blue.nif", 100.0f, 0.0f, 0.0f, true, true);
    PetActor* above = Actor("above", "green.nif", 100.0f, 0.0f, 50.0f);
    PetActor* alone = Actor("alone", "blue.nif", -100.0f, 0.0f, 0.0f, true, true);
    // A named node that is no actor of the layer.
    NiNodePtr stray = new NiNode;
    stray->SetName("stray");
    stray->AttachChild(actortest::MakeQuad(0.0f, -100.0f, 0.0f, 20.0f, kRed));
    world_->GetActorNode()->AttachChild(stray);
    Frame();

    struct Case {
        const char* what;
        float x, y;
        PetActor* pick;
        PetActor* withSubGroup;
    };
    const Case cases[] = {
        {"the nearer of two", 0.0f, 0.0f, high, high},
        {"a sub-group actor behind another", 100.0f, 0.0f, above, grouped},
        {"a sub-group actor alone", -100.0f, 0.0f, nullptr, alone},
        {"a stray named node", 0.0f, -100.0f, nullptr, nullptr},
        {"nothing", 0.0f, 100.0f, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rendertest::Pixel pixel = At(c.x, c.y, 0.0f);
        EXPECT_EQ(world_->PickActor(pixel.x, pixel.y), c.pick);
        EXPECT_EQ(world_->PickActorDirect(pixel.x, pixel.y), c.pick);
        EXPECT_EQ(world_->PickActorWithSubGroup(pixel.x, pixel.y), c.withSubGroup);
    }

    // PickActor leaves its name as the last picked one; PickActorDirect does not touch it.
    const rendertest::Pixel onHigh = At(0.0f, 0.0f);
    const rendertest::Pixel onAbove = At(100.0f, 0.0f);
    EXPECT_EQ(world_->PickActor(onHigh.x, onHigh.y), high);
    const float ray[6] = {0.0f, 0.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    const char* last = world_->PickActorName(ray, nullptr);
    EXPECT_STREQ(last, "high");
    EXPECT_EQ(world_->PickActorDirect(onAbove.x, onAbove.y), above);
    EXPECT_STREQ(last, "high");
}

TEST_F(WorldSceneTest, AnAnimatedActorIsPickedWhereItsPoseHasIt) {
    actortest::WritePetFiles(folder_, "data\\pet\\");
    PetActor* pet = world_->CreateActor("pet", true, true, false);
    pet->SetModel(folder_.WindowsPath("data\\pet\\pet.kfm").c_str());
    ASSERT_TRUE(pet->IsReady());
    Frame();
    EXPECT_EQ(PickAt(0.0f, 0.0f), pet);
    EXPECT_EQ(PickAt(0.0f, 200.0f), nullptr);

    // The reach holds the skinned body 200 units along +y.
    pet->PlayAnimationByID(actortest::kReach);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(PickAt(0.0f, 200.0f), pet);
    EXPECT_EQ(PickAt(0.0f, 0.0f), nullptr);
}

TEST_F(WorldSceneTest, ALevelsTerrainIsNotDrawnButAnswersGroundPicks) {
    // A level: a red mesh beside a green terrain of 2 x 2 quads of 40, raised 10 units.
    navtest::HeightField field;
    field.columns = 2;
    field.rows = 2;
    field.size = 40.0f;
    field.originX = -40.0f;
    field.originY = -40.0f;
    field.height = [](float, float) { return 10.0f; };
    NiTriShapePtr ground = navtest::MakeShape(field.Triangles());
    auto* material = static_cast<NiMaterialProperty*>(ground->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(material, nullptr);
    material->SetEmittance(NiColor(0.0f, 1.0f, 0.0f));
    NiNodePtr level = new NiNode;
    level->AttachChild(navtest::MakeTerrain({ground}));
    level->AttachChild(actortest::MakeQuad(100.0f, 0.0f, 0.0f, 20.0f, kRed));
    ASSERT_TRUE(restest::SaveNif(folder_.WindowsPath("data\\Level.nif"), {level}));

    world_->LoadModel("Level.nif");
    EXPECT_STREQ(world_->GetModelName(0), "Level.nif");
    const Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, 100.0f, 0.0f), kRed));
    EXPECT_TRUE(NearColour(PixelAt(image, 0.0f, 0.0f, 10.0f), rendertest::kGrey));

    const rendertest::Pixel onGround = At(20.0f, -20.0f, 10.0f);
    float point[3] = {};
    ASSERT_TRUE(world_->PickGroundAtScreen(onGround.x, onGround.y, point));
    // Within a pixel (about 3.4 units at this distance).
    EXPECT_TRUE(PointNear(NiPoint3(point[0], point[1], point[2]), NiPoint3(20.0f, -20.0f, 10.0f), 4.0f));
    EXPECT_FALSE(world_->PickGroundAtScreen(onGround.x, onGround.y, nullptr));
    const rendertest::Pixel beside = At(100.0f, 0.0f);
    point[0] = 7.0f;
    EXPECT_FALSE(world_->PickGroundAtScreen(beside.x, beside.y, point));
    EXPECT_EQ(point[0], 7.0f);
    EXPECT_GE(world_->GetNavCellId(20.0f, -20.0f, 10.0f), 0);

    // The bounds are the scene's bounding sphere, seen from above.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    world_->GetBounds(&minX, &minY, &maxX, &maxY);
    const NiBound& bound = world_->GetSceneRoot()->GetWorldBound();
    EXPECT_FLOAT_EQ(minX, bound.GetCenter().x - bound.GetRadius());
    EXPECT_FLOAT_EQ(maxY, bound.GetCenter().y + bound.GetRadius());
    EXPECT_GE(maxX, 120.0f);
    world_->GetBounds(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WorldSceneTest, WindowPointsFindNothingWithoutTheMainCamera) {
    PetActor* actor = Actor("actor", "red.nif", 0.0f, 0.0f, 0.0f);
    Frame();
    const rendertest::Pixel centre = At(0.0f, 0.0f);
    EXPECT_EQ(world_->PickActor(centre.x, centre.y), actor);
    app_->DestroyCamera(camera_);
    camera_ = nullptr;
    float point[3] = {};
    EXPECT_EQ(world_->PickActor(centre.x, centre.y), nullptr);
    EXPECT_EQ(world_->PickActorDirect(centre.x, centre.y), nullptr);
    EXPECT_EQ(world_->PickActorWithSubGroup(centre.x, centre.y), nullptr);
    EXPECT_FALSE(world_->PickGroundAtScreen(centre.x, centre.y, point));
}

}  // namespace
