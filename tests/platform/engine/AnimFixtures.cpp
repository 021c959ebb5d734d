/*
 * Builds a chain of bones and a sequence that swings it. Node names and track names both come from
 * BoneName, so the two match when called with the same bone count.
 */
#include "AnimFixtures.h"

namespace anim_fixtures {

std::string BoneName(unsigned int bone) { return "bone" + std::to_string(bone); }

NiNode* MakeSkeleton(unsigned int bones) {
    NiNode* root = new NiNode;
    root->SetName("root");
    NiNode* parent = root;
    for (unsigned int i = 0; i < bones; ++i) {
        NiNode* bone = new NiNode;
        bone->SetName(BoneName(i).c_str());
        // bone0 keeps its default translation; three bones end with bone2 two units from bone0.
        if (i > 0)
            bone->SetTranslate(1.0f, 0.0f, 0.0f);
        parent->AttachChild(bone);
        parent = bone;
    }
    return root;
}

NiControllerSequence* MakeSwing(const char* name, unsigned int bones, float length, float angle, float lift) {
    NiControllerSequence* sequence = new NiControllerSequence(name);
    sequence->SetKeyTimes(0.0f, length);
    const NiQuaternion rest = NiQuaternion::IDENTITY;
    const NiQuaternion turned(angle, NiPoint3::UNIT_Z);
    for (unsigned int i = 0; i < bones; ++i) {
        NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator;
        interpolator->SetRotKeys({{0.0f, rest}, {length * 0.5f, turned}, {length, rest}});
        // The first track alone has position keys, because the other bones only turn and their
        // tracks say nothing about the one-unit offsets.
        if (i == 0) {
            interpolator->SetPosKeys(
                {{0.0f, NiPoint3::ZERO}, {length * 0.5f, NiPoint3(0.0f, 0.0f, lift)}, {length, NiPoint3::ZERO}});
        }
        sequence->AddTrack(BoneName(i).c_str(), interpolator);
    }
    return sequence;
}

}  // namespace anim_fixtures
