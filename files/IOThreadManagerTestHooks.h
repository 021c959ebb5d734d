#pragma once
// Test hooks of the loading thread.

#include <functional>

// Called by every thread stop (Shutdown, the destructor) on the client's thread, once the quit
// flag is raised and the thread woken and before the stop waits for the thread to end, so that a
// test can let a held load go knowing the thread will see the flag after it. Empty: none.
void IOThreadManagerTestSetStopHook(std::function<void()> hook);
// Loading threads started in this process.
unsigned int IOThreadManagerTestGetThreadStarts();
