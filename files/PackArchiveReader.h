#pragma once
// One mounted pack archive: its header, a walk over its index records and the inflation of an
// entry's data. The archive stays open from Open to Release.
//
// Layout (little-endian): a 16-byte header {u32 reserved, u32 entry count, u32 index offset,
// u32 reserved}; at the index offset, entry-count records {i16 name length, name bytes, u32 unused,
// u32 data offset, u32 uncompressed size, u32 compressed size}; each entry's data is one zlib stream.

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/PackInflater.h"

// An index record as read from the archive.
struct PackIndexRecord {
    std::string name;
    uint32_t unused = 0;
    uint32_t dataOffset = 0;
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
};

class PackArchiveReader {
public:
    static constexpr uint32_t kScratchCapacity = 1048576;
    static constexpr int32_t kMaxNameLength = 1023;

    PackArchiveReader() = default;
    ~PackArchiveReader();
    PackArchiveReader(const PackArchiveReader&) = delete;
    PackArchiveReader& operator=(const PackArchiveReader&) = delete;

    // Opens the archive (a Windows path, read in binary) and reads its header. False for a missing,
    // empty or unreadable file, or one shorter than the header.
    bool Open(const char* archivePath);

    // The walk over the index. Each gives false at the end of the index, and also at the first
    // record that is malformed (a name length outside 0..1023, or a record that runs past the end
    // of the file): the records before it stay valid, the rest of the index is not read.
    bool FirstEntry(PackIndexRecord& out);
    bool NextEntry(PackIndexRecord& out);

    // Whether a record's data lies inside the archive and its stated size could come out of that
    // many compressed bytes. Records that fail this are not worth indexing.
    bool EntryDataFits(const PackIndexRecord& record) const;

    // Inflates compressedSize bytes at dataOffset into destination, which must give exactly
    // destinationSize bytes. Compressed data of up to 1 MB goes through the scratch buffer, larger
    // data through a temporary block. Not thread-safe: the caller serialises all reads of one reader.
    bool ReadEntryData(void* destination, uint32_t destinationSize, uint32_t dataOffset, uint32_t compressedSize);

    // Frees the scratch buffer and closes the file.
    void Release();

    uint32_t GetEntryCount() const { return ReadHeaderWord(4); }
    uint32_t GetIndexOffset() const { return ReadHeaderWord(8); }
    int64_t GetFileSize() const { return fileSize_; }
    const unsigned char* GetScratchBuffer() const { return scratch_; }

private:
    uint32_t ReadHeaderWord(int offset) const;

    unsigned char* scratch_ = nullptr;
    uint32_t scratchCapacity_ = 0;
    FILE* file_ = nullptr;
    // Wide enough for every offset a u32 can name.
    int64_t fileSize_ = 0;
    unsigned char header_[16] = {};
    int32_t currentIndex_ = -1;
    uint32_t nextRecordPosition_ = 0;
    PackInflater inflater_;
};
