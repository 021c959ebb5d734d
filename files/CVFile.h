#pragma once
// The file object that every open of the file system hands out, from a pack entry or the disk.
// Objects are pooled: flags 0 marks a free object, any other value one in use by a single opener.

#include <atomic>
#include <cstdint>
#include <string>

// Open flags.
constexpr uint32_t kVFileRead = 1;
constexpr uint32_t kVFileWrite = 2;
constexpr uint32_t kVFileText = 4;

// Seek origins; any other value seeks from the end.
constexpr int32_t kVFileSeekStart = 5;
constexpr int32_t kVFileSeekCurrent = 6;
constexpr int32_t kVFileSeekEnd = 7;

class CVFile {
public:
    // Gives the object back to its pool.
    virtual void Close();
    // True when the read succeeded; see each kind for short reads.
    virtual bool Read(void* buffer, uint32_t count) = 0;
    virtual bool Write(const void* buffer, uint32_t count) = 0;
    // Returns the position after the seek.
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual ~CVFile() = default;

    uint32_t GetFlags() const { return flags_.load(std::memory_order_acquire); }
    bool IsFree() const { return GetFlags() == 0; }
    // The name the object was opened under: the index key for a pack entry, the name passed in for
    // a disk file.
    const std::string& GetName() const { return name_; }
    // The file's size when it was opened.
    uint32_t GetSize() const { return size_; }

protected:
    friend class PackFileSystem;

    // Closing takes no lock, while the next open looks for free objects under the file system's
    // lock on another thread: the flags hand the object over, after everything else is done with it.
    std::atomic<uint32_t> flags_ = 0;
    std::string name_;
    uint32_t size_ = 0;
};

// Reads count bytes and returns how far the read moved the file's position, so that a short read
// from a pack file counts only what it copied (0 when the position did not advance).
uint32_t ReadCountingPosition(CVFile& file, void* buffer, uint32_t count);
