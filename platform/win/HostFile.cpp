// The C-runtime file open and stat on Windows paths.

#include "platform/win/HostPath.h"

#include "platform/win/CallRecorder.h"
#include "platform/win/WinTestHooks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace {

bool HasWildcard(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

petwin::CallRecorder<WinTest::FileOpenCall>& Opens() {
    static auto* recorder = new petwin::CallRecorder<WinTest::FileOpenCall>;
    return *recorder;
}

// The write faults by host path, used up by the open they act on.
class WriteFaults {
public:
    void Set(std::string host, WinTest::WriteFault fault) {
        std::lock_guard lock(mutex_);
        faults_[std::move(host)] = fault;
    }
    // The host path's fault, which is then used up; false when it has none.
    bool Take(const std::string& host, WinTest::WriteFault& fault) {
        std::lock_guard lock(mutex_);
        const auto found = faults_.find(host);
        if (found == faults_.end())
            return false;
        fault = found->second;
        faults_.erase(found);
        return true;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        faults_.clear();
    }

private:
    std::mutex mutex_;
    std::map<std::string, WinTest::WriteFault> faults_;
};

WriteFaults& Faults() {
    static auto* faults = new WriteFaults;
    return *faults;
}

// A stream over an open file whose writes and close fail as on a full disk; reads and seeks reach
// the file.
FILE* FullDiskStream(FILE* file) {
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
        const size_t n = std::fread(buffer, 1, size, static_cast<FILE*>(cookie));
        return n == 0 && std::ferror(static_cast<FILE*>(cookie)) ? -1 : static_cast<ssize_t>(n);
    };
    io.write = [](void*, const char*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        FILE* inner = static_cast<FILE*>(cookie);
        if (fseeko64(inner, *offset, whence) != 0)
            return -1;
        *offset = ftello64(inner);
        return 0;
    };
    io.close = [](void* cookie) -> int {
        std::fclose(static_cast<FILE*>(cookie));
        errno = ENOSPC;
        return -1;
    };
    FILE* stream = fopencookie(file, "r+", io);
    if (!stream) {
        std::fclose(file);
        return nullptr;
    }
    // Unbuffered, so that each write fails as it is made rather than at a later flush.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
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
    const bool writing = mode[0] != 'r' || update;
    std::string host;
    if (HasWildcard(windowsPath) || !HostPath(windowsPath, mode[0] != 'r', host)) {
        errno = ENOENT;
        return nullptr;
    }
    WinTest::WriteFault fault = WinTest::WriteFault::kOpen;
    const bool faulted = writing && Faults().Take(host, fault);
    if (faulted && fault == WinTest::WriteFault::kOpen) {
        errno = EACCES;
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
    if (faulted && fault == WinTest::WriteFault::kWriteAndClose && !(file = FullDiskStream(file)))
        return nullptr;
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

bool FailNextWrite(const char* windowsPath, WriteFault fault) {
    std::string host;
    if (!windowsPath || HasWildcard(windowsPath) || !HostPath(windowsPath, true, host))
        return false;
    Faults().Set(std::move(host), fault);
    return true;
}

void ClearWriteFaults() { Faults().Clear(); }

}  // namespace WinTest
