/*
 * Passes each entry to the engine's call log and to its own list, each under its own switch.
 * Starting does not empty the list, so a new recording continues the old one until it is cleared.
 */
#include "platform/engine/shaders/NiShaderTestHooks.h"

#include "platform/engine/core/NiTestCallLog.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_bRecording{false};
std::mutex g_kLock;
std::vector<std::string> g_kRecord;

}  // namespace

void NiShaderRecorderStart() { g_bRecording = true; }

void NiShaderRecorderStop() { g_bRecording = false; }

std::vector<std::string> NiShaderRecorderGet() {
    std::lock_guard<std::mutex> lock(g_kLock);
    return g_kRecord;
}

void NiShaderRecorderClear() {
    std::lock_guard<std::mutex> lock(g_kLock);
    g_kRecord.clear();
}

void NiShaderRecord(const std::string& entry) {
    if (NiTestCallLogIsOn())
        NiTestCallLogRecord(entry.c_str());
    // The flag is atomic, so a stopped recorder returns without taking the lock.
    if (!g_bRecording)
        return;
    std::lock_guard<std::mutex> lock(g_kLock);
    g_kRecord.push_back(entry);
}
