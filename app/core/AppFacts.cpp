/*
 * Holds the process-wide device-lost flag and the one paths object, which Reset clears together.
 */
#include "app/core/AppFacts.h"

#include <atomic>

namespace {

std::atomic<bool> deviceLost{false};

}  // namespace

namespace AppFacts {

bool IsDeviceLost() { return deviceLost.load(std::memory_order_acquire); }

void SetDeviceLost(bool lost) { deviceLost.store(lost, std::memory_order_release); }

AppPaths& Paths() {
    // Built on the first call, which the language makes thread-safe.
    static AppPaths paths;
    return paths;
}

void Reset() {
    SetDeviceLost(false);
    Paths().Reset();
}

}  // namespace AppFacts
