/*
 * Opens the file, lets TinyXML read or write through the handle, and closes it on success and
 * failure alike.
 */
#include "render/XmlFile.h"

#include <tinyxml.h>

#include <cstdio>

#include "platform/win/HostPath.h"

bool LoadXmlFile(TiXmlDocument& document, const char* windowsPath) {
    if (!windowsPath)
        return false;
    FILE* file = HostFileOpen(windowsPath, "rb");
    if (!file)
        return false;
    const bool loaded = document.LoadFile(file);
    std::fclose(file);
    return loaded;
}

bool SaveXmlFile(const TiXmlDocument& document, const char* windowsPath) {
    if (!windowsPath)
        return false;
    FILE* file = HostFileOpen(windowsPath, "w");
    if (!file)
        return false;
    const bool written = document.SaveFile(file);
    // Buffered output may fail only at the close, so its result counts too; closing comes first so
    // that a failed write can't skip it.
    return std::fclose(file) == 0 && written;
}
