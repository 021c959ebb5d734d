#pragma once
// The character rules that the path translation and the directory search share.

#include <string>

namespace petwin {

// Windows folds the case of A to Z only; other bytes, such as GBK text, compare exactly.
inline char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Both "\\" and "/" separate the components of a Windows path.
inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A name inside a host folder, without doubling the root's "/".
inline std::string JoinHost(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace petwin
