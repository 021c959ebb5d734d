#include "tests/platform/win/MappedDrive.h"

#include <algorithm>
#include <vector>

namespace {

using pettest::MappedDriveTest;

class FindTest : public MappedDriveTest {
protected:
    void SetUp() override {
        MappedDriveTest::SetUp();
        folder_.WriteFile("Shader/A.nsf", "12345");
        folder_.WriteFile("Shader/b.NSF", "1");
        folder_.WriteFile("Shader/c.txt", "");
        folder_.WriteFile("Shader/readme", "");
        folder_.WriteFile("Shader/Sub/Deep/x.nsb", "xx");
        folder_.MakeFolder("Shader/Empty");
    }

    // The names a search finds, in order; empty when it finds nothing.
    static std::vector<std::string> Names(const char* path) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileExA(path, FindExInfoStandard, &data, FindExSearchNameMatch, nullptr, 0);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        EXPECT_TRUE(FindClose(find));
        return names;
    }
};

TEST_F(FindTest, MatchesWildcardsInTheLastComponent) {
    using Names_ = std::vector<std::string>;
    const Names_ all = {"A.nsf", "Empty", "Sub", "b.NSF", "c.txt", "readme"};
    const struct {
        const char* path;
        Names_ expected;
    } cases[] = {
        {"T:\\Shader\\*", all},
        {"t:/shader/*.*", all},
        {"T:\\Shader\\*.nsf", {"A.nsf", "b.NSF"}},
        {"T:\\Shader\\?.TXT", {"c.txt"}},
        {"T:\\Shader\\r?adme.*", {"readme"}},
        {"T:\\Shader\\*e*", {"Empty", "readme"}},
        {"T:\\Shader\\a.NSF", {"A.nsf"}},  // an exact name, found as it is on disk
        {"T:\\Shader\\Sub", {"Sub"}},
        {"T:\\Shader\\??.nsf", {}},
        {"T:\\Shader\\*.xyz", {}},
        {"T:\\Shader\\Empty\\*", {}},
        {"T:\\Shader\\", {}},
        {"T:\\Sha*\\A.nsf", {}},
        {"T:\\Missing\\*", {}},
        {"Q:\\*", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Names(c.path), c.expected);
    }
}

TEST_F(FindTest, SearchesRelativeToTheCurrentDirectory) {
    ASSERT_TRUE(WinTest::SetCurrentDirectory("T:\\Shader\\Sub"));
    EXPECT_EQ(Names("..\\*.txt"), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(Names("*"), std::vector<std::string>{"Deep"});
    EXPECT_EQ(Names("T:*"), std::vector<std::string>{"Deep"});
}

TEST_F(FindTest, ReportsAttributesAndSizes) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("T:\\Shader\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "A.nsf");
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    ASSERT_TRUE(FindNextFileA(find, &data));
    EXPECT_STREQ(data.cFileName, "Empty");
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find));
    EXPECT_FALSE(FindNextFileA(find, &data));
}

TEST_F(FindTest, EachCloseTakesOnlyItsOwnKindOfHandle) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("T:\\Shader\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    ASSERT_NE(semaphore, nullptr);
    EXPECT_FALSE(CloseHandle(find));
    EXPECT_FALSE(FindClose(semaphore));
    // Both are still open and work.
    EXPECT_TRUE(FindNextFileA(find, &data));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(FindClose(find));
    EXPECT_TRUE(CloseHandle(semaphore));
}

TEST_F(FindTest, RefusesUnsupportedSearches) {
    WIN32_FIND_DATAA data;
    int filter = 0;
    EXPECT_EQ(FindFirstFileExA("T:\\Shader\\*", FindExInfoMaxInfoLevel, &data, FindExSearchNameMatch, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileExA("T:\\Shader\\*", FindExInfoStandard, &data, FindExSearchLimitToDevices, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileExA("T:\\Shader\\*", FindExInfoStandard, &data, FindExSearchNameMatch, &filter, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(FindFirstFileExA(nullptr, FindExInfoStandard, &data, FindExSearchNameMatch, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

// Walks a folder the way the engine walks its shader folders.
void Walk(const std::string& folder, const std::string& prefix, std::vector<std::string>& found) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::string name = prefix + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            Walk(folder + "\\" + data.cFileName, name + "\\", found);
        else
            found.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

TEST_F(FindTest, WalksAFolderTree) {
    std::vector<std::string> found;
    Walk("t:\\SHADER", "", found);
    EXPECT_EQ(found, (std::vector<std::string>{"A.nsf", "Sub\\Deep\\x.nsb", "b.NSF", "c.txt", "readme"}));
}

TEST_F(FindTest, ReadsAttributesByExactName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA("T:\\shader\\a.nsf", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);

    for (const char* folder : {"T:\\Shader", "T:\\Shader\\Sub\\", "T:\\"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(GetFileAttributesExA(folder, GetFileExInfoStandard, &data));
        EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    }
    EXPECT_FALSE(GetFileAttributesExA("T:\\Shader\\missing", GetFileExInfoStandard, &data));
    EXPECT_FALSE(GetFileAttributesExA("T:\\Shader\\*.nsf", GetFileExInfoStandard, &data));
    EXPECT_FALSE(GetFileAttributesExA("T:\\Shader\\A.nsf", GetFileExMaxInfoLevel, &data));
}

}  // namespace
