// Making sequences from our KF file format.

#include "platform/engine/animation/NiControllerSequence.h"

#include "platform/engine/stream/KfFormat.h"

namespace {

// Builds an unbound, inactive sequence from one file record, with one interpolator for each track.
// Returns null when an allocation yields null.
NiControllerSequence* CreateFromRecord(const KfFormat::Sequence& record) {
    // Built unreferenced, so that the caller takes the first reference; a failure deletes it here.
    auto* sequence = new NiControllerSequence(record.m_kName.c_str());
    if (!sequence)
        return nullptr;
    // The number is taken over unchanged, so the cycle values in the record have to match those of
    // the CycleType enum.
    sequence->SetCycleType(static_cast<NiTimeController::CycleType>(record.m_eCycleType));
    sequence->SetFrequency(record.m_fFrequency);
    sequence->SetKeyTimes(record.m_fBeginTime, record.m_fEndTime);
    for (const KfFormat::TextKey& key : record.m_kTextKeys)
        sequence->AddTextKey(key.m_fTime, key.m_kText.c_str());
    for (const KfFormat::TransformTrack& track : record.m_kTracks) {
        NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator;
        if (!interpolator) {
            delete sequence;
            return nullptr;
        }
        // Keys may come in any order, since the setters sort them. An empty list leaves that
        // channel without keys, and the target then keeps its own value for it.
        std::vector<NiTransformInterpolator::PosKey> translations;
        translations.reserve(track.m_kTranslations.size());
        for (const KfFormat::TranslationKey& key : track.m_kTranslations)
            translations.push_back({key.m_fTime, key.m_kValue});
        std::vector<NiTransformInterpolator::RotKey> rotations;
        rotations.reserve(track.m_kRotations.size());
        for (const KfFormat::RotationKey& key : track.m_kRotations)
            rotations.push_back({key.m_fTime, key.m_kValue});
        std::vector<NiTransformInterpolator::FloatKey> scales;
        scales.reserve(track.m_kScales.size());
        for (const KfFormat::ScaleKey& key : track.m_kScales)
            scales.push_back({key.m_fTime, key.m_fValue});
        interpolator->SetPosKeys(std::move(translations));
        interpolator->SetRotKeys(std::move(rotations));
        interpolator->SetScaleKeys(std::move(scales));
        // The track's smart pointer takes its own reference, which keeps the interpolator alive
        // once the local pointer goes out of scope.
        sequence->AddTrack(track.m_kTargetName.c_str(), interpolator);
    }
    return sequence;
}

}  // namespace

NiControllerSequence* NiControllerSequence::CreateFromFile(const char* kfPath, unsigned int index) {
    KfFormat::Sequence record;
    if (!kfPath || !KfFormat::ReadSequence(kfPath, index, record))
        return nullptr;
    // The result carries no reference yet, so the caller has to put it in a smart pointer to own
    // it.
    return CreateFromRecord(record);
}

unsigned int NiControllerSequence::CreateAllFromFile(const char* kfPath,
                                                     std::vector<NiControllerSequencePtr>& sequences) {
    KfFormat::File file;
    if (!kfPath || !KfFormat::ReadFile(kfPath, file))
        return 0;
    // Sequences are gathered here first so that a failure leaves the caller's vector untouched. If
    // the third of five records fails, the two already made are released and 0 is returned.
    std::vector<NiControllerSequencePtr> made;
    for (const KfFormat::Sequence& record : file.m_kSequences) {
        NiControllerSequencePtr sequence = CreateFromRecord(record);
        if (!sequence)
            return 0;
        made.push_back(sequence);
    }
    sequences.insert(sequences.end(), made.begin(), made.end());
    // Counts the new entries alone: three sequences appended to a vector of two return 3, not 5.
    return static_cast<unsigned int>(made.size());
}
