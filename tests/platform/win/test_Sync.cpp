/*
 * Checks semaphores, critical sections and interlocked counters, first by return value on one
 * thread and then with several threads colliding on one object. The threaded tests compare a final
 * total or an elapsed time, and join their threads before the object is closed, deleted or read
 * for the last time. No state passes from one test to another.
 */
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(SemaphoreTest, RefusesImpossibleCounts) {
    const struct {
        LONG initial;
        LONG maximum;
    } refused[] = {{-1, 1}, {2, 1}, {0, 0}, {0, -5}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.initial << " of " << c.maximum);
        EXPECT_EQ(CreateSemaphoreA(nullptr, c.initial, c.maximum, nullptr), nullptr);
    }
}

TEST(SemaphoreTest, AReleaseAboveTheMaximumFailsAndAddsNothing) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 2, "named semaphores are private");
    ASSERT_NE(semaphore, nullptr);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 0);
    previous = -1;
    // The count is 1 here and 1 + 2 = 3 exceeds the maximum of 2, so nothing is added, not even
    // the one that would fit, and previous keeps its -1.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, -1);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
    EXPECT_FALSE(ReleaseSemaphore(semaphore, -1, nullptr));

    // Still exactly one count: one wait succeeds, the next times out.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(SemaphoreTest, ClosedAndForeignHandlesFail) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    ASSERT_TRUE(CloseHandle(semaphore));
    EXPECT_FALSE(CloseHandle(semaphore));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
    // A null handle must fail before any waiting starts: with INFINITE, a wait that blocked would
    // hang the test.
    EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);

    // A search handle is no semaphore.
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WaitForSingleObject(find, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(find));
    EXPECT_TRUE(FindClose(find));
}

TEST(SemaphoreTest, WakesWaitersOnOtherThreads) {
    constexpr int kWorkers = 4;
    constexpr int kItems = 2000;
    // Room for all 2000 items plus the 4 stop releases, even if no worker has run yet.
    HANDLE work = CreateSemaphoreA(nullptr, 0, 65535, nullptr);
    ASSERT_NE(work, nullptr);
    std::atomic<int> taken{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([&] {
            // A worker takes a count first and looks at stop second, so the count that wakes it
            // for stopping is not added to taken.
            while (WaitForSingleObject(work, INFINITE) == WAIT_OBJECT_0 && !stop)
                ++taken;
        });
    }
    for (int i = 0; i < kItems; ++i)
        ASSERT_TRUE(ReleaseSemaphore(work, 1, nullptr));
    // Stop may only be set once all items are counted: a worker that had taken an item and then
    // saw stop would leave without counting it, and taken would end below 2000.
    while (taken < kItems)
        std::this_thread::yield();
    stop = true;
    ASSERT_TRUE(ReleaseSemaphore(work, kWorkers, nullptr));
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(taken, kItems);
    EXPECT_TRUE(CloseHandle(work));
}

TEST(SemaphoreTest, ATimedWaitWaitsItsTime) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(semaphore, 50), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ReleaseSemaphore(semaphore, 1, nullptr);
    });
    // The 20 ms delay makes it likely that this wait is already blocked at the release; the 10 s
    // limit turns a lost wake-up into a failure instead of a hang.
    EXPECT_EQ(WaitForSingleObject(semaphore, 10000), WAIT_OBJECT_0);
    releaser.join();
    CloseHandle(semaphore);
}

TEST(CriticalSectionTest, IsRecursiveAndExcludesOtherThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);

    std::atomic<bool> entered{false};
    std::thread other([&] {
        EnterCriticalSection(&section);
        entered = true;
        LeaveCriticalSection(&section);
    });
    // Two enters need two leaves: this one drops the depth from 2 to 1, and the other thread must
    // stay out.
    LeaveCriticalSection(&section);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "entered while the owner still held one level";
    LeaveCriticalSection(&section);
    other.join();
    EXPECT_TRUE(entered);
    DeleteCriticalSection(&section);
}

TEST(CriticalSectionTest, GuardsSharedDataAcrossThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    // A plain long, so only the section prevents lost increments; a lost one leaves the total
    // below 4 x 10000.
    long shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                EnterCriticalSection(&section);
                EnterCriticalSection(&section);
                ++shared;
                LeaveCriticalSection(&section);
                LeaveCriticalSection(&section);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared, 40000);
    DeleteCriticalSection(&section);
}

TEST(InterlockedTest, CountsAtomicallyAndReturnsTheNewValue) {
    LONG volatile count = 0;
    EXPECT_EQ(InterlockedIncrement(&count), 1);
    EXPECT_EQ(InterlockedDecrement(&count), 0);
    EXPECT_EQ(InterlockedDecrement(&count), -1);
    // Back from -1 to 0, so the total below comes from the threads alone.
    InterlockedIncrement(&count);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Each pass nets +1 (two up, one down), giving 4 x 100000 = 400000.
            for (int i = 0; i < 100000; ++i) {
                InterlockedIncrement(&count);
                InterlockedIncrement(&count);
                InterlockedDecrement(&count);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(count, 400000);
}

}  // namespace
