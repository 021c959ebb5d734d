// The KF and KFM record formats: what is written reads back the same, one sequence picks out by
// index, and damaged files are refused without harm.

#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "tests/platform/engine/MemoryFileSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds small KF and KFM files as structs, writes them to bytes and checks what the readers make
// of them. The round-trip tests put the bytes into an in-memory source, read them by name and
// compare the records with a freshly built sample. The damage tests skip the source and hand
// altered or shortened buffers straight to Read. The samples come back by value, so a test may
// change its own copy. The byte offsets in the structural test rest on the first sequence having
// the four-letter name "walk", so changing that sample means moving the offsets.
KfFormat::File TwoSequenceKf() {
    KfFormat::File file;
    KfFormat::Sequence walk;
    walk.m_kName = "walk";
    walk.m_eCycleType = KfFormat::CYCLE_LOOP;
    walk.m_fFrequency = 1.5f;
    walk.m_fBeginTime = 0.0f;
    walk.m_fEndTime = 2.0f;
    walk.m_kTextKeys = {{0.0f, "start"}, {2.0f, "end"}};
    KfFormat::TransformTrack leg;
    leg.m_kTargetName = "Bip01 L Leg";
    leg.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(1, 2, 3)}};
    leg.m_kRotations = {{0.0f, NiQuaternion(1, 0, 0, 0)}, {2.0f, NiQuaternion(0, 0, 0, 1)}};
    leg.m_kScales = {{0.5f, 2.0f}};
    // The second track has a target and no keys at all, which takes three empty key lists through
    // the round trip.
    walk.m_kTracks = {leg, KfFormat::TransformTrack{"Bip01", {}, {}, {}}};
    KfFormat::Sequence idle;
    idle.m_kName = "idle";
    idle.m_eCycleType = KfFormat::CYCLE_CLAMP;
    // Frequency and begin time stay at the struct's defaults, and the sequence has neither text
    // keys nor tracks. Those defaults have to be values the reader accepts, or the whole file
    // would be refused.
    idle.m_fEndTime = 0.5f;
    file.m_kSequences = {walk, idle};
    return file;
}

KfmFormat::File SampleKfm() {
    KfmFormat::File file;
    file.m_kModelPath = "models\\pet.nif";
    file.m_kModelRoot = "Bip01";
    // The ids 0, 1 and 7 leave a gap, so a record's id and its position in the list are not the
    // same thing: position 2 holds id 7. Two records share one KF file but differ in the index
    // into it, and transitions name their destination by id, not by position.
    file.m_kSequences = {
        {0, "anim\\idle.kf", 0, {{1, KfmFormat::TRANSITION_BLEND, 0.25f}}},
        {1, "anim\\walk.kf", 1, {}},
        {7, "anim\\walk.kf", 0, {{0, KfmFormat::TRANSITION_IMMEDIATE, 0.0f}, {1, KfmFormat::TRANSITION_BLEND, 1.0f}}},
    };
    return file;
}

// Floats are compared exactly, with no tolerance, so any rounding in the format shows. The size
// checks are fatal because the loops index both lists by the first one's length; a fatal check
// leaves only this helper, and the calling test runs on.
void ExpectSameKf(const KfFormat::File& a, const KfFormat::File& b) {
    ASSERT_EQ(a.m_kSequences.size(), b.m_kSequences.size());
    for (size_t s = 0; s < a.m_kSequences.size(); ++s) {
        const KfFormat::Sequence& x = a.m_kSequences[s];
        const KfFormat::Sequence& y = b.m_kSequences[s];
        EXPECT_EQ(x.m_kName, y.m_kName);
        EXPECT_EQ(x.m_eCycleType, y.m_eCycleType);
        EXPECT_EQ(x.m_fFrequency, y.m_fFrequency);
        EXPECT_EQ(x.m_fBeginTime, y.m_fBeginTime);
        EXPECT_EQ(x.m_fEndTime, y.m_fEndTime);
        ASSERT_EQ(x.m_kTextKeys.size(), y.m_kTextKeys.size());
        for (size_t k = 0; k < x.m_kTextKeys.size(); ++k) {
            EXPECT_EQ(x.m_kTextKeys[k].m_fTime, y.m_kTextKeys[k].m_fTime);
            EXPECT_EQ(x.m_kTextKeys[k].m_kText, y.m_kTextKeys[k].m_kText);
        }
        ASSERT_EQ(x.m_kTracks.size(), y.m_kTracks.size());
        for (size_t t = 0; t < x.m_kTracks.size(); ++t) {
            const KfFormat::TransformTrack& p = x.m_kTracks[t];
            const KfFormat::TransformTrack& q = y.m_kTracks[t];
            EXPECT_EQ(p.m_kTargetName, q.m_kTargetName);
            ASSERT_EQ(p.m_kTranslations.size(), q.m_kTranslations.size());
            for (size_t k = 0; k < p.m_kTranslations.size(); ++k) {
                EXPECT_EQ(p.m_kTranslations[k].m_fTime, q.m_kTranslations[k].m_fTime);
                EXPECT_EQ(p.m_kTranslations[k].m_kValue, q.m_kTranslations[k].m_kValue);
            }
            ASSERT_EQ(p.m_kRotations.size(), q.m_kRotations.size());
            for (size_t k = 0; k < p.m_kRotations.size(); ++k) {
                EXPECT_EQ(p.m_kRotations[k].m_fTime, q.m_kRotations[k].m_fTime);
                EXPECT_EQ(p.m_kRotations[k].m_kValue.GetW(), q.m_kRotations[k].m_kValue.GetW());
                EXPECT_EQ(p.m_kRotations[k].m_kValue.GetZ(), q.m_kRotations[k].m_kValue.GetZ());
            }
            ASSERT_EQ(p.m_kScales.size(), q.m_kScales.size());
            for (size_t k = 0; k < p.m_kScales.size(); ++k) {
                EXPECT_EQ(p.m_kScales[k].m_fTime, q.m_kScales[k].m_fTime);
                EXPECT_EQ(p.m_kScales[k].m_fValue, q.m_kScales[k].m_fValue);
            }
        }
    }
}

void ExpectSameKfm(const KfmFormat::File& a, const KfmFormat::File& b) {
    EXPECT_EQ(a.m_kModelPath, b.m_kModelPath);
    EXPECT_EQ(a.m_kModelRoot, b.m_kModelRoot);
    ASSERT_EQ(a.m_kSequences.size(), b.m_kSequences.size());
    for (size_t i = 0; i < a.m_kSequences.size(); ++i) {
        const KfmFormat::SequenceRecord& x = a.m_kSequences[i];
        const KfmFormat::SequenceRecord& y = b.m_kSequences[i];
        EXPECT_EQ(x.m_uiId, y.m_uiId);
        EXPECT_EQ(x.m_kKfFile, y.m_kKfFile);
        EXPECT_EQ(x.m_iAnimIndex, y.m_iAnimIndex);
        ASSERT_EQ(x.m_kTransitions.size(), y.m_kTransitions.size());
        for (size_t t = 0; t < x.m_kTransitions.size(); ++t) {
            EXPECT_EQ(x.m_kTransitions[t].m_uiDestinationId, y.m_kTransitions[t].m_uiDestinationId);
            EXPECT_EQ(x.m_kTransitions[t].m_eType, y.m_kTransitions[t].m_eType);
            EXPECT_EQ(x.m_kTransitions[t].m_fDuration, y.m_kTransitions[t].m_fDuration);
        }
    }
}

// The range constructor keeps zero bytes, of which a binary file has many; building from a plain
// char pointer would stop at the first one.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Overwrites four bytes in place in the machine's own byte order. The vector does not grow, so at
// + 4 must not pass its end; memcpy also lets the offset be unaligned.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

TEST(StreamAnimFormats, KfWrittenThroughTheFileHookReadsBackAndPicksSequencesByIndex) {
    pettest::MemoryFileSource source;
    std::vector<uint8_t> bytes;
    KfFormat::Write(TwoSequenceKf(), bytes);
    source.Add("anim\\walk.kf", AsString(bytes));

    KfFormat::File read;
    ASSERT_TRUE(KfFormat::ReadFile("anim\\walk.kf", read));
    ExpectSameKf(TwoSequenceKf(), read);

    KfFormat::Sequence second;
    // Index 1 is the second of two sequences, so index 2 below is the first one past the end.
    ASSERT_TRUE(KfFormat::ReadSequence("anim\\walk.kf", 1, second));
    EXPECT_EQ(second.m_kName, "idle");
    EXPECT_EQ(second.m_eCycleType, KfFormat::CYCLE_CLAMP);
    EXPECT_FALSE(KfFormat::ReadSequence("anim\\walk.kf", 2, second));
    EXPECT_FALSE(KfFormat::ReadSequence("anim\\missing.kf", 0, second));
}

TEST(StreamAnimFormats, KfmWrittenThroughTheFileHookReadsBack) {
    pettest::MemoryFileSource source;
    std::vector<uint8_t> bytes;
    KfmFormat::Write(SampleKfm(), bytes);
    source.Add("pets\\cat.kfm", AsString(bytes));

    KfmFormat::File read;
    ASSERT_TRUE(KfmFormat::ReadFile("pets\\cat.kfm", read));
    ExpectSameKfm(SampleKfm(), read);
    EXPECT_FALSE(KfmFormat::ReadFile("pets\\dog.kfm", read));
}

// Every cut-short file fails, and no single flipped bit anywhere makes a reader misbehave (the
// sanitizer build checks the reads).
TEST(StreamAnimFormats, TruncatedAndBitFlippedFilesFailCleanly) {
    std::vector<uint8_t> kf, kfm;
    KfFormat::Write(TwoSequenceKf(), kf);
    KfmFormat::Write(SampleKfm(), kfm);
    // Starts at 0, the empty file, and stops one byte short of the whole, since the full length is
    // the one that must load.
    for (size_t size = 0; size < kf.size(); ++size) {
        KfFormat::File out;
        EXPECT_FALSE(KfFormat::Read(kf.data(), size, out)) << size;
    }
    for (size_t size = 0; size < kfm.size(); ++size) {
        KfmFormat::File out;
        EXPECT_FALSE(KfmFormat::Read(kfm.data(), size, out)) << size;
    }
    // The result is not checked here, because some flips leave a valid file: bit 0 of the "w" in
    // "walk" turns 0x77 into 0x76, which just makes the name "valk". Such a flip must merely be
    // read without a bad access.
    for (size_t at = 0; at < kf.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> damaged = kf;
            damaged[at] ^= static_cast<uint8_t>(1u << bit);
            KfFormat::File out;
            KfFormat::Read(damaged.data(), damaged.size(), out);
        }
    }
    for (size_t at = 0; at < kfm.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> damaged = kfm;
            damaged[at] ^= static_cast<uint8_t>(1u << bit);
            KfmFormat::File out;
            KfmFormat::Read(damaged.data(), damaged.size(), out);
        }
    }
}

// Damage to the fields that give the files their shape is always caught.
TEST(StreamAnimFormats, StructuralDamageIsRefused) {
    std::vector<uint8_t> kf;
    KfFormat::Write(TwoSequenceKf(), kf);
    // Offsets in the first sequence: magic 0, version 4, count 8, name length 12, "walk" 16,
    // cycle 20, frequency 24, begin 28, end 32, text key count 36.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each row overwrites one field of an otherwise good file. A sequence count of 1 is valid in
    // itself, but the reader then ends after "walk" with the bytes of "idle" unread. Begin becomes
    // 4.0 while the end stays at 2.0.
    const Case kfCases[] = {
        {"magic", 0, 0x0000464Bu + 1},
        {"version from the future", 4, KfFormat::CURRENT_VERSION + 1},
        {"version zero", 4, 0},
        {"sequence count beyond the bytes", 8, 0x10000000u},
        {"one sequence fewer leaves bytes over", 8, 1},
        {"name longer than the file", 12, 0xFFFFFF00u},
        {"unknown cycle type", 20, 3},
        {"zero frequency", 24, 0},
        {"begin after end", 28, 0x40800000u /* 4.0 */},
        {"text key count beyond the bytes", 36, 0x7FFFFFFFu},
    };
    for (const Case& c : kfCases) {
        std::vector<uint8_t> damaged = kf;
        PutU32(damaged, c.at, c.value);
        KfFormat::File out;
        EXPECT_FALSE(KfFormat::Read(damaged.data(), damaged.size(), out)) << c.what;
    }
    {
        // Swapping the two times gives keys at 1.0 and then 0.0. This goes through Write, not a
        // byte patch, so the case relies on Write putting down the keys in the order given.
        KfFormat::File backwards = TwoSequenceKf();
        std::swap(backwards.m_kSequences[0].m_kTracks[0].m_kTranslations[0].m_fTime,
                  backwards.m_kSequences[0].m_kTracks[0].m_kTranslations[1].m_fTime);
        std::vector<uint8_t> bytes;
        KfFormat::Write(backwards, bytes);
        KfFormat::File out;
        EXPECT_FALSE(KfFormat::Read(bytes.data(), bytes.size(), out)) << "keys out of time order";
    }

    const struct {
        const char* what;
        void (*change)(KfmFormat::File&);
    } kfmCases[] = {
        {"repeated sequence id", [](KfmFormat::File& f) { f.m_kSequences[2].m_uiId = 0; }},
        {"the no-sequence id", [](KfmFormat::File& f) { f.m_kSequences[1].m_uiId = 0xFFFFFFFEu; }},
        {"unknown transition type",
         [](KfmFormat::File& f) { f.m_kSequences[0].m_kTransitions[0].m_eType = KfmFormat::TransitionType(9); }},
        {"negative transition time",
         [](KfmFormat::File& f) { f.m_kSequences[0].m_kTransitions[0].m_fDuration = -1.0f; }},
    };
    for (const auto& c : kfmCases) {
        // A new sample per row keeps one change from leaking into the next. In the first row id 7
        // becomes 0, which the first record already has.
        KfmFormat::File file = SampleKfm();
        c.change(file);
        std::vector<uint8_t> bytes;
        KfmFormat::Write(file, bytes);
        KfmFormat::File out;
        EXPECT_FALSE(KfmFormat::Read(bytes.data(), bytes.size(), out)) << c.what;
    }
    std::vector<uint8_t> kfm;
    KfmFormat::Write(SampleKfm(), kfm);
    // The file itself is complete here, so this passes only if Read insists on ending exactly at
    // the last byte.
    kfm.push_back(0);
    KfmFormat::File out;
    EXPECT_FALSE(KfmFormat::Read(kfm.data(), kfm.size(), out)) << "a byte left over";
}

}  // namespace
