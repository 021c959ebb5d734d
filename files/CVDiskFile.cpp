#include "files/CVDiskFile.h"

#include "platform/win/Windows.h"

CVDiskFile::~CVDiskFile() {
    if (file_)
        std::fclose(file_);
}

bool CVDiskFile::Open(const char* name, uint32_t flags) {
    if (!name || flags == 0)
        return false;
    const char mode[] = {(flags & kVFileWrite) ? 'w' : 'r', (flags & kVFileText) ? 't' : 'b', '\0'};
    FILE* file = HostFileOpen(name, mode);
    if (!file)
        return false;
    if (file_)
        std::fclose(file_);
    file_ = file;
    flags_.store(flags, std::memory_order_release);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    size_ = size > 0 ? static_cast<uint32_t>(size) : 0;
    std::fseek(file_, 0, SEEK_SET);
    return true;
}

void CVDiskFile::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    CVFile::Close();
}

bool CVDiskFile::Read(void* buffer, uint32_t count) {
    if (!file_ || (!buffer && count > 0))
        return false;
    return count == 0 || std::fread(buffer, 1, count, file_) == count;
}

bool CVDiskFile::Write(const void* buffer, uint32_t count) {
    if (!file_ || (!buffer && count > 0))
        return false;
    const bool written = count == 0 || std::fwrite(buffer, 1, count, file_) == count;
    std::fflush(file_);
    return written;
}

int32_t CVDiskFile::Seek(int32_t offset, int32_t origin) {
    if (!file_)
        return -1;
    const int whence = origin == kVFileSeekStart ? SEEK_SET : origin == kVFileSeekCurrent ? SEEK_CUR : SEEK_END;
    std::fseek(file_, offset, whence);
    return static_cast<int32_t>(std::ftell(file_));
}
