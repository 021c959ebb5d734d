/*
 * Converts client paths to absolute form and stores the application's two paths. Both SetDataPath
 * and NormalizeClientPath go through ConvertClientPath, each with its own length limit, and an
 * empty string is its answer to a refused path. The lock covers the data path in the setter, the
 * copy, the join and the reset; the work path is handled without it.
 */
#include "app/core/AppPaths.h"

#include <cstring>

#include "app/core/TextUtil.h"
#include "platform/engine/files/NiPath.h"
#include "platform/win/Windows.h"

namespace {

constexpr size_t kDataPathCopyLimit = 2047;
constexpr size_t kNormalizeCopyLimit = 1023;
constexpr DWORD kCurrentDirectoryBuffer = 2048;

}  // namespace

std::string ConvertClientPath(const char* text, size_t copyLimit) {
    if (text == nullptr)
        text = "";
    // A text that would not fit the copy buffer is refused rather than cut to another name.
    if (std::strlen(text) > copyLimit)
        return {};
    char converted[kCurrentDirectoryBuffer + kNormalizeCopyLimit + 2];
    const size_t joined = NiPath::ConvertToAbsolute(converted, sizeof converted, text);
    if (joined == 0 || joined > kMaxJoinedPathLength)
        return {};
    return converted;
}

void NormalizeClientPath(const char* source, char* destination, uint32_t size) {
    if (destination == nullptr || size == 0)
        return;
    const std::string result = ConvertClientPath(source, kNormalizeCopyLimit);
    // The terminator needs a byte too: a 10-character result fits from size 11 on.
    if (result.size() >= size) {
        destination[0] = '\0';
        return;
    }
    std::memcpy(destination, result.c_str(), result.size() + 1);
}

void AppPaths::SetDataPath(const char* path) {
    if (path == nullptr)
        return;
    // Converted before locking, so a reader on another thread waits only for the move. A refused
    // path replaces the old one with an empty string, unlike null, which keeps it.
    std::string converted = ConvertClientPath(path, kDataPathCopyLimit);
    std::lock_guard<std::mutex> lock(dataPathLock_);
    dataPath_ = std::move(converted);
}

std::string AppPaths::CopyDataPath() const {
    std::lock_guard<std::mutex> lock(dataPathLock_);
    return dataPath_;
}

void AppPaths::JoinDataPath(std::string& out, const char* name) const {
    std::lock_guard<std::mutex> lock(dataPathLock_);
    JoinToDataPath(out, dataPath_, name);
}

void AppPaths::Reset() {
    {
        std::lock_guard<std::mutex> lock(dataPathLock_);
        dataPath_.clear();
    }
    workPath_.clear();
}

void AppPaths::TakeWorkPath() {
    char directory[kCurrentDirectoryBuffer];
    // For a buffer that is too small, Windows returns the size needed, so the length check below
    // catches that as well as a zero for failure.
    const DWORD length = GetCurrentDirectoryA(kCurrentDirectoryBuffer, directory);
    // A directory that does not fit the buffer gives no work path rather than a cut one.
    workPath_ = (length == 0 || length >= kCurrentDirectoryBuffer) ? std::string() : std::string(directory) + "\\";
}
