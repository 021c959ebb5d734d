#pragma once
// The application's data path and work path, and the conversion of a client's path to the
// absolute, standardised form. The data path may be read from the loading thread while the client
// sets it, so it is kept under a lock; the client thread reads it directly.

#include <cstdint>
#include <mutex>
#include <string>

// The joined text (current directory, separator, client text) beyond which a path becomes empty.
constexpr size_t kMaxJoinedPathLength = 521;

// The current directory, a "\\" unless it ends with one, then text; "/" turned into "\\", runs of
// separators collapsed (after the first two characters), "." and ".." resolved. text counts as
// relative. Empty when text is longer than copyLimit or the joined text longer than 521 characters.
std::string ConvertClientPath(const char* text, size_t copyLimit);

// ConvertClientPath with the 1023-character copy into destination [size bytes with the terminator];
// "" when the result does not fit, nothing at all when destination is null or size is 0.
void NormalizeClientPath(const char* source, char* destination, uint32_t size);

class AppPaths {
public:
    // The converted path (copied up to 2047 characters); null is ignored.
    void SetDataPath(const char* path);
    // For the client thread; valid until the path changes.
    const char* GetDataPath() const { return dataPath_.c_str(); }
    // For any thread.
    std::string CopyDataPath() const;
    // The data path followed directly by name, lower-cased.
    void JoinDataPath(std::string& out, const char* name) const;

    // The current directory followed by "\\".
    void TakeWorkPath();
    const char* GetWorkPath() const { return workPath_.c_str(); }

    // Both paths empty.
    void Reset();

private:
    mutable std::mutex dataPathLock_;
    std::string dataPath_;
    std::string workPath_;
};
