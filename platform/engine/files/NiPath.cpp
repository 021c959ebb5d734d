/*
 * Rewrites Windows paths as text: separator clean-up, dot resolution, joining to the current
 * directory, and splitting. RemoveDotDots looks for backslashes only, so forward slashes must have
 * gone through Standardize first; ConvertToAbsolute runs the two in that order. Split accepts
 * either separator and leaves its input as it is.
 */
#include "platform/engine/files/NiPath.h"

#include "platform/win/Windows.h"

#include <cstring>
#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDrive(const std::string& component) { return component.size() == 2 && component[1] == ':'; }

}  // namespace

void NiPath::Standardize(char* path) {
    if (!path)
        return;
    size_t out = 0;
    // The write index never passes the read index, so the text can be rewritten in place. The "out
    // >= 2" test spares a leading pair: "///a//b" becomes "\\a\b".
    for (size_t in = 0; path[in]; ++in) {
        const char c = path[in] == '/' ? '\\' : path[in];
        if (c == '\\' && out >= 2 && path[out - 1] == '\\')
            continue;
        path[out++] = c;
    }
    path[out] = '\0';
}

void NiPath::Standardize(std::string& path) {
    Standardize(path.data());
    // The char version only moves the terminator forward, so the string's own length has to be cut
    // to match.
    path.resize(std::strlen(path.c_str()));
}

void NiPath::RemoveDotDots(std::string& path) {
    if (path.empty())
        return;
    std::string prefix;
    size_t start = 0;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        prefix = "\\\\";
        start = 2;
    } else if (path[0] == '\\') {
        prefix = "\\";
        start = 1;
    }
    std::vector<std::string> parts;
    bool endsWithSeparator = path.back() == '\\';
    size_t i = start;
    // The bound includes path.size(), where a trailing separator yields one last empty component,
    // which is dropped below.
    while (i <= path.size()) {
        size_t end = path.find('\\', i);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(i, end - i);
        if (end == path.size() && (component == "." || component == ".."))
            endsWithSeparator = true;
        if (component == "..") {
            // A drive and a network path's server stay.
            const bool removable = !parts.empty() && parts.back() != ".." && !IsDrive(parts.back()) &&
                                   !(prefix == "\\\\" && parts.size() == 1);
            // A ".." that can't remove anything is kept only in a relative path; after a root or a
            // drive it disappears, so "C:\..\a" gives "C:\a".
            if (removable)
                parts.pop_back();
            else if (prefix.empty() && (parts.empty() || parts.back() == ".."))
                parts.push_back(component);
        } else if (!component.empty() && component != ".") {
            parts.push_back(component);
        }
        i = end + 1;
    }
    std::string result = prefix;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            result += '\\';
        result += parts[k];
    }
    // With no parts left the prefix stands alone, so "\a\.." gives "\" and not a doubled
    // separator.
    if (endsWithSeparator && !parts.empty())
        result += '\\';
    path.swap(result);
}

size_t NiPath::ConvertToAbsolute(char* absolutePath, size_t size, const char* relativePath) {
    if (!absolutePath || size == 0 || !relativePath)
        return 0;
    absolutePath[0] = '\0';
    std::string joined;
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed > 0) {
        joined.resize(needed);
        const DWORD length = GetCurrentDirectoryA(needed, joined.data());
        // On success the length excludes the terminator and is below needed. A larger value means
        // the directory grew between the two calls, and the text is then discarded.
        joined.resize(length < needed ? length : 0);
    }
    if (joined.empty() || !IsSeparator(joined.back()))
        joined += '\\';
    joined += relativePath;
    const size_t joinedLength = joined.size();
    Standardize(joined);
    RemoveDotDots(joined);
    // The strict comparison leaves room for the terminator. The return value doesn't tell whether
    // the result fitted; an empty absolutePath does.
    if (joined.size() < size)
        std::memcpy(absolutePath, joined.c_str(), joined.size() + 1);
    return joinedLength;
}

void NiPath::Split(const char* path, std::string* drive, std::string* directory, std::string* name,
                   std::string* extension) {
    const std::string text = path ? path : "";
    size_t pos = 0;
    std::string driveText;
    if (text.size() >= 2 && text[1] == ':') {
        driveText = text.substr(0, 2);
        pos = 2;
    }
    size_t lastSeparator = std::string::npos;
    for (size_t i = pos; i < text.size(); ++i)
        if (IsSeparator(text[i]))
            lastSeparator = i;
    const size_t fileStart = lastSeparator == std::string::npos ? pos : lastSeparator + 1;
    const std::string file = text.substr(fileStart);
    // Only the file part is searched, so a dot in a folder name doesn't count: "a.b\c" has no
    // extension, while "c.tar.gz" has ".gz".
    const size_t dot = file.rfind('.');
    if (drive)
        *drive = driveText;
    if (directory)
        *directory = text.substr(pos, fileStart - pos);
    if (name)
        *name = dot == std::string::npos ? file : file.substr(0, dot);
    if (extension)
        *extension = dot == std::string::npos ? std::string() : file.substr(dot);
}
