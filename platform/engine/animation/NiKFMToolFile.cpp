// Reading the tool from our KFM file format.

#include "platform/engine/animation/NiKFMTool.h"

#include "platform/engine/stream/KfmFormat.h"

bool NiKFMTool::ReadFile(const char* path) {
    m_kModelPath.clear();
    m_kModelRoot = NiFixedString();
    m_kSequences.clear();
    KfmFormat::File file;
    if (!path || !KfmFormat::ReadFile(path, file))
        return false;
    const std::string text(path);
    const size_t separator = text.find_last_of("\\/");
    m_kBasePath = separator == std::string::npos ? std::string() : text.substr(0, separator + 1);
    m_kModelPath = file.m_kModelPath;
    m_kModelRoot = file.m_kModelRoot.empty() ? NiFixedString() : NiFixedString(file.m_kModelRoot.c_str());
    for (const KfmFormat::SequenceRecord& record : file.m_kSequences) {
        std::vector<Transition> transitions;
        transitions.reserve(record.m_kTransitions.size());
        for (const KfmFormat::Transition& transition : record.m_kTransitions) {
            transitions.push_back({transition.m_uiDestinationId, static_cast<TransitionType>(transition.m_eType),
                                   transition.m_fDuration});
        }
        // The reader refuses repeated ids, so every record is added.
        AddSequence(record.m_uiId, record.m_kKfFile.c_str(), record.m_iAnimIndex, std::move(transitions));
    }
    return true;
}
