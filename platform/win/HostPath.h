#pragma once
// Windows paths on the host file system.
//
// The system keeps Windows paths ("C:\\game\\datas\\package.cfg", "datas\\x.pak"). Every access to a
// host file goes through one translation:
// - a drive prefix is looked up in the drive table ("C:" is the host root unless a test maps it);
//   an unmapped drive, or a "\\\\server" path, fails;
// - "\\" and "/" both separate components; runs of separators collapse; "." and ".." are resolved;
// - a relative path is taken against the current directory, a rooted one ("\\x") against its drive;
// - each component is the name that exists exactly, else the case-insensitive match (A to Z only;
//   other bytes, such as GBK text, compare exactly); when several names match, the first in byte
//   order wins.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Translates a Windows path to a host path. Every component must exist, except with forCreate the
// last one, which keeps its given case when no name matches it. False when the path is empty,
// names an unmapped drive or a server, or (when translated for reading) does not exist.
PETWIN_API bool HostPath(const char* windowsPath, bool forCreate, std::string& hostPath);

// The Windows form of an absolute host path: the drive whose mapped folder holds it (the longest
// such folder), then its components joined by "\\" ("C:\\home\\user"; a drive's folder itself is
// "C:\\"). False for a relative path or one that no drive holds.
PETWIN_API bool WindowsPathFromHost(const char* hostPath, std::string& windowsPath);

// fopen on a Windows path, as the C runtime does it. mode is "r", "w" or "a", optionally with "+",
// "b" and "t"; "t" opens in binary too (writers that want CR LF write it). Writing and appending
// create a missing file with the given case. A folder is refused. Null on failure (errno set).
PETWIN_API FILE* HostFileOpen(const char* windowsPath, const char* mode);

struct HostFileInfo {
    bool isDirectory = false;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;  // since 1970, UTC
};

// stat on a Windows path (exact name, no wildcards). False when it does not exist.
PETWIN_API bool HostFileStat(const char* windowsPath, HostFileInfo& info);
