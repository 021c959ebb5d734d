#include "files/PackNames.h"

#include <algorithm>

#include "app/core/TextUtil.h"
#include "platform/win/Windows.h"

std::string& NormalizePackName(std::string& out, const char* name) {
    out = ToLowerCopy(name);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

bool FileExistsOnDisk(const char* path) {
    if (!path)
        return false;
    // An exact test: a directory search would match "*" and "?" in a listed name against other files.
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) != FALSE;
}
