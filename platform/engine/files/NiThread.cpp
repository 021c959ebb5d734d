/*
 * Runs an NiThreadProcedure on a std::thread that isn't created until Resume. The status moves
 * from SUSPENDED to RUNNING to COMPLETE under m_kMutex, which also guards the priority, affinity
 * and return value. Run publishes the result and signals m_kDone, on which WaitForCompletion
 * sleeps.
 */
#include "platform/engine/files/NiThread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Nice values for the priorities below normal; raising a thread above normal needs privileges
// this process does not have, so those stay at the default.
int NiceValue(NiThread::Priority priority) {
    switch (priority) {
        case NiThread::IDLE:
            return 19;
        case NiThread::LOWEST:
            return 10;
        case NiThread::BELOW_NORMAL:
            return 5;
        default:
            return 0;
    }
}

void ApplyAffinity(pthread_t thread, const NiProcessorAffinity& affinity) {
    if (affinity.m_uiProcessorMask == NiProcessorAffinity::ANY || affinity.m_uiProcessorMask == 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Bit n selects processor n, so a mask of 5 allows processors 0 and 2. The outcome of the call
    // below is ignored, as affinity is best effort.
    for (unsigned int cpu = 0; cpu < 32; ++cpu)
        if (affinity.m_uiProcessorMask & (1u << cpu))
            CPU_SET(cpu, &set);
    pthread_setaffinity_np(thread, sizeof(set), &set);
}

}  // namespace

NiThread* NiThread::Create(NiThreadProcedure* procedure, unsigned int) {
    if (!procedure)
        return nullptr;
    return new NiThread(procedure);
}

NiThread::NiThread(NiThreadProcedure* procedure) : m_pkProcedure(procedure) {}

NiThread::~NiThread() {
    WaitForCompletion();
    // Waiting is not enough: Run still uses m_kDone after it has set COMPLETE, so the members must
    // outlive the join.
    if (m_kThread.joinable())
        m_kThread.join();
}

int NiThread::Resume() {
    std::lock_guard<std::mutex> lock(m_kMutex);
    if (m_eStatus != SUSPENDED)
        return 0;
    m_eStatus = RUNNING;
    // The lock is still held here, and Run takes it first, so the procedure can't begin before the
    // affinity has been applied.
    m_kThread = std::thread(&NiThread::Run, this);
    ApplyAffinity(m_kThread.native_handle(), m_kAffinity);
    return 1;
}

void NiThread::Run() {
    Priority priority;
    {
        std::lock_guard<std::mutex> lock(m_kMutex);
        priority = m_ePriority;
    }
    // Linux applies this call to a single thread when given a thread id, so it has to be made from
    // the new thread itself.
    if (const int nice = NiceValue(priority))
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
    const unsigned int result = m_pkProcedure->ThreadProcedure(this);
    {
        std::lock_guard<std::mutex> lock(m_kMutex);
        // The result is stored under the same lock as the status, so whoever sees COMPLETE also
        // sees the result.
        m_uiReturnValue = result;
        m_eStatus = COMPLETE;
    }
    m_kDone.notify_all();
}

bool NiThread::WaitForCompletion() {
    // A thread that was never resumed returns false at once, which lets the destructor finish
    // without a procedure run.
    std::unique_lock<std::mutex> lock(m_kMutex);
    // A thread cannot wait for itself.
    if (m_eStatus == SUSPENDED || m_kThread.get_id() == std::this_thread::get_id())
        return false;
    m_kDone.wait(lock, [this] { return m_eStatus == COMPLETE; });
    return true;
}

bool NiThread::SetPriority(Priority priority) {
    if (priority < IDLE || priority > TIME_CRITICAL)
        return false;
    std::lock_guard<std::mutex> lock(m_kMutex);
    // Only recorded here; Run reads it once, before it calls the procedure.
    m_ePriority = priority;
    return true;
}

NiThread::Priority NiThread::GetPriority() const {
    std::lock_guard<std::mutex> lock(m_kMutex);
    return m_ePriority;
}

bool NiThread::SetThreadAffinity(const NiProcessorAffinity& affinity) {
    std::lock_guard<std::mutex> lock(m_kMutex);
    m_kAffinity = affinity;
    // A running thread is changed at once; for a suspended one Resume applies the recorded mask.
    if (m_eStatus == RUNNING && m_kThread.joinable())
        ApplyAffinity(m_kThread.native_handle(), affinity);
    return true;
}

NiProcessorAffinity NiThread::GetThreadAffinity() const {
    std::lock_guard<std::mutex> lock(m_kMutex);
    return m_kAffinity;
}

NiThread::Status NiThread::GetStatus() const {
    std::lock_guard<std::mutex> lock(m_kMutex);
    return m_eStatus;
}

unsigned int NiThread::GetReturnValue() const {
    std::lock_guard<std::mutex> lock(m_kMutex);
    return m_uiReturnValue;
}
