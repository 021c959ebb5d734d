// The shader root beside the executable, and engine access tests relative to it. The root is
// worked out once per process, so this program tests one layout of it end to end.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "files/ShaderRoot.h"
#include "platform/win/WinTestHooks.h"
#include "tests/files/PackWorkFolder.h"

namespace {

class ShaderRootTest : public testing::Test {
protected:
    ShaderRootTest() {
        install_.MakeFolder("Game/bin");
        install_.MakeFolder("Tools/bin/Shader");
        WinTest::MapDrive('D', install_.Root().c_str());
    }
    ~ShaderRootTest() override {
        WinTest::SetExecutablePath(nullptr);
        WinTest::MapDrive('D', nullptr);
    }

    pettest::TempDataFolder install_;
};

TEST_F(ShaderRootTest, IsTheExecutablesFolderOrItsParent) {
    struct Case {
        const char* executable;
        const char* root;
    };
    const Case cases[] = {
        {"D:\\Game\\bin\\pet.exe", "D:\\Game\\"},         // no "Shader" beside it
        {"D:\\Tools\\bin\\pet.exe", "D:\\Tools\\bin\\"},  // "Shader" beside it
        {"D:\\pet.exe", "D:\\"},                          // no folder above to go to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        WinTest::SetExecutablePath(c.executable);
        EXPECT_EQ(FindShaderRoot(), c.root);
    }
}

TEST_F(ShaderRootTest, AccessTestsStripTheRootAndOpenThroughTheFileSystem) {
    WinTest::SetExecutablePath("D:\\Game\\bin\\pet.exe");
    EXPECT_STREQ(GetShaderRootDirectory(), "D:\\Game\\");
    // Kept from the first call on.
    WinTest::SetExecutablePath("D:\\Tools\\bin\\pet.exe");
    EXPECT_STREQ(GetShaderRootDirectory(), "D:\\Game\\");

    std::string out;
    EXPECT_EQ(MakeShaderRootRelative(out, "D:\\GAME\\data\\x.nsb"), "data\\x.nsb");
    EXPECT_EQ(MakeShaderRootRelative(out, "E:\\Game\\data\\x.nsb"), "E:\\Game\\data\\x.nsb");

    pettest::PackWorkFolder work;
    work.WriteArchive("a.pak", {{"data\\x.nsb", "shader"}});
    work.WritePackageList({"a.pak"});
    pettest::HookedFileSystem hooked;
    EXPECT_TRUE(NiFile::Access("D:\\GAME\\data\\x.nsb", NiFile::READ_ONLY));
    EXPECT_FALSE(NiFile::Access("D:\\GAME\\data\\y.nsb", NiFile::READ_ONLY));
    // The open itself does not strip the shader root.
    std::unique_ptr<NiFile> file(NiFile::GetFile("D:\\GAME\\data\\x.nsb", NiFile::READ_ONLY));
    EXPECT_FALSE(*file);
}

}  // namespace
