// The animated actor's turning and walking on the world's navigation, in a world without an
// application: the turn and its log lines, walks planned at once or already under way, catch-up
// walks, the ground under every step, the walk record, and the reports the recording client sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "nav/PathModel.h"
#include "platform/win/WinTestHooks.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/nav/MeshFixtures.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/PointNear.h"

class KfmActorTestAccess {
public:
    static void SetYaw(KfmActor& actor, float yaw) {
        actor.yaw_ = yaw;
        actor.targetYaw_ = yaw;
    }
};

namespace {

using actortest::ActorTest;
using pettest::ClientCall;
using pettest::ClientPart;
using pettest::PointNear;
using pettest::RecordingClient;
using Lines = std::vector<std::string>;

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

const std::string kStartMoving = "IActionSystemMgr::OnActorStartMoving(7, 2)";
const std::string kTurned = "IActionSystemMgr::OnActorRotationFinished(7, 2)";
const Lines kArrived = {"IActionSystemMgr::OnActorArrived(7, 2)", "IKivNpcLogicModule::OnNpcArrived(7)",
                        "INavigationSystemMgr::OnActorArrived(7)"};

std::string Trace(int level, const std::string& text) {
    return "Trace(6, null, " + std::to_string(level) + ", " + text + ")";
}

class KfmWalk : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        Ground(
            navtest::HeightField{.columns = 20, .rows = 20, .size = 100.0f, .originX = -1000.0f, .originY = -1000.0f});
        pet_ = Make<KfmActor>("pet");
        pet_->BindHostObject(7, 2);
        pet_->SetMoveSpeed(100.0f);
        RecordingClient::Get().ClearLog();
    }
    void TearDown() override {
        pet_ = nullptr;
        WinTest::RecordDebugOutput(false);
        WinTest::ClearRecordedDebugOutput();
        ActorTest::TearDown();
    }
    void Ground(const navtest::HeightField& field) {
        world_->GetPathModel()->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
    }
    // The reports the client received, without the turns.
    static Lines Reports() {
        Lines lines;
        for (const std::string& line : RecordingClient::Get().Log())
            if (line.rfind("Trace", 0) != 0 && line != kTurned)
                lines.push_back(line);
        return lines;
    }
    static Lines With(Lines lines, const Lines& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    }
    NiPoint3 Position() {
        NiPoint3 p;
        return *pet_->GetPosition(&p);
    }
    bool Plan(const NiPoint3& from, const NiPoint3& to, uint64_t elapsed = 0) {
        pet_->SetPosition(&from);
        return pet_->DefaultGenPath2(&from, &to, elapsed);
    }

    KfmActorPtr pet_;
};

// yaw, the point looked at (from the origin), then the target and direction chosen and what the
// client hears at once.
TEST_F(KfmWalk, LookToTakesTheShorterWayAndAHalfTurnClockwise) {
    struct Case {
        const char* name;
        float yaw;
        NiPoint3 point;
        float yawAfter;
        float target;
        int growing;  // 1 or 0; -1: left as it was
        Lines heard;
    };
    const float twoPi = 6.2831855f;
    const Case cases[] = {
        {"a quarter turn right", 0.0f, {-1, 0, 0}, 0.0f, -kHalfPi, 0, {}},
        {"a quarter turn left", 0.0f, {1, 0, 0}, 0.0f, kHalfPi, 1, {}},
        {"across zero", 6.0f, {std::sin(0.2f), -std::cos(0.2f), 0}, 6.0f, 0.2f + twoPi, 1, {}},
        {"a negative yaw is brought into range", -kHalfPi, {1, 0, 0}, 3 * kHalfPi, kHalfPi, 0, {}},
        {"straight behind", 0.0f, {0, 1, 0}, 0.0f, kPi - twoPi, 0, {}},
        // θ + 2π − yaw would round a step below π in single precision: still a half turn.
        {"straight behind, turned", kHalfPi, {-1, 0, 0}, kHalfPi, -kHalfPi, 0, {}},
        {"already facing",
         kHalfPi,
         {1, 0, 0},
         kHalfPi,
         kHalfPi,
         1,
         {Trace(1, "[KfmActor::LookTo] end rotate 4\n"), kTurned}},
        {"its own position",
         0.3f,
         {0, 0, 5},
         0.3f,
         0.3f,
         -1,
         {Trace(4, "[KfmActor::LookTo] rotate to self pos\n"), kTurned}},
    };
    for (const Case& c : cases) {
        RecordingClient::Get().ClearLog();
        KfmActorTestAccess::SetYaw(*pet_, c.yaw);
        pet_->LookTo(&c.point);
        EXPECT_NEAR(pet_->GetYaw(), c.yawAfter, 1e-5f) << c.name;
        EXPECT_NEAR(pet_->GetTargetYaw(), c.target, 1e-5f) << c.name;
        if (c.growing >= 0) {
            EXPECT_EQ(pet_->GetTurnDirection(), c.growing == 1) << c.name;
        }
        EXPECT_EQ(RecordingClient::Get().Log(), c.heard) << c.name;
    }
}

TEST_F(KfmWalk, ATurnStepsAtFiveRadiansASecondAndSaysHowItEnded) {
    const NiPoint3 left(-1.0f, 0.0f, 0.0f);
    pet_->LookTo(&left);
    std::vector<float> yaws;
    for (int i = 0; i < 5; ++i) {
        pet_->TickByWorld(0.1f);
        yaws.push_back(pet_->GetYaw());
    }
    EXPECT_NEAR(yaws[0], -0.5f, 1e-6f);
    EXPECT_NEAR(yaws[1], -1.0f, 1e-6f);
    EXPECT_NEAR(yaws[2], -1.5f, 1e-6f);
    EXPECT_EQ(yaws[3], -kHalfPi) << "snapped";
    EXPECT_EQ(yaws[4], -kHalfPi);
    EXPECT_EQ(RecordingClient::Get().Log(), (Lines{Trace(1, "[KfmActor::TickByWorld] end rotate 2\n"), kTurned}));
    NiPoint3 facing;
    EXPECT_TRUE(PointNear(*pet_->GetFacing(&facing), {-1, 0, 0}, 1e-5f));

    // A step that lands within 0.001 without reaching the target ends the turn where it is.
    RecordingClient::Get().ClearLog();
    KfmActorTestAccess::SetYaw(*pet_, 0.0f);
    const NiPoint3 half(std::sin(0.5f), -std::cos(0.5f), 0.0f);
    pet_->LookTo(&half);
    pet_->TickByWorld(0.0999f);
    EXPECT_NEAR(pet_->GetYaw(), 0.4995f, 1e-6f);
    EXPECT_EQ(RecordingClient::Get().Log(), (Lines{Trace(1, "[KfmActor::TickByWorld] end rotate 1\n"), kTurned}));

    // Outside a turn the rotation stays as it was set.
    const float tilt[3] = {0.5f, 0.0f, 0.0f};
    pet_->RotateEuler(tilt);
    const NiMatrix3 tilted = pet_->GetRotate();
    pet_->TickByWorld(0.1f);
    EXPECT_EQ(pet_->GetRotate(), tilted);
}

// Speed 100, steps of half a second: 50 units a step along a 120-unit walk, arriving on the third.
TEST_F(KfmWalk, AWalkAdvancesBySpeedTimesStepAndReportsItsArrivalOnce) {
    pet_->SetNotifyArrival(1);
    ASSERT_TRUE(Plan({0, 0, 0}, {120, 0, 0}));
    EXPECT_TRUE(pet_->IsWalking());
    EXPECT_FALSE(pet_->GetWalkFinished());
    EXPECT_EQ(Reports(), Lines{kStartMoving});
    const float expected[] = {50.0f, 100.0f, 120.0f, 120.0f};
    for (int i = 0; i < 4; ++i) {
        pet_->TickByWorld(0.5f);
        EXPECT_TRUE(PointNear(Position(), {expected[i], 0, 0}, 1e-3f)) << i;
        EXPECT_EQ(Reports(), i < 2 ? Lines{kStartMoving} : With({kStartMoving}, kArrived)) << i;
    }
    EXPECT_FALSE(pet_->IsWalking());
    // Arrived: the walk keeps its points.
    WalkPathInfo info{};
    EXPECT_TRUE(pet_->GetWalkPathInfo(&info));
    // Facing where it went.
    NiPoint3 facing;
    EXPECT_TRUE(PointNear(*pet_->GetFacing(&facing), {1, 0, 0}, 1e-4f));

    // Without the arrival word the walk ends unreported.
    RecordingClient::Get().ClearLog();
    pet_->SetNotifyArrival(0);
    ASSERT_TRUE(Plan({0, 0, 0}, {120, 0, 0}));
    for (int i = 0; i < 4; ++i)
        pet_->TickByWorld(0.5f);
    EXPECT_EQ(Reports(), Lines{kStartMoving});
}

TEST_F(KfmWalk, UnboundTheActorWalksAndTurnsAlikeButSendsNothing) {
    const KfmActorPtr loner = Make<KfmActor>("loner");
    loner->SetMoveSpeed(100.0f);
    loner->SetNotifyArrival(1);
    pet_->SetNotifyArrival(1);
    const NiPoint3 from(0, 0, 0), to(100, 80, 0);
    for (KfmActor* actor : {pet_.Get(), loner.Get()}) {
        actor->SetPosition(&from);
        ASSERT_TRUE(actor->DefaultGenPath2(&from, &to, 0));
    }
    for (int i = 0; i < 6; ++i) {
        pet_->TickByWorld(0.25f);
        loner->TickByWorld(0.25f);
        NiPoint3 a, b;
        EXPECT_EQ(*pet_->GetPosition(&a), *loner->GetPosition(&b)) << i;
        EXPECT_EQ(pet_->GetYaw(), loner->GetYaw()) << i;
    }
    RecordingClient::Get().ClearLog();
    pet_->UnbindHostObject();
    ASSERT_TRUE(pet_->DefaultGenPath2(&from, &to, 1));
    for (int i = 0; i < 8; ++i)
        pet_->TickByWorld(0.25f);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FALSE(pet_->IsBound());
}

// Every report looks its interface up just before its call, and a missing one is skipped.
TEST_F(KfmWalk, ArrivalGoesToTheActionSystemThenTheNpcLogicThenTheNavigation) {
    const NiPoint3 here(10, 10, 0);
    pet_->SetPosition(&here);
    RecordingClient::Get().ClearLog();
    EXPECT_FALSE(pet_->DefaultGenPath2(&here, &here, 0));
    EXPECT_EQ(RecordingClient::Get().Log(true),
              (Lines{"GetInterface(IActionSystemMgr)", "IActionSystemMgr::OnActorArrived(7, 2)",
                     "GetInterface(IKivNpcLogicModule)", "IKivNpcLogicModule::OnNpcArrived(7)",
                     "GetInterface(INavigationSystemMgr)", "INavigationSystemMgr::OnActorArrived(7)"}));
    RecordingClient::Get().SetPresent(ClientPart::ActionSystem, false);
    RecordingClient::Get().ClearLog();
    pet_->DefaultGenPath2(&here, &here, 0);
    EXPECT_EQ(Reports(), (Lines{"IKivNpcLogicModule::OnNpcArrived(7)", "INavigationSystemMgr::OnActorArrived(7)"}));
    RecordingClient::Get().SetPresent(ClientPart::NpcLogic, false);
    RecordingClient::Get().SetPresent(ClientPart::NavigationSystem, false);
    RecordingClient::Get().ClearLog();
    pet_->DefaultGenPath2(&here, &here, 0);
    EXPECT_TRUE(Reports().empty());
}

// The trace of a planned walk, written line by line to the debug output.
TEST_F(KfmWalk, PlanningWritesItsTraceToTheDebugOutput) {
    WinTest::RecordDebugOutput(true);
    const NiPoint3 from(-50.5f, 20.25f, 0.0f), to(300.0f, 400.0f, 0.0f);
    ASSERT_TRUE(Plan(from, to));
    WayPoint start{}, end{};
    world_->GetPathModel()->SnapToMesh(start, from);
    world_->GetPathModel()->SnapToMesh(end, to);
    const auto format = [](const char* pattern, auto... values) {
        char line[1024];
        std::snprintf(line, sizeof line, pattern, values...);
        return std::string(line);
    };
    Lines expected = {"====================DefaultGenPath2==================\n",
                      format("start:%f,%f,%f;end:%f,%f,%f\n", from.x, from.y, from.z, to.x, to.y, to.z),
                      format("start tmppp:%f,%f,%f;%d\n", start.x, start.y, start.z, start.cell),
                      format("end tmppp:%f,%f,%f;%d\n", end.x, end.y, end.z, end.cell)};
    const Path& path = pet_->GetWalkPath();
    ASSERT_GE(path.GetCount(), 2);
    for (int32_t i = 0; i < path.GetCount(); ++i) {
        const PathPoint& p = path.GetPoint(i);
        expected.push_back(format("i:%d,x:%f,y:%f,z:%f,index:%d,length:%f\n", i, p.x, p.y, p.z, p.cell, p.length));
    }
    expected.push_back("====================END DefaultGenPath2==================\n");
    EXPECT_EQ(WinTest::RecordedDebugOutput(), expected);

    // Without a path model only the first line is written.
    WinTest::ClearRecordedDebugOutput();
    const KfmActorPtr homeless = new KfmActor;
    EXPECT_FALSE(homeless->DefaultGenPath2(&from, &to, 0));
    EXPECT_EQ(WinTest::RecordedDebugOutput(), Lines{"====================DefaultGenPath2==================\n"});
}

TEST_F(KfmWalk, AWalkAlreadyUnderWayStartsDownThePath) {
    // Three update steps at speed 100 into a 500-unit walk: 300 down it.
    ASSERT_TRUE(Plan({0, 0, 0}, {500, 0, 0}, 3));
    EXPECT_TRUE(PointNear(Position(), {300, 0, 0}, 1e-3f));
    EXPECT_EQ(Reports(), Lines{kStartMoving});

    // A shorter walk is over already: the actor is at its end and has arrived, whatever its word.
    RecordingClient::Get().ClearLog();
    EXPECT_FALSE(Plan({0, 0, 0}, {200, 0, 0}, 3));
    EXPECT_TRUE(PointNear(Position(), {200, 0, 0}, 1e-3f));
    EXPECT_EQ(Reports(), kArrived);
    EXPECT_TRUE(pet_->GetWalkFinished());
    EXPECT_EQ(pet_->GetWalkPath().GetCount(), 0);
}

// Two islands: a walk from one to the other has no route.
TEST_F(KfmWalk, AnEndThatCannotBeReachedMovesNothing) {
    navtest::HeightField islands{.columns = 9, .rows = 3, .size = 100.0f, .originX = -450.0f, .originY = -150.0f};
    islands.hole = [](int column, int) { return column == 4; };
    Ground(islands);
    const NiPoint3 from(-300, 0, 0), far(300, 0, 0);
    EXPECT_FALSE(Plan(from, far, 3));
    EXPECT_TRUE(PointNear(Position(), from));
    EXPECT_TRUE(pet_->GetWalkFinished());
    EXPECT_FALSE(pet_->IsWalking());
    EXPECT_EQ(Reports(), Lines{kStartMoving});

    // A catch-up walk there puts the actor at the end at once.
    RecordingClient::Get().ClearLog();
    EXPECT_TRUE(pet_->CatchUpWalk(&from, &far, 1.0f, false));
    EXPECT_TRUE(PointNear(Position(), far));
    EXPECT_EQ(Reports(), kArrived);
}

TEST_F(KfmWalk, ACatchUpWalkContinuesFromWhereTheActorShouldBeByNow) {
    // With snap: elapsed 2 at speed 100 on a 500-unit walk continues from 200 down it.
    const NiPoint3 from(0, 0, 0), to(500, 0, 0);
    pet_->SetPosition(&from);
    ASSERT_TRUE(pet_->CatchUpWalk(&from, &to, 2.0f, true));
    EXPECT_TRUE(PointNear(pet_->GetCatchUpPoint(), {200, 0, 0}, 1e-3f));
    EXPECT_FALSE(pet_->GetAccelerating());
    pet_->TickByWorld(0.5f);
    EXPECT_TRUE(PointNear(Position(), {250, 0, 0}, 1e-3f));
    EXPECT_EQ(Reports(), Lines{kStartMoving});

    // Snapped onto the end: placed there, arrived.
    RecordingClient::Get().ClearLog();
    EXPECT_TRUE(pet_->CatchUpWalk(&from, &to, 9.0f, true));
    EXPECT_TRUE(PointNear(Position(), to, 1e-3f));
    EXPECT_EQ(Reports(), kArrived);

    // The same start and end: placed there.
    RecordingClient::Get().ClearLog();
    EXPECT_TRUE(pet_->CatchUpWalk(&from, &from, 1.0f, false));
    EXPECT_TRUE(PointNear(Position(), from));
    EXPECT_EQ(Reports(), kArrived);
}

// Without snap, on a 150-unit walk at speed 100: over once 100 x elapsed reaches 400; otherwise the
// actor, still at the start, hurries through the catch-up point to the end.
TEST_F(KfmWalk, WithoutSnapALaggingActorHurriesUnlessTheWalkIsLongOver) {
    const NiPoint3 from(0, 0, 0), to(150, 0, 0);
    pet_->SetPosition(&from);
    EXPECT_TRUE(pet_->CatchUpWalk(&from, &to, 4.0f, false));
    EXPECT_TRUE(PointNear(Position(), to, 1e-3f));
    EXPECT_EQ(Reports(), kArrived);

    RecordingClient::Get().ClearLog();
    WinTest::RecordDebugOutput(true);
    pet_->SetNotifyArrival(1);
    pet_->SetPosition(&from);
    ASSERT_TRUE(pet_->CatchUpWalk(&from, &to, 3.5f, false));
    EXPECT_TRUE(PointNear(Position(), from)) << "walks there";
    EXPECT_TRUE(pet_->GetAccelerating());
    EXPECT_EQ(pet_->GetAcceleratingSpeed(), 100.0f);
    // 100 + 600 x 0.1 = 160 units a second for a tenth: 16 units.
    pet_->TickByWorld(0.1f);
    EXPECT_FLOAT_EQ(pet_->GetAcceleratingSpeed(), 160.0f);
    EXPECT_TRUE(PointNear(Position(), {16, 0, 0}, 1e-3f));
    for (int i = 0; i < 20 && pet_->GetAccelerating(); ++i)
        pet_->TickByWorld(0.1f);
    EXPECT_FALSE(pet_->GetAccelerating());
    const Lines output = WinTest::RecordedDebugOutput();
    EXPECT_EQ(std::count(output.begin(), output.end(), "m_walkPath.AlreadyPass\n"), 1);
    for (int i = 0; i < 20; ++i)
        pet_->TickByWorld(0.1f);
    EXPECT_TRUE(PointNear(Position(), to, 1e-3f));
    EXPECT_EQ(Reports(), With({kStartMoving}, kArrived));

    // An actor that is where it should be walks on at its own speed.
    const NiPoint3 along(-200, 0, 0), away(300, 0, 0);
    const NiPoint3 due(0, 0, 0);
    pet_->SetPosition(&due);
    ASSERT_TRUE(pet_->CatchUpWalk(&along, &away, 2.0f, false));
    EXPECT_FALSE(pet_->GetAccelerating());
}

TEST_F(KfmWalk, EveryStepStandsOnTheGround) {
    navtest::HeightField hills{.columns = 40, .rows = 40, .size = 25.0f, .originX = -500.0f, .originY = -500.0f};
    hills.height = navtest::Hills;
    Ground(hills);
    PathModel& model = *world_->GetPathModel();
    const NiPoint3 from(-300, -250, model.GetHeight(-300, -250)), to(300, 280, model.GetHeight(300, 280));
    ASSERT_TRUE(Plan(from, to));
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 40 && pet_->IsWalking(); ++i) {
        pet_->TickByWorld(0.25f);
        const NiPoint3 p = Position();
        EXPECT_NEAR(p.z, model.GetHeight(p.x, p.y), 1e-3f) << i;
        lowest = std::min(lowest, p.z);
        highest = std::max(highest, p.z);
    }
    EXPECT_GT(highest - lowest, 20.0f) << "the ground is not flat";
}

TEST_F(KfmWalk, TheWalkRecordStoppingAndTeleporting) {
    pet_->SetNotifyArrival(1);
    ASSERT_TRUE(Plan({0, 0, 0}, {300, 200, 0}));
    WalkPathInfo info{};
    ASSERT_TRUE(pet_->GetWalkPathInfo(&info));
    const Path& path = pet_->GetWalkPath();
    ASSERT_EQ(info.count, path.GetCount());
    EXPECT_EQ(info.first.x, path.GetPoint(0).x);
    EXPECT_EQ(info.first.cell, path.GetPoint(0).cell);
    EXPECT_EQ(info.last.y, path.GetPoint(path.GetCount() - 1).y);
    for (int32_t i = 0; i < info.count; ++i)
        EXPECT_EQ(info.points[i].z, path.GetPoint(i).z) << i;

    pet_->TickByWorld(0.5f);
    RecordingClient::Get().ClearLog();
    pet_->StopWalking();
    EXPECT_FALSE(pet_->GetWalkPathInfo(&info));
    EXPECT_FALSE(pet_->IsWalking());
    const NiPoint3 stopped = Position();
    pet_->TickByWorld(0.5f);
    EXPECT_EQ(Position(), stopped) << "stopped where it was";

    ASSERT_TRUE(Plan({0, 0, 0}, {300, 200, 0}));
    const NiPoint3 there(-500, -500, 0);
    pet_->Teleport(&there);
    EXPECT_FALSE(pet_->IsWalking());
    EXPECT_EQ(pet_->GetWorldTranslate(), there);
    pet_->TickByWorld(0.5f);
    EXPECT_EQ(Position(), there);
    EXPECT_EQ(Reports(), Lines{kStartMoving}) << "neither stopping nor teleporting is reported";
}

}  // namespace
