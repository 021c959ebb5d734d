// The timer on the performance counter, driven by the test clock.

#include <gtest/gtest.h>

#include <memory>

#include "app/core/Timer.h"
#include "platform/win/WinTestHooks.h"

namespace {

// The clock a test sets holds for the whole program, so every test in this fixture gives the real
// one back, even after a failed assertion. The real-clock test at the end relies on that.
class TimerTest : public ::testing::Test {
protected:
    void TearDown() override { WinTest::UseRealClock(); }
};

TEST_F(TimerTest, IsTheSingletonWhileItExists) {
    EXPECT_EQ(Timer::GetSingleton(), nullptr);
    {
        Timer timer;
        EXPECT_EQ(Timer::GetSingleton(), &timer);
    }
    EXPECT_EQ(Timer::GetSingleton(), nullptr);
}

TEST_F(TimerTest, ReadsZeroBeforeStart) {
    // The counter already stands at 123456, so a timer that measured from counter zero would read
    // 123.456 s here.
    WinTest::SetClock(1000, 123456);
    Timer timer;
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
    WinTest::AdvanceClock(5000);
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
}

TEST_F(TimerTest, CountsTicksOverFrequencyFromStart) {
    // The first argument is the ticks per second, the second the counter's reading. 250 ticks at
    // 1000 per second give 0.25 s, and 1750 more make 2000 ticks, 2.0 s.
    WinTest::SetClock(1000, 5000);
    Timer timer;
    timer.Start();
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
    WinTest::AdvanceClock(250);
    EXPECT_EQ(timer.GetSeconds(), 0.25f);
    WinTest::AdvanceClock(1750);
    EXPECT_EQ(timer.GetSeconds(), 2.0f);

    // Steps of 1/64 s on a 64-tick clock are exact.
    WinTest::SetClock(64, 0);
    // The old start reading of 5000 lies ahead of the new counter, so the timer must start again.
    timer.Start();
    for (int i = 1; i <= 10; ++i) {
        WinTest::AdvanceClock(1);
        EXPECT_EQ(timer.GetSeconds(), static_cast<float>(i) / 64.0f);
    }
}

TEST_F(TimerTest, RestartSetsTheReadingBackToZero) {
    WinTest::SetClock(1'000'000, 0);
    Timer timer;
    timer.Start();
    WinTest::AdvanceClock(3'000'000);
    EXPECT_EQ(timer.GetSeconds(), 3.0f);
    timer.Start();
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
}

TEST_F(TimerTest, RealClockStartsNearZeroAndNeverGoesBack) {
    Timer timer;
    timer.Start();
    float last = timer.GetSeconds();
    EXPECT_GE(last, 0.0f);
    EXPECT_LT(last, 0.5f);
    for (int i = 0; i < 10000; ++i) {
        const float now = timer.GetSeconds();
        ASSERT_GE(now, last);
        last = now;
    }
}

}  // namespace
