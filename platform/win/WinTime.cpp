// Sleep and the performance counter, with the test clock and the sleep recorder.

#include "platform/win/CallRecorder.h"
#include "platform/win/WinTestHooks.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int64_t kRealFrequency = 1000000000;  // nanoseconds of the monotonic clock

// While this is set, both performance counter calls answer from the two values below instead of
// the monotonic clock.
std::atomic<bool> g_testClock{false};
std::atomic<int64_t> g_testFrequency{kRealFrequency};
std::atomic<int64_t> g_testCounter{0};

petwin::CallRecorder<DWORD>& Sleeps() {
    static auto* recorder = new petwin::CallRecorder<DWORD>;
    return *recorder;
}

std::atomic<bool> g_sleepReturnsAtOnce{false};

int64_t RealCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void Sleep(DWORD ms) {
    Sleeps().Add(ms);
    if (g_sleepReturnsAtOnce.load())
        return;
    if (ms == 0) {
        sched_yield();
        return;
    }
    if (ms == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return FALSE;
    frequency->QuadPart = g_testClock.load() ? g_testFrequency.load() : kRealFrequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter)
        return FALSE;
    counter->QuadPart = g_testClock.load() ? g_testCounter.load() : RealCounter();
    return TRUE;
}

namespace WinTest {

void SetClock(int64_t frequency, int64_t counter) {
    g_testFrequency.store(frequency > 0 ? frequency : kRealFrequency);
    g_testCounter.store(counter);
    g_testClock.store(true);
}

void AdvanceClock(int64_t ticks) {
    if (ticks > 0)
        g_testCounter.fetch_add(ticks);
}

void UseRealClock() { g_testClock.store(false); }

void RecordSleeps(bool on) { Sleeps().SetRecording(on); }

std::vector<DWORD> RecordedSleeps() { return Sleeps().Calls(); }

void ClearRecordedSleeps() { Sleeps().Clear(); }

void SetSleepReturnsAtOnce(bool on) { g_sleepReturnsAtOnce.store(on); }

}  // namespace WinTest
