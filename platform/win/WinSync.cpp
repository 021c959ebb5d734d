// Critical sections and semaphores.

#include "platform/win/WinHandles.h"
#include "platform/win/WinKernel.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&section->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

void EnterCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_lock(&section->mutex); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_unlock(&section->mutex); }

void DeleteCriticalSection(CRITICAL_SECTION* section) { pthread_mutex_destroy(&section->mutex); }

namespace {

// count stays within 0 to maximum; it is read and changed under mutex once the handle has been
// given out.
struct Semaphore : petwin::KernelObject {
    std::mutex mutex;
    std::condition_variable available;
    LONG count = 0;
    LONG maximum = 0;
};

}  // namespace

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount)
        return nullptr;
    auto semaphore = std::make_shared<Semaphore>();
    semaphore->count = initialCount;
    semaphore->maximum = maximumCount;
    return petwin::OpenHandle(std::move(semaphore));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG count, LONG* previousCount) {
    auto semaphore = petwin::LookUpHandleAs<Semaphore>(handle);
    if (!semaphore || count <= 0)
        return FALSE;
    {
        std::lock_guard lock(semaphore->mutex);
        if (count > semaphore->maximum - semaphore->count)
            return FALSE;
        if (previousCount)
            *previousCount = semaphore->count;
        semaphore->count += count;
    }
    if (count == 1)
        semaphore->available.notify_one();
    else
        semaphore->available.notify_all();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    auto semaphore = petwin::LookUpHandleAs<Semaphore>(handle);
    if (!semaphore)
        return WAIT_FAILED;
    std::unique_lock lock(semaphore->mutex);
    auto signalled = [&] { return semaphore->count > 0; };
    if (ms == INFINITE)
        semaphore->available.wait(lock, signalled);
    else if (!semaphore->available.wait_for(lock, std::chrono::milliseconds(ms), signalled))
        return WAIT_TIMEOUT;
    --semaphore->count;
    return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE handle) { return petwin::CloseOpenHandleAs<Semaphore>(handle) ? TRUE : FALSE; }
