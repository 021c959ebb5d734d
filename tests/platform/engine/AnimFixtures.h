#pragma once
// Animated models built in code for the animation and skinning tests and the animation benchmark:
// a chain of named bones and sequences that move it.

#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/animation/NiKFMTool.h"
#include "platform/engine/scene/NiNode.h"

#include <string>

namespace anim_fixtures {

// "root" with a chain "bone0" → "bone1" → … below it, each bone one unit along x from its parent.
NiNode* MakeSkeleton(unsigned int bones);

// The name of bone i of MakeSkeleton.
std::string BoneName(unsigned int bone);

// A sequence that turns every bone of the chain about z from 0 to angle radians and back over
// length seconds (keys at 0, length / 2 and length), and moves bone0 from (0, 0, 0) to (0, 0, lift)
// at length / 2 and back.
NiControllerSequence* MakeSwing(const char* name, unsigned int bones, float length, float angle, float lift);

}  // namespace anim_fixtures
