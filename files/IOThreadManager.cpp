#include "files/IOThreadManager.h"

#include "app/core/AppFacts.h"
#include "files/IOThreadManagerTestHooks.h"
#include "files/ResObj.h"
#include "platform/win/Windows.h"

namespace {

// Holds a semaphore of count 1 as a lock for one scope.
class SemaphoreLock {
public:
    explicit SemaphoreLock(NiSemaphore& semaphore) : semaphore_(semaphore) { semaphore_.Wait(); }
    ~SemaphoreLock() { semaphore_.Signal(); }
    SemaphoreLock(const SemaphoreLock&) = delete;
    SemaphoreLock& operator=(const SemaphoreLock&) = delete;

private:
    NiSemaphore& semaphore_;
};

// At namespace scope, so that it outlives the manager, whose destructor at process exit may call it.
std::function<void()> g_stopHook;

std::atomic<unsigned int> g_threadStarts{0};

}  // namespace

void IOThreadManagerTestSetStopHook(std::function<void()> hook) { g_stopHook = std::move(hook); }

unsigned int IOThreadManagerTestGetThreadStarts() { return g_threadStarts.load(); }

IOThreadManager* IOThreadManager::GetInstance() {
    static IOThreadManager instance;
    return &instance;
}

IOThreadManager::IOThreadManager() = default;

IOThreadManager::~IOThreadManager() {
    // A thread left running would wait on semaphores that are about to close.
    StopThread();
    requestLock_.Close();
    completedLock_.Close();
    work_.Close();
}

void IOThreadManager::StartThreadOnFirstRequest() {
    if (thread_)
        return;
    quit_.store(0);
    procedure_ = std::make_unique<LoadThreadProcedure>(this);
    thread_.reset(NiThread::Create(procedure_.get()));
    if (!thread_) {
        procedure_.reset();
        return;
    }
    thread_->SetThreadAffinity(affinity_);
    thread_->SetPriority(static_cast<NiThread::Priority>(priority_));
    thread_->Resume();
    ++g_threadStarts;
}

void IOThreadManager::StopThread() {
    if (!thread_)
        return;
    quit_.store(1);
    work_.Signal();
    if (g_stopHook)
        g_stopHook();
    thread_->WaitForCompletion();
    thread_.reset();
    procedure_.reset();
}

void IOThreadManager::Request(ResObj* res) {
    StartThreadOnFirstRequest();
    {
        const SemaphoreLock lock(requestLock_);
        requests_.push_back(res);
    }
    work_.Signal();
}

void IOThreadManager::ProcessCompleted(float) {
    bool anyCompleted = false;
    {
        const SemaphoreLock lock(completedLock_);
        anyCompleted = !completed_.empty();
    }
    if (anyCompleted) {
        ResObj* res = nullptr;
        {
            const SemaphoreLock lock(completedLock_);
            res = completed_.front();
            completed_.pop_front();
        }
        res->FinishLoad();
    }
    if (GetRequestCount() > 0)
        Sleep(0);
}

void IOThreadManager::Shutdown() {
    StopThread();
    // The queues point into the cache that goes next; a later start must not pump them.
    requests_.clear();
    completed_.clear();
    while (work_.GetCount() > 0)
        work_.Wait();
    quit_.store(0);
}

size_t IOThreadManager::GetRequestCount() {
    const SemaphoreLock lock(requestLock_);
    return requests_.size();
}

size_t IOThreadManager::GetCompletedCount() {
    const SemaphoreLock lock(completedLock_);
    return completed_.size();
}

unsigned int IOThreadManager::LoadThreadProcedure::ThreadProcedure(NiThread*) {
    manager_->LoadThreadLoop();
    return 0;
}

void IOThreadManager::LoadThreadLoop() {
    while (quit_.load() == 0) {
        work_.Wait();
        if (AppFacts::IsDeviceLost()) {
            // Poll at a calm pace rather than spinning a core while the window is minimised.
            Sleep(DEVICE_LOST_POLL_MS);
            work_.Signal();
            continue;
        }
        ResObj* res = nullptr;
        {
            const SemaphoreLock lock(requestLock_);
            if (requests_.empty())
                continue;
            res = requests_.front();
            requests_.pop_front();
        }

        res->LoadInThread();

        const SemaphoreLock lock(completedLock_);
        completed_.push_back(res);
    }
}
