#pragma once
// A file on disk, opened through the host's C runtime (Windows paths).

#include <cstdio>

#include "files/CVFile.h"

class CVDiskFile : public CVFile {
public:
    CVDiskFile() = default;
    ~CVDiskFile() override;
    CVDiskFile(const CVDiskFile&) = delete;
    CVDiskFile& operator=(const CVDiskFile&) = delete;

    // Mode "rb", with "w" for "r" when flags hold kVFileWrite (which creates or truncates) and "t"
    // for "b" when they hold kVFileText. False when the file cannot be opened.
    bool Open(const char* name, uint32_t flags);

    void Close() override;
    // True only when all count bytes were read.
    bool Read(void* buffer, uint32_t count) override;
    // True when all bytes were written; the file is flushed after each write.
    bool Write(const void* buffer, uint32_t count) override;
    // Origins 5, 6 and any other seek from the start, the current position and the end (so from
    // the end the position is the size plus the offset).
    int32_t Seek(int32_t offset, int32_t origin) override;

private:
    FILE* file_ = nullptr;
};
