#pragma once
// The KF format: one or more controller sequences, picked by index. A sequence has a name, a cycle
// type, a frequency, a begin and end time, text keys, and keyed transform tracks for nodes named by
// target. Translations and scales interpolate linearly between keys; rotations by spherical linear
// interpolation. Keys of a channel are in increasing time. See docs/formats.md.
//
// These are plain records: the animation classes build their sequences from them.

#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"

#include <cstdint>
#include <string>
#include <vector>

class NiBinaryStream;

namespace KfFormat {

constexpr uint32_t CURRENT_VERSION = 1;

// What a sequence does past its end: start again, run back and forth, or hold the last pose.
enum CycleType : uint32_t { CYCLE_LOOP = 0, CYCLE_REVERSE = 1, CYCLE_CLAMP = 2 };

struct TranslationKey {
    float m_fTime = 0.0f;
    NiPoint3 m_kValue;
};
struct RotationKey {
    float m_fTime = 0.0f;
    NiQuaternion m_kValue;
};
struct ScaleKey {
    float m_fTime = 0.0f;
    float m_fValue = 1.0f;
};
struct TextKey {
    float m_fTime = 0.0f;
    std::string m_kText;
};

// The keyed transform of one node, found by name under the model root. An empty channel leaves
// that part of the node's transform alone.
struct TransformTrack {
    std::string m_kTargetName;
    std::vector<TranslationKey> m_kTranslations;
    std::vector<RotationKey> m_kRotations;
    std::vector<ScaleKey> m_kScales;
};

struct Sequence {
    std::string m_kName;
    CycleType m_eCycleType = CYCLE_LOOP;
    float m_fFrequency = 1.0f;
    // Key times run from begin to end; the length is their difference.
    float m_fBeginTime = 0.0f;
    float m_fEndTime = 0.0f;
    std::vector<TextKey> m_kTextKeys;
    std::vector<TransformTrack> m_kTracks;
};

struct File {
    std::vector<Sequence> m_kSequences;
};

// Whole files: false for a truncated or malformed file (out-of-range cycle type, keys out of time
// order, a begin time after the end time, bytes left over); the output may then be partly filled.
bool Read(const uint8_t* data, size_t size, File& file);
bool Read(NiBinaryStream& stream, File& file);
// Through the engine's file factory.
bool ReadFile(const char* path, File& file);
// One sequence of a file by index; false when the file cannot be read or has no such sequence.
bool ReadSequence(const char* path, unsigned int index, Sequence& sequence);

void Write(const File& file, std::vector<uint8_t>& bytes);
bool Write(NiBinaryStream& stream, const File& file);
bool WriteFile(const char* path, const File& file);

}  // namespace KfFormat
