/*
 * Pairs a host semaphore, which does the blocking and enforces the maximum, with an atomic count
 * for GetCount. The count changes only after the host call succeeds, so it can briefly trail the
 * host's.
 */
#include "platform/engine/files/NiSemaphore.h"

#include "platform/win/Windows.h"

NiSemaphore::NiSemaphore(int initialCount, int maxCount) : m_iMaxCount(maxCount) {
    if (maxCount <= 0 || initialCount < 0 || initialCount > maxCount)
        return;
    m_hSemaphore = CreateSemaphoreA(nullptr, initialCount, maxCount, nullptr);
    if (m_hSemaphore.load())
        m_iCount = initialCount;
}

NiSemaphore::~NiSemaphore() { Close(); }

bool NiSemaphore::Signal() {
    const HANDLE semaphore = m_hSemaphore.load();
    if (!semaphore || !ReleaseSemaphore(semaphore, 1, nullptr))
        return false;
    ++m_iCount;
    return true;
}

bool NiSemaphore::Wait() {
    const HANDLE semaphore = m_hSemaphore.load();
    if (!semaphore || WaitForSingleObject(semaphore, INFINITE) != WAIT_OBJECT_0)
        return false;
    --m_iCount;
    return true;
}

void NiSemaphore::Close() {
    // The exchange hands the handle to one caller only, so an explicit Close followed by the
    // destructor closes it once.
    if (const HANDLE semaphore = m_hSemaphore.exchange(nullptr))
        CloseHandle(semaphore);
}
