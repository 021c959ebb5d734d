// libFuzzer target: arbitrary bytes as "datas\\package.cfg". A work folder holds two archives, "a.pak"
// and "b.pak"; the file system mounts what the list names and finds, and never more archives
// than the list has lines, each by a path of at most 255 characters.

#include "files/CVFile.h"
#include "files/PackFileSystem.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <memory>

namespace {

pettest::PackWorkFolder& Folder() {
    static pettest::PackWorkFolder folder;
    static const bool written = [] {
        folder.WriteArchive("a.pak", {{"models\\a.nif", "first"}, {"b.txt", "second"}});
        folder.WriteArchive("b.pak", {{"models\\a.nif", "replaced"}});
        return true;
    }();
    (void)written;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pettest::PackWorkFolder& folder = Folder();
    folder.WriteDiskFile("datas\\package.cfg", fuzz::Bytes(data, size));

    PackFileSystem fileSystem;
    const size_t lines = std::count(data, data + size, '\n') + 1;
    fuzz::Require(fileSystem.GetMountedPacks().size() <= lines, "at most one archive a line");
    for (const MountedPack& pack : fileSystem.GetMountedPacks())
        fuzz::Require(pack.path.size() <= 255 && pack.reader != nullptr, "a mounted archive has a short path");
    if (CVFile* file = fileSystem.OpenVFile("models\\a.nif", kVFileRead))
        file->Close();
    return 0;
}
