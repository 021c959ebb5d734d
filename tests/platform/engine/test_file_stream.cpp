// The engine's disk file and binary stream: buffered reads and writes, seeks, sizes, the running
// position and byte swapping.

#include "platform/engine/files/NiFile.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

// Repeatable bytes: index 0 gives 11, index 1 gives 48, and index 7 gives 270 & 255 = 14. As 37 is
// odd, the values repeat only after 256 bytes, so data from a slightly wrong offset does not
// match.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    return bytes;
}

class FileStreamTest : public ::testing::Test {
protected:
    // Returns an object even when the open fails, so tests check *file, not the pointer. The size
    // is the file's buffer size in bytes, and 0 means none.
    std::unique_ptr<NiFile> Open(const std::string& name, NiFile::OpenMode mode, unsigned int bufferSize) {
        return std::make_unique<NiFile>(folder.WindowsPath(name).c_str(), mode, bufferSize);
    }
    pettest::TempDataFolder folder;
};

// Random reads and seeks against the same bytes in memory, for buffers smaller than, equal to and
// larger than the reads, and for no buffer at all.
TEST_F(FileStreamTest, ReadsAndSeeksAgreeWithTheBytesForEveryBufferSize) {
    const std::string bytes = Pattern(3000);
    folder.WriteFile("data.bin", bytes);
    for (unsigned int bufferSize : {0u, 1u, 7u, 64u, 4096u}) {
        SCOPED_TRACE(bufferSize);
        auto file = Open("data.bin", NiFile::READ_ONLY, bufferSize);
        ASSERT_TRUE(*file);
        // Seeded with the buffer size, so a failure repeats exactly with the same steps.
        std::mt19937 random(bufferSize);
        // The position the file should have, tracked apart from it and compared after the steps.
        long model = 0;
        for (int step = 0; step < 400; ++step) {
            // Half of the steps read (0 and 1), a quarter seek relative to the position (2) and a
            // quarter seek from the start (3).
            const int action = static_cast<int>(random() % 4);
            if (action < 2) {
                const unsigned int count = random() % 150;
                std::string got(count, '\0');
                const unsigned int delivered = file->Read(got.data(), count);
                // A read stops at the end of the file: at position 2950 a request for 120 bytes
                // delivers 50. A count of 0 can occur too and delivers nothing.
                const long expected = std::min<long>(count, static_cast<long>(bytes.size()) - model);
                ASSERT_EQ(delivered, static_cast<unsigned int>(expected)) << "step " << step;
                ASSERT_EQ(got.substr(0, delivered), bytes.substr(model, delivered)) << "step " << step;
                model += delivered;
            } else if (action == 2) {
                const int offset = static_cast<int>(random() % 200) - 100;
                // Seeks that would leave the file are skipped, since one before the start makes
                // the file fail for good and would end the run. Landing exactly on the end is
                // allowed.
                if (model + offset < 0 || model + offset > static_cast<long>(bytes.size()))
                    continue;
                file->Seek(offset, NiFile::ms_iSeekCur);
                model += offset;
            } else {
                const int target = static_cast<int>(random() % bytes.size());
                file->Seek(target, NiFile::ms_iSeekSet);
                model = target;
            }
            // Short reads at the end must leave the file good as well.
            ASSERT_TRUE(*file);
            ASSERT_EQ(file->GetPosition(), static_cast<unsigned int>(model)) << "step " << step;
        }
    }
}

TEST_F(FileStreamTest, SeekOriginsAndSizeKeepThePosition) {
    folder.WriteFile("data.bin", Pattern(100));
    auto file = Open("data.bin", NiFile::READ_ONLY, 16);
    char byte = 0;
    // One byte read through a 16-byte buffer, so the seeks that follow start from a partly used
    // buffer.
    ASSERT_EQ(file->Read(&byte, 1), 1u);
    file->Seek(-10, NiFile::ms_iSeekEnd);
    EXPECT_EQ(file->GetPosition(), 90u);
    // Asking for the size must not move the position, hence the same check before and after.
    EXPECT_EQ(file->GetFileSize(), 100u);
    EXPECT_EQ(file->GetPosition(), 90u);
    ASSERT_EQ(file->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, Pattern(100)[90]);
    file->Seek(5);  // the stream's relative seek
    // The read moved the position from 90 to 91, and the relative seek adds 5.
    EXPECT_EQ(file->GetPosition(), 96u);
    file->Seek(3, NiFile::ms_iSeekSet);
    ASSERT_EQ(file->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, Pattern(100)[3]);

    // Reading at the end delivers nothing and leaves the file usable.
    file->Seek(0, NiFile::ms_iSeekEnd);
    EXPECT_EQ(file->Read(&byte, 1), 0u);
    EXPECT_TRUE(*file);
    // A seek before the start fails and the file is no longer good.
    file->Seek(-1, NiFile::ms_iSeekSet);
    EXPECT_FALSE(*file);
    EXPECT_EQ(file->Read(&byte, 1), 0u);
}

TEST_F(FileStreamTest, WritesLandInTheFileForEveryBufferSize) {
    const std::string bytes = Pattern(5000);
    for (unsigned int bufferSize : {0u, 1u, 100u, 32768u}) {
        SCOPED_TRACE(bufferSize);
        {
            auto file = Open("out.bin", NiFile::WRITE_ONLY, bufferSize);
            ASSERT_TRUE(*file);
            size_t at = 0;
            // The sizes add up to 5000 and test the edges of the 100-byte buffer: 1 + 99 fills it
            // exactly, 100 matches it and 101 is one more than it holds.
            for (unsigned int chunk : {1u, 99u, 100u, 101u, 1200u, 3499u}) {
                ASSERT_EQ(file->Write(bytes.data() + at, chunk), chunk);
                at += chunk;
            }
            EXPECT_EQ(file->GetPosition(), 5000u);
            EXPECT_EQ(file->GetFileSize(), 5000u);  // counts what is still buffered
            // Reading a file opened for writing delivers nothing.
            char byte;
            EXPECT_EQ(file->Read(&byte, 1), 0u);
        }
        // Read back only after the inner block has destroyed the file, because bytes may stay in
        // the buffer until then.
        EXPECT_EQ(folder.ReadFile("out.bin"), bytes);
    }
    // Appending keeps what was there.
    {
        auto file = Open("out.bin", NiFile::APPEND_ONLY, 64);
        // Four bytes fit in the 64-byte buffer, so here too the block must end before the content
        // is checked.
        ASSERT_EQ(file->Write("tail", 4), 4u);
    }
    EXPECT_EQ(folder.ReadFile("out.bin"), bytes + "tail");
}

TEST_F(FileStreamTest, MissingFilesAndFoldersAreNotGood) {
    folder.MakeFolder("sub");
    // Three ways to fail: no such file, a folder in place of a file, and a missing folder on the
    // way.
    for (const char* name : {"missing.bin", "sub", "nofolder\\x.bin"}) {
        SCOPED_TRACE(name);
        auto file = Open(name, NiFile::READ_ONLY, 64);
        EXPECT_FALSE(*file);
        char byte;
        EXPECT_EQ(file->Read(&byte, 1), 0u);
        EXPECT_EQ(file->GetFileSize(), 0u);
    }
    // Opening for writing creates a file but not its folder.
    EXPECT_FALSE(*Open("nofolder\\x.bin", NiFile::WRITE_ONLY, 64));
}

TEST_F(FileStreamTest, OpensTranslateWindowsPathsCaseInsensitively) {
    // Stored with mixed case and a forward slash, then opened in lower case with a backslash.
    folder.WriteFile("Data/Help.NFF", "abc");
    auto file = Open("data\\help.nff", NiFile::READ_ONLY, 64);
    ASSERT_TRUE(*file);
    EXPECT_EQ(file->GetFileSize(), 3u);
}

TEST_F(FileStreamTest, SwappingStreamsReverseEachComponent) {
    {
        auto file = Open("swap.bin", NiFile::WRITE_ONLY, 8);
        const uint32_t words[2] = {0x11223344u, 0xA1B2C3D4u};
        const uint16_t half = 0x5566;
        // The setting can change in mid-stream and applies to the values written from then on. On
        // a little-endian machine 0x11223344 lies in memory as 44 33 22 11, so swapping writes 11
        // 22 33 44; the half word goes out as 55 66 swapped and 66 55 unswapped.
        file->SetEndianSwap(true);
        EXPECT_EQ(file->WriteValues(words, 2), 2u);
        EXPECT_EQ(file->WriteValues(&half, 1), 1u);
        file->SetEndianSwap(false);
        EXPECT_EQ(file->WriteValues(&half, 1), 1u);
    }
    EXPECT_EQ(folder.ReadFile("swap.bin"), std::string("\x11\x22\x33\x44\xA1\xB2\xC3\xD4\x55\x66\x66\x55", 12));

    // A 3-byte buffer is smaller than one word, so swapping must work on values pieced together
    // from several refills.
    auto file = Open("swap.bin", NiFile::READ_ONLY, 3);
    uint32_t words[2] = {};
    file->SetEndianSwap(true);
    ASSERT_EQ(file->ReadValues(words, 2), 2u);
    EXPECT_EQ(words[0], 0x11223344u);
    EXPECT_EQ(words[1], 0xA1B2C3D4u);
    uint16_t half = 0;
    // Read without swapping, the bytes 55 66 give 0x6655 on a little-endian machine, which shows
    // that the setting was turned off.
    file->SetEndianSwap(false);
    ASSERT_EQ(file->ReadValues(&half, 1), 1u);
    EXPECT_EQ(half, 0x6655);
    // Two words and one half word: 8 + 2 = 10, with the last two bytes of the file left unread.
    EXPECT_EQ(file->GetPosition(), 10u);
}

TEST(ByteSwap, RepeatsTheRecordLayoutAndStopsAtAComponentCutShort) {
    struct Case {
        std::string in;
        std::vector<unsigned int> sizes;
        std::string out;
    };
    // With sizes {2, 4}, "ab" turns to "ba", "cdef" to "fedc", and the record starts again with
    // "gh" to "hg". A size of 0 covers no bytes, so {0, 2} acts like {2}, and {0} alone must end
    // without changing anything.
    const Case cases[] = {
        {"abcdefgh", {4}, "dcbahgfe"},
        {"abcdefgh", {2, 4}, "bafedchg"},  // record {2, 4}, then the 2-byte component of
                                           // the next
        {"abcdefg", {4}, "dcbaefg"},       // the last 3 bytes are no whole component
        {"abc", {1}, "abc"},
        {"abcd", {0, 2}, "badc"},
        {"abcd", {0}, "abcd"},
    };
    for (const Case& c : cases) {
        // A copy, because the swap works in place and the cases are const.
        std::string data = c.in;
        NiBinaryStream::DoByteSwap(data.data(), static_cast<unsigned int>(data.size()), c.sizes.data(),
                                   static_cast<unsigned int>(c.sizes.size()));
        EXPECT_EQ(data, c.out) << c.in;
    }
}

}  // namespace
