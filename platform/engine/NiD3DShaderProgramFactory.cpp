/*
 * Keeps one process-wide list of shader program directories, in the order they were added, with a
 * mutex around each access.
 */
#include "platform/engine/NiD3DShaderProgramFactory.h"

#include "platform/engine/NiShaderTestHooks.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_kLock;
std::vector<std::string> g_kDirectories;

}  // namespace

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* directory) {
    if (!directory || !*directory)
        return;
    NiShaderRecord(std::string("program directory ") + directory);
    std::lock_guard<std::mutex> lock(g_kLock);
    // Duplicates are found by exact text, so "shaders" and "shaders/" are two entries.
    if (std::find(g_kDirectories.begin(), g_kDirectories.end(), directory) == g_kDirectories.end())
        g_kDirectories.emplace_back(directory);
}

std::vector<std::string> NiD3DShaderProgramFactory::GetProgramDirectories() {
    std::lock_guard<std::mutex> lock(g_kLock);
    // The copy is made under the lock, so callers can iterate without holding it.
    return g_kDirectories;
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories() {
    std::lock_guard<std::mutex> lock(g_kLock);
    g_kDirectories.clear();
}
