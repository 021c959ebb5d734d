#pragma once
// A counting semaphore with a maximum: a count kept beside a host semaphore. A signal that would
// pass the maximum fails and adds nothing. Uses no engine state, so it may be closed or destroyed
// after the engine has shut down (objects that live until process exit hold these).

#include "platform/win/WinTypes.h"

#include <atomic>

class NiSemaphore {
public:
    // initialCount in [0, maxCount], maxCount > 0; otherwise the semaphore is closed from the start
    // and every Wait and Signal fails.
    explicit NiSemaphore(int initialCount = 0, int maxCount = 65535);
    ~NiSemaphore();
    NiSemaphore(const NiSemaphore&) = delete;
    NiSemaphore& operator=(const NiSemaphore&) = delete;

    // Gives one count back; false (nothing added) at the maximum or once closed.
    bool Signal();
    // Blocks until a count is there and takes it; false once closed.
    bool Wait();
    // The count as last changed by Signal and Wait.
    int GetCount() const { return m_iCount.load(); }
    int GetMaxCount() const { return m_iMaxCount; }
    // Releases the host semaphore. Call it when no other thread waits or signals any more.
    void Close();

private:
    std::atomic<HANDLE> m_hSemaphore{nullptr};
    std::atomic<int> m_iCount{0};
    int m_iMaxCount;
};
