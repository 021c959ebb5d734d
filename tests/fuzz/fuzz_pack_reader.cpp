// libFuzzer target: arbitrary bytes as a pack archive. Opening it, walking its index and inflating
// every record that the index would keep must never crash, overrun or allocate without bound, and
// each inflation must give the bytes of zlib's uncompress on the same data. The one tolerated
// difference: libdeflate accepts a few reserved code symbols (lengths 286-287, distances 30-31, a
// one-codeword precode) that zlib refuses; no compressor emits them and the Adler-32 still has to
// match, so such a stream may inflate here where zlib would fail it.

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/PackArchiveReader.h"

namespace {

// Keeps each run short; the reader itself bounds sizes by the file.
constexpr uint32_t kMaxInflatedSize = 1u << 24;
constexpr int kMaxRecords = 64;

const std::string& ArchivePath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/fuzz-pack-" + std::to_string(getpid()) + ".pak";
    }();
    return path;
}

bool WriteArchive(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteArchive(data, size))
        return 0;
    PackArchiveReader reader;
    // A rooted path: the host path itself, on drive C:.
    if (!reader.Open(ArchivePath().c_str()))
        return 0;

    PackIndexRecord record;
    int records = 0;
    for (bool more = reader.FirstEntry(record); more && records < kMaxRecords;
         more = reader.NextEntry(record), ++records) {
        if (record.name.size() > static_cast<size_t>(PackArchiveReader::kMaxNameLength))
            std::abort();
        if (!reader.EntryDataFits(record) || record.uncompressedSize > kMaxInflatedSize)
            continue;

        std::vector<unsigned char> out(record.uncompressedSize + 1);
        const bool inflated =
            reader.ReadEntryData(out.data(), record.uncompressedSize, record.dataOffset, record.compressedSize);

        std::vector<unsigned char> expected(record.uncompressedSize + 1);
        uLongf length = record.uncompressedSize;
        const bool zlibInflated =
            uncompress(expected.data(), &length, data + record.dataOffset, record.compressedSize) == Z_OK &&
            length == record.uncompressedSize;
        if (zlibInflated && !inflated)
            std::abort();
        if (inflated && zlibInflated && std::memcmp(out.data(), expected.data(), record.uncompressedSize) != 0)
            std::abort();
    }
    return 0;
}
