// The file-access service: where names are, stdio-like reads, packed data, engine streams and the
// singleton's lifetime.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/CResource.h"
#include "files/CVFile.h"
#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/files/AssetFiles.h"
#include "tests/files/ResourceTest.h"

namespace {

using assettest::ResourceTest;

// Runs CResource over a work folder with one archive and loose files, where data\both.txt exists
// in both places to show which one wins. The package list is read when the file system is built,
// so a test that needs another list writes it before Start, or between DestroyInstance and
// CreateInstance. Open files come from pools of fixed size, which is why tests close what they
// open or call CloseAll. LoadNiStreamTest sets up its own files and checks engine streams in the
// same way.
const std::string kEighteen = "abcdefghijklmnopqr";

class ResourceManagerTest : public ResourceTest {
protected:
    ResourceManagerTest() {
        work_.WriteArchive("a.pak", {{"data\\eighteen.bin", kEighteen},
                                     {"data\\both.txt", "pack copy"},
                                     {"data\\pack.txt", "only in the pack"}});
        work_.WritePackageList({"a.pak"});
        work_.WriteDiskFile("data/both.txt", "disk copy");
        work_.WriteDiskFile("data/disk.txt", "only on disk");
    }
};

TEST_F(ResourceManagerTest, WhereIsAsksTheDiskFirst) {
    CResource& resource = Start();
    // The value 1 stands for the disk, 2 for a pack and 0 for nowhere, and Exists is true where
    // the value is not 0. Pack names match whatever their case and slashes; a null name is simply
    // not found.
    struct Case {
        const char* name;
        int32_t where;
        bool exists;
    };
    for (const Case& c :
         {Case{"data\\disk.txt", 1, true}, Case{"data\\pack.txt", 2, true}, Case{"Data/Pack.TXT", 2, true},
          Case{"data\\both.txt", 1, true}, Case{"data\\none.txt", 0, false}, Case{nullptr, 0, false}}) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(resource.WhereIs(c.name), c.where);
        EXPECT_EQ(resource.Exists(c.name), c.exists);
    }
}

TEST_F(ResourceManagerTest, ReadCountsBytesAndSeekAlwaysGivesZero) {
    CResource& resource = Start();
    CVFile* file = resource.Open("data\\eighteen.bin", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(resource.GetSize(file), 18u);

    // Origins 0, 1 and 2 are the start, the current position and the end (a pack file's size minus
    // the offset).
    struct Step {
        int32_t offset, origin, position;
    };
    // The positions follow from each other: 10 from the start, 10 + 3 = 13, 13 - 5 = 8, then 18 -
    // 4 = 14 from the end. The last step returns to 10 for the reads below.
    for (const Step& s : {Step{10, 0, 10}, Step{3, 1, 13}, Step{-5, 1, 8}, Step{4, 2, 14}, Step{10, 0, 10}}) {
        EXPECT_EQ(resource.Seek(file, s.offset, s.origin), 0);
        EXPECT_EQ(resource.Tell(file), s.position);
    }

    char buffer[40] = {};
    // The call asks for 4 x 10 = 40 bytes, but from position 10 only 18 - 10 = 8 are left. The
    // result counts bytes, where fread would report 2 whole items.
    EXPECT_EQ(resource.Read(buffer, 4, 10, file), 8u);
    EXPECT_EQ(std::string(buffer, 8), "klmnopqr");
    EXPECT_EQ(resource.Read(buffer, 4, 10, file), 0u);
    resource.Close(file);

    // A disk file reads the same way.
    file = resource.Open("data\\disk.txt", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(resource.Read(buffer, 1, 5, file), 5u);
    EXPECT_EQ(resource.Tell(file), 5);
    resource.Close(file);
}

TEST_F(ResourceManagerTest, ReadRefusesASizeTimesCountBeyond32Bits) {
    CResource& resource = Start();
    CVFile* file = resource.Open("data\\eighteen.bin", "rb");
    ASSERT_NE(file, nullptr);
    struct Case {
        uint32_t size, count, read;
    };
    // Wrapped to 32 bits the first three would ask for 8, 8 and 1 bytes.
    for (const Case& c : {Case{2, 0x80000004u, 0}, Case{3, 0x55555558u, 0}, Case{0xFFFFFFFFu, 0xFFFFFFFFu, 0},
                          Case{1, 0xFFFFFFFFu, 8}}) {
        SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.count));
        resource.Seek(file, 10, 0);
        // Eight bytes are enough even for the last case, which asks for 4294967295: from offset 10
        // the file has only 8 left.
        char buffer[8] = {};
        EXPECT_EQ(resource.Read(buffer, c.size, c.count, file), c.read);
        // A refused read leaves the position at 10. The last product still fits into 32 bits, so
        // it is an ordinary read that stops at the end, 18.
        EXPECT_EQ(resource.Tell(file), static_cast<int32_t>(10 + c.read));
        EXPECT_EQ(std::string(buffer, c.read), kEighteen.substr(10, c.read));
    }
    resource.Close(file);
}

TEST_F(ResourceManagerTest, NullFilesAndModesWithoutFlagsGiveNothing) {
    CResource& resource = Start();
    char buffer[4];
    EXPECT_EQ(resource.Read(buffer, 1, 4, nullptr), 0u);
    EXPECT_EQ(resource.Seek(nullptr, 1, 0), 0);
    EXPECT_EQ(resource.Tell(nullptr), 0);
    EXPECT_EQ(resource.GetSize(nullptr), 0u);
    resource.Close(nullptr);

    // A mode without "r", "w" or "t" opens nothing and takes no object from the pools.
    for (const char* mode : {"a", "", "b"})
        EXPECT_EQ(resource.Open("data\\disk.txt", mode), nullptr);
    EXPECT_EQ(resource.Open("data\\disk.txt", nullptr), nullptr);
    std::vector<CVFile*> disk;
    for (int i = 0; i < PackFileSystem::kDiskPoolSize; ++i)
        disk.push_back(resource.Open("data\\disk.txt", "r"));
    for (CVFile* file : disk)
        EXPECT_NE(file, nullptr);
    // The pool is used up exactly here. Had a refused open above kept an object, one of the opens
    // in the loop would already have failed.
    EXPECT_EQ(resource.Open("data\\disk.txt", "r"), nullptr);
    for (CVFile* file : disk)
        resource.Close(file);
}

TEST_F(ResourceManagerTest, PackedDataServesOnlyPackEntriesAndHoldsItsFileUntilCloseAll) {
    CResource& resource = Start();
    const unsigned char* data = nullptr;
    uint32_t size = 0;
    for (const char* name : {"data\\disk.txt", "data\\both.txt", "data\\none.txt"}) {
        SCOPED_TRACE(name);
        // The name data\both.txt is refused although the pack holds it, because the disk copy
        // comes first. A failed call leaves the output pointer as it was.
        EXPECT_FALSE(resource.GetPackedData(name, &data, &size));
        EXPECT_EQ(data, nullptr);
    }
    ASSERT_TRUE(resource.GetPackedData("data\\pack.txt", &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), "only in the pack");

    // Every call keeps a pack file open: the pool of 100 runs out and later pack opens go to the
    // disk, where the name is missing.
    for (int i = 1; i < PackFileSystem::kPackPoolSize; ++i)
        ASSERT_TRUE(resource.GetPackedData("data\\eighteen.bin", nullptr, nullptr)) << i;
    // The loop starts at 1 because the call for pack.txt already holds a file: 1 + 99 = 100. Its
    // null arguments show that a caller may leave out both results.
    EXPECT_FALSE(resource.GetPackedData("data\\pack.txt", &data, &size));
    EXPECT_EQ(resource.Open("data\\pack.txt", "rb"), nullptr);

    resource.CloseAll();
    // Data handed out earlier belongs to files that CloseAll has closed, so it is fetched again
    // before it is read.
    ASSERT_TRUE(resource.GetPackedData("data\\eighteen.bin", &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), kEighteen);
    resource.CloseAll();
}

TEST_F(ResourceManagerTest, PackedDataOfAnEntryThatDoesNotInflateFails) {
    // The stored size is one byte more than the stream gives.
    std::vector<unsigned char> archive = pettest::BuildArchive({{"data\\short.bin", "twelve bytes"}});
    const size_t record = pettest::RecordPositions(archive).at(0);
    // The place of the size field depends on the length of the entry's name, so the helper needs
    // that length. The text has 12 bytes, and the record now says 13.
    pettest::PutWord(archive, record + pettest::UncompressedSizeField(std::strlen("data\\short.bin")), 13);
    work_.WriteArchiveBytes("b.pak", archive);
    work_.WritePackageList({"a.pak", "b.pak"});
    CResource& resource = Start();

    const unsigned char* data = nullptr;
    uint32_t size = 7;
    // The entry is still found, since the lookup does not inflate it; the wrong size shows only
    // when the data is asked for.
    EXPECT_EQ(resource.WhereIs("data\\short.bin"), 2);
    EXPECT_FALSE(resource.GetPackedData("data\\short.bin", &data, &size));
    EXPECT_EQ(data, nullptr);
    // Starting from 7 tells an untouched size from one set to 0 or 13.
    EXPECT_EQ(size, 7u);
}

TEST_F(ResourceManagerTest, DestroyAndCreateBuildAFreshFileSystemFromTheList) {
    Start();
    PackFileSystem* first = GetVFileSystem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CResource::GetInstance()->GetFileSystem(), first);
    // The archive with this entry is not written yet; after the rebuild below the same name is
    // found in a pack.
    EXPECT_EQ(CResource::GetInstance()->WhereIs("data\\other.txt"), 0);

    CResource::DestroyInstance();
    // Destroying the service also clears the global file system pointer, so that pointer must be
    // fetched again afterwards.
    EXPECT_EQ(GetVFileSystem(), nullptr);

    work_.WriteArchive("c.pak", {{"data\\other.txt", "new archive"}});
    work_.WritePackageList({"a.pak", "c.pak"});
    CResource::CreateInstance();
    PackFileSystem* second = GetVFileSystem();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CResource::GetInstance()->GetFileSystem(), second);
    // The old file system is gone and its address may be used again, so the new one is recognised
    // by its two packs and not by a different pointer.
    EXPECT_EQ(second->GetMountedPacks().size(), 2u);
    EXPECT_EQ(CResource::GetInstance()->WhereIs("data\\other.txt"), 2);

    // GetInstance after a shutdown makes one again.
    CResource::DestroyInstance();
    EXPECT_NE(CResource::GetInstance(), nullptr);
    EXPECT_NE(GetVFileSystem(), nullptr);
}

// Builds models that hold a single text note, so that the note read back tells which file was
// loaded.
class LoadNiStreamTest : public ResourceTest {
protected:
    static std::string NoteNif(const char* value) {
        NiPointer<NiStringExtraData> note = new NiStringExtraData("note", value);
        return restest::NifBytes({note});
    }

    static std::string NoteOf(const NiStream& stream, unsigned int index) {
        const auto* note = NiDynamicCast(NiStringExtraData, stream.GetObjectAt(index));
        // An object of another class, or a note without a value, gives an empty text, so the
        // comparison fails instead of reading through null.
        return note && note->GetValue().Exists() ? note->GetValue().c_str() : "";
    }
};

TEST_F(LoadNiStreamTest, LoadsFromPackOrDiskAndLooksBesideTheModel) {
    work_.WriteArchive("a.pak", {{"data\\models\\packed.nif", NoteNif("from the pack")}});
    work_.WritePackageList({"a.pak"});
    work_.WriteDiskFile("data/loose/disk.nif", NoteNif("from the disk"));
    CResource& resource = Start();

    struct Case {
        std::string path;
        const char* note;
        std::string folder;
    };
    for (const Case& c :
         {Case{"Data/Models/packed.nif", "from the pack", "Data\\Models\\"},
          Case{work_.Root() + "Data\\Models\\Packed.NIF", "from the pack", work_.Root() + "Data\\Models\\"},
          Case{"data\\loose\\disk.nif", "from the disk", "data\\loose\\"}}) {
        SCOPED_TRACE(c.path);
        // Each case has its own stream, so the count of one object belongs to this load alone.
        NiStream stream;
        ASSERT_TRUE(resource.LoadNiStream(c.path.c_str(), &stream));
        EXPECT_EQ(stream.GetObjectCount(), 1u);
        EXPECT_EQ(NoteOf(stream, 0), c.note);
        ASSERT_NE(stream.GetSearchPath(), nullptr);
        // The folder is taken from the path as the caller wrote it, up to the last separator, with
        // slashes turned into backslashes and the case kept: Data/Models/packed.nif gives
        // Data\Models\.
        EXPECT_EQ(stream.GetSearchPath()->GetReferencePath(), c.folder);
    }

    NiStream stream;
    EXPECT_FALSE(resource.LoadNiStream("data\\missing.nif", &stream));
    // A load that finds no file leaves the stream empty.
    EXPECT_EQ(stream.GetObjectCount(), 0u);
    EXPECT_FALSE(resource.LoadNiStream(nullptr, &stream));
    EXPECT_FALSE(resource.LoadNiStream("data\\loose\\disk.nif", nullptr));
}

TEST_F(LoadNiStreamTest, ALongPathIsNeverCutShort) {
    // A file named by the first 259 characters of a 300-character path.
    const std::string longName = std::string("data\\") + std::string(295, 'n');
    // With a terminator, 259 characters fill a Windows MAX_PATH buffer of 260. A path cut to that
    // length would name the file written here.
    const std::string cut = longName.substr(0, 259);
    work_.WriteDiskFile(cut, NoteNif("the shorter file"));
    CResource& resource = Start();

    NiStream stream;
    // Loading the shorter name first proves that its file is readable, so the failure below comes
    // from the longer name alone.
    ASSERT_TRUE(resource.LoadNiStream(cut.c_str(), &stream));
    NiStream other;
    EXPECT_FALSE(resource.LoadNiStream(longName.c_str(), &other));
    EXPECT_EQ(other.GetObjectCount(), 0u);
}

}  // namespace
