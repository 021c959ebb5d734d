// Opening through the file system: pack or disk, the root path, the pools, seeks and sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/PackFileSystem.h"
#include "tests/files/PackWorkFolder.h"

using pettest::PackWorkFolder;

namespace {

// 598 characters in folders of 58, since a host file name has at most 255.
std::string LongName() {
    // Ten folders of 58 letters and a backslash make 590 characters, and "long.txt" adds 8.
    std::string name;
    for (int i = 0; i < 10; ++i)
        name += std::string(58, 'n') + "\\";
    return name + "long.txt";
}

// A work folder whose package list mounts one archive, with disk files beside it.
class VFileTest : public testing::Test {
protected:
    VFileTest() {
        // data\a.nif and the long name exist in the pack and on the disk with different text, so
        // the content that is read tells which side served the open. small.bin and large.bin lie
        // on either side of the one-megabyte buffer limit.
        work_.WriteArchive("a.pak", {{"data\\a.nif", "nif from pack"},
                                     {"data\\pack.txt", "only in the pack"},
                                     {"small.bin", pettest::CompressibleText(100 * 1024, 1)},
                                     {"large.bin", pettest::CompressibleText(2 * 1024 * 1024, 2)},
                                     {LongName(), "long key"}});
        work_.WritePackageList({"a.pak"});
        work_.WriteDiskFile("data/a.nif", "nif from disk");
        work_.WriteDiskFile("data/disk.txt", "only on disk");
        work_.WriteDiskFile(LongName(), "long name on disk");
        // Built last, so that the archive and its list already exist when the file system looks
        // for them.
        fs_ = std::make_unique<PackFileSystem>();
    }

    // A failed open becomes the text "<null>", which lets the tables below compare success and
    // failure alike. Closing here returns the object to its pool, so long tables don't run out of
    // objects.
    std::string ReadAndClose(CVFile* file) {
        if (!file)
            return "<null>";
        std::string bytes = pettest::ReadRest(*file);
        file->Close();
        return bytes;
    }

    PackWorkFolder work_;
    // Declared after work_, so it is destroyed first, before the folder that holds its files.
    std::unique_ptr<PackFileSystem> fs_;
};

TEST_F(VFileTest, OpensFromThePackOrTheDisk) {
    struct Case {
        std::string name;
        uint32_t flags;
        const char* content;
        std::string objectName;
    };
    const std::string root = work_.Root();
    // An upper-case root must be recognised too, so the root is compared without regard to case.
    std::string upperRoot = root;
    for (char& c : upperRoot)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const std::vector<Case> cases = {
        {root + "data\\a.nif", kVFileRead, "nif from pack", "data\\a.nif"},
        {upperRoot + "DATA\\A.NIF", kVFileRead, "nif from pack", "data\\a.nif"},
        {"Data/A.nif", kVFileRead, "nif from pack", "data\\a.nif"},
        {"data\\a.nif", kVFileRead | kVFileText, "nif from pack", "data\\a.nif"},
        {"data\\pack.txt", kVFileRead, "only in the pack", "data\\pack.txt"},
        {"data\\disk.txt", kVFileRead, "only on disk", "data\\disk.txt"},
        {root + "data\\disk.txt", kVFileRead, "only on disk", root + "data\\disk.txt"},
        // Past 511 characters after the root the index is not asked.
        {root + LongName(), kVFileRead, "long name on disk", root + LongName()},
        {LongName(), kVFileRead, "long key", LongName()},
        {"data\\missing.txt", kVFileRead, "<null>", ""},
        {std::string(1500, 'x'), kVFileRead, "<null>", ""},
        {"data\\a.nif", 0, "<null>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 80));
        CVFile* file = fs_->OpenVFile(c.name.c_str(), c.flags);
        if (file) {
            // A file from the pack carries its index key, in lower case with backslashes and no
            // root. A file from the disk keeps the name it was asked for, root included.
            EXPECT_EQ(file->GetName(), c.objectName);
        }
        // The long name shows that the length limit belongs to rooted names: with the root it is
        // read from the disk, without it the 598-character key is found in the pack. With flags of
        // 0 even an existing file does not open.
        EXPECT_EQ(ReadAndClose(file), c.content);
    }
    EXPECT_EQ(fs_->OpenVFile(nullptr, kVFileRead), nullptr);
}

TEST_F(VFileTest, WritingAlwaysGoesToTheDisk) {
    CVFile* file = fs_->OpenVFile("data\\a.nif", kVFileWrite);
    ASSERT_NE(file, nullptr);
    // Opening for writing empties the disk file at once, before anything is written.
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_TRUE(file->Write("new", 3));
    file->Close();
    EXPECT_EQ(work_.Files().ReadFile("data/a.nif"), "new");
    // The index still serves the pack's bytes to readers.
    EXPECT_EQ(ReadAndClose(fs_->OpenVFile("data\\a.nif", kVFileRead)), "nif from pack");
}

TEST_F(VFileTest, ExistenceAsksTheIndexWithoutStrippingTheRoot) {
    struct Case {
        std::string name;
        uint8_t flags;
        bool exists;
    };
    // The flags choose where to look, and one match is enough; with 0 nothing is searched.
    // OpenVFile serves the rooted data\a.nif from the pack, yet the index check denies it, so a
    // caller who tests the index before opening must pass the name without the root.
    const std::vector<Case> cases = {
        {"data\\a.nif", kVFileInIndex, true},
        {"DATA/A.NIF", kVFileInIndex, true},
        {work_.Root() + "data\\a.nif", kVFileInIndex, false},
        {work_.Root() + "data\\a.nif", kVFileOnDisk, true},
        {"data\\pack.txt", kVFileOnDisk, false},
        {"data\\pack.txt", kVFileInIndex | kVFileOnDisk, true},
        {"data\\disk.txt", kVFileInIndex, false},
        {"data\\disk.txt", kVFileInIndex | kVFileOnDisk, true},
        {"data\\missing.txt", kVFileInIndex | kVFileOnDisk, false},
        {"data\\a.nif", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " flags " + std::to_string(c.flags));
        EXPECT_EQ(fs_->VFileExists(c.name.c_str(), c.flags), c.exists);
    }
}

TEST_F(VFileTest, ModeTextsGiveTheFlags) {
    struct Case {
        const char* mode;
        uint32_t flags;
    };
    // Each letter adds its own bit: r is 1, w is 2 and t is 4, so "rt" gives 5 and "r+w" gives 3.
    // The b and the + add nothing.
    for (const Case& c : std::vector<Case>{{"r", 1}, {"rb", 1}, {"rt", 5}, {"w", 2}, {"wt", 6}, {"r+w", 3}}) {
        SCOPED_TRACE(c.mode);
        CVFile* file = OpenVFileByMode("data\\disk.txt", c.mode, fs_.get());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetFlags(), c.flags);
        file->Close();
        // A mode with w can empty the file, so its text is put back for the next round.
        work_.WriteDiskFile("data/disk.txt", "only on disk");
    }
    // A mode naming none of r, w and t opens nothing and takes no object.
    CVFile* firstFree = fs_->GetFreeFile(FilePool::Disk);
    EXPECT_EQ(OpenVFileByMode("data\\disk.txt", "a", fs_.get()), nullptr);
    EXPECT_EQ(OpenVFileByMode("data\\disk.txt", "", fs_.get()), nullptr);
    EXPECT_EQ(OpenVFileByMode("data\\disk.txt", "r", nullptr), nullptr);
    // GetFreeFile does not claim what it returns, so getting the same object again shows that the
    // refused opens took none.
    EXPECT_EQ(fs_->GetFreeFile(FilePool::Disk), firstFree);
    EXPECT_TRUE(firstFree->IsFree());
}

TEST_F(VFileTest, TheDiskPoolHoldsTenFiles) {
    std::vector<CVFile*> open;
    for (int i = 0; i < PackFileSystem::kDiskPoolSize; ++i) {
        open.push_back(fs_->OpenVFile("data\\disk.txt", kVFileRead));
        ASSERT_NE(open.back(), nullptr);
    }
    // With the pool used up the open fails with null; it neither waits nor takes over a file in
    // use.
    EXPECT_EQ(fs_->OpenVFile("data\\disk.txt", kVFileRead), nullptr);
    // Pack entries still open: they have their own pool.
    EXPECT_EQ(ReadAndClose(fs_->OpenVFile("data\\pack.txt", kVFileRead)), "only in the pack");
    open[4]->Close();
    // The object closed above is the only free one, so the next open has to return that same
    // pointer.
    EXPECT_EQ(fs_->OpenVFile("data\\disk.txt", kVFileRead), open[4]);
    // open[4] is in use again by now, so the list once more holds ten open files and each is
    // closed once.
    for (CVFile* file : open)
        file->Close();
}

TEST_F(VFileTest, AFullPackPoolFallsBackToTheDisk) {
    std::vector<CVFile*> open;
    for (int i = 0; i < PackFileSystem::kPackPoolSize; ++i) {
        // The same entry is opened each time: an open takes one object from the pool, even if the
        // entry is already open.
        open.push_back(fs_->OpenVFile("data\\a.nif", kVFileRead));
        ASSERT_NE(open.back(), nullptr);
    }
    // Every open took an object of its own.
    std::sort(open.begin(), open.end());
    // On sorted pointers std::unique returns the end only if there are no duplicates.
    EXPECT_EQ(std::unique(open.begin(), open.end()), open.end());

    // The index still knows the entry but no pack object is free, so the disk copy is opened and
    // its different text is read. A full pool can thus change what a caller reads without an
    // error.
    CVFile* fallback = fs_->OpenVFile("data\\a.nif", kVFileRead);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->GetName(), "data\\a.nif");
    EXPECT_EQ(ReadAndClose(fallback), "nif from disk");
    // This entry has no disk copy, so the fallback finds nothing and the open gives null.
    EXPECT_EQ(fs_->OpenVFile("data\\pack.txt", kVFileRead), nullptr);

    // One freed object is enough for pack opens to work again. The sort has changed the order, but
    // it does not matter which of them is closed.
    open[0]->Close();
    EXPECT_EQ(ReadAndClose(fs_->OpenVFile("data\\pack.txt", kVFileRead)), "only in the pack");
    fs_->CloseAll();
    for (int i = 0; i < PackFileSystem::kPackPoolSize; ++i)
        EXPECT_TRUE(fs_->GetFreeFile(FilePool::Pack));
}

TEST_F(VFileTest, TwoOpensOfOneEntryKeepTheirOwnPositions) {
    CVFile* first = fs_->OpenVFile("data\\a.nif", kVFileRead);
    CVFile* second = fs_->OpenVFile("data\\a.nif", kVFileRead);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    char bytes[4] = {};
    // The first file takes "nif " and stands at 4, so "from pack" is left for it. Reading the
    // second file to its end in between must not move the first.
    EXPECT_TRUE(first->Read(bytes, 4));
    EXPECT_EQ(first->Seek(0, kVFileSeekCurrent), 4);
    EXPECT_EQ(second->Seek(0, kVFileSeekCurrent), 0);
    EXPECT_EQ(pettest::ReadRest(*second), "nif from pack");
    EXPECT_EQ(pettest::ReadRest(*first), "from pack");
    first->Close();
    second->Close();
}

TEST_F(VFileTest, SeeksAndSizes) {
    CVFile* pack = fs_->OpenVFile("data\\a.nif", kVFileRead);
    CVFile* disk = fs_->OpenVFile("data\\disk.txt", kVFileRead);
    ASSERT_TRUE(pack && disk);
    EXPECT_EQ(pack->GetSize(), 13u);
    EXPECT_EQ(disk->GetSize(), 12u);

    struct Case {
        int32_t offset;
        int32_t origin;
        int32_t packPosition;
        int32_t diskPosition;
    };
    // The steps build on one another and run on both files. From the end the signs differ: the
    // pack subtracts the offset, 13 - 2 = 11, while the disk adds it, 12 + 2 = 14. With -2 the
    // pack goes to 15, past its size, without being held back. An origin of 8 acts like the end.
    const std::vector<Case> cases = {
        {3, kVFileSeekStart, 3, 3},
        {2, kVFileSeekCurrent, 5, 5},
        {-1, kVFileSeekCurrent, 4, 4},
        {0, kVFileSeekEnd, 13, 12},
        {0, 8, 13, 12},
        {2, kVFileSeekEnd, 11, 14},
        {-2, kVFileSeekEnd, 15, 10},
        {0, kVFileSeekStart, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " origin " + std::to_string(c.origin));
        EXPECT_EQ(pack->Seek(c.offset, c.origin), c.packPosition);
        EXPECT_EQ(disk->Seek(c.offset, c.origin), c.diskPosition);
    }

    // At the end a pack read copies nothing and still succeeds; a short disk read fails.
    char bytes[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    pack->Seek(0, kVFileSeekEnd);
    EXPECT_TRUE(pack->Read(bytes, 8));
    EXPECT_EQ(bytes[0], 'x');
    pack->Seek(10, kVFileSeekStart);
    // Only "ack" is left at 10, so 3 of the 8 bytes are copied and the read still reports success.
    // For a pack file a caller learns of a short read from the position, here 13, and not from the
    // result.
    EXPECT_TRUE(pack->Read(bytes, 8));
    EXPECT_EQ(std::string(bytes, 3), "ack");
    EXPECT_EQ(pack->Seek(0, kVFileSeekCurrent), 13);
    EXPECT_FALSE(pack->Write("x", 1));
    // From 8 the disk file has 4 bytes left, fewer than the 8 asked for.
    disk->Seek(8, kVFileSeekStart);
    EXPECT_FALSE(disk->Read(bytes, 8));
    pack->Close();
    disk->Close();
}

TEST_F(VFileTest, ADiskFileKeepsItsSizeFromTheOpen) {
    CVFile* file = fs_->OpenVFile("data\\new.txt", kVFileWrite);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("twelve bytes", 12));
    // The size is taken when the file is opened, which is 0 for a new file. After writing, the
    // position tells the length, here 12.
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_EQ(file->Seek(0, kVFileSeekCurrent), 12);
    file->Close();
    EXPECT_EQ(work_.Files().ReadFile("data/new.txt"), "twelve bytes");
}

TEST_F(VFileTest, BuffersUpToOneMegabyteAreKept) {
    // The cast holds because small.bin exists only in the pack, so the object comes from the pack
    // pool.
    auto* small = static_cast<CVPackFile*>(fs_->OpenVFile("small.bin", kVFileRead));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetCapacity(), 100u * 1024);
    EXPECT_EQ(pettest::ReadRest(*small), pettest::CompressibleText(100 * 1024, 1));
    small->Close();
    // Close keeps a buffer of up to one megabyte for the next open: these 102400 bytes stay
    // allocated while the object is free.
    EXPECT_EQ(small->GetCapacity(), 100u * 1024);
    // A smaller entry reuses the kept buffer.
    EXPECT_EQ(fs_->OpenVFile("data\\a.nif", kVFileRead), small);
    EXPECT_EQ(small->GetCapacity(), 100u * 1024);
    // The size follows the entry and not the buffer: 13 bytes in a buffer of 102400. Code that
    // took the capacity for the length would read leftovers of the earlier entry.
    EXPECT_EQ(small->GetSize(), 13u);
    small->Close();

    auto* large = static_cast<CVPackFile*>(fs_->OpenVFile("large.bin", kVFileRead));
    ASSERT_EQ(large, small);
    // The same object comes back with its kept buffer, which is too small for this entry and has
    // to grow to two megabytes.
    EXPECT_EQ(large->GetCapacity(), 2u * 1024 * 1024);
    EXPECT_EQ(pettest::ReadRest(*large), pettest::CompressibleText(2 * 1024 * 1024, 2));
    large->Close();
    // Two megabytes are over the limit, so Close frees the buffer, and an idle object does not
    // hold on to it.
    EXPECT_EQ(large->GetCapacity(), 0u);
}

}  // namespace
