/*
 * Builds up to three candidate paths for a file name and gives back the first that passes the
 * read-access check. The two setters store the reference folder either empty or ending in a
 * separator, because GetCandidate joins names straight onto it. FindFile counts the index up from
 * 0 and stops at the first false, so the candidates must stay without gaps.
 */
#include "platform/engine/stream/NiSearchPath.h"

#include "platform/engine/files/NiFile.h"
#include "platform/engine/files/NiPath.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void NiSearchPath::SetFilePath(const char* filePath) {
    m_kReferencePath.clear();
    if (!filePath)
        return;
    std::string path(filePath);
    NiPath::Standardize(path);
    const size_t last = path.find_last_of('\\');
    if (last != std::string::npos)
        m_kReferencePath = path.substr(0, last + 1);
}

void NiSearchPath::SetReferencePath(const char* folder) {
    m_kReferencePath = folder ? folder : "";
    NiPath::Standardize(m_kReferencePath);
    if (!m_kReferencePath.empty() && !IsSeparator(m_kReferencePath.back()))
        m_kReferencePath += '\\';
}

bool NiSearchPath::GetCandidate(const char* name, unsigned int index, std::string& candidate) const {
    if (!name || !*name)
        return false;
    std::string standard(name);
    NiPath::Standardize(standard);
    if (index == 0) {
        candidate = standard;
        return true;
    }
    if (m_kReferencePath.empty())
        return false;
    if (index == 1) {
        candidate = m_kReferencePath + standard;
        return true;
    }
    if (index == 2) {
        const size_t last = standard.find_last_of('\\');
        // A name without a folder would just repeat candidate 1.
        if (last == std::string::npos)
            return false;
        candidate = m_kReferencePath + standard.substr(last + 1);
        return true;
    }
    return false;
}

bool NiSearchPath::FindFile(const char* name, std::string& found) const {
    std::string candidate;
    for (unsigned int i = 0; GetCandidate(name, i, candidate); ++i) {
        if (NiFile::Access(candidate.c_str(), NiFile::READ_ONLY)) {
            found = candidate;
            return true;
        }
    }
    return false;
}
