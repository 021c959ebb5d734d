// Engine file opens through the hook: NiVFile's buffering over pack and disk files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "tests/files/PackWorkFolder.h"

namespace {

// Exposes how many bytes are buffered and where the underlying file stands.
class ProbedVFile : public NiVFile {
public:
    using NiVFile::NiVFile;
    // What was loaded into the buffer less what was already taken from it: 100 loaded and 10 read
    // leave 90.
    unsigned int Buffered() const { return m_uiBufferReadSize - m_uiPos; }
    // A seek by 0 from the current place reports the position without moving it; -1 means that no
    // file is open.
    int32_t FilePosition() const { return vfile_ ? vfile_->Seek(0, kVFileSeekCurrent) : -1; }
};

// Each byte holds its own offset, so a byte that was read tells where it came from. The values end
// at 99 and so fit a signed char.
std::string Hundred() {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

class VFileHookTest : public testing::Test {
protected:
    VFileHookTest() {
        work_.WriteArchive("a.pak", {{"data\\hundred.bin", Hundred()},
                                     {"data\\a.nif", "nif from pack"},
                                     {"data\\words.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)}});
        work_.WritePackageList({"a.pak"});
        work_.WriteDiskFile("data/disk.txt", "only on disk");
        // The archive, the package list and the disk file must be in place before this, because
        // the file system works from them.
        hooked_ = std::make_unique<pettest::HookedFileSystem>();
        fs_ = &hooked_->Get();
    }

    static std::string ReadAll(NiFile& file) {
        std::string out;
        char chunk[7];
        // The loop ends at the first read of 0 bytes. A text of 13 bytes comes as 7, then 6, then
        // 0; a file that is not good gives an empty string at once.
        for (unsigned int n; (n = file.Read(chunk, sizeof chunk)) > 0;)
            out.append(chunk, n);
        return out;
    }

    pettest::PackWorkFolder work_;
    // Declared after work_ and so destroyed before it: the file system lets go of its files while
    // their folder still exists.
    std::unique_ptr<pettest::HookedFileSystem> hooked_;
    PackFileSystem* fs_ = nullptr;
};

TEST_F(VFileHookTest, EngineOpensGoThroughTheFileSystem) {
    struct Case {
        const char* path;
        bool good;
        const char* content;
    };
    for (const Case& c : {Case{"Data/A.NIF", true, "nif from pack"}, Case{"data\\disk.txt", true, "only on disk"},
                          Case{"data\\missing.nif", false, ""}}) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<NiFile> file(NiFile::GetFile(c.path, NiFile::READ_ONLY));
        // GetFile returns an object even for a missing path, so callers must test the object
        // itself and not just the pointer.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(static_cast<bool>(*file), c.good);
        EXPECT_EQ(ReadAll(*file), c.content);
        // The access test opens for reading whatever the mode it is asked about.
        for (NiFile::OpenMode mode : {NiFile::READ_ONLY, NiFile::WRITE_ONLY, NiFile::APPEND_ONLY})
            EXPECT_EQ(NiFile::Access(c.path, mode), c.good) << mode;
    }
    // Every file object went back to its pool.
    for (int i = 0; i < PackFileSystem::kDiskPoolSize; ++i)
        EXPECT_NE(fs_->OpenVFile("data\\disk.txt", kVFileRead), nullptr);
    // The pointers opened in the loop were not kept, so CloseAll is the way to give those objects
    // back.
    fs_->CloseAll();
}

TEST_F(VFileHookTest, WritingModesOpenNothing) {
    for (NiFile::OpenMode mode : {NiFile::WRITE_ONLY, NiFile::APPEND_ONLY}) {
        std::unique_ptr<NiFile> file(NiFile::GetFile("data\\disk.txt", mode));
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(*file);
        EXPECT_EQ(file->Write("new", 3), 0u);
    }
    // The unchanged text shows that the disk file was not even opened for writing, which would
    // have emptied it.
    EXPECT_EQ(work_.Files().ReadFile("data/disk.txt"), "only on disk");
}

TEST_F(VFileHookTest, ReadsComeFromTheBuffer) {
    // The buffer is larger than the 100-byte file, so the first read loads all of it. That leaves
    // the file at 100 while the reader stands at 10.
    ProbedVFile file("data\\hundred.bin", NiFile::READ_ONLY, 4096);
    char bytes[64] = {};
    ASSERT_EQ(file.Read(bytes, 10), 10u);
    EXPECT_EQ(bytes[9], 9);
    EXPECT_EQ(file.Buffered(), 90u);
    EXPECT_EQ(file.FilePosition(), 100);

    // Inside the buffer a seek leaves the file alone.
    file.Seek(5, NiFile::ms_iSeekCur);
    EXPECT_EQ(file.FilePosition(), 100);
    EXPECT_EQ(file.Buffered(), 85u);
    // The reader's position is the file's position less what is still buffered: 100 - 85 = 15.
    EXPECT_EQ(file.GetPosition(), 15u);
    ASSERT_EQ(file.Read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], 15);
    // The read above moved the reader from 15 to 16, and six back from there is 10.
    file.Seek(-6, NiFile::ms_iSeekCur);
    ASSERT_EQ(file.Read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], 10);

    // Asking for the size must not disturb the reader: the next byte is still 11.
    EXPECT_EQ(file.GetFileSize(), 100u);
    ASSERT_EQ(file.Read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], 11);
}

TEST_F(VFileHookTest, SeeksOutsideTheBufferMoveTheFile) {
    struct Case {
        int offset;
        int origin;
        unsigned int position;
        int nextByte;  // -1: nothing left to read
    };
    // The cases share one file and each starts where the last read ended. Reading byte 20 leaves
    // 21, and 50 more is 71; reading that leaves 72, and 60 back is 12. An origin of 3 acts like
    // the end.
    const Case cases[] = {
        {20, NiFile::ms_iSeekSet, 20, 20},
        {50, NiFile::ms_iSeekCur, 71, 71},
        {-60, NiFile::ms_iSeekCur, 12, 12},
        {0, NiFile::ms_iSeekEnd, 100, -1},
        {0, 3, 100, -1},
        {95, NiFile::ms_iSeekSet, 95, 95},
    };
    ProbedVFile file("data\\hundred.bin", NiFile::READ_ONLY, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " origin " + std::to_string(c.origin));
        file.Seek(c.offset, c.origin);
        // Standing at the end is not an error: the file stays good and the read just gives 0
        // bytes.
        ASSERT_TRUE(file);
        EXPECT_EQ(file.GetPosition(), c.position);
        char byte = 0;
        EXPECT_EQ(file.Read(&byte, 1), c.nextByte < 0 ? 0u : 1u);
        if (c.nextByte >= 0) {
            EXPECT_EQ(byte, c.nextByte);
        }
    }
}

TEST_F(VFileHookTest, ReadsLargerThanTheBufferGoStraightToTheFile) {
    ProbedVFile file("data\\hundred.bin", NiFile::READ_ONLY, 16);
    char bytes[100] = {};
    // The first read loads 16 bytes and hands out 4, so 12 remain in the buffer.
    ASSERT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(file.Buffered(), 12u);
    // The 50 bytes are the 12 buffered ones and 38 more from the file, which moves from 16 to 54.
    // The last byte has offset 4 + 49 = 53, and nothing is left in the buffer.
    ASSERT_EQ(file.Read(bytes, 50), 50u);
    EXPECT_EQ(bytes[49], 53);
    EXPECT_EQ(file.Buffered(), 0u);
    EXPECT_EQ(file.FilePosition(), 54);
    // At the end only what is left counts.
    ASSERT_EQ(file.Read(bytes, 100), 46u);
    EXPECT_EQ(bytes[45], 99);
    EXPECT_EQ(file.Read(bytes, 1), 0u);
}

TEST_F(VFileHookTest, SwappedReadsReverseEachValue) {
    NiVFile file("data\\words.bin", NiFile::READ_ONLY, 4096);
    // The file starts with 01 02 03 04, which a little-endian read without swapping would give as
    // 0x04030201.
    file.SetEndianSwap(true);
    uint32_t first = 0;
    ASSERT_EQ(file.ReadValues(&first, 1), 1u);
    EXPECT_EQ(first, 0x01020304u);
    // The first read already buffered the second word, yet turning the swap off still affects it.
    // Bytes are therefore reversed as values are handed out and not when the buffer is filled.
    file.SetEndianSwap(false);
    uint32_t second = 0;
    ASSERT_EQ(file.ReadValues(&second, 1), 1u);
    EXPECT_EQ(second, 0x08070605u);
}

TEST_F(VFileHookTest, AFileThatIsNoLongerGoodStillGivesItsObjectBack) {
    // GetFreeFile only looks and does not claim, so this is the object that the open below will
    // take.
    CVFile* firstFree = fs_->GetFreeFile(FilePool::Pack);
    {
        NiVFile file("data\\hundred.bin", NiFile::READ_ONLY, 64);
        ASSERT_TRUE(file);
        EXPECT_FALSE(firstFree->IsFree());
        // A position before the start makes the file not good, and reads then give 0 bytes. The
        // destructor must close the underlying file all the same, or the pool would lose an
        // object.
        file.Seek(-200, NiFile::ms_iSeekSet);
        EXPECT_FALSE(file);
        char byte;
        EXPECT_EQ(file.Read(&byte, 1), 0u);
    }
    EXPECT_TRUE(firstFree->IsFree());
}

TEST_F(VFileHookTest, ASeekBeyond2To31LeavesTheFileNotGoodUntilTheNextSeek) {
    struct Case {
        const char* path;
        int firstOffset;  // from the start
        int thenOffset;   // from there
        bool goodAfter;
        char byteAt2;
    };
    // 0x7FFFFFFF + 1 is 2^31, which a signed 32-bit position can't hold. Pack and disk files
    // differ only for -1: the pack file takes the position and is not good, while the disk file
    // stays at 0.
    const Case cases[] = {
        {"data\\hundred.bin", -1, 0, false, 2},
        {"data\\hundred.bin", 0x7FFFFFFF, 1, false, 2},
        // The disk refuses a negative position and stays where it was.
        {"data\\disk.txt", -1, 0, true, 'l'},
        {"data\\disk.txt", 0x7FFFFFFF, 1, false, 'l'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.firstOffset) + " + " + std::to_string(c.thenOffset));
        NiVFile file(c.path, NiFile::READ_ONLY, 16);
        ASSERT_TRUE(file);
        file.Seek(c.firstOffset, NiFile::ms_iSeekSet);
        file.Seek(c.thenOffset, NiFile::ms_iSeekCur);
        EXPECT_EQ(static_cast<bool>(file), c.goodAfter);
        // A seek from the start does not depend on the bad position, so it makes the file good
        // again. Offset 2 is byte 2 in hundred.bin and the 'l' of "only" in disk.txt.
        file.Seek(2, NiFile::ms_iSeekSet);
        ASSERT_TRUE(file);
        EXPECT_EQ(file.GetPosition(), 2u);
        char byte = 0;
        ASSERT_EQ(file.Read(&byte, 1), 1u);
        EXPECT_EQ(byte, c.byteAt2);
    }
}

TEST_F(VFileHookTest, WithoutTheFileSystemOpensFail) {
    // The hook stays installed but has no file system to ask. GetFile still returns an object,
    // which is not good and has size 0.
    ForgetVFileSystem();
    std::unique_ptr<NiFile> file(NiFile::GetFile("data\\a.nif", NiFile::READ_ONLY));
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(*file);
    EXPECT_EQ(file->GetFileSize(), 0u);
    EXPECT_FALSE(NiFile::Access("data\\a.nif", NiFile::READ_ONLY));
}

}  // namespace
