// The write faults of HostFileOpen: a refused open, and a file whose writes and close fail.

#include "tests/platform/win/MappedDrive.h"

#include "platform/win/WinTestHooks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using pettest::MappedDriveTest;
using WinTest::WriteFault;

class WriteFaultTest : public MappedDriveTest {
protected:
    void SetUp() override {
        MappedDriveTest::SetUp();
        folder_.WriteFile("Data/Out.txt", "old");
        folder_.WriteFile("Data/Other.txt", "other");
    }
    void TearDown() override {
        WinTest::ClearWriteFaults();
        MappedDriveTest::TearDown();
    }

    // Writes text through a plain open; true when every step succeeded.
    static bool WriteThrough(const char* path, const char* mode, const char* text) {
        FILE* file = HostFileOpen(path, mode);
        if (!file)
            return false;
        const bool written = std::fputs(text, file) >= 0;
        return std::fclose(file) == 0 && written;
    }
};

TEST_F(WriteFaultTest, ARefusedOpenLeavesTheFileAndIsUsedUp) {
    for (const char* mode : {"wb", "wt", "ab", "r+b"}) {
        SCOPED_TRACE(mode);
        folder_.WriteFile("Data/Out.txt", "old");
        ASSERT_TRUE(WinTest::FailNextWrite("T:\\Data\\Out.txt", WriteFault::kOpen));
        errno = 0;
        EXPECT_EQ(HostFileOpen("t:/DATA/out.TXT", mode), nullptr);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(folder_.ReadFile("Data/Out.txt"), "old");
        EXPECT_TRUE(WriteThrough("T:\\Data\\Out.txt", mode, "new"));
    }
}

TEST_F(WriteFaultTest, AFullDiskOpensTheFileButFailsEveryWriteAndTheClose) {
    ASSERT_TRUE(WinTest::FailNextWrite("T:\\Data\\Out.txt", WriteFault::kWriteAndClose));
    FILE* file = HostFileOpen("T:\\Data\\Out.txt", "wb");
    ASSERT_NE(file, nullptr);
    // Opened for writing, so truncated, as a real open is.
    EXPECT_EQ(folder_.ReadFile("Data/Out.txt"), "");
    // The C library may count an unbuffered write that failed as written; the stream's error flag
    // tells.
    const char bytes[4] = {'a', 'b', 'c', 'd'};
    errno = 0;
    std::fwrite(bytes, 1, sizeof bytes, file);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_NE(std::ferror(file), 0);
    std::clearerr(file);
    std::fputs("text", file);
    EXPECT_NE(std::ferror(file), 0);
    errno = 0;
    EXPECT_EQ(std::fclose(file), EOF);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(folder_.ReadFile("Data/Out.txt"), "");

    // Used up: the next write goes through.
    EXPECT_TRUE(WriteThrough("T:\\Data\\Out.txt", "wb", "new"));
    EXPECT_EQ(folder_.ReadFile("Data/Out.txt"), "new");
}

TEST_F(WriteFaultTest, OnlyTheNamedFilesNextWriteFails) {
    ASSERT_TRUE(WinTest::FailNextWrite("T:\\Data\\Out.txt", WriteFault::kOpen));
    // Reads and other files leave the fault in place.
    FILE* read = HostFileOpen("T:\\Data\\Out.txt", "rb");
    ASSERT_NE(read, nullptr);
    std::fclose(read);
    EXPECT_TRUE(WriteThrough("T:\\Data\\Other.txt", "wb", "x"));
    // A second fault for the file replaces the first.
    ASSERT_TRUE(WinTest::FailNextWrite("T:\\data\\out.txt", WriteFault::kWriteAndClose));
    FILE* file = HostFileOpen("T:\\Data\\Out.txt", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fclose(file), EOF);
    EXPECT_TRUE(WriteThrough("T:\\Data\\Out.txt", "wb", "y"));

    // A file that does not exist yet: the name as it will be created.
    ASSERT_TRUE(WinTest::FailNextWrite("T:\\Data\\New.nav", WriteFault::kOpen));
    EXPECT_FALSE(WriteThrough("T:\\Data\\New.nav", "wb", "z"));
    EXPECT_FALSE(folder_.Exists("Data/New.nav"));

    // Cleared faults act on nothing; paths that do not translate take none.
    ASSERT_TRUE(WinTest::FailNextWrite("T:\\Data\\Out.txt", WriteFault::kOpen));
    WinTest::ClearWriteFaults();
    EXPECT_TRUE(WriteThrough("T:\\Data\\Out.txt", "wb", "w"));
    EXPECT_FALSE(WinTest::FailNextWrite("T:\\Missing\\a.txt", WriteFault::kOpen));
    EXPECT_FALSE(WinTest::FailNextWrite("Q:\\a.txt", WriteFault::kOpen));
    EXPECT_FALSE(WinTest::FailNextWrite(nullptr, WriteFault::kOpen));
}

}  // namespace
