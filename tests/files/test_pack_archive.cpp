// Mounting archives from the package list, the index they make, and the reader's walk and inflation.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/PackArchiveReader.h"
#include "files/PackFileSystem.h"
#include "files/PackNames.h"
#include "tests/files/PackWorkFolder.h"

using pettest::PackContents;
using pettest::PackWorkFolder;

namespace {

// Keeps the order of mounting, so comparing the result checks the order as well as the names.
std::vector<std::string> MountedPaths(const PackFileSystem& fs) {
    std::vector<std::string> paths;
    for (const MountedPack& pack : fs.GetMountedPacks())
        paths.push_back(pack.path);
    return paths;
}

// Open file descriptors of this process.
size_t OpenDescriptors() {
    // The iterator's own descriptor on the folder is counted too, but in every call alike, so it
    // cancels out when two counts are compared.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A failed open gives "<null>", which keeps it apart from an empty file, whose text is "".
std::string OpenAndRead(PackFileSystem& fs, const char* name) {
    CVFile* file = fs.OpenVFile(name, kVFileRead);
    if (!file)
        return "<null>";
    std::string bytes = pettest::ReadRest(*file);
    file->Close();
    return bytes;
}

TEST(PackageList, MountsTheFirstTokenOfEachLineWhoseArchiveExists) {
    PackWorkFolder work;
    // Each archive holds one entry whose text is the archive's own name, so a read tells which
    // archive served it.
    for (const char* archive : {"a.pak", "b.pak", "c.pak", "d.pak"})
        work.WriteArchive(archive, {{std::string("in\\") + archive, archive}});
    // The empty and the blank line give no token, the third archive's line gives c.pak and not the
    // d.pak at its end, and missing.pak has no file. The last line must lose its leading spaces
    // and its carriage return to name d.pak.
    work.WritePackageList({"a.pak", "", "b.pak", "c.pak extra words d.pak", " \t ", "missing.pak", "  d.pak\r"});

    const size_t descriptors = OpenDescriptors();
    PackFileSystem fs;
    EXPECT_EQ(MountedPaths(fs),
              (std::vector<std::string>{"datas\\a.pak", "datas\\b.pak", "datas\\c.pak", "datas\\d.pak"}));
    // Each mounted archive stays open; nothing else does.
    EXPECT_EQ(OpenDescriptors(), descriptors + 4);
    EXPECT_EQ(fs.GetIndex().size(), 4u);
    EXPECT_EQ(OpenAndRead(fs, "in\\c.pak"), "c.pak");
}

TEST(PackageList, WithoutTheListEveryFileComesFromTheDisk) {
    PackWorkFolder work;
    // The archive exists but no list names it, so the folder itself is not searched for archives.
    work.WriteArchive("a.pak", {{"x.txt", "from pack"}});
    work.WriteDiskFile("x.txt", "from disk");

    PackFileSystem fs;
    EXPECT_TRUE(fs.GetMountedPacks().empty());
    EXPECT_EQ(OpenAndRead(fs, "x.txt"), "from disk");
}

TEST(PackageList, WildcardsNameNoArchive) {
    PackWorkFolder work;
    work.WriteArchive("a.pak", {{"x.txt", "from pack"}});
    // Both patterns would match a.pak if the existence check were a pattern search.
    work.WritePackageList({"*.pak", "?.pak"});

    PackFileSystem fs;
    EXPECT_TRUE(fs.GetMountedPacks().empty());
}

TEST(PackageList, NamesTooLongForThePathAreRefusedNotCut) {
    PackWorkFolder work;
    // "datas\\" and 249 characters fill the 255 of an archive path exactly.
    const std::string token(300, 'k');
    // An archive stands under the name that cutting the token would give, so a cut would show up
    // as an extra mount.
    work.WriteArchive(token.substr(0, 249), {{"cut.txt", "cut"}});
    // Read 255 characters at a time, the line's tail would look like a line of its own.
    work.WriteArchive(token.substr(255), {{"tail.txt", "tail"}});
    work.WriteArchive("ok.pak", {{"ok.txt", "ok"}});
    work.WritePackageList({token, "ok.pak"});

    PackFileSystem fs;
    EXPECT_EQ(MountedPaths(fs), std::vector<std::string>{"datas\\ok.pak"});
    // The refusal also holds for a direct call: 6 + 300 = 306 characters fail, while 6 + 249 = 255
    // on the next line still fit.
    EXPECT_FALSE(fs.MountPack(("datas\\" + token).c_str()));
    EXPECT_TRUE(fs.MountPack(("datas\\" + token.substr(0, 249)).c_str()));
}

TEST(PackIndex, KeysAreNormalisedAndTheLastRecordWins) {
    PackWorkFolder work;
    const std::string gbkName = "\xB0\x41\xC4\x5A.DDS";  // trail bytes in the A to Z range
    // The six records of a.pak and b.pak end as four keys: DUP.TXT replaces dup.txt inside one
    // archive, and Models/A.nif of b.pak replaces models\a.nif of a.pak, which was mounted
    // earlier.
    work.WriteArchive("a.pak", {{"Textures/Tree.DDS", "tree"},
                                {"models\\a.nif", "a from a.pak"},
                                {"dup.txt", "first"},
                                {"DUP.TXT", "second"},
                                {gbkName, "gbk"}});
    work.WriteArchive("b.pak", {{"Models/A.nif", "a from b.pak"}});
    work.WriteArchive("empty.pak", {});
    work.WritePackageList({"a.pak", "empty.pak", "b.pak"});

    PackFileSystem fs;
    ASSERT_EQ(fs.GetMountedPacks().size(), 3u);
    // An archive without entries still mounts, keeps its place in the list and does not stop the
    // one after it.
    EXPECT_EQ(fs.GetMountedPacks()[1].reader->GetEntryCount(), 0u);
    std::vector<std::string> keys;
    for (const auto& [key, entry] : fs.GetIndex())
        keys.push_back(key);
    // The keys are expected in ascending order of unsigned bytes, which puts 0xB0 after the
    // letters. Lower-casing goes byte by byte, so the trail bytes 0x41 and 0x5A become 0x61 and
    // 0x7A.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"dup.txt", "models\\a.nif", "textures\\tree.dds", "\xB0\x61\xC4\x7A.dds"}));

    EXPECT_EQ(OpenAndRead(fs, "textures\\tree.dds"), "tree");
    EXPECT_EQ(OpenAndRead(fs, "models\\a.nif"), "a from b.pak");
    EXPECT_EQ(OpenAndRead(fs, "dup.txt"), "second");
    // The name still has its upper-case trail bytes here; it is found because the open normalises
    // it the same way as the mount did.
    EXPECT_EQ(OpenAndRead(fs, "\xB0\x41\xC4\x5A.dds"), "gbk");
}

TEST(PackNames, OnlyAToZAndTheSlashChange) {
    // Zero is left out because it would end the string.
    for (int byte = 1; byte < 256; ++byte) {
        const char text[2] = {static_cast<char>(byte), '\0'};
        std::string out;
        NormalizePackName(out, text);
        const int expected = byte == '/' ? '\\' : (byte >= 'A' && byte <= 'Z') ? byte + 32 : byte;
        // Without the cast, bytes from 0x80 up would compare as negative numbers where char is
        // signed.
        EXPECT_EQ(static_cast<unsigned char>(out[0]), expected) << "byte " << byte;
    }
    // A null name must clear what the output held before, not leave it there.
    std::string out = "stale";
    EXPECT_EQ(NormalizePackName(out, nullptr), "");
}

TEST(PackReader, LargeCompressedDataGoesThroughATemporaryBlock) {
    PackWorkFolder work;
    const std::string small = pettest::CompressibleText(5000, 1);
    const std::string large = pettest::RandomBytes(1200000, 2);  // compresses to more than 1 MB
    work.WriteArchive("a.pak", {{"small", small}, {"large", large}});

    PackArchiveReader reader;
    ASSERT_TRUE(reader.Open("datas\\a.pak"));
    PackIndexRecord first;
    PackIndexRecord second;
    ASSERT_TRUE(reader.FirstEntry(first));
    ASSERT_TRUE(reader.NextEntry(second));
    PackIndexRecord none;
    EXPECT_FALSE(reader.NextEntry(none));
    // Guards the test's premise: if the data fitted the scratch buffer, the checks below would say
    // nothing about the temporary block.
    ASSERT_GT(second.compressedSize, PackArchiveReader::kScratchCapacity);

    std::string out(small.size(), '\0');
    ASSERT_TRUE(reader.ReadEntryData(out.data(), first.uncompressedSize, first.dataOffset, first.compressedSize));
    EXPECT_EQ(out, small);
    const unsigned char* scratch = reader.GetScratchBuffer();
    // Copies the scratch buffer as the small read left it. The large read must then leave both its
    // address and its bytes unchanged, which shows that the compressed data went elsewhere and
    // that the buffer was not regrown.
    const std::vector<unsigned char> before(scratch, scratch + PackArchiveReader::kScratchCapacity);

    out.assign(large.size(), '\0');
    ASSERT_TRUE(reader.ReadEntryData(out.data(), second.uncompressedSize, second.dataOffset, second.compressedSize));
    EXPECT_EQ(out, large);
    EXPECT_EQ(reader.GetScratchBuffer(), scratch);
    EXPECT_EQ(std::memcmp(before.data(), scratch, before.size()), 0);
}

TEST(PackReader, RefusesFilesWithoutAWholeHeader) {
    PackWorkFolder work;
    work.WriteArchiveBytes("empty.pak", {});
    work.WriteArchiveBytes("short.pak", std::vector<unsigned char>(10, 0));
    // Ten bytes end inside the header, whose word at offset 8 alone reaches to byte 12. On Linux a
    // folder, as made on the next line, can be opened for reading and fails only when read.
    work.Files().MakeFolder("datas/folder.pak");

    PackArchiveReader reader;
    EXPECT_FALSE(reader.Open("datas\\empty.pak"));
    EXPECT_FALSE(reader.Open("datas\\short.pak"));
    EXPECT_FALSE(reader.Open("datas\\folder.pak"));
    EXPECT_FALSE(reader.Open("datas\\missing.pak"));
    EXPECT_FALSE(reader.Open(nullptr));
}

}  // namespace
