/*
 * Builds a uniquely named folder under the system's temporary directory and works on files inside
 * it by relative name. HostPath is the one place where a relative name becomes a path: writing,
 * reading, checking and removing go through it, and WindowsPath rewrites its result with a drive
 * and backslashes. Failing to create the root or write a file throws, while the removals ignore
 * errors.
 */
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace pettest {
namespace {

std::string ForwardSlashes(std::string_view relative) {
    std::string out(relative);
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    return out;
}

}  // namespace

TempDataFolder::TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pettest-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot create " + pattern);
    // The canonical form, so that the Windows form of a path names the same folder.
    root_ = std::filesystem::canonical(buffer.data());
}

TempDataFolder::~TempDataFolder() {
    std::error_code ignored;
    // The error_code overload reports a failure instead of throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path TempDataFolder::HostPath(std::string_view relative) const {
    if (relative.empty())
        return root_;
    // The name must not start with a slash: operator/ would then discard root_ and yield the
    // absolute path itself.
    return root_ / ForwardSlashes(relative);
}

std::string TempDataFolder::WindowsPath(std::string_view relative) const {
    std::string path = "C:" + HostPath(relative).string();
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

std::filesystem::path TempDataFolder::WriteFile(std::string_view relative, std::string_view bytes) const {
    const std::filesystem::path path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

std::filesystem::path TempDataFolder::MakeFolder(std::string_view relative) const {
    const std::filesystem::path path = HostPath(relative);
    std::filesystem::create_directories(path);
    return path;
}

bool TempDataFolder::Exists(std::string_view relative) const { return std::filesystem::exists(HostPath(relative)); }

std::string TempDataFolder::ReadFile(std::string_view relative) const {
    std::ifstream in(HostPath(relative), std::ios::binary);
    // A missing file and an empty one give the same result; callers that care ask Exists.
    if (!in)
        return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void TempDataFolder::Remove(std::string_view relative) const {
    std::error_code ignored;
    std::filesystem::remove_all(HostPath(relative), ignored);
}

}  // namespace pettest
