// An animated actor's long walk across a map that covers the whole long-range grid: the world's grid
// plans the route, and the actor walks it leg by leg on the ground to the end.

#include <gtest/gtest.h>

#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/nav/GridTerrain.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/RecordingClient.h"

namespace {

using actortest::ActorTest;

class KfmLongRoute : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        pettest::RecordingClient::Get().Reset();
        const navtest::GridTerrain terrain = navtest::MakeGridTerrain(512.0f);
        model_ = world_->GetPathModel();
        model_->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(terrain.field.Triangles())}));
        // The first scene update builds the grid over the terrain of this moment.
        world_->UpdateScene();
        grid_ = world_->GetLongPathGrid();
        ASSERT_NE(grid_, nullptr);
        WritePet();
        pet_ = Make<KfmActor>("pet");
        pet_->SetModel(At("pet\\pet.kfm").c_str());
        const NiPoint3 start(from_.x, from_.y, model_->GetHeight(from_.x, from_.y));
        pet_->SetPosition(&start);
    }
    void TearDown() override {
        pet_ = nullptr;
        ActorTest::TearDown();
    }
    void ExpectAtGoal() const {
        WayPoint end{};
        ASSERT_TRUE(grid_->GetGroundPoint(end, to_.x, to_.y));
        EXPECT_NEAR(pet_->GetTranslate().x, end.x, 0.1f);
        EXPECT_NEAR(pet_->GetTranslate().y, end.y, 0.1f);
    }

    PathModel* model_ = nullptr;
    LongPathGrid* grid_ = nullptr;
    KfmActorPtr pet_;
    const NavVec2 from_ = navtest::GridPoint(0.5f, 0.5f);
    const NavVec2 to_ = navtest::GridPoint(8.5f, 9.5f);
};

TEST_F(KfmLongRoute, AKfmActorWalksALongRouteAcrossTheMapLegByLeg) {
    pet_->SetMoveSpeed(50000.0f);

    ASSERT_TRUE(pet_->LongWalkTo(to_.x, to_.y));
    const LongPath& route = pet_->GetLongPath();
    ASSERT_GE(route.GetPointCount(), 18u);
    ASSERT_TRUE(pet_->IsWalking());

    // Steps long enough that each leg ends within one step, so that every step plans the next leg
    // from a point of the route.
    int steps = 0;
    size_t onRoute = 0;
    for (; steps < 100 && pet_->IsWalking(); ++steps) {
        pet_->TickByWorld(0.5f);
        const NiPoint3& at = pet_->GetTranslate();
        ASSERT_NEAR(at.z, model_->GetHeight(at.x, at.y), 0.01f) << "step " << steps;
        for (size_t i = 0; i < route.GetPointCount(); ++i)
            onRoute += (at - route.GetPoint(i)).Length() < 0.1f;
    }
    EXPECT_LT(steps, 100);
    EXPECT_GE(onRoute, 8u);
    EXPECT_TRUE(route.IsAtEnd());
    ExpectAtGoal();
}

// Frame-sized steps: a leg takes many steps, and a leg of a few points is near its end from its
// first step. The next leg waits until the actor is past the leg's first segment, so that the route
// is taken leg by leg, not run through on consecutive steps to way points too far to plan a leg to.
TEST_F(KfmLongRoute, FrameSizedStepsAcrossWallsAndPitsReachTheGoal) {
    pet_->SetMoveSpeed(5000.0f);
    ASSERT_TRUE(pet_->LongWalkTo(to_.x, to_.y));
    const LongPath& route = pet_->GetLongPath();
    int steps = 0;
    bool movedOnLastStep = false;
    for (; steps < 1000 && pet_->IsWalking(); ++steps) {
        const uint32_t before = route.GetIndex();
        pet_->TickByWorld(0.05f);
        const NiPoint3& at = pet_->GetTranslate();
        ASSERT_NEAR(at.z, model_->GetHeight(at.x, at.y), 0.01f) << "step " << steps;
        const bool moved = route.GetIndex() != before;
        ASSERT_FALSE(moved && movedOnLastStep) << "the route's cursor moved on two steps in a row, step " << steps;
        movedOnLastStep = moved;
    }
    EXPECT_LT(steps, 1000);
    EXPECT_TRUE(route.IsAtEnd());
    ExpectAtGoal();
}

}  // namespace
