// A world's frame without an application: which steps run an update, the one pump of finished loads,
// the level's animations at the time before the step, the tick order, the message line, actors that
// change the world while they are ticked, and the scene update with its long-range grid.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/animation/NiTimeController.h"
#include "tests/files/LoadingFixtures.h"
#include "tests/world/WorldFixtures.h"

namespace {

using worldtest::RecordingActor;
using worldtest::RecordingActorPtr;

// Records the times it is updated at.
class TimeRecorder : public NiTimeController {
    NiDeclareRTTI;

public:
    // The base class's Update is not called, so an update leaves only its time behind, in call
    // order.
    void Update(float time) override { times.push_back(time); }
    std::vector<float> times;
};
NiImplementRTTI(TimeRecorder, NiTimeController);

// Each test gets a fresh world. The actors, the load probes and the listener report into the
// fixture's own members, which the tests then compare with exact sequences.
class WorldFrameTest : public restest::LoadingLibrary {
protected:
    void SetUp() override {
        restest::LoadingLibrary::SetUp();
        world_ = new World("frame");
    }
    void TearDown() override {
        // Must come before the members are destroyed: they go in reverse order, so log_ would end
        // before world_, whose actors still hold pointers to log_ and destroyed_.
        world_ = nullptr;
        restest::LoadingLibrary::TearDown();
    }

    // The layer keeps a reference of its own, so a caller may drop the returned pointer and the
    // actor lives on until the world lets it go.
    RecordingActorPtr File(Layer layer, const char* name) {
        RecordingActorPtr actor = new RecordingActor(&log_, &destroyed_);
        WorldTestAccess::File(*world_, layer, actor, name);
        return actor;
    }

    // Requests count loads and waits until all of them wait for the pump.
    void QueueFinishedLoads(int count) {
        for (int i = 0; i < count; ++i)
            Probe("probe" + std::to_string(i), &finished_)->RequestLoad(&listener_);
        // Polls in steps of a millisecond and gives up after 10000 of them, so a load that never
        // completes fails the check below instead of hanging the test.
        for (int i = 0; i < 10000 && IOThreadManager::GetInstance()->GetCompletedCount() < size_t(count); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(IOThreadManager::GetInstance()->GetCompletedCount(), size_t(count));
    }

    WorldPtr world_;
    std::vector<std::string> log_;
    int destroyed_ = 0;
    std::vector<std::string> finished_;
    std::vector<std::string> heard_;
    restest::RecordingListener listener_{&heard_};
};

TEST_F(WorldFrameTest, OnlyAFiniteStepAboveZeroRunsAnUpdate) {
    QueueFinishedLoads(1);
    File(Layer::Main, "pet");
    world_->ShowMessage("message");
    // Negative zero compares equal to zero, and NaN fails every ordered comparison, so each needs
    // its own entry beside the plain negative and infinite steps.
    const float steps[] = {0.0f,
                           -1.0f,
                           -0.0f,
                           std::nanf(""),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float step : steps) {
        world_->Update(step);
        EXPECT_EQ(world_->GetTime(), 0.0f) << step;
        EXPECT_EQ(world_->GetFrameCount(), 0u) << step;
        EXPECT_EQ(world_->GetMessageTimer(), 5.0f) << step;
    }
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(world_->GetScreenTexts().empty());
    // The load completed before the loop is still waiting: a refused step doesn't pump either. The
    // valid step below then finishes it.
    EXPECT_TRUE(finished_.empty());

    world_->Update(0.25f);
    EXPECT_EQ(world_->GetTime(), 0.25f);
    EXPECT_EQ(world_->GetFrameCount(), 1u);
    EXPECT_EQ(log_, std::vector<std::string>{"tick pet"});
    EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(WorldFrameTest, EachUpdateFinishesOneLoadAtMost) {
    QueueFinishedLoads(2);
    world_->Update(0.1f);
    // Both loads were complete before the first update, so the one left over shows the limit per
    // update and not a slow load. They finish in the order of their requests.
    EXPECT_EQ(finished_, std::vector<std::string>{"probe0"});
    EXPECT_EQ(IOThreadManager::GetInstance()->GetCompletedCount(), 1u);
    world_->Update(0.1f);
    EXPECT_EQ(finished_, (std::vector<std::string>{"probe0", "probe1"}));
}

TEST_F(WorldFrameTest, TheLevelAnimatesAtTheTimeBeforeTheStep) {
    NiNodePtr model = new NiNode;
    TimeRecorder* controller = new TimeRecorder;
    model->PrependController(controller);
    world_->GetWorldNode()->AttachChild(model);
    world_->Update(0.25f);
    world_->Update(0.5f);
    // The steps are 0.25 and 0.5. The first update animates at 0 and then moves the time to 0.25;
    // the second animates at 0.25 and moves it to 0.75.
    EXPECT_EQ(controller->times, (std::vector<float>{0.0f, 0.25f}));
    EXPECT_EQ(world_->GetTime(), 0.75f);
    // The scene update runs the whole tree at the world's time.
    world_->UpdateScene();
    EXPECT_EQ(controller->times.back(), 0.75f);
}

TEST_F(WorldFrameTest, LayersTickMainThenToggleThenOverlayEachInNameOrder) {
    File(Layer::Overlay, "a");
    File(Layer::Toggle, "b");
    File(Layer::Main, "z");
    File(Layer::Toggle, "a");
    File(Layer::Main, "Y");
    RecordingActorPtr main = File(Layer::Main, "m");
    world_->Update(0.125f);
    // Names sort by character code, so "Y" comes before "m" and "z". The first "tick a" is the
    // toggle actor's, the last one the overlay actor's.
    EXPECT_EQ(log_, (std::vector<std::string>{"tick Y", "tick m", "tick z", "tick a", "tick b", "tick a"}));
    EXPECT_EQ(main->lastStep, 0.125f);
}

TEST_F(WorldFrameTest, TheMessageIsQueuedInRedForFiveSecondsOfUpdates) {
    world_->ShowMessage("ready");
    std::vector<size_t> queued;
    for (int i = 0; i < 6; ++i) {
        world_->Update(1.0f);
        queued.push_back(world_->GetScreenTexts().size());
        if (i == 0) {
            const WorldTextItem& text = world_->GetScreenTexts()[0];
            EXPECT_EQ(text.x, 300);
            EXPECT_EQ(text.y, 200);
            EXPECT_STREQ(world_->GetScreenTexts().Text(text), "ready");
            EXPECT_EQ(text.colour, 0xFFFF0000u);
            EXPECT_EQ(text.shadow, 0);
        }
        // Drawing empties the queue even with null arguments. Without it the sizes would add up
        // from update to update.
        world_->DrawTextBatch(nullptr, nullptr);
    }
    // The fifth update brings the timer from 5 to 0 and still queues the message; the sixth takes
    // it to -1 and queues nothing.
    EXPECT_EQ(queued, (std::vector<size_t>{1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(world_->GetMessageTimer(), -1.0f);

    // A new message restarts the five seconds.
    world_->ShowMessage("again");
    world_->Update(4.5f);
    world_->Update(0.5f);
    // Nothing is drawn between these two updates, so each leaves its own copy of the message in
    // the queue.
    EXPECT_EQ(world_->GetScreenTexts().size(), 2u);
    EXPECT_STREQ(world_->GetScreenTexts().Text(world_->GetScreenTexts()[1]), "again");
}

// A tick may call into the client, which may change the layers or the world before the walk ends.
TEST_F(WorldFrameTest, ActorsThatChangeTheWorldDuringTheirTicks) {
    struct Case {
        const char* what;
        // What the tick of "a" does, given the world's holder.
        std::function<void(WorldPtr&)> step;
        std::vector<std::string> ticks;
        int destroyed;
        bool worldGone;
    };
    const Case cases[] = {
        {"destroys a later actor",
         [](WorldPtr& world) { WorldTestAccess::Unfile(*world, Layer::Main, "c"); },
         {"tick a", "tick b", "tick t"},
         1,
         false},
        {"destroys itself",
         [](WorldPtr& world) { WorldTestAccess::Unfile(*world, Layer::Main, "a"); },
         {"tick a", "tick b", "tick c", "tick t"},
         1,
         false},
        {"makes an actor, which ticks next time",
         [this](WorldPtr& world) {
             // Main starts with "a", "b" and "c". The count is 4 when "a" ticks in the second
             // update, so "aa" is filed only once.
             if (WorldTestAccess::Count(*world, Layer::Main) == 3)
                 WorldTestAccess::File(*world, Layer::Main, new RecordingActor(&log_, &destroyed_), "aa");
         },
         {"tick a", "tick b", "tick c", "tick t"},
         0,
         false},
        {"resets the scene", [](WorldPtr& world) { world->ResetScene(); }, {"tick a"}, 4, false},
        {"destroys the world",
         [](WorldPtr& world) { world = nullptr; },
         {"tick a", "tick b", "tick c", "tick t"},
         4,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Releasing the previous case's world destroys its remaining actors, which still count
        // into destroyed_, so the log and the counter are reset after this line.
        world_ = new World("changing");
        log_.clear();
        destroyed_ = 0;
        // Held only by the world's layers.
        File(Layer::Toggle, "t");
        File(Layer::Main, "c");
        File(Layer::Main, "b");
        RecordingActor* a = File(Layer::Main, "a");
        // Refers to the fixture's own pointer, so a step that sets it to null drops the reference
        // that the fixture holds.
        WorldPtr& holder = world_;
        const std::function<void(WorldPtr&)> step = c.step;
        a->onTick = [&holder, step] { step(holder); };

        // The call goes through a plain pointer because world_ may be null before Update returns.
        // In that case the remaining actors still tick, and all four are gone once the call is
        // over.
        World* raw = world_;
        raw->Update(0.1f);
        EXPECT_EQ(log_, c.ticks);
        EXPECT_EQ(destroyed_, c.destroyed);
        EXPECT_EQ(world_ == nullptr, c.worldGone);
        if (world_) {
            // The next update ticks what is filed now.
            log_.clear();
            world_->Update(0.1f);
            if (std::string(c.what).find("makes") == 0) {
                // "aa" sorts between "a" and "b", yet the walk that was running when it was filed
                // passed it by.
                EXPECT_EQ(log_, (std::vector<std::string>{"tick a", "tick aa", "tick b", "tick c", "tick t"}));
            }
        }
    }
}

TEST_F(WorldFrameTest, TheSceneUpdateBuildsTheLongRangeGridOnceOverThisWorld) {
    NiNodePtr model = new NiNode;
    model->SetTranslate(1.0f, 2.0f, 3.0f);
    world_->GetWorldNode()->AttachChild(model);
    world_->UpdateScene();
    EXPECT_EQ(model->GetWorldTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    LongPathGrid* grid = world_->GetLongPathGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetWorld(), static_cast<PathModelSource*>(world_.Get()));
    world_->ResetScene();
    world_->UpdateScene();
    // The same grid survives both the scene reset and a second scene update.
    EXPECT_EQ(world_->GetLongPathGrid(), grid);
}

TEST_F(WorldFrameTest, TheFrameCountRestartsFromZero) {
    world_->Update(0.1f);
    world_->Update(0.1f);
    EXPECT_EQ(world_->GetFrameCount(), 2u);
    // The call returns the count after the reset, 0, and not the 2 updates counted before it.
    EXPECT_EQ(world_->ResetFrameCount(), 0u);
    EXPECT_EQ(world_->GetFrameCount(), 0u);
    world_->Update(0.1f);
    EXPECT_EQ(world_->GetFrameCount(), 1u);
}

}  // namespace
