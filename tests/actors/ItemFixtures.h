#pragma once
// Items for the pet of ActorFixtures.h to wear: a skin item made for the pet's skeleton, and the
// outline of a scene as text to compare before and after an operation.

#include <cstdint>
#include <string>

#include "platform/engine/scene/NiNode.h"

namespace itemtest {

// Where the skin item's quads lie in its bind pose, relative to the actor, and their half side.
constexpr float kVestX = 100.0f;
constexpr float kTailX = -100.0f;
constexpr float kItemHalf = 20.0f;

// A skin item: "root" → "Bip01" → "Bip01 Spine" (its own copy of the pet's skeleton, at the pet's
// bind place) and "vest", a quad centred kVestX along x in the plane z = 0, skinned to its own
// "Bip01 Spine" under the root parent "root". With a tail, the spine holds "Bip01 Tail" too, a bone
// the pet lacks, and "tail", a quad centred kTailX along x, is skinned to both bones.
NiNodePtr MakeSkinItem(bool withTail, uint32_t vestColour = 0xFFFF0000, uint32_t tailColour = 0xFFFFFF00);

// The subtree as "name(child,child)" with empty slots as "-" and hidden objects marked "!".
std::string Outline(const NiAVObject* object);

}  // namespace itemtest
