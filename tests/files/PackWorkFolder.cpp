/*
 * Sets up what a file-system test needs and takes it down again: a temporary folder entered as the
 * current directory, packs and a package list under its datas folder, and the engine's file hooks.
 * The directory, root path and hooks are shared by the whole process, so each class undoes in its
 * destructor what it set, and two objects of one class must not overlap. The free functions build
 * an archive in memory and find or overwrite its little-endian fields, so a test can change one
 * field at a known place.
 */
#include "tests/files/PackWorkFolder.h"

#include <random>
#include <stdexcept>

#include "files/CVFile.h"
#include "files/NiVFile.h"
#include "files/PackArchiveWriter.h"
#include "files/PackFileSystem.h"
#include "platform/win/WinTestHooks.h"

namespace pettest {

PackWorkFolder::PackWorkFolder() {
    folder_.MakeFolder("datas");
    // A throw here skips the destructor, but the root path is not set yet and folder_ is still
    // destroyed.
    if (!WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()))
        throw std::runtime_error("cannot enter " + folder_.WindowsPath());
    SetVFileRootPath(Root());
}

PackWorkFolder::~PackWorkFolder() {
    SetVFileRootPath("");
    WinTest::ResetCurrentDirectory();
}

std::vector<unsigned char> PackWorkFolder::WriteArchive(const std::string& archive, const PackContents& entries) const {
    std::vector<unsigned char> bytes = BuildArchive(entries);
    WriteArchiveBytes(archive, bytes);
    return bytes;
}

void PackWorkFolder::WriteArchiveBytes(const std::string& archive, const std::vector<unsigned char>& bytes) const {
    folder_.WriteFile("datas/" + archive, std::string(bytes.begin(), bytes.end()));
}

void PackWorkFolder::WritePackageList(const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    folder_.WriteFile("datas/package.cfg", text);
}

void PackWorkFolder::WriteDiskFile(const std::string& name, const std::string& bytes) const {
    folder_.WriteFile(name, bytes);
}

HookedFileSystem::HookedFileSystem() : fileSystem_(std::make_unique<PackFileSystem>()) {
    InstallVFileHooks(fileSystem_.get());
}

HookedFileSystem::~HookedFileSystem() {
    // Runs before fileSystem_ is destroyed, so the hooks are let go while the object still exists.
    ForgetVFileSystem();
    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetFileAccessFunc(nullptr);
}

std::vector<unsigned char> BuildArchive(const PackContents& entries) {
    PackArchiveWriter writer;
    for (const auto& [name, bytes] : entries) {
        if (!writer.Add(name, bytes.data(), bytes.size()))
            throw std::runtime_error("cannot pack " + name);
    }
    return writer.Finish();
}

std::vector<size_t> RecordPositions(const std::vector<unsigned char>& archive) {
    std::vector<size_t> positions;
    size_t at = GetWord(archive, 8);
    for (uint32_t i = 0; i < GetWord(archive, 4); ++i) {
        positions.push_back(at);
        // A record is a 2-byte name length, the name and four 32-bit fields: a 5-byte name takes 2
        // + 5 + 16 = 23 bytes.
        at += 2 + (archive[at] | archive[at + 1] << 8) + 16;
    }
    return positions;
}

uint32_t GetWord(const std::vector<unsigned char>& bytes, size_t at) {
    // The top byte is widened first, as a value of 128 or more shifted by 24 does not fit in an
    // int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutWord(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

void PutHalf(std::vector<unsigned char>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

std::string ReadRest(CVFile& file) {
    std::string out;
    char chunk[4096];
    for (;;) {
        const int32_t before = file.Seek(0, kVFileSeekCurrent);
        // A position at or past the end leaves nothing to read. From the start of a 5000-byte file
        // the rounds read 4096, then 904, then stop.
        const uint32_t left = file.GetSize() > static_cast<uint32_t>(before) ? file.GetSize() - before : 0;
        const uint32_t count = left < sizeof chunk ? left : sizeof chunk;
        if (count == 0 || !file.Read(chunk, count))
            break;
        out.append(chunk, count);
    }
    return out;
}

std::string CompressibleText(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"pet ",   "walks ", "the ",    "garden ", "and ",   "eats ",
                                         "seeds ", "under ", "a ",      "tree ",   "while ", "clouds ",
                                         "drift ", "over ",  "hills\n", "quietly "};
    std::mt19937 random(seed);
    std::string out;
    out.reserve(size + 16);
    while (out.size() < size)
        out += kWords[random() % 16];
    // The longest word has 8 characters, so the text can run over by up to 7, which are cut here.
    out.resize(size);
    return out;
}

std::string RandomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

}  // namespace pettest
