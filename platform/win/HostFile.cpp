// The C-runtime file open and stat on Windows paths.

#include "platform/win/HostPath.h"

#include "platform/win/CallRecorder.h"
#include "platform/win/WinTestHooks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

bool HasWildcard(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

petwin::CallRecorder<WinTest::FileOpenCall>& Opens() {
    static auto* recorder = new petwin::CallRecorder<WinTest::FileOpenCall>;
    return *recorder;
}

}  // namespace

FILE* HostFileOpen(const char* windowsPath, const char* mode) {
    if (!windowsPath || !mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    bool update = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+') {
            update = true;
        } else if (*m != 'b' && *m != 't') {
            errno = EINVAL;
            return nullptr;
        }
    }
    std::string host;
    if (HasWildcard(windowsPath) || !HostPath(windowsPath, mode[0] != 'r', host)) {
        errno = ENOENT;
        return nullptr;
    }
    // Text mode translates nothing: the files are read and written byte for byte.
    char hostMode[4] = {mode[0], 0, 0, 0};
    if (update)
        hostMode[1] = '+';
    hostMode[update ? 2 : 1] = 'b';
    FILE* file = std::fopen(host.c_str(), hostMode);
    if (!file)
        return nullptr;
    // The host opens a folder for reading; Windows refuses it.
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EACCES;
        return nullptr;
    }
    Opens().Add(WinTest::FileOpenCall{windowsPath, host, mode});
    return file;
}

bool HostFileStat(const char* windowsPath, HostFileInfo& info) {
    std::string host;
    if (!windowsPath || HasWildcard(windowsPath) || !HostPath(windowsPath, false, host))
        return false;
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return false;
    info.isDirectory = S_ISDIR(st.st_mode);
    info.size = info.isDirectory ? 0 : static_cast<uint64_t>(st.st_size);
    info.modifiedSeconds = st.st_mtim.tv_sec;
    return true;
}

namespace WinTest {

void RecordFileOpens(bool on) { Opens().SetRecording(on); }

std::vector<FileOpenCall> RecordedFileOpens() { return Opens().Calls(); }

void ClearRecordedFileOpens() { Opens().Clear(); }

}  // namespace WinTest
