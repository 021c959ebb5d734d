/*
 * Checks the performance counter and Sleep against the real clock, against a test clock that is
 * set and advanced by hand, and with sleeps recorded or skipped. The clock and sleep settings live
 * in WinTest, outside the fixture, so TearDown restores them after each test, even one that an
 * assertion ended early.
 */
#include "platform/win/WinTestHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

class TimeTest : public testing::Test {
protected:
    void TearDown() override {
        WinTest::UseRealClock();
        WinTest::RecordSleeps(false);
        WinTest::ClearRecordedSleeps();
        WinTest::SetSleepReturnsAtOnce(false);
    }

    static LONGLONG Counter() {
        LARGE_INTEGER value;
        EXPECT_TRUE(QueryPerformanceCounter(&value));
        return value.QuadPart;
    }

    static LONGLONG Frequency() {
        LARGE_INTEGER value;
        EXPECT_TRUE(QueryPerformanceFrequency(&value));
        return value.QuadPart;
    }
};

TEST_F(TimeTest, TheRealCounterFollowsTheClock) {
    EXPECT_EQ(Frequency(), 1000000000);
    LONGLONG before = Counter();
    Sleep(20);
    LONGLONG after = Counter();
    // 20 x 1000000000 / 1000 = 20000000 ticks; multiplying first keeps the division exact.
    EXPECT_GE(after - before, 20 * Frequency() / 1000);

    // Never decreasing, from any thread.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            LONGLONG last = Counter();
            for (int i = 0; i < 10000; ++i) {
                LONGLONG now = Counter();
                // ASSERT returns from the lambda alone, so a failure ends this thread's loop and
                // the join still happens.
                ASSERT_GE(now, last);
                last = now;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
}

TEST_F(TimeTest, TheTestClockMovesOnlyWhenAdvanced) {
    WinTest::SetClock(64, 1000);
    EXPECT_EQ(Frequency(), 64);
    EXPECT_EQ(Counter(), 1000);
    Sleep(5);
    EXPECT_EQ(Counter(), 1000);

    WinTest::AdvanceClock(2);  // 1/32 s
    EXPECT_EQ(Counter(), 1002);
    // A negative step is ignored: the counter stays at 1002 instead of falling to 992.
    WinTest::AdvanceClock(-10);
    EXPECT_EQ(Counter(), 1002);

    // Frames 0.02 s apart at a million ticks per second.
    WinTest::SetClock(1000000, 0);
    for (int frame = 1; frame <= 50; ++frame) {
        WinTest::AdvanceClock(20000);
        EXPECT_EQ(Counter(), frame * 20000);
    }

    WinTest::UseRealClock();
    EXPECT_EQ(Frequency(), 1000000000);
    // The test clock stopped at 50 x 20000 = 1000000, so a larger value is not its leftover.
    EXPECT_GT(Counter(), 1000000);
}

TEST_F(TimeTest, RecordsSleepsAndCanSkipTheWait) {
    WinTest::RecordSleeps(true);
    WinTest::SetSleepReturnsAtOnce(true);
    auto start = std::chrono::steady_clock::now();
    Sleep(1000);
    Sleep(0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    WinTest::SetSleepReturnsAtOnce(false);
    start = std::chrono::steady_clock::now();
    Sleep(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // Skipped, zero-length and real sleeps are all recorded, in call order.
    EXPECT_EQ(WinTest::RecordedSleeps(), (std::vector<DWORD>{1000, 0, 30}));

    WinTest::RecordSleeps(false);
    Sleep(1);
    // Stopping the recording keeps the list: the 1 ms sleep is not added, and the three entries
    // stay until cleared.
    EXPECT_EQ(WinTest::RecordedSleeps().size(), 3u);
    WinTest::ClearRecordedSleeps();
    EXPECT_TRUE(WinTest::RecordedSleeps().empty());
}

}  // namespace
