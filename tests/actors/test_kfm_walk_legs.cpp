// Long walks across the world's long-range grid, leg by leg, on flat ground over the whole grid.
//
// The navigation module is looked up on first need and kept for the rest of the process, so the
// test without it comes first in this file and its process.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/nav/GridTerrain.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/PointNear.h"

namespace {

using actortest::ActorTest;
using pettest::ClientPart;
using pettest::PointNear;
using pettest::RecordingClient;

class KfmLongWalk : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        navtest::HeightField ground;
        ground.size = 1000.0f;
        ground.originX = LongPathGrid::kMinX - 500.0f;
        ground.originY = LongPathGrid::kMinY - 500.0f;
        ground.columns = static_cast<int>((LongPathGrid::kMaxX - ground.originX) / ground.size) + 2;
        ground.rows = static_cast<int>((LongPathGrid::kMaxY - ground.originY) / ground.size) + 2;
        world_->GetPathModel()->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(ground.Triangles())}));
        pet_ = Make<KfmActor>("pet");
        pet_->BindHostObject(7, 2);
        pet_->SetNotifyArrival(1);
        pet_->SetMoveSpeed(4000.0f);
        const NavVec2 start = navtest::GridPoint(1.5f, 2.5f);
        pet_->SetPositionXYZ(start.x, start.y, 0.0f);
        goal_ = navtest::GridPoint(8.5f, 6.5f);
        RecordingClient::Get().ClearLog();
    }
    void TearDown() override {
        pet_ = nullptr;
        ActorTest::TearDown();
    }
    int Count(const std::string& line, bool withLookups = false) const {
        const std::vector<std::string> log = RecordingClient::Get().Log(withLookups);
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    void Walk(int ticks) {
        for (int i = 0; i < ticks; ++i)
            pet_->TickByWorld(0.5f);
    }

    KfmActorPtr pet_;
    NavVec2 goal_;
};

TEST_F(KfmLongWalk, WithoutTheNavigationModuleTheWalkEndsWithItsFirstLeg) {
    RecordingClient::Get().SetPresent(ClientPart::NavigationSystem, false);
    ASSERT_TRUE(pet_->LongWalkTo(goal_.x, goal_.y));
    const LongPath& route = pet_->GetLongPath();
    ASSERT_GT(route.GetPointCount(), 3u);
    // The first leg runs to the point two ahead of the start; the cursor moves on once.
    EXPECT_EQ(route.GetIndex(), 1u);
    const NiPoint3 legEnd = route.GetPoint(2);
    Walk(40);
    NiPoint3 position;
    EXPECT_TRUE(PointNear(*pet_->GetPosition(&position), {legEnd.x, legEnd.y, 0}, 1.0f));
    EXPECT_EQ(route.GetIndex(), 1u);
    // Asked again on every step at the end of the leg; nothing arrived.
    EXPECT_GE(Count("GetInterface(INavigationSystemMgr)", true), 30);
    EXPECT_EQ(Count("IActionSystemMgr::OnActorArrived(7, 2)"), 0);
}

TEST_F(KfmLongWalk, WithItTheLegsFollowOneAnotherToTheGoal) {
    ASSERT_TRUE(pet_->LongWalkTo(goal_.x, goal_.y));
    EXPECT_EQ(Count("IActionSystemMgr::OnActorStartMoving(7, 2)"), 1);
    const NiPoint3 last = pet_->GetLongPath().GetPoint(pet_->GetLongPath().GetPointCount() - 1);
    EXPECT_TRUE(PointNear(last, {goal_.x, goal_.y, 0}, 1e-2f));
    Walk(60);
    NiPoint3 position;
    EXPECT_TRUE(PointNear(*pet_->GetPosition(&position), {goal_.x, goal_.y, 0}, 1e-2f));
    EXPECT_TRUE(pet_->GetLongPath().IsAtEnd());
    EXPECT_FALSE(pet_->IsWalking());
    EXPECT_GE(Count("INavigationSystemMgr::QueryContinue()"), 1);
    EXPECT_EQ(Count("IActionSystemMgr::OnActorArrived(7, 2)"), 1);
    EXPECT_EQ(Count("INavigationSystemMgr::OnActorArrived(7)"), 1);

    // Cleared, the route ends with the leg being walked.
    ASSERT_TRUE(pet_->LongWalkTo(navtest::GridPoint(1.5f, 2.5f).x, navtest::GridPoint(1.5f, 2.5f).y));
    pet_->ClearLongPath();
    EXPECT_TRUE(pet_->GetLongPath().IsAtEnd());
}

TEST_F(KfmLongWalk, AGoalWithoutGroundOrOutsideTheGridIsRefused) {
    EXPECT_FALSE(pet_->LongWalkTo(LongPathGrid::kMaxX + 5000.0f, 0.0f)) << "no ground there";
    pet_->SetPositionXYZ(LongPathGrid::kMinX - 2000.0f, 0.0f, 0.0f);
    EXPECT_FALSE(pet_->LongWalkTo(goal_.x, goal_.y)) << "the actor stands outside the grid";
    EXPECT_EQ(pet_->GetLongPath().GetPointCount(), 0u);
    const KfmActorPtr homeless = new KfmActor;
    EXPECT_FALSE(homeless->LongWalkTo(goal_.x, goal_.y));
}

}  // namespace
