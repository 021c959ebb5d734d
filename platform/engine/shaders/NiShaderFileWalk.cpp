/*
 * Finds files by extension with a disk search and hands each path to a visitor, and separately
 * reads one whole file into memory. The walk calls itself for subfolders, counting the depth from
 * 0 at the starting folder. Visitors run while their folder's search is still open, one file at a
 * time.
 */
#include "platform/engine/shaders/NiShaderFileWalk.h"

#include "platform/engine/files/NiFile.h"
#include "platform/win/Windows.h"

#include <strings.h>
#include <memory>
#include <vector>

namespace {

// Deeper folders are not walked: a folder link that loops back would never end.
constexpr int kMaxDepth = 32;

// The length test comes first, so that the pointer never starts before the name. For "Glow.NSF"
// and ".nsf" the comparison starts at 8 - 4 = 4 and matches.
bool EndsWith(const std::string& name, const char* extension) {
    const size_t length = std::char_traits<char>::length(extension);
    return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, extension) == 0;
}

void Walk(const char* directory, bool recurse, const char* extension,
          const std::function<void(const std::string& path)>& visit, int depth) {
    if (!directory || !*directory || !extension || depth > kMaxDepth)
        return;
    std::string folder(directory);
    // Trailing separators go, so that "Shaders\" and "Shaders" both give paths like
    // "Shaders\Glow.nsf".
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // Files first, then the subfolders, so that a folder's own shaders come before its children's.
    std::vector<std::string> subfolders;
    do {
        const std::string path = folder + "\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (recurse)
                subfolders.push_back(path);
        } else if (EndsWith(found.cFileName, extension)) {
            visit(path);
        }
    } while (FindNextFileA(search, &found));
    // Closed before going down, so that a deep walk does not hold a search handle for every level.
    FindClose(search);
    for (const std::string& subfolder : subfolders)
        Walk(subfolder.c_str(), true, extension, visit, depth + 1);
}

}  // namespace

void NiShaderFileWalk(const char* directory, bool recurse, const char* extension,
                      const std::function<void(const std::string& path)>& visit) {
    Walk(directory, recurse, extension, visit, 0);
}

bool NiShaderReadFile(const std::string& path, std::string& bytes, unsigned int maxBytes) {
    std::unique_ptr<NiFile> file(NiFile::GetFile(path.c_str(), NiFile::READ_ONLY));
    if (!file || !*file)
        return false;
    const unsigned int size = file->GetFileSize();
    // Checked before the resize, so that the limit also bounds the memory taken.
    if (size > maxBytes)
        return false;
    bytes.resize(size);
    // An empty file succeeds without a read. After a short read bytes has already changed, so use
    // it only on true.
    return size == 0 || file->Read(bytes.data(), size) == size;
}
