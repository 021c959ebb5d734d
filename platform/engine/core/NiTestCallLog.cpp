/*
 * Keeps one process-wide list of strings behind a mutex, with a separate atomic flag that decides
 * whether new entries are taken. Starting does not empty the list, so a second run appends to the
 * first unless NiTestCallLogClear is called between them.
 */
#include "platform/engine/core/NiTestCallLog.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_bLogOn{false};
std::mutex g_kLogMutex;
std::vector<std::string> g_kLog;

}  // namespace

void NiTestCallLogStart() { g_bLogOn.store(true, std::memory_order_release); }

void NiTestCallLogStop() { g_bLogOn.store(false, std::memory_order_release); }

bool NiTestCallLogIsOn() { return g_bLogOn.load(std::memory_order_acquire); }

std::vector<std::string> NiTestCallLogGet() {
    std::lock_guard<std::mutex> lock(g_kLogMutex);
    return g_kLog;
}

void NiTestCallLogClear() {
    std::lock_guard<std::mutex> lock(g_kLogMutex);
    g_kLog.clear();
}

void NiTestCallLogRecord(const char* entry) {
    if (!NiTestCallLogIsOn() || !entry)
        return;
    std::lock_guard<std::mutex> lock(g_kLogMutex);
    g_kLog.emplace_back(entry);
}
