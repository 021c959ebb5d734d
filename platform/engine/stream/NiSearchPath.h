#pragma once
// Where a stream looks for the files a scene names (textures). A name is tried as it stands, then
// in the reference folder (normally the folder of the file being loaded), then by its file name
// alone in the reference folder. Candidates are probed through the engine's file-access function,
// so files an application serves from its archives are found like disk files. Windows paths.

#include "platform/engine/core/NiMemory.h"

#include <string>

class NiSearchPath : public NiMemObject {
public:
    NiSearchPath() = default;
    virtual ~NiSearchPath() = default;

    // The reference folder becomes the folder of the file (up to and including its last
    // separator; none when the path has no folder).
    void SetFilePath(const char* filePath);
    // A folder; a separator is added when it lacks one. Null or "" clears it.
    void SetReferencePath(const char* folder);
    const char* GetReferencePath() const { return m_kReferencePath.c_str(); }

    // Candidate index (from 0) for a name; false past the last candidate.
    bool GetCandidate(const char* name, unsigned int index, std::string& candidate) const;
    // The first candidate the access function accepts for reading; false when none does.
    virtual bool FindFile(const char* name, std::string& found) const;

private:
    std::string m_kReferencePath;
};
