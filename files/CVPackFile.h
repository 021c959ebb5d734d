#pragma once
// A pack entry inflated whole into memory at open; reads and seeks are memory copies.

#include "files/CVFile.h"

struct PackEntry;

class CVPackFile : public CVFile {
public:
    // Buffers up to this capacity are kept across closes for later opens.
    static constexpr uint32_t kRetainedCapacity = 1048576;

    CVPackFile() = default;
    ~CVPackFile() override;
    CVPackFile(const CVPackFile&) = delete;
    CVPackFile& operator=(const CVPackFile&) = delete;

    // Inflates the entry into the buffer (grown to exactly its size when too small). False when
    // the buffer cannot be had or the entry does not inflate to its size; the object stays free.
    bool Open(const PackEntry& entry, uint32_t flags);

    // Frees the buffer when it is larger than kRetainedCapacity.
    void Close() override;
    // Copies what is left up to count bytes and advances; true even when fewer bytes (or none)
    // were left, so callers count by the position.
    bool Read(void* buffer, uint32_t count) override;
    // Pack files are read-only: always false.
    bool Write(const void* buffer, uint32_t count) override;
    // Origin 5 sets the position to offset, 6 adds offset, any other sets it to size − offset.
    int32_t Seek(int32_t offset, int32_t origin) override;

    uint32_t GetPosition() const { return position_; }
    uint32_t GetCapacity() const { return capacity_; }
    // The inflated bytes (GetSize() of them) while the object is open.
    const unsigned char* GetData() const { return buffer_; }

private:
    void FreeBuffer();

    uint32_t position_ = 0;
    unsigned char* buffer_ = nullptr;
    uint32_t capacity_ = 0;
};
