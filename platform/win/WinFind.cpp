// Directory search and file attributes.

#include "platform/win/HostPath.h"
#include "platform/win/PathText.h"
#include "platform/win/WinHandles.h"
#include "platform/win/WinKernel.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using petwin::FoldCase;
using petwin::IsSeparator;
using petwin::JoinHost;

// "*" matches any run of characters, "?" any one; letters A to Z match either case.
bool MatchWildcard(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// As on Windows, a pattern ending in ".*" also matches names without that extension, so "*.*"
// matches every name.
bool MatchesPattern(const std::string& pattern, const char* name) {
    if (MatchWildcard(pattern.c_str(), name))
        return true;
    size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 && MatchWildcard(pattern.substr(0, n - 2).c_str(), name);
}

FILETIME ToFileTime(const timespec& time) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    int64_t ticks = (time.tv_sec + kSecondsFrom1601To1970) * 10000000 + time.tv_nsec / 100;
    if (ticks < 0)
        ticks = 0;
    return {static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

DWORD ToAttributes(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

void Fill(const struct stat& st, WIN32_FILE_ATTRIBUTE_DATA& data) {
    data.dwFileAttributes = ToAttributes(st);
    data.ftCreationTime = ToFileTime(st.st_mtim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
}

struct FoundEntry {
    std::string name;
    struct stat st;
};

void Fill(const FoundEntry& entry, WIN32_FIND_DATAA& data) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    Fill(entry.st, attributes);
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = attributes.dwFileAttributes;
    data.ftCreationTime = attributes.ftCreationTime;
    data.ftLastAccessTime = attributes.ftLastAccessTime;
    data.ftLastWriteTime = attributes.ftLastWriteTime;
    data.nFileSizeHigh = attributes.nFileSizeHigh;
    data.nFileSizeLow = attributes.nFileSizeLow;
    std::strncpy(data.cFileName, entry.name.c_str(), MAX_PATH - 1);
}

// The state of one search. entries is complete before the handle is given out and does not change
// afterwards; next, the index of the entry to report, moves under mutex.
struct FindSearch : petwin::KernelObject {
    std::mutex mutex;
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Every entry of the folder whose name matches pattern, in name order.
std::vector<FoundEntry> ListMatches(const std::string& hostFolder, const std::string& pattern) {
    std::vector<FoundEntry> entries;
    DIR* dir = opendir(hostFolder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!MatchesPattern(pattern, entry->d_name))
            continue;
        FoundEntry found;
        found.name = entry->d_name;
        if (stat(JoinHost(hostFolder, found.name).c_str(), &found.st) == 0)
            entries.push_back(std::move(found));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return entries;
}

// The entries a search path names: wildcards in its last component only.
std::vector<FoundEntry> Search(const char* path) {
    const char* end = path + std::strlen(path);
    const char* last = end;
    while (last > path && !IsSeparator(last[-1]) && !(last - path == 2 && last[-1] == ':'))
        --last;
    std::string name(last, end);
    std::string folder(path, last);
    if (name.empty() || std::strpbrk(folder.c_str(), "*?"))
        return {};
    if (!std::strpbrk(name.c_str(), "*?")) {
        FoundEntry found;
        std::string host;
        if (!HostPath(path, false, host) || stat(host.c_str(), &found.st) != 0)
            return {};
        found.name = host.substr(host.find_last_of('/') + 1);
        if (found.name.empty())
            return {};
        return {found};
    }
    std::string hostFolder;
    if (!HostPath(folder.empty() ? "." : folder.c_str(), false, hostFolder))
        return {};
    return ListMatches(hostFolder, name);
}

}  // namespace

HANDLE FindFirstFileExA(LPCSTR fileName, FINDEX_INFO_LEVELS infoLevel, LPVOID findData, FINDEX_SEARCH_OPS searchOp,
                        LPVOID searchFilter, DWORD) {
    if (!fileName || !findData || searchFilter)
        return INVALID_HANDLE_VALUE;
    if (infoLevel != FindExInfoStandard && infoLevel != FindExInfoBasic)
        return INVALID_HANDLE_VALUE;
    // Limiting to folders is only advice on Windows too.
    if (searchOp != FindExSearchNameMatch && searchOp != FindExSearchLimitToDirectories)
        return INVALID_HANDLE_VALUE;
    auto search = std::make_shared<FindSearch>();
    search->entries = Search(fileName);
    if (search->entries.empty())
        return INVALID_HANDLE_VALUE;
    Fill(search->entries[0], *static_cast<WIN32_FIND_DATAA*>(findData));
    search->next = 1;
    return petwin::OpenHandle(std::move(search));
}

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData) {
    return FindFirstFileExA(fileName, FindExInfoStandard, findData, FindExSearchNameMatch, nullptr, 0);
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* findData) {
    auto search = petwin::LookUpHandleAs<FindSearch>(find);
    if (!search || !findData)
        return FALSE;
    std::lock_guard lock(search->mutex);
    if (search->next >= search->entries.size())
        return FALSE;
    Fill(search->entries[search->next++], *findData);
    return TRUE;
}

BOOL FindClose(HANDLE find) { return petwin::CloseOpenHandleAs<FindSearch>(find) ? TRUE : FALSE; }

BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS infoLevel, LPVOID fileInformation) {
    if (!fileName || !fileInformation || infoLevel != GetFileExInfoStandard || std::strpbrk(fileName, "*?"))
        return FALSE;
    std::string host;
    struct stat st;
    if (!HostPath(fileName, false, host) || stat(host.c_str(), &st) != 0)
        return FALSE;
    Fill(st, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(fileInformation));
    return TRUE;
}
