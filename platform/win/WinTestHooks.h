#pragma once
// Test hooks of the Windows services. Only tests call these; they set the environment, inject
// conditions and record calls, and never change what a call does with its inputs. All of them are
// safe from any thread.

#include "platform/win/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace WinTest {

// ---- Clock behind QueryPerformanceFrequency / QueryPerformanceCounter -------------------------------

// Switches to the test clock, which stands still at counter until advanced. frequency > 0.
PETWIN_API void SetClock(int64_t frequency, int64_t counter);
// Moves the test clock forward by exactly ticks (>= 0; the counter never decreases).
PETWIN_API void AdvanceClock(int64_t ticks);
// Back to the host's monotonic clock.
PETWIN_API void UseRealClock();

// ---- Sleep recorder ---------------------------------------------------------------------------------

// While recording, every Sleep call's milliseconds are kept in order (off at start).
PETWIN_API void RecordSleeps(bool on);
PETWIN_API std::vector<DWORD> RecordedSleeps();
PETWIN_API void ClearRecordedSleeps();
// When on, Sleep returns at once instead of waiting (still recorded).
PETWIN_API void SetSleepReturnsAtOnce(bool on);

// ---- Current directory and drives -------------------------------------------------------------------

// Maps a drive letter (either case) to a host folder; null unmaps it. False for a letter outside
// A to Z. The default table maps "C:" to the host root and nothing else.
PETWIN_API bool MapDrive(char letter, const char* hostFolder);
// Back to the default table.
PETWIN_API void ResetDrives();
// Makes an existing folder, given in Windows form ("C:\\game"), the current directory; relative
// paths resolve against it and GetCurrentDirectoryA reports it in that form. False (nothing
// changed) when it does not translate to a folder.
PETWIN_API bool SetCurrentDirectory(const char* windowsPath);
// Back to the process's own working directory.
PETWIN_API void ResetCurrentDirectory();

// ---- Executable path --------------------------------------------------------------------------------

// GetModuleFileNameA(null) reports this Windows path ("C:\\game\\pet.exe"); null goes back to the
// real executable.
PETWIN_API void SetExecutablePath(const char* windowsPath);

// ---- Export table of the main program ----------------------------------------------------------------

// GetProcAddress on GetModuleHandleA(null) finds name here before the program's own exports. A null
// address removes the entry.
PETWIN_API void SetMainProgramExport(const char* name, FARPROC address);
PETWIN_API void ClearMainProgramExports();
// How many times GetProcAddress looked name up on the main program (found or not).
PETWIN_API int MainProgramLookupCount(const char* name);
PETWIN_API void ResetMainProgramLookupCounts();

// ---- Module counters ---------------------------------------------------------------------------------

// LoadLibraryA calls (failed ones included) and FreeLibrary calls (with a non-null module).
PETWIN_API int LoadLibraryCalls();
PETWIN_API int FreeLibraryCalls();
PETWIN_API void ResetModuleCounters();

// ---- Debug-output recorder ----------------------------------------------------------------------------

// While recording, every OutputDebugStringA text is kept in order (off at start).
PETWIN_API void RecordDebugOutput(bool on);
PETWIN_API std::vector<std::string> RecordedDebugOutput();
PETWIN_API void ClearRecordedDebugOutput();
// Also write debug output to standard error (off at start).
PETWIN_API void EchoDebugOutput(bool on);

// ---- Message-box recorder -----------------------------------------------------------------------------

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};
// Every MessageBoxA call, in order (always recorded).
PETWIN_API std::vector<MessageBoxCall> RecordedMessageBoxes();
PETWIN_API void ClearRecordedMessageBoxes();

// ---- File-open recorder ------------------------------------------------------------------------------

struct FileOpenCall {
    std::string windowsPath;
    std::string hostPath;
    std::string mode;
};
// While recording, every file HostFileOpen opened is kept in order, with the host path it was
// translated to (off at start). Refused opens are not kept.
PETWIN_API void RecordFileOpens(bool on);
PETWIN_API std::vector<FileOpenCall> RecordedFileOpens();
PETWIN_API void ClearRecordedFileOpens();

// ---- Write faults -------------------------------------------------------------------------------------

enum class WriteFault {
    // The open fails (errno EACCES); nothing is created or truncated.
    kOpen,
    // The file opens, created or truncated, but every write fails and so does the close, as on a full
    // disk (errno ENOSPC).
    kWriteAndClose,
};
// The next HostFileOpen for writing (mode "w" or "a", or any mode with "+") of the file the Windows
// path names fails as fault says; the fault is then used up. Paths compare as translated, so an
// existing file matches however an open spells it. A second fault for the same file replaces the
// first. False when the path does not translate for creating.
PETWIN_API bool FailNextWrite(const char* windowsPath, WriteFault fault);
// Drops the faults not yet used.
PETWIN_API void ClearWriteFaults();

// ---- Host windows -------------------------------------------------------------------------------------

// Gives the window a new client rectangle, origin and size ({10, 20, 810, 620}). False for an
// unknown window or a rectangle with right < left or bottom < top.
PETWIN_API bool SetWindowClientRect(HWND window, const RECT& rect);

}  // namespace WinTest
