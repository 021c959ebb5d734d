/*
 * Keeps one list of folders for the whole process behind a mutex, comparing each new folder with
 * those already there. The first folder added also registers a shutdown function that empties the
 * list. Readers get a copy, so they can walk it without the lock while others add folders.
 */
#include "platform/engine/shaders/NiD3DShaderProgramFactory.h"

#include "platform/engine/core/NiInit.h"
#include "platform/engine/shaders/NiShaderTestHooks.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_kLock;
std::vector<std::string> g_kDirectories;
bool g_bShutdownRegistered = false;

void ForgetDirectories() { NiD3DShaderProgramFactory::RemoveAllProgramDirectories(); }

}  // namespace

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* directory) {
    if (!directory || !*directory)
        return;
    NiShaderRecord(std::string("program directory ") + directory);
    std::lock_guard<std::mutex> lock(g_kLock);
    // The engine's shutdown forgets the folders.
    if (!g_bShutdownRegistered) {
        g_bShutdownRegistered = true;
        NiAddShutdownFunction(&ForgetDirectories);
    }
    // The text is compared exactly: "Shaders" and "shaders" are two entries.
    if (std::find(g_kDirectories.begin(), g_kDirectories.end(), directory) == g_kDirectories.end())
        g_kDirectories.emplace_back(directory);
}

std::vector<std::string> NiD3DShaderProgramFactory::GetProgramDirectories() {
    std::lock_guard<std::mutex> lock(g_kLock);
    return g_kDirectories;
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories() {
    std::lock_guard<std::mutex> lock(g_kLock);
    g_kDirectories.clear();
    // Reset with the list, so that the next folder added registers the shutdown function again.
    g_bShutdownRegistered = false;
}
