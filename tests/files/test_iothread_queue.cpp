// The loading thread: its queues, its pump, the device-lost hold and its shutdown.

#include "tests/files/LoadingFixtures.h"

#include "files/IOThreadManagerTestHooks.h"
#include "platform/engine/core/NiInit.h"
#include "platform/win/WinTestHooks.h"

#include <algorithm>
#include <atomic>

namespace restest {
namespace {

class LoadingThread : public LoadingLibrary {
protected:
    void TearDown() override {
        // Also after a test that failed before clearing it: the hook points into this fixture.
        IOThreadManagerTestSetStopHook(nullptr);
        // Recording is switched off and emptied for the next test before the base class stops the
        // thread.
        WinTest::RecordSleeps(false);
        WinTest::ClearRecordedSleeps();
        LoadingLibrary::TearDown();
    }
    // Waits until the thread has moved count resources to the completion queue.
    static bool WaitCompleted(size_t count) {
        // Polls for about ten seconds without pumping, so finished loads pile up in the completion
        // queue and a test can then take them one at a time.
        for (int i = 0; i < 10000; ++i) {
            if (IOThreadManager::GetInstance()->GetCompletedCount() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};

TEST_F(LoadingThread, OneFinishedResourcePerPumpInTheOrderTheyLoaded) {
    std::vector<std::string> finished;
    std::vector<std::string> told;
    RecordingListener listener(&told);
    ProbeRes* a = Probe("a", &finished);
    ProbeRes* b = Probe("b", &finished);
    ProbeRes* c = Probe("c", &finished);
    a->RequestLoad(&listener);
    b->RequestLoad(&listener);
    c->RequestLoad(&listener);
    // With all three already in the queue, the number finished by each pump depends on the pump
    // alone and not on the thread's speed.
    ASSERT_TRUE(WaitCompleted(3));

    IOThreadManager* thread = IOThreadManager::GetInstance();
    thread->ProcessCompleted(0.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"a"}));
    thread->ProcessCompleted(0.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b"}));
    thread->ProcessCompleted(0.0f);
    // The fourth call finds the queue empty and must finish nothing more.
    thread->ProcessCompleted(0.0f);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(a->LoadedInThread() && b->LoadedInThread() && c->LoadedInThread());
    // Two lines for each of the three resources, one for loaded and one for commands.
    EXPECT_EQ(told.size(), 6u);
}

TEST_F(LoadingThread, ThePumpYieldsOnlyWhileRequestsWait) {
    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    ProbeRes* held = Probe("held", &finished, true);
    ProbeRes* waiting = Probe("waiting", &finished);
    WinTest::RecordSleeps(true);

    IOThreadManager::GetInstance()->ProcessCompleted(0.0f);
    EXPECT_TRUE(WinTest::RecordedSleeps().empty());

    held->RequestLoad(&listener);
    waiting->RequestLoad(&listener);
    // Once the thread is inside the held load, the second request is certain to be still waiting,
    // so the next pump must yield exactly once.
    ASSERT_TRUE(gate_.WaitReached());
    IOThreadManager::GetInstance()->ProcessCompleted(0.0f);
    EXPECT_EQ(WinTest::RecordedSleeps(), (std::vector<DWORD>{0}));
    gate_.Open();
}

TEST_F(LoadingThread, TheDeviceLostHoldsLoadsBackUntilItIsRestoredWithoutSpinning) {
    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    ProbeRes* res = Probe("late", &finished);
    // Set before the request, so the thread cannot pick the resource up first.
    AppFacts::SetDeviceLost(true);
    WinTest::RecordSleeps(true);
    res->RequestLoad(&listener);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A thread kept off the processor by a busy machine gets more time, never less than 300 ms.
    const auto countPolls = [] {
        const std::vector<DWORD> sleeps = WinTest::RecordedSleeps();
        return std::count(sleeps.begin(), sleeps.end(), IOThreadManager::DEVICE_LOST_POLL_MS);
    };
    // Adds up to 100 waits of 100 ms, about ten seconds, and ends early once five polls are seen.
    for (int i = 0; i < 100 && countPolls() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A resource held back stays counted as a request and is not taken out of the queue.
    EXPECT_EQ(IOThreadManager::GetInstance()->GetRequestCount(), 1u);
    EXPECT_EQ(IOThreadManager::GetInstance()->GetCompletedCount(), 0u);
    // The thread keeps asking, at the polling pace rather than as fast as it can.
    const auto polls = countPolls();
    EXPECT_GE(polls, 5);
    // A thread that looped without pausing would pass this bound many times over.
    EXPECT_LE(polls, 60);

    AppFacts::SetDeviceLost(false);
    EXPECT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_TRUE(res->LoadedInThread());
}

TEST_F(LoadingThread, ShutdownLetsTheLoadInProgressEndAndDropsBothQueues) {
    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    ProbeRes* loading = Probe("loading", &finished, true);
    ProbeRes* queued = Probe("queued", &finished);
    loading->RequestLoad(&listener);
    queued->RequestLoad(&listener);
    // Makes sure that Shutdown meets one load in progress and one still queued.
    ASSERT_TRUE(gate_.WaitReached());

    // The held load goes on only once Shutdown has raised its quit flag.
    IOThreadManagerTestSetStopHook([this] { gate_.Open(); });
    IOThreadManager::GetInstance()->Shutdown();
    IOThreadManagerTestSetStopHook(nullptr);
    EXPECT_TRUE(loading->LoadedInThread());
    EXPECT_FALSE(queued->LoadedInThread());

    // The next use starts a fresh thread with nothing left from before.
    IOThreadManager* thread = IOThreadManager::GetInstance();
    EXPECT_EQ(thread->GetRequestCount(), 0u);
    EXPECT_EQ(thread->GetCompletedCount(), 0u);
    thread->ProcessCompleted(0.0f);
    // Neither FinishLoad nor the listener ran for the dropped resources, including the one whose
    // thread phase was complete.
    EXPECT_TRUE(finished.empty());

    ProbeRes* next = Probe("next", &finished);
    next->RequestLoad(&listener);
    EXPECT_TRUE(PumpUntil([&] { return next->IsLoaded(); }));
    // The probe and the listener write to one log, which gives their order. FinishLoad tells
    // "loaded" before it calls SetLoaded, hence the 0, and "commands" after it, hence the 1.
    EXPECT_EQ(finished, (std::vector<std::string>{"next", "loaded:next:0", "commands:next:1"}));
}

TEST_F(LoadingThread, OnlyARequestStartsTheThread) {
    IOThreadManager* manager = IOThreadManager::GetInstance();
    // Earlier tests in the same process may have started threads, so the count is compared with
    // this value and not with zero.
    const unsigned int starts = IOThreadManagerTestGetThreadStarts();
    manager->ProcessCompleted(0.0f);
    manager->Shutdown();
    EXPECT_FALSE(IOThreadManager::GetInstance()->IsThreadRunning());
    EXPECT_EQ(IOThreadManagerTestGetThreadStarts(), starts);

    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    ProbeRes* first = Probe("first", &finished);
    ProbeRes* second = Probe("second", &finished);
    first->RequestLoad(&listener);
    second->RequestLoad(&listener);
    EXPECT_TRUE(manager->IsThreadRunning());
    // Two requests but one start: the second goes to the thread already running.
    EXPECT_EQ(IOThreadManagerTestGetThreadStarts(), starts + 1);
    // Resources finish in the order they were requested, so the first is done when the second is.
    EXPECT_TRUE(PumpUntil([&] { return second->IsLoaded(); }));
    manager->Shutdown();
    EXPECT_FALSE(manager->IsThreadRunning());
}

// Uses no fixture, so there is no model cache either, and the test must start and stop the engine
// itself.
TEST(LoadingThreadWithoutApplication, LoadsWithTheFactsAloneAndNoApplicationObject) {
    NiInit();
    AppFacts::Reset();
    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    // This pointer keeps the resource alive, as Probe() does for the fixture's tests.
    NiPointer<ProbeRes> res = new ProbeRes("orphan", &finished);
    res->RequestLoad(&listener);
    EXPECT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_TRUE(res->LoadedInThread());
    // The thread stops before the last reference is dropped, and both come before the engine shuts
    // down.
    IOThreadManager::GetInstance()->Shutdown();
    res = nullptr;
    NiShutdown();
}

}  // namespace
}  // namespace restest
