// The data path, the work path and the normalisation of client paths, against a set current
// directory.

#include <gtest/gtest.h>

#include <string>

#include "app/core/AppPaths.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Drive C: is a temporary folder holding "game", the current directory.
class AppPathsTest : public ::testing::Test {
protected:
    // The drive is mapped before the current directory is set, because C:\game names the folder
    // made here only once the mapping stands.
    void SetUp() override {
        folder_.MakeFolder("game");
        ASSERT_TRUE(WinTest::MapDrive('C', folder_.Root().c_str()));
        ASSERT_TRUE(WinTest::SetCurrentDirectory("C:\\game"));
    }
    // The current directory and the drive map are set through static calls and not held by the
    // fixture, so a later test in the same process would inherit them if they were not undone
    // here.
    void TearDown() override {
        WinTest::ResetCurrentDirectory();
        WinTest::ResetDrives();
    }

    // The buffer starts full of '#', so an empty result proves that a terminator was written at
    // its very start; a call that wrote nothing would return the '#' characters.
    static std::string Normalized(const char* source, uint32_t size = 2048) {
        std::string buffer(size, '#');
        NormalizeClientPath(source, buffer.data(), size);
        return buffer.c_str();
    }

    pettest::TempDataFolder folder_;
};

TEST_F(AppPathsTest, ClientTextIsJoinedToTheCurrentDirectoryAndStandardised) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In "a\.\b\..\c\" the dot is dropped and the double dot takes b away, which leaves a\c. A
    // closing separator is kept when given but not added: "data" ends without one.
    const Case cases[] = {
        {"data/", "C:\\game\\data\\"},
        {"..\\data\\", "C:\\data\\"},
        {"data", "C:\\game\\data"},
        {"Data\\Level\\", "C:\\game\\Data\\Level\\"},
        {"a//b\\\\c/", "C:\\game\\a\\b\\c\\"},
        {".\\x", "C:\\game\\x"},
        {"a\\.\\b\\..\\c\\", "C:\\game\\a\\c\\"},
        {"x/..", "C:\\game\\"},
        {"", "C:\\game\\"},
        // The client's text is always relative, a network path too.
        {"\\\\server\\share\\x", "C:\\game\\server\\share\\x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalized(c.text), c.expected) << "NormalizePath of \"" << c.text << "\"";
        AppPaths paths;
        paths.SetDataPath(c.text);
        EXPECT_STREQ(paths.GetDataPath(), c.expected) << "SetDataPath of \"" << c.text << "\"";
    }
}

TEST_F(AppPathsTest, JoinedTextOverFiveHundredTwentyOneCharactersGivesAnEmptyPath) {
    // "C:\game\" is 8 characters.
    const std::string fits(521 - 8, 'a');
    // The limit counts the joined text: 8 + 513 = 521 characters still pass, and 8 + 514 = 522
    // give an empty path, not a shortened one.
    const std::string over(521 - 8 + 1, 'a');
    EXPECT_EQ(Normalized(fits.c_str()), "C:\\game\\" + fits);
    EXPECT_EQ(Normalized(over.c_str()), "");

    AppPaths paths;
    // A good path is set first, so the empty result shows that a text too long clears the old
    // path; a null, by contrast, leaves it in place.
    paths.SetDataPath("data\\");
    paths.SetDataPath(over.c_str());
    EXPECT_STREQ(paths.GetDataPath(), "");
    // Far beyond the copy buffers as well.
    const std::string huge(3000, 'h');
    paths.SetDataPath("data\\");
    paths.SetDataPath(huge.c_str());
    EXPECT_STREQ(paths.GetDataPath(), "");
    EXPECT_EQ(Normalized(huge.c_str()), "");
}

TEST_F(AppPathsTest, NormalizePathWritesOnlyWhatFitsTheCallersBuffer) {
    const std::string expected = "C:\\game\\data\\";  // 13 characters
    // The 13 characters need a 14th place for the terminator. One byte less gives an empty string,
    // never a cut path.
    EXPECT_EQ(Normalized("data/", 14), expected);
    EXPECT_EQ(Normalized("data/", 13), "");
    EXPECT_EQ(Normalized("data/", 4), "");
    // A null source counts as empty text here and yields the current directory.
    EXPECT_EQ(Normalized(nullptr, 64), "C:\\game\\");

    // The array has no terminator, so it is compared by length. With a size of 0 not even a
    // terminator may be written.
    char untouched[4] = {'k', 'e', 'e', 'p'};
    NormalizeClientPath("data/", untouched, 0);
    EXPECT_EQ(std::string(untouched, 4), "keep");
    // No expectation follows: the call only has to return without writing through the null buffer.
    NormalizeClientPath("data/", nullptr, 64);
}

TEST_F(AppPathsTest, NullDataPathIsIgnored) {
    AppPaths paths;
    paths.SetDataPath("data\\");
    paths.SetDataPath(nullptr);
    EXPECT_STREQ(paths.GetDataPath(), "C:\\game\\data\\");
    EXPECT_EQ(paths.CopyDataPath(), "C:\\game\\data\\");
}

TEST_F(AppPathsTest, NamesJoinTheDataPathLowerCased) {
    AppPaths paths;
    paths.SetDataPath("Data\\");
    std::string joined;
    paths.JoinDataPath(joined, "Help.NFF");
    EXPECT_EQ(joined, "c:\\game\\data\\help.nff");
    // The join adds no separator, so "Data" and "Level.xml" run together. A data path meant as a
    // folder must end in one.
    paths.SetDataPath("Data");
    paths.JoinDataPath(joined, "Level.xml");
    EXPECT_EQ(joined, "c:\\game\\datalevel.xml");
}

TEST_F(AppPathsTest, WorkPathIsTheCurrentDirectoryAndASeparator) {
    AppPaths paths;
    EXPECT_STREQ(paths.GetWorkPath(), "");
    paths.TakeWorkPath();
    EXPECT_STREQ(paths.GetWorkPath(), "C:\\game\\");

    // At a drive root the separator is appended all the same.
    ASSERT_TRUE(WinTest::SetCurrentDirectory("C:\\"));
    paths.TakeWorkPath();
    // The directory text "C:\" already ends in a separator, so the work path has two here, while
    // the data path set below still comes out with one.
    EXPECT_STREQ(paths.GetWorkPath(), "C:\\\\");
    paths.SetDataPath("data\\");
    EXPECT_STREQ(paths.GetDataPath(), "C:\\data\\");
}

}  // namespace
