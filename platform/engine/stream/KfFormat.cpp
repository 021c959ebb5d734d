/*
 * Converts animation sequences between memory and a binary record format. Reading goes from the
 * header to a count of sequences, and for each one to its timing, text keys and transform tracks;
 * writing puts out the same fields in the same order. Every list is stored as a count followed by
 * its records. The reader validates cycle type, timing and key order, and the first failure ends
 * the whole read. The stream and file versions hand the in-memory Read and Write to shared
 * helpers.
 */
#include "platform/engine/stream/KfFormat.h"

#include "platform/engine/stream/NiAnimationKeyRules.h"
#include "platform/engine/stream/NiStreamIO.h"

namespace KfFormat {

namespace {

constexpr uint8_t kMagic[4] = {'K', 'F', 0, 0};

// The smallest a record can be in the file, for the count checks.
constexpr size_t kMinTextKey = 4 + 4;
// An empty name's length and three zero counts: 4 + 12 = 16 bytes.
constexpr size_t kMinTrack = 4 + 3 * 4;
// Name length, cycle type, three timing floats and two counts: 4 + 4 + 12 + 8 = 28 bytes. A new
// field in the record must be added here too.
constexpr size_t kMinSequence = 4 + 4 + 3 * 4 + 2 * 4;

// Keys of one channel: a count, then keys of keyBytes each in increasing time.
template <class Key, class ReadValue>
bool ReadKeys(NiStreamReader& in, std::vector<Key>& keys, size_t keyBytes, ReadValue readValue) {
    uint32_t count = 0;
    // The count is checked against the smallest key size before the resize, so that a damaged
    // count does not lead to a huge allocation.
    if (!in.ReadCount(count, keyBytes))
        return false;
    keys.resize(count);
    for (Key& key : keys) {
        if (!in.Read(key.m_fTime) || !readValue(key))
            return false;
    }
    if (!NiKeyTimesInOrder(keys)) {
        // The bytes themselves were readable, so the reader has to be told of the failure.
        in.Fail();
        return false;
    }
    return true;
}

bool ReadTrack(NiStreamReader& in, TransformTrack& track) {
    // The key sizes include the 4-byte time: 4 + 12 for a point, 4 + 16 for a quaternion, 4 + 4
    // for a scale. The && chain keeps the file's order and stops at the first failure.
    return in.ReadString(track.m_kTargetName) &&
           ReadKeys(in, track.m_kTranslations, 16, [&](TranslationKey& k) { return in.ReadPoint3(k.m_kValue); }) &&
           ReadKeys(in, track.m_kRotations, 20, [&](RotationKey& k) { return in.ReadQuaternion(k.m_kValue); }) &&
           ReadKeys(in, track.m_kScales, 8, [&](ScaleKey& k) { return in.Read(k.m_fValue); });
}

bool ReadSequenceRecord(NiStreamReader& in, Sequence& sequence) {
    uint32_t cycle = 0;
    // The range is tested on the raw number, so that the cast below yields only known cycle types.
    if (!in.ReadString(sequence.m_kName) || !in.Read(cycle) || cycle > CYCLE_CLAMP)
        return false;
    sequence.m_eCycleType = CycleType(cycle);
    if (!in.Read(sequence.m_fFrequency) || !in.Read(sequence.m_fBeginTime) || !in.Read(sequence.m_fEndTime))
        return false;
    if (!NiSequenceTimingIsValid(sequence.m_fFrequency, sequence.m_fBeginTime, sequence.m_fEndTime))
        return false;

    if (!ReadKeys(in, sequence.m_kTextKeys, kMinTextKey, [&](TextKey& k) { return in.ReadString(k.m_kText); }))
        return false;

    uint32_t count = 0;
    if (!in.ReadCount(count, kMinTrack))
        return false;
    sequence.m_kTracks.resize(count);
    for (TransformTrack& track : sequence.m_kTracks) {
        if (!ReadTrack(in, track))
            return false;
    }
    return true;
}

// Mirrors ReadSequenceRecord field by field, so the two must change together. Nothing is validated
// here: the caller supplies valid timing and ordered keys, which Read insists on.
void WriteSequenceRecord(NiStreamWriter& out, const Sequence& sequence) {
    out.WriteString(sequence.m_kName);
    out.Write<uint32_t>(sequence.m_eCycleType);
    out.Write(sequence.m_fFrequency);
    out.Write(sequence.m_fBeginTime);
    out.Write(sequence.m_fEndTime);
    out.Write<uint32_t>(static_cast<uint32_t>(sequence.m_kTextKeys.size()));
    for (const TextKey& key : sequence.m_kTextKeys) {
        out.Write(key.m_fTime);
        out.WriteString(key.m_kText);
    }
    out.Write<uint32_t>(static_cast<uint32_t>(sequence.m_kTracks.size()));
    for (const TransformTrack& track : sequence.m_kTracks) {
        out.WriteString(track.m_kTargetName);
        out.Write<uint32_t>(static_cast<uint32_t>(track.m_kTranslations.size()));
        for (const TranslationKey& key : track.m_kTranslations) {
            out.Write(key.m_fTime);
            out.WritePoint3(key.m_kValue);
        }
        out.Write<uint32_t>(static_cast<uint32_t>(track.m_kRotations.size()));
        for (const RotationKey& key : track.m_kRotations) {
            out.Write(key.m_fTime);
            out.WriteQuaternion(key.m_kValue);
        }
        out.Write<uint32_t>(static_cast<uint32_t>(track.m_kScales.size()));
        for (const ScaleKey& key : track.m_kScales) {
            out.Write(key.m_fTime);
            out.Write(key.m_fValue);
        }
    }
}

}  // namespace

bool Read(const uint8_t* data, size_t size, File& file) {
    NiStreamReader in(data, size);
    uint32_t version = 0;
    if (!in.ReadHeader(kMagic, CURRENT_VERSION, version))
        return false;
    uint32_t count = 0;
    if (!in.ReadCount(count, kMinSequence))
        return false;
    // Reached only after the header and the count are accepted, so an earlier failure leaves file
    // as it was; a later one leaves it partly filled. Clearing before the resize makes every
    // sequence start from its defaults instead of old contents.
    file.m_kSequences.clear();
    file.m_kSequences.resize(count);
    for (Sequence& sequence : file.m_kSequences) {
        if (!ReadSequenceRecord(in, sequence))
            return false;
    }
    // Bytes left over after the last sequence also make the read fail.
    return !in.Failed() && in.AtEnd();
}

bool Read(NiBinaryStream& stream, File& file) { return NiStreamReadRecords<File>(stream, file, Read); }

bool ReadFile(const char* path, File& file) { return NiStreamReadRecordFile<File>(path, file, Read); }

// Parses the whole file even for one sequence, so an error in another sequence fails this call
// too. The output is changed only on success.
bool ReadSequence(const char* path, unsigned int index, Sequence& sequence) {
    File file;
    if (!ReadFile(path, file) || index >= file.m_kSequences.size())
        return false;
    sequence = std::move(file.m_kSequences[index]);
    return true;
}

void Write(const File& file, std::vector<uint8_t>& bytes) {
    NiStreamWriter out;
    out.WriteHeader(kMagic, CURRENT_VERSION);
    out.Write<uint32_t>(static_cast<uint32_t>(file.m_kSequences.size()));
    for (const Sequence& sequence : file.m_kSequences)
        WriteSequenceRecord(out, sequence);
    // Takes over the writer's buffer without a copy, replacing what bytes held before.
    bytes = std::move(out.GetBytes());
}

bool Write(NiBinaryStream& stream, const File& file) { return NiStreamWriteRecords<File>(stream, file, Write); }

bool WriteFile(const char* path, const File& file) { return NiStreamWriteRecordFile<File>(path, file, Write); }

}  // namespace KfFormat
