/*
 * Gathers compressed entries in memory and lays out a whole archive from them. Add appends one
 * zlib stream to bytes_, which starts with a zeroed header, and notes its place in entries_.
 * Finish works on a copy, where it fills in the header and appends the index, so more entries can
 * be added afterwards.
 */
#include "files/PackArchiveWriter.h"

#include <libdeflate.h>

#include "files/PackArchiveReader.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr uint64_t kRecordFixedSize = 2 + 16;

// Low byte first: 0x01020304 is stored as 04 03 02 01. The four bytes must already exist in out.
void PutWord(std::vector<unsigned char>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void AppendWord(std::vector<unsigned char>& out, uint32_t value) {
    out.resize(out.size() + 4);
    PutWord(out, out.size() - 4, value);
}

}  // namespace

// libdeflate gives null for a level it does not support or when memory runs out, and Add then
// refuses every entry.
PackArchiveWriter::PackArchiveWriter(int level)
    : compressor_(libdeflate_alloc_compressor(level)), bytes_(kHeaderSize, 0) {}

PackArchiveWriter::~PackArchiveWriter() {
    if (compressor_)
        libdeflate_free_compressor(compressor_);
}

bool PackArchiveWriter::Add(std::string_view name, const void* data, size_t size) {
    if (!compressor_ || name.size() > static_cast<size_t>(PackArchiveReader::kMaxNameLength) || size > UINT32_MAX ||
        (!data && size > 0))
        return false;
    // Kept as an offset, since the resize may move the bytes. The first entry starts at 16, right
    // after the header.
    const size_t start = bytes_.size();
    const size_t bound = libdeflate_zlib_compress_bound(compressor_, size);
    bytes_.resize(start + bound);
    const size_t written = libdeflate_zlib_compress(compressor_, data, size, bytes_.data() + start, bound);
    bytes_.resize(start + written);
    // Every offset and the index position must stay within 32 bits.
    const uint64_t indexSize = indexSize_ + kRecordFixedSize + name.size();
    // libdeflate returns 0 when the output does not fit. Cutting back to start leaves the archive
    // as it was before the call, and indexSize_ has not changed yet. A 10-byte name adds 28 bytes
    // to the index.
    if (written == 0 || bytes_.size() + indexSize > UINT32_MAX) {
        bytes_.resize(start);
        return false;
    }
    indexSize_ = indexSize;
    entries_.push_back(Entry{std::string(name), static_cast<uint32_t>(start), static_cast<uint32_t>(size),
                             static_cast<uint32_t>(written)});
    return true;
}

std::vector<unsigned char> PackArchiveWriter::Finish() const {
    std::vector<unsigned char> out(bytes_);
    out.reserve(bytes_.size() + indexSize_);
    PutWord(out, 4, static_cast<uint32_t>(entries_.size()));
    // The index begins where the last stream ends.
    PutWord(out, 8, static_cast<uint32_t>(bytes_.size()));
    for (const Entry& entry : entries_) {
        // Add's limit of 1023 keeps the length within the signed 16 bits the reader expects.
        const auto length = static_cast<uint16_t>(entry.name.size());
        out.push_back(static_cast<unsigned char>(length));
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        AppendWord(out, 0);
        AppendWord(out, entry.dataOffset);
        AppendWord(out, entry.uncompressedSize);
        AppendWord(out, entry.compressedSize);
    }
    return out;
}

std::string BuildPackageList(const std::vector<std::string>& archiveNames) {
    std::string text;
    for (const std::string& name : archiveNames)
        text += name + "\r\n";
    return text;
}
