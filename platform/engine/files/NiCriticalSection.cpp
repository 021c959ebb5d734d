#include "platform/engine/files/NiCriticalSection.h"

#include "platform/win/Windows.h"

NiCriticalSection::NiCriticalSection() { InitializeCriticalSection(&m_kSection); }
NiCriticalSection::~NiCriticalSection() { DeleteCriticalSection(&m_kSection); }
void NiCriticalSection::Lock() { EnterCriticalSection(&m_kSection); }
void NiCriticalSection::Unlock() { LeaveCriticalSection(&m_kSection); }
