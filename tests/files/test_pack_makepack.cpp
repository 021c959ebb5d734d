// The makepack tool: folders of a work folder packed into an archive that the file system mounts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/PackFileSystem.h"
#include "tests/files/PackWorkFolder.h"

namespace {

// Runs the makepack binary on a folder, mounts the result through PackFileSystem and reads the
// entries back. The loose Data folder is removed before the mount, so what opens has to come from
// the archive.
TEST(MakePack, PacksFoldersAndListsTheArchiveOnce) {
#ifndef MAKEPACK_PATH
    GTEST_SKIP() << "makepack is not part of this build";
#else
    pettest::PackWorkFolder work;
    work.WriteDiskFile("Data/Models/A.nif", "model");
    work.WriteDiskFile("Data/tex/b.dds", pettest::RandomBytes(3000, 4));
    work.WriteDiskFile("other/c.txt", "not packed");
    const std::string command =
        std::string(MAKEPACK_PATH) + " " + work.Files().HostPath().string() + " assets.pak Data > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The second run packs over the first and must not add a second line to the list, which would
    // also make two mounted packs below.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(work.Files().ReadFile("datas/package.cfg"), "assets.pak\r\n");
    work.Files().Remove("Data");

    PackFileSystem fs;
    ASSERT_EQ(fs.GetMountedPacks().size(), 1u);
    EXPECT_EQ(fs.GetIndex().size(), 2u);
    // A full path in lower case finds the entry packed as Data/Models/A.nif, and the file reports
    // its name relative to the root.
    CVFile* file = fs.OpenVFile((work.Root() + "data\\models\\a.nif").c_str(), kVFileRead);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetName(), "data\\models\\a.nif");
    EXPECT_EQ(pettest::ReadRest(*file), "model");
    file->Close();
    file = fs.OpenVFile("data/tex/B.DDS", kVFileRead);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(pettest::ReadRest(*file), pettest::RandomBytes(3000, 4));
    file->Close();
    EXPECT_FALSE(fs.VFileExists("other\\c.txt", kVFileInIndex));
#endif
}

}  // namespace
