/*
 * Frees a file object by zeroing its flags, and measures a read by the position before and after
 * it.
 */
#include "files/CVFile.h"

void CVFile::Close() { flags_.store(0, std::memory_order_release); }

uint32_t ReadCountingPosition(CVFile& file, void* buffer, uint32_t count) {
    const int32_t before = file.Seek(0, kVFileSeekCurrent);
    file.Read(buffer, count);
    const int32_t after = file.Seek(0, kVFileSeekCurrent);
    return after > before ? static_cast<uint32_t>(after - before) : 0;
}
