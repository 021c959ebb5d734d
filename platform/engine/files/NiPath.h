#pragma once
// The engine's Windows-path helpers. Paths keep the Windows form: "\\" separators, an optional
// drive ("C:") or a network pair ("\\\\server"). Nothing here touches the disk except
// ConvertToAbsolute, which reads the current directory.

#include <cstddef>
#include <string>

class NiPath {
public:
    // In place: every "/" becomes "\\", and a run of separators shrinks to one, except that the
    // first two characters are left alone (a network path keeps its leading pair).
    static void Standardize(char* path);
    static void Standardize(std::string& path);

    // In place, on a standardised path: "." components go and each ".." removes the component
    // before it (never a drive or a network path's server; leading ".." of a relative path stay). A path
    // that ended in a separator, "." or ".." ends in a separator.
    static void RemoveDotDots(std::string& path);

    // The current directory, a "\\" unless it already ends in one, then relativePath; the result
    // standardised and its dot components resolved. The result goes to absolutePath (size bytes
    // with the terminator) when it fits there, else absolutePath becomes "". Returns the length of
    // the joined text before it was standardised, or 0 for null arguments.
    static size_t ConvertToAbsolute(char* absolutePath, size_t size, const char* relativePath);

    // Splits into drive ("C:" or ""), directory (up to and including the last separator), name and
    // extension (from the last "." of the file part, dot included). Any output may be null.
    static void Split(const char* path, std::string* drive, std::string* directory, std::string* name,
                      std::string* extension);
};
