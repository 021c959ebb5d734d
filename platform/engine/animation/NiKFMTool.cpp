#include "platform/engine/animation/NiKFMTool.h"

NiKFMTool::~NiKFMTool() = default;

void NiKFMTool::SetBaseKFMPath(const char* path) {
    m_kBasePath = path ? path : "";
    if (!m_kBasePath.empty() && m_kBasePath.back() != '\\' && m_kBasePath.back() != '/')
        m_kBasePath += '\\';
}

bool NiKFMTool::AddSequence(unsigned int id, const char* kfFile, int animIndex, std::vector<Transition> transitions) {
    if (GetSequence(id))
        return false;
    m_kSequences.push_back({id, kfFile ? kfFile : "", animIndex, std::move(transitions)});
    return true;
}

const NiKFMTool::Sequence* NiKFMTool::GetSequence(unsigned int id) const {
    for (const Sequence& sequence : m_kSequences) {
        if (sequence.m_uiSequenceID == id)
            return &sequence;
    }
    return nullptr;
}

std::string NiKFMTool::GetFullKFFilename(unsigned int id) const {
    const Sequence* sequence = GetSequence(id);
    return sequence ? m_kBasePath + sequence->m_kFilename : std::string();
}

std::vector<unsigned int> NiKFMTool::GetSequenceIDs() const {
    std::vector<unsigned int> ids;
    ids.reserve(m_kSequences.size());
    for (const Sequence& sequence : m_kSequences)
        ids.push_back(sequence.m_uiSequenceID);
    return ids;
}
