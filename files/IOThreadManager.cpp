#include "files/IOThreadManager.h"

#include "app/core/AppFacts.h"
#include "files/ResObj.h"
#include "platform/win/Windows.h"

IOThreadManager* IOThreadManager::GetInstance() {
    static IOThreadManager instance;
    instance.EnsureThread();
    return &instance;
}

IOThreadManager::IOThreadManager() = default;

IOThreadManager::~IOThreadManager() {
    // A thread left running would wait on semaphores that are about to close.
    if (thread_)
        Shutdown();
    requestLock_.Close();
    completedLock_.Close();
    work_.Close();
}

void IOThreadManager::EnsureThread() {
    if (thread_)
        return;
    quit_.store(0);
    procedure_ = new LoadThreadProcedure(this);
    thread_ = NiThread::Create(procedure_);
    if (!thread_) {
        delete procedure_;
        procedure_ = nullptr;
        return;
    }
    thread_->SetThreadAffinity(affinity_);
    thread_->SetPriority(static_cast<NiThread::Priority>(priority_));
    thread_->Resume();
}

void IOThreadManager::Request(ResObj* res) {
    requestLock_.Wait();
    requests_.push_back(res);
    requestLock_.Signal();
    work_.Signal();
}

void IOThreadManager::ProcessCompleted(float) {
    completedLock_.Wait();
    const bool anyCompleted = !completed_.empty();
    completedLock_.Signal();
    if (anyCompleted) {
        completedLock_.Wait();
        ResObj* res = completed_.front();
        completed_.pop_front();
        completedLock_.Signal();
        res->FinishLoad();
    }
    requestLock_.Wait();
    const bool anyRequested = !requests_.empty();
    requestLock_.Signal();
    if (anyRequested)
        Sleep(0);
}

void IOThreadManager::Shutdown() {
    if (thread_) {
        quit_.store(1);
        work_.Signal();
        thread_->WaitForCompletion();
        delete thread_;
        thread_ = nullptr;
        delete procedure_;
        procedure_ = nullptr;
    }
    // The queues point into the cache that goes next; a later start must not pump them.
    requests_.clear();
    completed_.clear();
    while (work_.GetCount() > 0)
        work_.Wait();
    quit_.store(0);
}

size_t IOThreadManager::GetRequestCount() {
    requestLock_.Wait();
    const size_t count = requests_.size();
    requestLock_.Signal();
    return count;
}

size_t IOThreadManager::GetCompletedCount() {
    completedLock_.Wait();
    const size_t count = completed_.size();
    completedLock_.Signal();
    return count;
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
        requestLock_.Wait();
        if (requests_.empty()) {
            requestLock_.Signal();
            continue;
        }
        ResObj* res = requests_.front();
        requests_.pop_front();
        requestLock_.Signal();

        res->LoadInThread();

        completedLock_.Wait();
        completed_.push_back(res);
        completedLock_.Signal();
    }
}
