// makepack: packs folders of a work folder into one archive under its "datas" folder and lists the
// archive in "datas/package.cfg".
//
//   makepack [--level N] <work folder> <archive name> <folder>...
//
// Every file under each <folder> (a path relative to the work folder) becomes one entry, named by
// its path relative to the work folder with "\" separators, as the file system looks it up. The
// files stay where they are. The archive name is appended to the package list unless a line
// already names it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "files/PackArchiveWriter.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: makepack [--level N] <work folder> <archive name> <folder>...\n");
    return 2;
}

bool ReadFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const void* bytes, size_t size, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// The entry name of a file: its path under the work folder, with "\" separators.
std::string EntryName(const fs::path& file, const fs::path& work) {
    std::string name = file.lexically_relative(work).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

bool Listed(const fs::path& list, const std::string& archive) {
    std::ifstream in(list, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        if (words >> first && first == archive)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int level = 6;
    int arg = 1;
    if (arg + 1 < argc && std::string(argv[arg]) == "--level") {
        level = std::atoi(argv[arg + 1]);
        arg += 2;
    }
    if (argc - arg < 3 || level < 0 || level > 12)
        return Usage();
    const fs::path work = fs::absolute(argv[arg]).lexically_normal();
    const std::string archive = argv[arg + 1];
    if (archive.empty() || archive.find_first_of("/\\ \t") != std::string::npos) {
        std::fprintf(stderr, "makepack: the archive name must be a plain file name\n");
        return 2;
    }

    std::vector<fs::path> files;
    for (int i = arg + 2; i < argc; ++i) {
        const fs::path folder = work / argv[i];
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            std::fprintf(stderr, "makepack: %s is not a folder\n", folder.c_str());
            return 1;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    PackArchiveWriter writer(level);
    std::string bytes;
    for (const fs::path& file : files) {
        const std::string name = EntryName(file, work);
        if (!ReadFile(file, bytes) || !writer.Add(name, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "makepack: cannot pack %s\n", file.c_str());
            return 1;
        }
    }

    const fs::path datas = work / "datas";
    fs::create_directories(datas);
    const std::vector<unsigned char> packed = writer.Finish();
    if (!WriteFile(datas / archive, packed.data(), packed.size(), std::ios::trunc)) {
        std::fprintf(stderr, "makepack: cannot write %s\n", (datas / archive).c_str());
        return 1;
    }
    const fs::path list = datas / "package.cfg";
    if (!Listed(list, archive)) {
        const std::string line = BuildPackageList({archive});
        if (!WriteFile(list, line.data(), line.size(), std::ios::app)) {
            std::fprintf(stderr, "makepack: cannot write %s\n", list.c_str());
            return 1;
        }
    }
    std::printf("makepack: %zu entries, %zu bytes in %s\n", writer.GetEntryCount(), packed.size(),
                (datas / archive).c_str());
    return 0;
}
