#pragma once
// Kernel services: time, synchronisation, modules, the current directory and directory search.
// Every path argument is a Windows path, translated to the host as HostPath.h describes.

#include "platform/win/WinTypes.h"

// ---- Time ------------------------------------------------------------------------------------

// Blocks the calling thread for at least ms milliseconds; 0 gives up the rest of the time slice.
PETWIN_API void Sleep(DWORD ms);
// Ticks per second of the performance counter, constant for the process. Always TRUE.
PETWIN_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// The performance counter: monotonic, never decreasing, safe from any thread. FALSE for null.
PETWIN_API BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);

// ---- Synchronisation ---------------------------------------------------------------------------

// Critical sections are recursive: the owning thread may enter again, and leaves as often.
PETWIN_API void InitializeCriticalSection(CRITICAL_SECTION* section);
PETWIN_API void EnterCriticalSection(CRITICAL_SECTION* section);
PETWIN_API void LeaveCriticalSection(CRITICAL_SECTION* section);
PETWIN_API void DeleteCriticalSection(CRITICAL_SECTION* section);

// A counting semaphore with initial count in [0, maximum] and maximum > 0; null otherwise.
// Names are accepted and ignored: every semaphore is private to its creator.
PETWIN_API HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
// Adds count (> 0) to the semaphore. A release that would pass the maximum fails and adds nothing.
// previousCount, when not null, receives the count before the release.
PETWIN_API BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previousCount);
// Waits until the semaphore's count is above zero and takes one, or until ms milliseconds passed
// (INFINITE: no limit). WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is not a
// semaphore.
PETWIN_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
// Closes a semaphore handle. A thread still waiting on it keeps the semaphore alive. FALSE for a
// handle that is not open.
PETWIN_API BOOL CloseHandle(HANDLE handle);

// Atomic, returning the new value.
inline LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

// ---- Modules -------------------------------------------------------------------------------------

// Loads a shared library and runs its start-up code on the first load; repeat loads are counted.
// A bare name is looked for beside the executable, then in the current directory, then by the
// host loader's own search; a name with a folder is translated as a path. Null on failure.
PETWIN_API HMODULE LoadLibraryA(LPCSTR fileName);
// Drops one load of a module from LoadLibraryA; the last one runs its shutdown code. FALSE for null
// or for a handle that is not loaded.
PETWIN_API BOOL FreeLibrary(HMODULE module);
// The main program for null; otherwise an already loaded library by the name it was loaded with
// (no load count is added), or null.
PETWIN_API HMODULE GetModuleHandleA(LPCSTR moduleName);
// The address of a named export, or null. For the main program a test's export table is searched
// before the program's own exports.
PETWIN_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// The full Windows path of the executable (null module) or of a loaded library, truncated to size - 1
// characters and terminated. Returns the characters written without the terminator (size when
// truncated), 0 on failure.
PETWIN_API DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// ---- Current directory and directory search -------------------------------------------------------

// The current directory in Windows form ("C:\\game"; "C:\\" at a drive root). Returns its length
// when it fits with its terminator, else the size needed including the terminator (nothing written).
PETWIN_API DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);

// Finds the entries of a folder whose names match the path's last component, where "*" and "?"
// match as on Windows, case-insensitively ("*.*" matches every name). Entries come in name order;
// "." and ".." are never listed. A handle for FindNextFileA and FindClose, with the first entry in
// data, or INVALID_HANDLE_VALUE when nothing matches. Only the standard and basic information
// levels and a null filter are accepted.
PETWIN_API HANDLE FindFirstFileExA(LPCSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData,
                                   FINDEX_SEARCH_OPS searchOp, LPVOID searchFilter, DWORD additionalFlags);
PETWIN_API HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData);
// The next entry of a search; FALSE when there is none left.
PETWIN_API BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* findData);
PETWIN_API BOOL FindClose(HANDLE find);

// Attributes, size and times of one file or folder by its exact name (no wildcards). FALSE when it
// does not exist.
PETWIN_API BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation);

// ---- Debug output ---------------------------------------------------------------------------------

// Sends text to the debugger, which here is the debug-output recorder (WinTestHooks.h), and to
// standard error when a test switched that on.
PETWIN_API void OutputDebugStringA(LPCSTR text);
