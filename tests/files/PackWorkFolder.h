#pragma once
// A work folder for the file-system tests: a temporary folder that is the current directory and the
// root path while the object lives, with writers for archives, package lists and disk files.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDataFolder.h"

class CVFile;
class PackFileSystem;

namespace pettest {

using PackContents = std::vector<std::pair<std::string, std::string>>;

class PackWorkFolder {
public:
    PackWorkFolder();
    ~PackWorkFolder();
    PackWorkFolder(const PackWorkFolder&) = delete;
    PackWorkFolder& operator=(const PackWorkFolder&) = delete;

    const TempDataFolder& Files() const { return folder_; }
    // The work path in Windows form, ending in "\\".
    std::string Root() const { return folder_.WindowsPath() + "\\"; }

    // Writes datas/<archive> holding the entries in order; returns the archive's bytes.
    std::vector<unsigned char> WriteArchive(const std::string& archive, const PackContents& entries) const;
    void WriteArchiveBytes(const std::string& archive, const std::vector<unsigned char>& bytes) const;
    // Writes datas/package.cfg from the lines as given, each ended by "\n".
    void WritePackageList(const std::vector<std::string>& lines) const;
    // Writes a file under the work folder ("/" or "\\" separators).
    void WriteDiskFile(const std::string& name, const std::string& bytes) const;

private:
    TempDataFolder folder_;
};

// A file system made in the current directory and installed as the engine's file hooks while the
// object lives; the engine's disk defaults come back after.
class HookedFileSystem {
public:
    HookedFileSystem();
    ~HookedFileSystem();
    HookedFileSystem(const HookedFileSystem&) = delete;
    HookedFileSystem& operator=(const HookedFileSystem&) = delete;

    PackFileSystem& Get() { return *fileSystem_; }

private:
    std::unique_ptr<PackFileSystem> fileSystem_;
};

// The archive bytes for the entries, as PackArchiveWriter makes them.
std::vector<unsigned char> BuildArchive(const PackContents& entries);

// Where each index record of a well-formed archive starts.
std::vector<size_t> RecordPositions(const std::vector<unsigned char>& archive);
// Offsets inside a record, from its start, for a record whose name has nameLength bytes.
inline size_t DataOffsetField(size_t nameLength) { return 2 + nameLength + 4; }
inline size_t UncompressedSizeField(size_t nameLength) { return 2 + nameLength + 8; }
inline size_t CompressedSizeField(size_t nameLength) { return 2 + nameLength + 12; }
uint32_t GetWord(const std::vector<unsigned char>& bytes, size_t at);
void PutWord(std::vector<unsigned char>& bytes, size_t at, uint32_t value);
void PutHalf(std::vector<unsigned char>& bytes, size_t at, uint16_t value);

// Reads a file object from its position to its end, 4096 bytes at a time.
std::string ReadRest(CVFile& file);

// Text that compresses well, of the given size; seed varies it.
std::string CompressibleText(size_t size, uint32_t seed);
// Bytes that do not compress.
std::string RandomBytes(size_t size, uint32_t seed);

}  // namespace pettest
