/*
 * Turns the bytes of a KFM file into records and back. The byte forms of Read and Write hold the
 * layout and must go through the fields in the same order: header, model path, root name, sequence
 * count, then each record followed by its transitions. The stream and path forms pass those byte
 * forms to shared helpers as callbacks. Read stops at the first bad value; Write checks nothing
 * and puts out what it is given.
 */
#include "platform/engine/stream/KfmFormat.h"

#include "platform/engine/stream/NiStreamIO.h"

#include <cmath>
#include <set>

namespace KfmFormat {

namespace {

constexpr uint8_t kMagic[4] = {'K', 'F', 'M', 0};
// The actor manager's "no sequence" id; no record may use it.
constexpr uint32_t kNoSequenceId = 0xFFFFFFFEu;
// Id, empty KF file name, index and transition count at 4 bytes each: no record takes fewer than
// 16 bytes.
constexpr size_t kMinRecord = 4 + 4 + 4 + 4;
constexpr size_t kTransitionBytes = 4 + 4 + 4;

}  // namespace

bool Read(const uint8_t* data, size_t size, File& file) {
    NiStreamReader in(data, size);
    uint32_t version = 0;
    if (!in.ReadHeader(kMagic, CURRENT_VERSION, version))
        return false;
    if (!in.ReadString(file.m_kModelPath) || !in.ReadString(file.m_kModelRoot))
        return false;

    uint32_t count = 0;
    if (!in.ReadCount(count, kMinRecord))
        return false;
    // Cleared first so that a reused File starts from default records and keeps no old
    // transitions.
    file.m_kSequences.clear();
    file.m_kSequences.resize(count);
    std::set<uint32_t> ids;
    for (SequenceRecord& record : file.m_kSequences) {
        // The set insert reports false for an id already seen, so ids 5, 7, 5 fail at the third
        // record.
        if (!in.Read(record.m_uiId) || record.m_uiId == kNoSequenceId || !ids.insert(record.m_uiId).second)
            return false;
        if (!in.ReadString(record.m_kKfFile) || !in.Read(record.m_iAnimIndex))
            return false;
        uint32_t transitions = 0;
        if (!in.ReadCount(transitions, kTransitionBytes))
            return false;
        record.m_kTransitions.resize(transitions);
        for (Transition& transition : record.m_kTransitions) {
            // Read as a plain number and checked before the cast, so a stored 2 is refused.
            uint32_t type = 0;
            if (!in.Read(transition.m_uiDestinationId) || !in.Read(type) || type > TRANSITION_BLEND ||
                !in.Read(transition.m_fDuration))
                return false;
            // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass
            // the latter.
            if (!std::isfinite(transition.m_fDuration) || transition.m_fDuration < 0.0f)
                return false;
            transition.m_eType = TransitionType(type);
        }
    }
    return !in.Failed() && in.AtEnd();
}

bool Read(NiBinaryStream& stream, File& file) { return NiStreamReadRecords<File>(stream, file, Read); }

bool ReadFile(const char* path, File& file) { return NiStreamReadRecordFile<File>(path, file, Read); }

void Write(const File& file, std::vector<uint8_t>& bytes) {
    NiStreamWriter out;
    out.WriteHeader(kMagic, CURRENT_VERSION);
    out.WriteString(file.m_kModelPath);
    out.WriteString(file.m_kModelRoot);
    out.Write<uint32_t>(static_cast<uint32_t>(file.m_kSequences.size()));
    for (const SequenceRecord& record : file.m_kSequences) {
        out.Write(record.m_uiId);
        out.WriteString(record.m_kKfFile);
        out.Write(record.m_iAnimIndex);
        out.Write<uint32_t>(static_cast<uint32_t>(record.m_kTransitions.size()));
        for (const Transition& transition : record.m_kTransitions) {
            out.Write(transition.m_uiDestinationId);
            out.Write<uint32_t>(transition.m_eType);
            out.Write(transition.m_fDuration);
        }
    }
    // Replaces what the caller's vector held; nothing is appended to it.
    bytes = std::move(out.GetBytes());
}

bool Write(NiBinaryStream& stream, const File& file) { return NiStreamWriteRecords<File>(stream, file, Write); }

bool WriteFile(const char* path, const File& file) { return NiStreamWriteRecordFile<File>(path, file, Write); }

}  // namespace KfmFormat
