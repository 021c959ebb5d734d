// The engine's Windows-path helpers: standardisation, dot components, the absolute-path
// conversion against the current directory, and the split into drive, folder, name and extension.

#include "platform/engine/files/NiPath.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilePath, StandardizeTurnsSlashesAndCollapsesRunsAfterTheFirstTwo) {
    // The first two characters are exempt from collapsing, which keeps the start of a network
    // path. In "//server//share" the leading pair stays and the pair after "server" becomes one
    // backslash; of three leading backslashes, only the third goes.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b/c.dds", "a\\b\\c.dds"},
        {"a//b\\\\/c", "a\\b\\c"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"//server//share", "\\\\server\\share"},
        {"\\\\\\x", "\\\\x"},
        {"C:\\\\data\\", "C:\\data\\"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        std::string path = in;
        NiPath::Standardize(path);
        EXPECT_EQ(path, out) << in;
    }
}

TEST(FilePath, DotComponentsGoAndParentsRemoveTheComponentBefore) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\game\\.\\data\\..\\x.nif", "C:\\game\\x.nif"},
        {"C:\\game\\data\\", "C:\\game\\data\\"},
        {"C:\\game\\data\\..", "C:\\game\\"},
        {"C:\\game\\.", "C:\\game\\"},
        // Never above the drive: without it the result would be a relative path, resolved against
        // whatever directory is current when it is used.
        {"C:\\..\\..\\x", "C:\\x"},
        {"..\\a\\..\\..\\b", "..\\..\\b"},
        {"\\\\server\\..\\x", "\\\\server\\x"},
        {"\\a\\..", "\\"},
    };
    for (const auto& [in, out] : cases) {
        std::string path = in;
        NiPath::RemoveDotDots(path);
        EXPECT_EQ(path, out) << in;
    }
}

TEST(FilePath, ConvertToAbsoluteJoinsTheCurrentDirectory) {
    pettest::TempDataFolder folder;
    folder.MakeFolder("game");
    const std::string game = folder.WindowsPath("game");
    ASSERT_TRUE(WinTest::SetCurrentDirectory(game.c_str()));

    const std::pair<const char*, std::string> cases[] = {
        {"data\\", game + "\\data\\"},
        {"./data//x/../y.nif", game + "\\data\\y.nif"},
        {"..\\other", folder.WindowsPath("other")},
        {"", game + "\\"},
    };
    for (const auto& [in, out] : cases) {
        char buffer[1024];
        const size_t joined = NiPath::ConvertToAbsolute(buffer, sizeof buffer, in);
        EXPECT_EQ(std::string(buffer), out) << in;
        EXPECT_EQ(joined, game.size() + 1 + std::string(in).size()) << in;
    }

    // Parents beyond the current directory's depth stop at its drive.
    std::string climb;
    for (char c : game)
        if (c == '\\')
            climb += "..\\";
    char top[1024];
    NiPath::ConvertToAbsolute(top, sizeof top, (climb + "..\\x").c_str());
    EXPECT_STREQ(top, "C:\\x");

    // A result that does not fit leaves the buffer empty but still reports the joined length.
    char small[8];
    EXPECT_EQ(NiPath::ConvertToAbsolute(small, sizeof small, "abc"), game.size() + 4);
    EXPECT_STREQ(small, "");
    WinTest::ResetCurrentDirectory();
}

TEST(FilePath, SplitGivesDriveFolderNameAndExtension) {
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // Only the last dot of the last component starts the extension, so "a.b.DDS" gives "a.b" and
    // ".DDS", and the dot in "dir.v2" is left alone. Slashes stay as given, and in each case the
    // four parts joined in order give the input back.
    const Case cases[] = {
        {"C:\\data\\tex\\a.b.DDS", "C:", "\\data\\tex\\", "a.b", ".DDS"},
        {"data/x.tga", "", "data/", "x", ".tga"},
        {"noext", "", "", "noext", ""},
        {"C:name.bmp", "C:", "", "name", ".bmp"},
        {"dir.v2\\file", "", "dir.v2\\", "file", ""},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so a part that Split failed to set could not pass with the
        // previous case's value.
        std::string drive, directory, name, extension;
        NiPath::Split(c.path, &drive, &directory, &name, &extension);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
}

}  // namespace
