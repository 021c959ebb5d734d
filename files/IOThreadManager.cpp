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
    if (m_pkThread)
        Shutdown();
    m_kRequestLock.Close();
    m_kCompletedLock.Close();
    m_kWork.Close();
}

void IOThreadManager::EnsureThread() {
    if (m_pkThread)
        return;
    m_uiQuit.store(0);
    m_pkProcedure = new LoadThreadProcedure(this);
    m_pkThread = NiThread::Create(m_pkProcedure);
    if (!m_pkThread) {
        delete m_pkProcedure;
        m_pkProcedure = nullptr;
        return;
    }
    m_pkThread->SetThreadAffinity(m_kAffinity);
    m_pkThread->SetPriority(static_cast<NiThread::Priority>(m_uiPriority));
    m_pkThread->Resume();
}

void IOThreadManager::Request(ResObj* res) {
    m_kRequestLock.Wait();
    m_kRequests.push_back(res);
    m_kRequestLock.Signal();
    m_kWork.Signal();
}

void IOThreadManager::ProcessCompleted(float) {
    m_kCompletedLock.Wait();
    const bool anyCompleted = !m_kCompleted.empty();
    m_kCompletedLock.Signal();
    if (anyCompleted) {
        m_kCompletedLock.Wait();
        ResObj* res = m_kCompleted.front();
        m_kCompleted.pop_front();
        m_kCompletedLock.Signal();
        res->FinishLoad();
    }
    m_kRequestLock.Wait();
    const bool anyRequested = !m_kRequests.empty();
    m_kRequestLock.Signal();
    if (anyRequested)
        Sleep(0);
}

void IOThreadManager::Shutdown() {
    if (m_pkThread) {
        m_uiQuit.store(1);
        m_kWork.Signal();
        m_pkThread->WaitForCompletion();
        delete m_pkThread;
        m_pkThread = nullptr;
        delete m_pkProcedure;
        m_pkProcedure = nullptr;
    }
    // The queues point into the cache that goes next; a later start must not pump them.
    m_kRequests.clear();
    m_kCompleted.clear();
    while (m_kWork.GetCount() > 0)
        m_kWork.Wait();
    m_uiQuit.store(0);
}

size_t IOThreadManager::GetRequestCount() {
    m_kRequestLock.Wait();
    const size_t count = m_kRequests.size();
    m_kRequestLock.Signal();
    return count;
}

size_t IOThreadManager::GetCompletedCount() {
    m_kCompletedLock.Wait();
    const size_t count = m_kCompleted.size();
    m_kCompletedLock.Signal();
    return count;
}

unsigned int IOThreadManager::LoadThreadProcedure::ThreadProcedure(NiThread*) {
    m_pkManager->LoadThreadLoop();
    return 0;
}

void IOThreadManager::LoadThreadLoop() {
    while (m_uiQuit.load() == 0) {
        m_kWork.Wait();
        if (AppFacts::IsDeviceLost()) {
            // Poll at a calm pace rather than spinning a core while the window is minimised.
            Sleep(DEVICE_LOST_POLL_MS);
            m_kWork.Signal();
            continue;
        }
        m_kRequestLock.Wait();
        if (m_kRequests.empty()) {
            m_kRequestLock.Signal();
            continue;
        }
        ResObj* res = m_kRequests.front();
        m_kRequests.pop_front();
        m_kRequestLock.Signal();

        res->LoadInThread();

        m_kCompletedLock.Wait();
        m_kCompleted.push_back(res);
        m_kCompletedLock.Signal();
    }
}
