#pragma once
// The library's loading thread and its two queues. Resources enter the request queue from
// ResObj::RequestLoad; the thread runs their loading phase one at a time, below normal priority, and
// moves them to the completion queue; the world update pumps that queue on the client's thread, one
// resource per call, running the finishing phase. One manager per process, made on first use; its
// thread starts with the first request, the application's release stops it before anything it
// could be loading goes, and the next request after that starts a fresh thread with empty queues.

#include "platform/engine/files/NiSemaphore.h"
#include "platform/engine/files/NiThread.h"
#include "platform/engine/files/NiThreadProcedure.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

class ResObj;

class IOThreadManager {
public:
    // The one manager, made on the first call. It starts no thread: asking for the manager in
    // order to shut it down must not start one.
    static IOThreadManager* GetInstance();
    // Stops a thread still running; the resources the queues point to are not touched.
    ~IOThreadManager();
    IOThreadManager(const IOThreadManager&) = delete;
    IOThreadManager& operator=(const IOThreadManager&) = delete;

    // Queues the resource (kept alive by the cache) for the loading thread, starting the thread
    // when none runs, and wakes it. Client's thread.
    void Request(ResObj* res);
    // Finishes at most one loaded resource, the first to complete, on the calling (client's)
    // thread; yields the rest of the time slice while requests wait. step is not used.
    void ProcessCompleted(float step);
    // Lets the thread finish the pass it is in, ends it and drops both queues. Client's thread.
    void Shutdown();

    // Resources waiting in each queue.
    size_t GetRequestCount();
    size_t GetCompletedCount();
    // Whether a loading thread runs: from a request to the next Shutdown. Client's thread.
    bool IsThreadRunning() const { return thread_ != nullptr; }

    // How long the thread waits before asking again while the device is lost, in milliseconds.
    static constexpr uint32_t DEVICE_LOST_POLL_MS = 10;

private:
    class LoadThreadProcedure : public NiThreadProcedure {
    public:
        explicit LoadThreadProcedure(IOThreadManager* manager) : manager_(manager) {}
        unsigned int ThreadProcedure(NiThread* thread) override;

    private:
        IOThreadManager* manager_;
    };

    IOThreadManager();
    // Starts the thread for the first request since the manager was made or last shut down.
    void StartThreadOnFirstRequest();
    // The one way a thread ends, for Shutdown and the destructor alike: quit, wake it, wait for
    // it, then delete the thread and its procedure.
    void StopThread();
    void LoadThreadLoop();

    std::atomic<uint32_t> quit_{0};
    std::deque<ResObj*> requests_;
    std::deque<ResObj*> completed_;
    NiSemaphore requestLock_{1, 1};
    NiSemaphore completedLock_{1, 1};
    NiSemaphore work_{0, 65535};
    std::unique_ptr<LoadThreadProcedure> procedure_;
    uint32_t priority_ = NiThread::BELOW_NORMAL;
    NiProcessorAffinity affinity_;
    std::unique_ptr<NiThread> thread_;
};
