/*
 * The root is worked out from the executable's path and cached as a string, and other paths are
 * made relative to it by a comparison without case.
 */
#include "files/ShaderRoot.h"

#include "app/core/TextUtil.h"
#include "platform/win/Windows.h"

std::string FindShaderRoot() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // On truncation the call returns the full buffer size, so the length is capped at MAX_PATH -
    // 1.
    std::string folder(path, length < MAX_PATH ? length : MAX_PATH - 1);
    const size_t last = folder.rfind('\\');
    if (last == std::string::npos)
        return {};
    folder.resize(last + 1);

    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA((folder + "Shader").c_str(), GetFileExInfoStandard, &data))
        return folder;
    // Without an earlier separator the executable's folder stays the root.
    const size_t previous = last > 0 ? folder.rfind('\\', last - 1) : std::string::npos;
    // For "C:\Game\bin\app.exe" without a Shader entry in bin, the search from index 10 finds the
    // separator at 7, leaving "C:\Game\".
    if (previous != std::string::npos)
        folder.resize(previous + 1);
    return folder;
}

const char* GetShaderRootDirectory() {
    static const std::string root = FindShaderRoot();
    return root.c_str();
}

std::string& MakeShaderRootRelative(std::string& out, const std::string& path) {
    const std::string root = ToLowerCopy(GetShaderRootDirectory());
    // An empty root matches every path and removes nothing.
    if (ToLowerCopy(path.substr(0, root.size())) == root)
        out = path.substr(root.size());
    else
        out = path;
    return out;
}
