// Engine threads (suspended until resumed, priority and affinity recorded, waited for), counting
// semaphores with maxima shared between threads, and recursive critical sections.

#include "platform/engine/core/NiInit.h"
#include "platform/engine/files/NiCriticalSection.h"
#include "platform/engine/files/NiSemaphore.h"
#include "platform/engine/files/NiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// runs is atomic because a test reads it at a moment when a wrongly started thread could be
// writing it. seenThread is a plain pointer and may only be read after WaitForCompletion has
// returned true.
class CountingProcedure : public NiThreadProcedure {
public:
    unsigned int ThreadProcedure(NiThread* thread) override {
        seenThread = thread;
        runs.fetch_add(1);
        return 42;
    }
    std::atomic<int> runs{0};
    NiThread* seenThread = nullptr;
};

// Runs a body once on an engine thread.
template <class Body>
class LambdaProcedure : public NiThreadProcedure {
public:
    // Keeps its own copy of the body, but a lambda that captures by reference still points at the
    // test's locals, so these must outlive the thread.
    explicit LambdaProcedure(Body body) : body_(std::move(body)) {}
    unsigned int ThreadProcedure(NiThread*) override {
        body_();
        return 0;
    }

private:
    Body body_;
};

TEST(Thread, RunsOnlyAfterResumeAndIsWaitedFor) {
    CountingProcedure procedure;
    std::unique_ptr<NiThread> thread(NiThread::Create(&procedure));
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->GetStatus(), NiThread::SUSPENDED);
    EXPECT_TRUE(thread->SetPriority(NiThread::BELOW_NORMAL));
    EXPECT_TRUE(thread->SetThreadAffinity(NiProcessorAffinity{}));
    EXPECT_FALSE(thread->WaitForCompletion());  // nothing to wait for yet

    // Gives a thread that started too early time to show itself. A slow machine cannot make this
    // check fail by mistake.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(procedure.runs.load(), 0);

    // The result tells whether this call started the thread: 1 here, and 0 once it has already
    // run.
    EXPECT_EQ(thread->Resume(), 1);
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_EQ(thread->GetStatus(), NiThread::COMPLETE);
    EXPECT_EQ(procedure.runs.load(), 1);
    EXPECT_EQ(procedure.seenThread, thread.get());
    EXPECT_EQ(thread->GetReturnValue(), 42u);
    EXPECT_EQ(thread->GetPriority(), NiThread::BELOW_NORMAL);
    // The mask recorded is the one a default NiProcessorAffinity holds, as set before the start.
    EXPECT_EQ(thread->GetThreadAffinity().m_uiProcessorMask, 0xFFFFFFFFu);

    EXPECT_EQ(thread->Resume(), 0);  // never runs twice
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_EQ(procedure.runs.load(), 1);
    EXPECT_EQ(NiThread::Create(nullptr), nullptr);
    // A value outside the enumeration is refused, even on a finished thread.
    EXPECT_FALSE(thread->SetPriority(static_cast<NiThread::Priority>(9)));
}

TEST(Thread, WaitBlocksUntilTheBodyReturnsAndDeletingANeverResumedThreadIsHarmless) {
    // Starts at 0, so the body blocks until the releaser signals about 30 ms later. If
    // WaitForCompletion returned early, finished would still be false.
    NiSemaphore release(0, 1);
    std::atomic<bool> finished{false};
    auto body = [&] {
        release.Wait();
        finished = true;
    };
    LambdaProcedure<decltype(body)> procedure(body);
    std::unique_ptr<NiThread> thread(NiThread::Create(&procedure));
    thread->Resume();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release.Signal();
    });
    EXPECT_TRUE(thread->WaitForCompletion());
    EXPECT_TRUE(finished.load());
    releaser.join();

    CountingProcedure idle;
    delete NiThread::Create(&idle);
    EXPECT_EQ(idle.runs.load(), 0);
}

TEST(Semaphore, ASignalAboveTheMaximumFailsAndAddsNothing) {
    struct Case {
        int initial, maximum, signalsAccepted;
    };
    // Each case gets five signals. From 65534 of 65535 the first is accepted and the other four
    // fail, leaving the count at the maximum. Wait blocks at zero, so the loop below takes no more
    // than the maximum, and at most five.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{0, 3, 3}, Case{65534, 65535, 1}}) {
        NiSemaphore semaphore(c.initial, c.maximum);
        int accepted = 0;
        for (int i = 0; i < 5; ++i)
            accepted += semaphore.Signal() ? 1 : 0;
        EXPECT_EQ(accepted, c.signalsAccepted) << c.initial << "/" << c.maximum;
        EXPECT_EQ(semaphore.GetCount(), c.maximum);
        // Every count is there to take; none more were added.
        for (int i = 0; i < (c.maximum < 5 ? c.maximum : 5); ++i)
            EXPECT_TRUE(semaphore.Wait());
    }
    // A maximum of 0, an initial count above the maximum and a negative initial count each give an
    // unusable semaphore, on which Wait returns false at once instead of blocking.
    for (auto [initial, maximum] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{-1, 4}}) {
        NiSemaphore bad(initial, maximum);
        EXPECT_FALSE(bad.Signal());
        EXPECT_FALSE(bad.Wait());
    }
}

TEST(Semaphore, MaximumOneIsAMutexAndCountsWakeOtherThreads) {
    NiSemaphore lock(1, 1);
    NiSemaphore work(0, 65535);
    // A plain long on purpose: only the semaphore guards it, so a gap in the exclusion could lose
    // increments and end below 2 * 20000 = 40000.
    long shared = 0;
    std::atomic<int> woken{0};

    auto worker = [&] {
        for (int i = 0; i < 20000; ++i) {
            lock.Wait();
            ++shared;
            lock.Signal();
        }
    };
    auto sleeper = [&] {
        for (int i = 0; i < 100; ++i) {
            work.Wait();
            woken.fetch_add(1);
        }
    };
    LambdaProcedure<decltype(worker)> a(worker), b(worker);
    LambdaProcedure<decltype(sleeper)> c(sleeper);
    std::vector<std::unique_ptr<NiThread>> threads;
    // The list type is spelled out because the procedures are of different classes, and a bare
    // braced list of their pointers has no common type to deduce.
    for (NiThreadProcedure* p : std::initializer_list<NiThreadProcedure*>{&a, &b, &c}) {
        threads.emplace_back(NiThread::Create(p));
        threads.back()->Resume();
    }
    // Signals sent before the sleeper first waits are kept in the count, so none is lost: 100
    // signals meet 100 waits and the count ends at 0.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(work.Signal());
    for (auto& t : threads)
        EXPECT_TRUE(t->WaitForCompletion());
    EXPECT_EQ(shared, 40000);
    EXPECT_EQ(woken.load(), 100);
    EXPECT_EQ(work.GetCount(), 0);
    EXPECT_EQ(lock.GetCount(), 1);
}

TEST(Semaphore, OutlivesTheEngineAndCloseEndsUse) {
    NiInit();
    NiSemaphore semaphore(1, 1);
    NiShutdown();
    EXPECT_TRUE(semaphore.Wait());
    EXPECT_TRUE(semaphore.Signal());
    // The count is back at 1 here, so the failing Wait below is due to the closing and not to an
    // empty semaphore. Closing a second time is allowed.
    semaphore.Close();
    EXPECT_FALSE(semaphore.Wait());
    EXPECT_FALSE(semaphore.Signal());
    semaphore.Close();
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    NiCriticalSection section;
    section.Lock();
    section.Lock();  // the owner enters again
    std::atomic<bool> entered{false};
    // The thread blocks in the lock's constructor until the section is free. Two Lock calls need
    // two Unlock calls, so after the first Unlock it must still be waiting.
    std::thread other([&] {
        NiCriticalSectionLock hold(section);
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered.load());
    section.Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(entered.load());  // still held once
    section.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

}  // namespace
