#pragma once
// Builds pack archives in the layout PackArchiveReader reads, and the package list that names them.
// Used by the tools and the tests; the library itself never writes archives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

class PackArchiveWriter {
public:
    // level: the zlib compression level, 0 (stored) to 12.
    explicit PackArchiveWriter(int level = 6);
    ~PackArchiveWriter();
    PackArchiveWriter(const PackArchiveWriter&) = delete;
    PackArchiveWriter& operator=(const PackArchiveWriter&) = delete;

    // Compresses the data and records it under name (stored as given: relative to the work path,
    // "\\" or "/" separators, any case). False when the name exceeds 1023 bytes or the archive
    // would outgrow 32-bit offsets.
    bool Add(std::string_view name, const void* data, size_t size);
    size_t GetEntryCount() const { return entries_.size(); }

    // The archive: the 16-byte header, the entries' zlib streams in the order added, then the index.
    std::vector<unsigned char> Finish() const;

private:
    struct Entry {
        std::string name;
        uint32_t dataOffset;
        uint32_t uncompressedSize;
        uint32_t compressedSize;
    };

    libdeflate_compressor* compressor_;
    std::vector<unsigned char> bytes_;
    std::vector<Entry> entries_;
    uint64_t indexSize_ = 0;
};

// The text of "datas\\package.cfg": one archive file name per line (CR LF line ends).
std::string BuildPackageList(const std::vector<std::string>& archiveNames);
