/*
 * Builds the parts of one pet so that their names agree. The KF tracks target nodes of the model's
 * skeleton, and the KFM refers to model and animations by the file names under which
 * ServeActorFiles adds them to the shared source. A node or file renamed in one function must be
 * renamed in the others.
 */
#include "tests/fuzz/FuzzSeeds.h"

#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/engine/AnimFixtures.h"
#include "tests/platform/engine/StreamSceneFixtures.h"

#include <vector>

namespace fuzz {

namespace {

std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

std::string ActorModelNif() {
    NiNodePtr skeleton = anim_fixtures::MakeSkeleton(3);
    return stream_fixtures::SaveBytes(skeleton);
}

KfFormat::File ActorKf() {
    KfFormat::Sequence wave;
    wave.m_kName = "wave";
    wave.m_fEndTime = 1.0f;
    wave.m_kTextKeys = {{0.0f, "start"}, {1.0f, "end"}};
    KfFormat::TransformTrack arm;
    arm.m_kTargetName = "bone1";
    arm.m_kTranslations = {{0.0f, NiPoint3(1, 0, 0)}, {0.5f, NiPoint3(1, 0, 0.5f)}, {1.0f, NiPoint3(1, 0, 0)}};
    // The second key is a quarter turn about z: 0.7071 is both the cosine and the sine of 45
    // degrees.
    arm.m_kRotations = {{0.0f, NiQuaternion(1, 0, 0, 0)}, {1.0f, NiQuaternion(0.7071f, 0, 0, 0.7071f)}};
    arm.m_kScales = {{0.0f, 1.0f}, {1.0f, 1.5f}};
    // The second track has a single rotation key and no translations or scales, so empty key lists
    // are covered too.
    wave.m_kTracks = {arm, KfFormat::TransformTrack{"bone0", {}, {{0.0f, NiQuaternion(1, 0, 0, 0)}}, {}}};

    KfFormat::Sequence sit;
    sit.m_kName = "sit";
    sit.m_eCycleType = KfFormat::CYCLE_CLAMP;
    sit.m_fFrequency = 2.0f;
    sit.m_fBeginTime = 0.5f;
    sit.m_fEndTime = 2.0f;
    KfFormat::TransformTrack body;
    body.m_kTargetName = "root";
    body.m_kTranslations = {{0.5f, NiPoint3(0, 0, 0)}, {2.0f, NiPoint3(0, 0, -1)}};
    sit.m_kTracks = {body};

    KfFormat::File file;
    file.m_kSequences = {wave, sit};
    return file;
}

KfmFormat::File ActorKfm() {
    KfmFormat::File file;
    file.m_kModelPath = "model.nif";
    file.m_kModelRoot = "root";
    // Ids 0 and 1 each hold a transition to the other. Id 5 leaves a gap in the numbering and
    // names a file that ServeActorFiles does not add.
    file.m_kSequences = {
        {0, "anim.kf", 0, {{1, KfmFormat::TRANSITION_BLEND, 0.25f}}},
        {1, "anim.kf", 1, {{0, KfmFormat::TRANSITION_IMMEDIATE, 0.0f}}},
        {5, "missing.kf", 0, {}},
    };
    return file;
}

bool ServeActorFiles() {
    std::vector<uint8_t> kf;
    KfFormat::Write(ActorKf(), kf);
    Files().Add("pets\\model.nif", ActorModelNif());
    Files().Add("pets\\anim.kf", AsString(kf));
    return true;
}

}  // namespace fuzz
