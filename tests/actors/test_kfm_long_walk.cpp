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

TEST_F(ActorTest, AKfmActorWalksALongRouteAcrossTheMapLegByLeg) {
    pettest::RecordingClient::Get().Reset();
    const navtest::GridTerrain terrain = navtest::MakeGridTerrain(512.0f);
    PathModel* model = world_->GetPathModel();
    model->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(terrain.field.Triangles())}));
    // The first scene update builds the grid over the terrain of this moment.
    world_->UpdateScene();
    LongPathGrid* grid = world_->GetLongPathGrid();
    ASSERT_NE(grid, nullptr);

    WritePet();
    const KfmActorPtr pet = Make<KfmActor>("pet");
    pet->SetModel(At("pet\\pet.kfm").c_str());
    const NavVec2 from = navtest::GridPoint(0.5f, 0.5f), to = navtest::GridPoint(8.5f, 9.5f);
    const NiPoint3 start(from.x, from.y, model->GetHeight(from.x, from.y));
    pet->SetPosition(&start);
    pet->SetMoveSpeed(50000.0f);

    ASSERT_TRUE(pet->LongWalkTo(to.x, to.y));
    const LongPath& route = pet->GetLongPath();
    ASSERT_GE(route.GetPointCount(), 18u);
    ASSERT_TRUE(pet->IsWalking());

    // Steps long enough that each leg ends within one step, so that every step plans the next leg
    // from a point of the route.
    int steps = 0;
    size_t onRoute = 0;
    for (; steps < 100 && pet->IsWalking(); ++steps) {
        pet->TickByWorld(0.5f);
        const NiPoint3& at = pet->GetTranslate();
        ASSERT_NEAR(at.z, model->GetHeight(at.x, at.y), 0.01f) << "step " << steps;
        for (size_t i = 0; i < route.GetPointCount(); ++i)
            onRoute += (at - route.GetPoint(i)).Length() < 0.1f;
    }
    EXPECT_LT(steps, 100);
    EXPECT_GE(onRoute, 8u);
    EXPECT_TRUE(route.IsAtEnd());
    WayPoint end{};
    ASSERT_TRUE(grid->GetGroundPoint(end, to.x, to.y));
    EXPECT_NEAR(pet->GetTranslate().x, end.x, 0.1f);
    EXPECT_NEAR(pet->GetTranslate().y, end.y, 0.1f);
}

}  // namespace
