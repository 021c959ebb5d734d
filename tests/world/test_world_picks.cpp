// A world's picks and path queries without an application: the name of the actor a ray meets, the
// terrain a ray meets once a level's "terrain" has become the path model, the navigation cell of a
// point and paths of at most 32 points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/IOThreadManager.h"
#include "platform/engine/core/NiInit.h"
#include "tests/nav/MeshFixtures.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldFixtures.h"

namespace {

using pettest::PointNear;
using worldtest::Quad;
using worldtest::RecordingActor;

class WorldPicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiInit();
        world_ = new World("picks");
    }
    void TearDown() override {
        world_ = nullptr;
        IOThreadManager::GetInstance()->Shutdown();
        NiShutdown();
    }

    // An actor whose model is a quad at height z over (x, y), filed in the main layer.
    RecordingActor* Actor(const char* name, float x, float y, float z, NiNode* under = nullptr) {
        RecordingActor* actor = new RecordingActor(&log_);
        actor->AttachChild(Quad(x, y, z, 5.0f));
        WorldTestAccess::File(*world_, Layer::Main, actor, name);
        if (under)
            under->AttachChild(actor, true);
        return actor;
    }

    // A level whose "terrain" is the field's triangles, handed to the path model.
    void LoadTerrain(const navtest::HeightField& field) {
        NiNodePtr level = new NiNode;
        level->SetName("level.nif");
        level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
        world_->GetWorldNode()->AttachChild(level);
        world_->SetupTerrain();
    }

    // The name the ray straight down through (x, y) meets.
    std::string NameDownAt(float x, float y) {
        const float ray[6] = {x, y, 1000.0f, 0.0f, 0.0f, -1.0f};
        return world_->PickActorName(ray, nullptr);
    }

    WorldPtr world_;
    std::vector<std::string> log_;
};

TEST_F(WorldPicksTest, TheRayFindsTheNameOfTheActorNodesChildThatHoldsTheNearestHit) {
    Actor("low", 0.0f, 0.0f, 10.0f);
    Actor("high", 0.0f, 0.0f, 20.0f);
    RecordingActor* hidden = Actor("hidden", 100.0f, 0.0f, 0.0f);
    hidden->SetAppCulled(true);
    // A part deep inside an actor's model names the actor.
    RecordingActor* deep = Actor("deep", -100.0f, 0.0f, 0.0f);
    NiNodePtr part = new NiNode;
    part->SetName("part");
    NiNodePtr inner = new NiNode;
    inner->AttachChild(Quad(-100.0f, 0.0f, 30.0f, 5.0f));
    part->AttachChild(inner);
    deep->AttachChild(part);
    // A named node that no layer files, and an actor under the sub-group node.
    NiNodePtr stray = new NiNode;
    stray->SetName("stray");
    stray->AttachChild(Quad(0.0f, 100.0f, 0.0f, 5.0f));
    world_->GetActorNode()->AttachChild(stray);
    Actor("grouped", 0.0f, -100.0f, 0.0f, world_->GetSubGroupNode());
    // Geometry straight under the actor node: the walk climbs past the node to the unnamed root.
    world_->GetActorNode()->AttachChild(Quad(100.0f, 100.0f, 0.0f, 5.0f));
    world_->UpdateScene();

    struct Case {
        const char* what;
        float x, y;
        const char* name;
    };
    const Case cases[] = {
        {"the nearer of two on the ray", 0.0f, 0.0f, "high"},
        {"a hidden actor", 100.0f, 0.0f, "hidden"},
        {"a part of an actor", -100.0f, 0.0f, "deep"},
        {"a stray named node", 0.0f, 100.0f, "stray"},
        {"an actor of the sub-group", 0.0f, -100.0f, ""},
        {"geometry under the actor node", 100.0f, 100.0f, ""},
        {"nothing", 300.0f, 300.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameDownAt(c.x, c.y), c.name);
    }
    // Back faces are not hit: a ray from below meets nothing.
    const float up[6] = {0.0f, 0.0f, -1000.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_STREQ(world_->PickActorName(up, nullptr), "");
    EXPECT_STREQ(world_->PickActorName(nullptr, nullptr), "");
}

TEST_F(WorldPicksTest, TheNameStaysUntilTheNextPickEmptiesIt) {
    Actor("one", 0.0f, 0.0f, 0.0f);
    world_->UpdateScene();
    const float ray[6] = {0.0f, 0.0f, 1000.0f, 0.0f, 0.0f, -1.0f};
    const char* name = world_->PickActorName(ray, nullptr);
    EXPECT_STREQ(name, "one");
    // The picker is the actors' too: another target in between does not change the text.
    world_->GetPicker().SetTarget(world_->GetWorldNode());
    world_->GetPicker().PickObjects(NiPoint3(0.0f, 0.0f, 1000.0f), NiPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_STREQ(name, "one");
    EXPECT_EQ(NameDownAt(50.0f, 50.0f), "");
}

TEST_F(WorldPicksTest, TheTerrainLeavesTheSceneForANewPathModelThatAnswersPicksCellsAndPaths) {
    PathModel* empty = world_->GetPathModel();
    // An empty mesh holds no cell.
    EXPECT_EQ(world_->GetNavCellId(0.0f, 0.0f, 0.0f), -1);
    const float down[6] = {20.0f, 20.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    float point[3] = {7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(world_->PickTerrain(down, point));
    EXPECT_EQ(point[0], 7.0f);

    navtest::HeightField field;
    field.columns = 4;
    field.rows = 4;
    field.size = 10.0f;
    field.height = [](float x, float) { return x * 0.5f; };
    LoadTerrain(field);
    PathModel* model = world_->GetPathModel();
    ASSERT_NE(model, empty);
    ASSERT_NE(model->GetTerrain(), nullptr);
    EXPECT_EQ(world_->GetWorldNode()->GetObjectByName("terrain"), nullptr);
    EXPECT_EQ(model->GetNavMesh()->GetCellCount(), 32u);

    ASSERT_TRUE(world_->PickTerrain(down, point));
    EXPECT_TRUE(PointNear(NiPoint3(point[0], point[1], point[2]), NiPoint3(20.0f, 20.0f, 10.0f)));
    EXPECT_FALSE(world_->PickTerrain(down, nullptr));
    EXPECT_FALSE(world_->PickTerrain(nullptr, point));

    // A point in a cell, one beside the mesh that snaps to the nearest cell, one out of reach.
    const int32_t inside = world_->GetNavCellId(15.0f, 12.0f, 7.5f);
    EXPECT_GE(inside, 0);
    EXPECT_LT(inside, 32);
    EXPECT_GE(world_->GetNavCellId(45.0f, 20.0f, 20.0f), 0);
    EXPECT_EQ(world_->GetNavCellId(5000.0f, 5000.0f, 0.0f), -1);

    // A second level without terrain keeps the path model.
    NiNodePtr plain = new NiNode;
    plain->SetName("plain.nif");
    world_->GetWorldNode()->AttachChild(plain);
    world_->SetupTerrain();
    EXPECT_EQ(world_->GetPathModel(), model);
}

TEST_F(WorldPicksTest, PathsHoldAtMostThirtyTwoPoints) {
    PathPointList list{};
    const float from[3] = {20.0f, 20.0f, 0.0f};
    const float to[3] = {260.0f, 20.0f, 0.0f};
    // Without a mesh nothing snaps: true with no points.
    list.count = 9;
    EXPECT_TRUE(world_->FindPath(from, to, &list));
    EXPECT_EQ(list.count, 0u);

    LoadTerrain(navtest::Comb(3));
    ASSERT_TRUE(world_->FindPath(from, to, &list));
    EXPECT_GT(list.count, 2u);
    EXPECT_LE(list.count, 32u);
    EXPECT_FALSE(world_->FindPath(from, to, nullptr));
    EXPECT_FALSE(world_->FindPath(nullptr, to, &list));
    EXPECT_FALSE(world_->FindPath(from, nullptr, &list));

    // Seventeen walls bend the walk past 32 points: refused, the list untouched.
    LoadTerrain(navtest::Comb(17));
    const float far[3] = {34 * 40.0f + 20.0f, 20.0f, 0.0f};
    list.count = 5;
    EXPECT_FALSE(world_->FindPath(from, far, &list));
    EXPECT_EQ(list.count, 5u);
}

}  // namespace
