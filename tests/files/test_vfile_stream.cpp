// WhFile: the engine stream that opens its file on the first read.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "files/WhFile.h"
#include "tests/files/PackWorkFolder.h"

namespace {

// Byte i holds the value i, so a byte read from such a file tells the offset it came from.
std::string Counting(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// A 259-character name in folders, since a host file name has at most 255.
std::string LongestName() {
    // Five folders of 50 letters and a backslash make 255 characters; "x.nf" brings them to 259.
    std::string name;
    for (int i = 0; i < 5; ++i)
        name += std::string(50, 'w') + "\\";
    return name + "x.nf";
}

class WhFileTest : public testing::Test {
protected:
    WhFileTest() {
        work_.WriteArchive("a.pak", {{"data\\counting.bin", Counting(64)}});
        work_.WritePackageList({"a.pak"});
        work_.WriteDiskFile(LongestName(), "longest name");
        // Created in the body, not as a plain member, so that the archive, its list and the disk
        // file are already written.
        hooked_ = std::make_unique<pettest::HookedFileSystem>();
        fs_ = &hooked_->Get();
    }

    // Declared before the file system, so destroyed after it.
    pettest::PackWorkFolder work_;
    std::unique_ptr<pettest::HookedFileSystem> hooked_;
    PackFileSystem* fs_ = nullptr;
};

TEST_F(WhFileTest, SeeksMoveTheFileAndThePositionOnceOpen) {
    WhFile stream("data\\counting.bin");
    char bytes[8] = {};
    // Before the first read there is no file to move.
    stream.Seek(16);
    EXPECT_EQ(stream.GetPosition(), 0u);
    ASSERT_EQ(stream.Read(bytes, 4), 4u);
    EXPECT_EQ(bytes[0], 0);
    stream.Seek(16);
    // Seek counts from the current position: 4 bytes read plus 16 gives 20, and the value of the
    // next byte shows that the file moved too.
    EXPECT_EQ(stream.GetPosition(), 20u);
    ASSERT_EQ(stream.Read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], 20);
    // A read across the end delivers what is left.
    stream.Seek(40);
    // The position was 21, so the seek leads to 61 and 3 of the 64 bytes are left.
    EXPECT_EQ(stream.Read(bytes, 8), 3u);
    EXPECT_EQ(stream.Read(bytes, 8), 0u);
}

TEST_F(WhFileTest, CopyTakesNameAndByteOrderAndOpensItsOwnFile) {
    WhFile source("data\\counting.bin");
    source.SetEndianSwap(true);
    uint16_t word = 0;
    ASSERT_EQ(source.Read(&word, 2), 2u);

    WhFile copy("data\\missing.bin");
    char byte = 0;
    // A failed read comes first, so the copy has to replace a name that found nothing.
    EXPECT_EQ(copy.Read(&byte, 1), 0u);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_EQ(copy.GetPosition(), 0u);
    // Swapped like its source, from the start of its own file.
    uint16_t copied = 0;
    const unsigned int size = 2;
    ASSERT_EQ(copy.BinaryRead(&copied, 2, &size, 1), 2u);
    // The file starts with bytes 0 and 1, which are 0x0100 on a little-endian host and 0x0001 once
    // swapped.
    EXPECT_EQ(copied, 0x0001);
    // The source's file and position are its own still.
    ASSERT_EQ(source.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 2);
}

TEST_F(WhFileTest, AMissingFileIsTriedAgainOnEveryRead) {
    WhFile stream("data\\late.bin");
    // IsOpen is true here although the file does not exist yet; only the count a read returns
    // shows that.
    EXPECT_TRUE(stream.IsOpen());
    char bytes[4] = {};
    EXPECT_EQ(stream.Read(bytes, 4), 0u);
    EXPECT_EQ(stream.Read(bytes, 4), 0u);
    work_.WriteDiskFile("data/late.bin", "late");
    ASSERT_EQ(stream.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "late");
}

TEST_F(WhFileTest, NamesTooLongAreNotCutShort) {
    char bytes[12] = {};
    EXPECT_EQ(WhFile(LongestName().c_str()).Read(bytes, 12), 12u);
    // The name has 259 + 41 = 300 characters. Cut to its first 259 it would match the existing
    // file, and the read would return 12 instead of 0.
    WhFile tooLong((LongestName() + std::string(41, 'y')).c_str());
    EXPECT_TRUE(tooLong.IsOpen());
    EXPECT_EQ(tooLong.Read(bytes, 12), 0u);
    EXPECT_EQ(WhFile(nullptr).Read(bytes, 12), 0u);
}

TEST_F(WhFileTest, SwappedReadsAndNoWrites) {
    WhFile stream("data\\counting.bin");
    stream.SetEndianSwap(true);
    uint16_t value = 0;
    ASSERT_EQ(stream.ReadValues(&value, 1), 1u);
    EXPECT_EQ(value, 0x0001u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    stream.SetEndianSwap(false);
    EXPECT_EQ(stream.Write("x", 1), 0u);
}

TEST_F(WhFileTest, ClosingGivesTheObjectBackAndNoFileSystemReadsNothing) {
    // Asking for a free object does not claim it: it is taken by the stream's first read and given
    // back when the stream leaves its scope.
    CVFile* firstFree = fs_->GetFreeFile(FilePool::Pack);
    {
        WhFile stream("data\\counting.bin");
        char byte;
        ASSERT_EQ(stream.Read(&byte, 1), 1u);
        EXPECT_FALSE(firstFree->IsFree());
    }
    EXPECT_TRUE(firstFree->IsFree());

    ForgetVFileSystem();
    WhFile stream("data\\counting.bin");
    EXPECT_FALSE(stream.IsOpen());
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
}

}  // namespace
