#include "tests/platform/win/MappedDrive.h"

#include "platform/win/WinTestHooks.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using pettest::MappedDriveTest;

class HostPathTest : public MappedDriveTest {
protected:
    void SetUp() override {
        MappedDriveTest::SetUp();
        folder_.WriteFile("Data/Sub/File.TXT", "file");
        folder_.WriteFile("Data/lower.txt", "lower");
        folder_.WriteFile("Data/GBK\xB0\xA1.txt", "gbk");
        folder_.WriteFile("Data/\xC1.txt", "latin");
        folder_.MakeFolder("TWIN");
        folder_.MakeFolder("Twin");
    }

    std::optional<std::string> Translate(const std::string& path, bool forCreate = false) const {
        std::string host;
        if (!HostPath(path.c_str(), forCreate, host))
            return std::nullopt;
        return host;
    }
};

// One row of a table. Setting forCreate lets the last component be missing, as for a file about to
// be made, while the folders before it must exist.
struct TranslationCase {
    const char* windowsPath;
    bool forCreate;
    const char* expected;  // under the mapped folder; null when the translation fails
};

TEST_F(HostPathTest, TranslatesAbsolutePaths) {
    const TranslationCase cases[] = {
        {"T:\\Data\\Sub\\File.TXT", false, "Data/Sub/File.TXT"},
        {"t:/data/sub/file.txt", false, "Data/Sub/File.TXT"},
        {"T:\\\\Data//\\Sub\\\\file.txt", false, "Data/Sub/File.TXT"},
        {"T:\\Data\\.\\Sub\\..\\lower.txt", false, "Data/lower.txt"},
        {"T:\\..\\..\\Data\\LOWER.TXT", false, "Data/lower.txt"},
        {"T:\\DATA\\gbk\xB0\xA1.TXT", false, "Data/GBK\xB0\xA1.txt"},
        {"T:\\Data\\\xE1.txt", false, nullptr},  // bytes from 0x80 on have no case
        {"T:\\twin", false, "TWIN"},             // the first match in byte order
        {"T:\\Twin", false, "Twin"},             // an exact name wins
        {"T:\\Data\\missing.txt", false, nullptr},
        {"T:\\Missing\\File.TXT", false, nullptr},
        {"T:\\Data\\NewFile.Txt", true, "Data/NewFile.Txt"},
        {"T:\\DATA\\SUB\\FILE.TXT", true, "Data/Sub/File.TXT"},
        {"T:\\Nope\\new.txt", true, nullptr},
        {"\\\\server\\share\\Data", false, nullptr},
        {"//server/share/Data", true, nullptr},
        {"Q:\\Data", false, nullptr},
        {"", false, nullptr},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        std::optional<std::string> host = Translate(c.windowsPath, c.forCreate);
        if (c.expected) {
            ASSERT_TRUE(host.has_value());
            EXPECT_EQ(*host, Host(c.expected));
        } else {
            EXPECT_FALSE(host.has_value()) << *host;
        }
    }
    EXPECT_EQ(Translate("T:\\"), Host());
    EXPECT_EQ(Translate("T:"), Host());
}

TEST_F(HostPathTest, TranslatesRelativePathsAgainstTheCurrentDirectory) {
    ASSERT_TRUE(WinTest::SetCurrentDirectory("t:\\data"));
    const TranslationCase cases[] = {
        {"sub\\file.txt", false, "Data/Sub/File.TXT"},
        {".\\LOWER.txt", false, "Data/lower.txt"},
        {"..\\Data\\lower.txt", false, "Data/lower.txt"},
        {"\\Data\\lower.txt", false, "Data/lower.txt"},  // the root of the current drive
        {"T:lower.txt", false, "Data/lower.txt"},        // relative on the current drive
        {"new.txt", true, "Data/new.txt"},
        {"new.txt", false, nullptr},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.windowsPath);
        std::optional<std::string> host = Translate(c.windowsPath, c.forCreate);
        if (c.expected)
            EXPECT_EQ(host, Host(c.expected));
        else
            EXPECT_FALSE(host.has_value());
    }
}

TEST_F(HostPathTest, UnmappedDrivesFail) {
    ASSERT_TRUE(WinTest::MapDrive('t', nullptr));
    EXPECT_FALSE(Translate("T:\\Data\\lower.txt"));
    EXPECT_FALSE(WinTest::MapDrive('1', Host().c_str()));
    EXPECT_FALSE(WinTest::MapDrive('U', "relative/folder"));
}

TEST_F(HostPathTest, GivesTheWindowsFormOfHostPaths) {
    std::string windows;
    ASSERT_TRUE(WindowsPathFromHost((Host("Data") + "//Sub/./x/../File.TXT").c_str(), windows));
    EXPECT_EQ(windows, "T:\\Data\\Sub\\File.TXT");  // the deepest mapped folder wins over C:
    ASSERT_TRUE(WindowsPathFromHost(Host().c_str(), windows));
    EXPECT_EQ(windows, "T:\\");
    ASSERT_TRUE(WindowsPathFromHost("/usr/lib", windows));
    EXPECT_EQ(windows, "C:\\usr\\lib");
    EXPECT_FALSE(WindowsPathFromHost("relative/path", windows));
    WinTest::MapDrive('C', nullptr);
    EXPECT_FALSE(WindowsPathFromHost("/usr/lib", windows));
}

TEST_F(HostPathTest, ReportsTheCurrentDirectoryInWindowsForm) {
    char buffer[2048];
    ASSERT_TRUE(WinTest::SetCurrentDirectory("T:\\Data\\Sub\\..\\"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 7u);
    EXPECT_STREQ(buffer, "T:\\Data");

    // Too small: the size needed, terminator included, and nothing written.
    char small[7] = "------";
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 8u);
    EXPECT_STREQ(small, "------");
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 8u);

    ASSERT_TRUE(WinTest::SetCurrentDirectory("T:\\"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), 3u);
    EXPECT_STREQ(buffer, "T:\\");

    // A file or a missing folder cannot be the current directory; nothing changes.
    EXPECT_FALSE(WinTest::SetCurrentDirectory("T:\\Data\\lower.txt"));
    EXPECT_FALSE(WinTest::SetCurrentDirectory("T:\\Nowhere"));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_STREQ(buffer, "T:\\");

    WinTest::ResetCurrentDirectory();
    std::string expected;
    ASSERT_TRUE(WindowsPathFromHost(std::filesystem::current_path().c_str(), expected));
    GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(buffer, expected);
}

std::string ReadAll(FILE* file) {
    std::string bytes;
    char chunk[256];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, n);
    return bytes;
}

TEST_F(HostPathTest, OpensFilesThroughTheTranslation) {
    // Text mode writes and reads bytes as they are; a new file keeps its case.
    FILE* out = HostFileOpen("T:\\data\\Out.Txt", "wt");
    ASSERT_NE(out, nullptr);
    std::fputs("a\nb\r\n", out);
    std::fclose(out);
    EXPECT_EQ(folder_.ReadFile("Data/Out.Txt"), "a\nb\r\n");

    FILE* in = HostFileOpen("T:\\DATA\\OUT.TXT", "rt");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadAll(in), "a\nb\r\n");
    std::fclose(in);

    // Appending and rewriting reach the existing file, whatever the case asked for.
    FILE* append = HostFileOpen("t:/data/LOWER.TXT", "ab");
    ASSERT_NE(append, nullptr);
    std::fputs("+", append);
    std::fclose(append);
    EXPECT_EQ(folder_.ReadFile("Data/lower.txt"), "lower+");
    EXPECT_FALSE(folder_.Exists("Data/LOWER.TXT"));

    FILE* update = HostFileOpen("T:\\Data\\Sub\\file.txt", "r+b");
    ASSERT_NE(update, nullptr);
    std::fputs("F", update);
    std::fclose(update);
    EXPECT_EQ(folder_.ReadFile("Data/Sub/File.TXT"), "File");
}

TEST_F(HostPathTest, RefusesWhatWindowsRefuses) {
    struct Refusal {
        const char* path;
        const char* mode;
        int error;
    };
    const Refusal refusals[] = {
        {"T:\\Data", "rb", EACCES},
        {"T:\\data\\sub", "r", EACCES},
        {"T:\\Data\\missing.txt", "rb", ENOENT},
        {"T:\\Missing\\new.txt", "wb", ENOENT},
        {"T:\\Data\\*.txt", "rb", ENOENT},
        {"\\\\server\\share\\a.txt", "wb", ENOENT},
        {"T:\\Data\\lower.txt", "q", EINVAL},
        {"T:\\Data\\lower.txt", "rz", EINVAL},
        {"T:\\Data\\lower.txt", "", EINVAL},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.path) + " " + r.mode);
        errno = 0;
        FILE* file = HostFileOpen(r.path, r.mode);
        EXPECT_EQ(file, nullptr);
        if (file)
            std::fclose(file);
        EXPECT_EQ(errno, r.error);
    }
    EXPECT_EQ(folder_.ReadFile("Data/lower.txt"), "lower");
}

TEST_F(HostPathTest, TheRecorderKeepsTheFilesOpenedWithTheirHostPaths) {
    FILE* before = HostFileOpen("T:\\Data\\lower.txt", "rb");
    ASSERT_NE(before, nullptr);
    std::fclose(before);
    WinTest::RecordFileOpens(true);
    for (const char* path : {"T:\\DATA\\SUB\\FILE.TXT", "T:\\Data\\missing.txt", "T:\\Data"}) {
        if (FILE* file = HostFileOpen(path, "rb"))
            std::fclose(file);
    }
    FILE* made = HostFileOpen("T:\\Data\\New.txt", "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    WinTest::RecordFileOpens(false);
    const std::vector<WinTest::FileOpenCall> opens = WinTest::RecordedFileOpens();
    WinTest::ClearRecordedFileOpens();
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].windowsPath, "T:\\DATA\\SUB\\FILE.TXT");
    EXPECT_EQ(opens[0].hostPath, folder_.HostPath("Data/Sub/File.TXT").string());
    EXPECT_EQ(opens[0].mode, "rb");
    EXPECT_EQ(opens[1].hostPath, folder_.HostPath("Data/New.txt").string());
    EXPECT_EQ(opens[1].mode, "w");
    EXPECT_TRUE(WinTest::RecordedFileOpens().empty());
}

TEST_F(HostPathTest, StatsThroughTheTranslation) {
    HostFileInfo info;
    ASSERT_TRUE(HostFileStat("t:\\data\\SUB\\file.txt", info));
    EXPECT_FALSE(info.isDirectory);
    EXPECT_EQ(info.size, 4u);
    EXPECT_GT(info.modifiedSeconds, 0);

    ASSERT_TRUE(HostFileStat("T:\\Data\\Sub", info));
    EXPECT_TRUE(info.isDirectory);
    ASSERT_TRUE(HostFileStat("T:\\", info));
    EXPECT_TRUE(info.isDirectory);

    EXPECT_FALSE(HostFileStat("T:\\Data\\missing.txt", info));
    EXPECT_FALSE(HostFileStat("T:\\Data\\*.txt", info));
    EXPECT_FALSE(HostFileStat("Q:\\Data", info));
}

}  // namespace
