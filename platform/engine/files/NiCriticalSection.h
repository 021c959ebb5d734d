#pragma once
// A recursive lock over a host critical section: the owning thread may lock again, and unlocks as
// often. Like NiSemaphore it uses no engine state.

#include "platform/win/WinTypes.h"

class NiCriticalSection {
public:
    NiCriticalSection();
    ~NiCriticalSection();
    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    void Lock();
    void Unlock();

private:
    CRITICAL_SECTION m_kSection;
};

// Holds a critical section for a scope.
class NiCriticalSectionLock {
public:
    explicit NiCriticalSectionLock(NiCriticalSection& section) : m_kSection(section) { m_kSection.Lock(); }
    ~NiCriticalSectionLock() { m_kSection.Unlock(); }
    NiCriticalSectionLock(const NiCriticalSectionLock&) = delete;
    NiCriticalSectionLock& operator=(const NiCriticalSectionLock&) = delete;

private:
    NiCriticalSection& m_kSection;
};
