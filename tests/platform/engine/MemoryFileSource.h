#pragma once
// A file source for the engine's file hook that serves named byte strings from memory, the way
// an application serves files from its archives. While a MemoryFileSource lives it is the engine's
// file-create and file-access function; its destructor puts back the functions it found.

#include "platform/engine/files/NiFile.h"

#include <map>
#include <mutex>
#include <string>

namespace pettest {

class MemoryFileSource {
public:
    MemoryFileSource();
    ~MemoryFileSource();
    MemoryFileSource(const MemoryFileSource&) = delete;
    MemoryFileSource& operator=(const MemoryFileSource&) = delete;

    void Add(const std::string& path, std::string bytes);
    // Opens through the hook of a path it holds, by exact name.
    unsigned int OpenCount(const std::string& path) const;

private:
    static NiFile* Create(const char* path, NiFile::OpenMode mode, unsigned int bufferSize);
    static bool Access(const char* path, NiFile::OpenMode mode);

    NiFile::FileCreateFunc previousCreate_;
    NiFile::FileAccessFunc previousAccess_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, unsigned int> opens_;
};

}  // namespace pettest
