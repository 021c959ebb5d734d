#include "files/PackArchiveReader.h"

#include <cstring>
#include <memory>

#include "platform/engine/core/NiMemory.h"
#include "platform/win/Windows.h"

namespace {

constexpr uint32_t kHeaderSize = 16;
// A name length, the name, then four u32 words.
constexpr uint32_t kRecordFixedSize = 2 + 16;
// Deflate's best case codes a 258-byte match in 2 bits, so no stream inflates to more than 1032
// times its own size.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t ReadWord(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

PackArchiveReader::~PackArchiveReader() { Release(); }

bool PackArchiveReader::Open(const char* archivePath) {
    Release();
    if (!archivePath)
        return false;
    scratch_ = NiAlloc<unsigned char>(kScratchCapacity);
    if (!scratch_ || !inflater_.IsReady())
        return false;
    scratchCapacity_ = kScratchCapacity;
    file_ = HostFileOpen(archivePath, "rb");
    if (!file_)
        return false;

    if (std::fseek(file_, 0, SEEK_END) != 0) {
        Release();
        return false;
    }
    const long size = std::ftell(file_);
    fileSize_ = size > 0 ? size : 0;
    if (fileSize_ == 0 || std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fread(header_, 1, kHeaderSize, file_) != kHeaderSize) {
        Release();
        return false;
    }
    currentIndex_ = -1;
    nextRecordPosition_ = GetIndexOffset();
    return true;
}

bool PackArchiveReader::FirstEntry(PackIndexRecord& out) {
    if (!file_ || GetEntryCount() == 0)
        return false;
    currentIndex_ = -1;
    nextRecordPosition_ = GetIndexOffset();
    return NextEntry(out);
}

bool PackArchiveReader::NextEntry(PackIndexRecord& out) {
    if (!file_)
        return false;
    // The count is compared for equality, as a u32; a broken record ends the walk for good by
    // leaving the index at the count.
    const uint32_t index = static_cast<uint32_t>(currentIndex_) + 1;
    if (index == GetEntryCount())
        return false;
    const uint32_t count = GetEntryCount();
    currentIndex_ = static_cast<int32_t>(index);
    auto stop = [&] {
        currentIndex_ = static_cast<int32_t>(count - 1);
        return false;
    };

    const uint64_t start = nextRecordPosition_;
    if (start + kRecordFixedSize > static_cast<uint64_t>(fileSize_))
        return stop();
    unsigned char lengthBytes[2];
    if (std::fseek(file_, static_cast<long>(start), SEEK_SET) != 0 || std::fread(lengthBytes, 1, 2, file_) != 2)
        return stop();
    const int32_t nameLength = static_cast<int16_t>(static_cast<uint16_t>(lengthBytes[0] | lengthBytes[1] << 8));
    if (nameLength < 0 || nameLength > kMaxNameLength)
        return stop();
    const uint64_t end = start + kRecordFixedSize + static_cast<uint64_t>(nameLength);
    // The next record's position is a u32 too: a record that ends beyond it cannot be followed.
    if (end > static_cast<uint64_t>(fileSize_) || end > UINT32_MAX)
        return stop();

    char name[kMaxNameLength + 1];
    unsigned char words[16];
    if (std::fread(name, 1, static_cast<size_t>(nameLength), file_) != static_cast<size_t>(nameLength) ||
        std::fread(words, 1, sizeof words, file_) != sizeof words)
        return stop();
    name[nameLength] = '\0';
    out.name.assign(name, static_cast<size_t>(nameLength));
    out.unused = ReadWord(words);
    out.dataOffset = ReadWord(words + 4);
    out.uncompressedSize = ReadWord(words + 8);
    out.compressedSize = ReadWord(words + 12);
    nextRecordPosition_ = static_cast<uint32_t>(end);
    return true;
}

bool PackArchiveReader::EntryDataFits(const PackIndexRecord& record) const {
    const uint64_t end = static_cast<uint64_t>(record.dataOffset) + record.compressedSize;
    return end <= static_cast<uint64_t>(fileSize_) &&
           record.uncompressedSize <= kMaxInflateRatio * record.compressedSize;
}

bool PackArchiveReader::ReadEntryData(void* destination, uint32_t destinationSize, uint32_t dataOffset,
                                      uint32_t compressedSize) {
    if (!file_)
        return false;
    // Sizes come from the archive: never read or allocate for data the file does not hold.
    if (static_cast<uint64_t>(dataOffset) + compressedSize > static_cast<uint64_t>(fileSize_))
        return false;
    if (std::fseek(file_, static_cast<long>(dataOffset), SEEK_SET) != 0)
        return false;

    // A failed allocation is a failed read, which the caller answers from the disk.
    std::unique_ptr<unsigned char, decltype(&NiFree)> temporary(nullptr, &NiFree);
    unsigned char* source = scratch_;
    if (compressedSize > scratchCapacity_) {
        temporary.reset(NiAlloc<unsigned char>(compressedSize));
        if (!temporary)
            return false;
        source = temporary.get();
    }
    if (std::fread(source, 1, compressedSize, file_) != compressedSize)
        return false;
    return inflater_.Inflate(destination, destinationSize, source, compressedSize);
}

void PackArchiveReader::Release() {
    NiFree(scratch_);
    scratch_ = nullptr;
    scratchCapacity_ = 0;
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    fileSize_ = 0;
    std::memset(header_, 0, sizeof header_);
    currentIndex_ = -1;
    nextRecordPosition_ = 0;
}

uint32_t PackArchiveReader::ReadHeaderWord(int offset) const { return ReadWord(header_ + offset); }
