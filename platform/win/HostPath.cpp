// The translation of Windows paths to host paths, the drive table and the current directory.

#include "platform/win/HostPath.h"
#include "platform/win/PathText.h"
#include "platform/win/WinKernel.h"
#include "platform/win/WinTestHooks.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 'C' - 'A';

// The mutex guards both fields and is not recursive, so code here copies what it needs under the
// lock and lets go before calling HostPath, WindowsPathFromHost or CurrentDirectory, which lock it
// themselves.
struct PathState {
    std::mutex mutex;
    std::array<std::optional<std::string>, kDriveCount> drives;  // host folder of each mapped drive
    std::optional<std::string> currentDirectory;                 // Windows form, when a test set it
};

PathState& State() {
    // Built once on first use, with C mapped before a caller can see the table. It is never
    // deleted, so it can still be used while static objects are being destroyed.
    static PathState* state = [] {
        auto* s = new PathState;
        s->drives[kDriveC] = "/";
        return s;
    }();
    return *state;
}

using petwin::FoldCase;
using petwin::IsSeparator;
using petwin::JoinHost;

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    // Equal lengths keep the index inside both strings in the loop below.
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// An absolute Windows path taken apart: the drive (0 for "A:") and its resolved components.
struct WindowsPath {
    // Index into the drive table: 0 to 25 for A to Z.
    int drive = 0;
    std::vector<std::string> components;
};

// Drive 2 with "game" and "x.pak" gives "C:\game\x.pak". Without components the result keeps its
// root separator, "C:\", so ParseAbsolute can read it back.
std::string Format(const WindowsPath& path) {
    std::string text = {static_cast<char>('A' + path.drive), ':', '\\'};
    for (size_t i = 0; i < path.components.size(); ++i) {
        if (i > 0)
            text += '\\';
        text += path.components[i];
    }
    return text;
}

// Appends the components of text to components, collapsing separators and resolving "." and "..";
// ".." at the root stays at the root.
template <class Separator>
void AppendResolved(const char* text, Separator isSeparator, std::vector<std::string>& components) {
    const char* p = text;
    while (*p) {
        while (isSeparator(*p))
            ++p;
        const char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        std::string component(start, p);
        // A trailing separator ends in an empty component, which is dropped here.
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(std::move(component));
    }
}

void AppendComponents(const char* text, WindowsPath& path) { AppendResolved(text, IsSeparator, path.components); }

bool HasDrive(const char* text) {
    char c = FoldCase(text[0]);
    return c >= 'a' && c <= 'z' && text[1] == ':';
}

// Parses an absolute Windows path ("C:\\x", "C:" alone being the root of C).
bool ParseAbsolute(const char* text, WindowsPath& path) {
    if (!HasDrive(text))
        return false;
    path.drive = FoldCase(text[0]) - 'a';
    path.components.clear();
    AppendComponents(text + 2, path);
    return true;
}

// Declared early because CurrentDirectory needs it, while its definition needs HostComponents.
std::string ProcessDirectory();

// The current directory, taken apart; false when it is not known.
bool CurrentDirectory(WindowsPath& path) {
    // The lock ends with the inner block because ProcessDirectory goes through
    // WindowsPathFromHost, which takes the same mutex. The process's own directory is used only
    // when none was set, and it is unknown when no mapped drive holds it.
    std::string current;
    {
        PathState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.currentDirectory)
            current = *state.currentDirectory;
    }
    if (current.empty())
        current = ProcessDirectory();
    return !current.empty() && ParseAbsolute(current.c_str(), path);
}

// Resolves any Windows path to an absolute one against the current directory.
bool Resolve(const char* text, WindowsPath& path) {
    if (!text || !*text)
        return false;
    if (IsSeparator(text[0]) && IsSeparator(text[1]))
        return false;  // a server or device path: nothing on this host answers it
    // The drive test comes before the rooted and relative cases. Reading text[2] is within bounds,
    // since HasDrive has found a letter and a colon before it.
    if (HasDrive(text)) {
        int drive = FoldCase(text[0]) - 'a';
        if (IsSeparator(text[2]))
            return ParseAbsolute(text, path);
        // "C:name" is relative to the current directory when that is on the same drive.
        if (!CurrentDirectory(path) || path.drive != drive) {
            path.drive = drive;
            path.components.clear();
        }
        AppendComponents(text + 2, path);
        return true;
    }
    if (!CurrentDirectory(path))
        return false;
    // A rooted path keeps only the drive of the current directory: "\x" from "D:\a\b" is "D:\x".
    if (IsSeparator(text[0]))
        path.components.clear();
    AppendComponents(text, path);
    return true;
}

bool Exists(const std::string& hostPath) {
    struct stat st;
    // lstat looks at a link itself, so a symbolic link counts as an existing name even when its
    // target is missing.
    return lstat(hostPath.c_str(), &st) == 0;
}

// The first name in byte order in folder that equals name but for the case of A to Z.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (!EqualsIgnoringCase(name, entry->d_name))
            continue;
        // readdir gives names in no fixed order, so the whole folder is scanned and the smallest
        // match kept. With "Data.pak" and "DATA.PAK" present, "data.pak" finds "DATA.PAK", as "A"
        // sorts before "a".
        if (!any || std::strcmp(entry->d_name, found.c_str()) < 0)
            found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

// Lexically normalises an absolute host path into components.
std::vector<std::string> HostComponents(const char* hostPath) {
    std::vector<std::string> components;
    AppendResolved(
        hostPath, [](char c) { return c == '/'; }, components);
    return components;
}

std::string ProcessDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return {};
    std::string windowsPath;
    // The host's directory is turned into Windows form so that CurrentDirectory can parse it like
    // one that was set.
    return WindowsPathFromHost(buffer, windowsPath) ? windowsPath : std::string();
}

}  // namespace

bool HostPath(const char* windowsPath, bool forCreate, std::string& hostPath) {
    WindowsPath path;
    if (!Resolve(windowsPath, path))
        return false;
    std::string host;
    {
        // The drive's folder is copied so that the file system is searched without holding the
        // lock.
        PathState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.drives[path.drive])
            return false;
        host = *state.drives[path.drive];
    }
    // The path names the drive's folder itself. It must exist even with forCreate, which only
    // excuses a missing last component.
    if (path.components.empty()) {
        if (!Exists(host))
            return false;
        hostPath = host;
        return true;
    }
    // Walks down one component at a time, because each folder's real name is needed before the
    // next can be searched. The exact name is tried first, which spares a folder scan. A match by
    // case also wins with forCreate, so creating "SAVE.DAT" beside an existing "save.dat" yields
    // the existing file's path. hostPath is written only on success.
    for (size_t i = 0; i < path.components.size(); ++i) {
        const std::string& component = path.components[i];
        std::string exact = JoinHost(host, component);
        std::string found;
        if (Exists(exact))
            host = std::move(exact);
        else if (FindIgnoringCase(host, component, found))
            host = JoinHost(host, found);
        else if (forCreate && i + 1 == path.components.size())
            host = std::move(exact);
        else
            return false;
    }
    hostPath = std::move(host);
    return true;
}

bool WindowsPathFromHost(const char* hostPath, std::string& windowsPath) {
    if (!hostPath || hostPath[0] != '/')
        return false;
    std::vector<std::string> components = HostComponents(hostPath);
    int bestDrive = -1;
    size_t bestDepth = 0;
    {
        PathState& state = State();
        std::lock_guard lock(state.mutex);
        for (int drive = 0; drive < kDriveCount; ++drive) {
            if (!state.drives[drive])
                continue;
            std::vector<std::string> root = HostComponents(state.drives[drive]->c_str());
            // Only a deeper folder replaces the best one, so on a tie the lower drive letter
            // stays. With C at "/" and D at "/data/game", "/data/game/x.pak" first matches C at
            // depth 0, then D at depth 2, and becomes "D:\x.pak". The size test also keeps
            // std::equal within components.
            if (root.size() > components.size() || (bestDrive >= 0 && root.size() <= bestDepth))
                continue;
            if (std::equal(root.begin(), root.end(), components.begin())) {
                bestDrive = drive;
                bestDepth = root.size();
            }
        }
    }
    if (bestDrive < 0)
        return false;
    WindowsPath path;
    path.drive = bestDrive;
    path.components.assign(components.begin() + static_cast<std::ptrdiff_t>(bestDepth), components.end());
    windowsPath = Format(path);
    return true;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    WindowsPath path;
    if (!CurrentDirectory(path))
        return 0;
    std::string text = Format(path);
    DWORD length = static_cast<DWORD>(text.size());
    // The two results differ by the terminator. For "C:\game", 7 characters, a buffer of 8 or more
    // is filled and 7 returned; a smaller or null one is left alone and 8 returned, the size to
    // ask for.
    if (!buffer || bufferLength < length + 1)
        return length + 1;
    std::memcpy(buffer, text.c_str(), length + 1);
    return length;
}

namespace WinTest {

bool MapDrive(char letter, const char* hostFolder) {
    int drive = FoldCase(letter) - 'a';
    // Characters other than letters fall outside 0 to 25 and are refused.
    if (drive < 0 || drive >= kDriveCount)
        return false;
    if (hostFolder && hostFolder[0] != '/')
        return false;
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    // A null folder unmaps the drive, after which HostPath fails for it.
    if (!hostFolder) {
        state.drives[drive].reset();
        return true;
    }
    // Rebuilt from its components, so "." and ".." are resolved before the folder is stored.
    // Whether it exists is not checked here; HostPath finds that out on use.
    std::string folder = "/";
    for (const std::string& component : HostComponents(hostFolder))
        folder = JoinHost(folder, component);
    state.drives[drive] = folder;
    return true;
}

void ResetDrives() {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    for (auto& drive : state.drives)
        drive.reset();
        // GCC 12 at -O3 reports a false -Wrestrict inside std::string's assignment here (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Back to the table State() starts with; the current directory is left as it was.
    state.drives[kDriveC] = "/";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

bool SetCurrentDirectory(const char* windowsPath) {
    WindowsPath path;
    std::string host;
    // A relative path is resolved against the directory still in force, so ".." moves up one
    // level. This runs before the lock below is taken, since HostPath locks the same mutex.
    if (!Resolve(windowsPath, path) || !HostPath(Format(path).c_str(), false, host))
        return false;
    struct stat st;
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    // Stored absolute and resolved, in the case the caller gave rather than that of the host's
    // names.
    state.currentDirectory = Format(path);
    return true;
}

void ResetCurrentDirectory() {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    // From here on CurrentDirectory asks the process again.
    state.currentDirectory.reset();
}

}  // namespace WinTest
