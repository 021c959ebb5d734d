// The file hook: the engine's factory and existence probe go through replaceable functions, a
// direct NiFile bypasses them, and the factory counts opens by name.

#include "MemoryFileSource.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/files/NiFileTestHooks.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Reads from the current position, so it gives the whole content only for a freshly opened file.
// Cutting the string to the delivered count makes a short read show up as a shorter string instead
// of trailing zeros.
std::string ReadAll(NiFile& file) {
    std::string bytes(file.GetFileSize(), '\0');
    bytes.resize(file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())));
    return bytes;
}

class FileHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are global to the process, so opens made by earlier tests would otherwise
        // be included.
        NiFileTestResetOpenCounts();
        folder.WriteFile("disk.txt", "from disk");
        diskPath = folder.WindowsPath("disk.txt");
    }
    pettest::TempDataFolder folder;
    std::string diskPath;
};

TEST_F(FileHookTest, TheDefaultFactoryAndProbeUseTheDisk) {
    EXPECT_EQ(NiFile::GetFileCreateFunc(), &NiFile::DefaultFileCreateFunc);
    // GetFile returns a raw pointer that the caller must delete.
    std::unique_ptr<NiFile> file(NiFile::GetFile(diskPath.c_str(), NiFile::READ_ONLY));
    // Two separate checks: that an object came back, and that its file is open and good.
    ASSERT_TRUE(file && *file);
    EXPECT_EQ(ReadAll(*file), "from disk");

    folder.MakeFolder("sub");
    EXPECT_TRUE(NiFile::Access(diskPath.c_str(), NiFile::READ_ONLY));
    EXPECT_FALSE(NiFile::Access(folder.WindowsPath("nothing.txt").c_str(), NiFile::READ_ONLY));
    EXPECT_FALSE(NiFile::Access(folder.WindowsPath("sub").c_str(), NiFile::READ_ONLY));
    // For writing, the file need not exist but its folder must: "new.txt" passes, while the same
    // name under "nofolder" fails.
    EXPECT_TRUE(NiFile::Access(folder.WindowsPath("new.txt").c_str(), NiFile::WRITE_ONLY));
    EXPECT_FALSE(NiFile::Access(folder.WindowsPath("nofolder\\new.txt").c_str(), NiFile::WRITE_ONLY));
    EXPECT_FALSE(NiFile::Access(nullptr, NiFile::READ_ONLY));
    EXPECT_EQ(NiFile::GetFile(nullptr, NiFile::READ_ONLY), nullptr);
}

TEST_F(FileHookTest, AReplacedHookServesEveryEngineOpenUntilRestored) {
    {
        // Installs its functions while it lives; the end of this block puts the defaults back,
        // which the checks after it confirm.
        pettest::MemoryFileSource source;
        source.Add("packed\\a.bin", "from memory");
        // The same name as the file on disk, with other content, so the bytes read show which
        // source served the open.
        source.Add(diskPath, "shadowed");

        std::unique_ptr<NiFile> hooked(NiFile::GetFile("packed\\a.bin", NiFile::READ_ONLY));
        ASSERT_TRUE(hooked && *hooked);
        EXPECT_EQ(ReadAll(*hooked), "from memory");
        // The length of "from memory": 4 + 1 + 6 = 11.
        EXPECT_EQ(hooked->GetPosition(), 11u);

        std::unique_ptr<NiFile> shadowed(NiFile::GetFile(diskPath.c_str(), NiFile::READ_ONLY));
        EXPECT_EQ(ReadAll(*shadowed), "shadowed");
        EXPECT_TRUE(NiFile::Access("packed\\a.bin", NiFile::READ_ONLY));
        EXPECT_FALSE(NiFile::Access("packed\\b.bin", NiFile::READ_ONLY));

        // A direct disk file ignores the hook.
        NiFile direct(diskPath.c_str(), NiFile::READ_ONLY, 32768);
        ASSERT_TRUE(direct);
        EXPECT_EQ(ReadAll(direct), "from disk");

        std::unique_ptr<NiFile> missing(NiFile::GetFile("packed\\b.bin", NiFile::READ_ONLY));
        // A missing file still gives an object, one that tests false; callers must check both.
        // Only a null name gave a null pointer in the test above.
        ASSERT_TRUE(missing);
        EXPECT_FALSE(*missing);
        // The existence probe on this name was not counted as an open.
        EXPECT_EQ(source.OpenCount("packed\\a.bin"), 1u);
    }
    // Restored: the disk again.
    EXPECT_EQ(NiFile::GetFileCreateFunc(), &NiFile::DefaultFileCreateFunc);
    EXPECT_EQ(NiFile::GetFileAccessFunc(), &NiFile::DefaultFileAccessFunc);
    std::unique_ptr<NiFile> file(NiFile::GetFile(diskPath.c_str(), NiFile::READ_ONLY));
    EXPECT_EQ(ReadAll(*file), "from disk");
    EXPECT_FALSE(NiFile::Access("packed\\a.bin", NiFile::READ_ONLY));
}

TEST_F(FileHookTest, NullRestoresTheDefaults) {
    // Lambdas without captures convert to the plain function pointers the setters take. Their
    // answers differ from the disk's for the same names, so the results show they were called.
    NiFile::SetFileCreateFunc([](const char*, NiFile::OpenMode, unsigned int) -> NiFile* { return nullptr; });
    NiFile::SetFileAccessFunc([](const char*, NiFile::OpenMode) { return true; });
    EXPECT_EQ(NiFile::GetFile(diskPath.c_str(), NiFile::READ_ONLY), nullptr);
    EXPECT_TRUE(NiFile::Access("anything", NiFile::READ_ONLY));
    // The functions are static state of NiFile, so leaving the replacements in place would affect
    // later tests.
    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetFileAccessFunc(nullptr);
    EXPECT_EQ(NiFile::GetFileCreateFunc(), &NiFile::DefaultFileCreateFunc);
    EXPECT_EQ(NiFile::GetFileAccessFunc(), &NiFile::DefaultFileAccessFunc);
}

TEST_F(FileHookTest, TheFactoryCountsOpensByTheNameGiven) {
    for (int i = 0; i < 3; ++i)
        delete NiFile::GetFile(diskPath.c_str(), NiFile::READ_ONLY);
    // A failed open counts as well, so the total is 3 + 1 = 4; the direct open below adds nothing.
    delete NiFile::GetFile("missing.bin", NiFile::READ_ONLY);
    NiFile direct(diskPath.c_str(), NiFile::READ_ONLY);  // not through the factory
    EXPECT_EQ(NiFileTestGetOpenCount(diskPath), 3u);
    EXPECT_EQ(NiFileTestGetOpenCount("missing.bin"), 1u);
    EXPECT_EQ(NiFileTestGetTotalOpenCount(), 4u);
    NiFileTestResetOpenCounts();
    EXPECT_EQ(NiFileTestGetOpenCount(diskPath), 0u);
}

}  // namespace
