#include "files/CVPackFile.h"

#include <cstring>

#include "files/PackArchiveReader.h"
#include "files/PackFileSystem.h"
#include "platform/engine/core/NiMemory.h"

CVPackFile::~CVPackFile() { FreeBuffer(); }

bool CVPackFile::Open(const PackEntry& entry, uint32_t flags) {
    if (!entry.reader || flags == 0)
        return false;
    if (capacity_ < entry.uncompressedSize) {
        FreeBuffer();
        // The size comes from the archive: a failed allocation is a failed open, not the end of the process.
        buffer_ = NiAlloc<unsigned char>(entry.uncompressedSize);
        if (!buffer_)
            return false;
        capacity_ = entry.uncompressedSize;
    }
    if (!entry.reader->ReadEntryData(buffer_, entry.uncompressedSize, entry.dataOffset, entry.compressedSize)) {
        if (capacity_ > kRetainedCapacity)
            FreeBuffer();
        return false;
    }
    size_ = entry.uncompressedSize;
    position_ = 0;
    flags_.store(flags, std::memory_order_release);
    return true;
}

void CVPackFile::Close() {
    if (capacity_ > kRetainedCapacity)
        FreeBuffer();
    CVFile::Close();
}

bool CVPackFile::Read(void* buffer, uint32_t count) {
    if (!buffer && count > 0)
        return false;
    if (position_ >= size_)
        return true;
    const uint32_t left = size_ - position_;
    const uint32_t copied = count < left ? count : left;
    if (copied > 0)
        std::memcpy(buffer, buffer_ + position_, copied);
    position_ += copied;
    return true;
}

bool CVPackFile::Write(const void*, uint32_t) { return false; }

// With 100 bytes, offset 10 from the end gives 90, where a disk file would go to 110. Offset -1
// from the start wraps to 4294967295, so the next Read copies nothing.
int32_t CVPackFile::Seek(int32_t offset, int32_t origin) {
    // u32 arithmetic, as the position is kept: a position outside the data reads nothing.
    if (origin == kVFileSeekStart)
        position_ = static_cast<uint32_t>(offset);
    else if (origin == kVFileSeekCurrent)
        position_ += static_cast<uint32_t>(offset);
    else
        position_ = size_ - static_cast<uint32_t>(offset);
    return static_cast<int32_t>(position_);
}

void CVPackFile::FreeBuffer() {
    NiFree(buffer_);
    buffer_ = nullptr;
    capacity_ = 0;
}
