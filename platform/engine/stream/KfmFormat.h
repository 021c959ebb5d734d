#pragma once
// The KFM format: an animated model's description. It names the model's NIF file and the name of
// the model's root node, and lists sequence records in order: an id, the KF file that holds the
// sequence (relative to the KFM file's folder), its index in that file, and the transitions from
// this sequence to others. See docs/formats.md.
//
// These are plain records: the KFM tool and actor manager are built from them.

#include <cstdint>
#include <string>
#include <vector>

class NiBinaryStream;

namespace KfmFormat {

constexpr uint32_t CURRENT_VERSION = 1;

// How the actor manager goes from one sequence to another.
enum TransitionType : uint32_t { TRANSITION_IMMEDIATE = 0, TRANSITION_BLEND = 1 };

struct Transition {
    uint32_t m_uiDestinationId = 0;
    TransitionType m_eType = TRANSITION_IMMEDIATE;
    float m_fDuration = 0.0f;
};

struct SequenceRecord {
    uint32_t m_uiId = 0;
    std::string m_kKfFile;
    int32_t m_iAnimIndex = 0;
    std::vector<Transition> m_kTransitions;
};

struct File {
    std::string m_kModelPath;
    std::string m_kModelRoot;
    std::vector<SequenceRecord> m_kSequences;
};

// Whole files: false for a truncated or malformed file (a repeated sequence id, an unknown
// transition type, bytes left over); the output may then be partly filled.
bool Read(const uint8_t* data, size_t size, File& file);
bool Read(NiBinaryStream& stream, File& file);
// Through the engine's file factory.
bool ReadFile(const char* path, File& file);

void Write(const File& file, std::vector<uint8_t>& bytes);
bool Write(NiBinaryStream& stream, const File& file);
bool WriteFile(const char* path, const File& file);

}  // namespace KfmFormat
