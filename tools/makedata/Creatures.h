#pragma once
// The skeletons the animated models share with the items made for them.

#include "tools/makedata/Rig.h"

namespace sampledata {

// The pet: a four-legged animal facing -y, its feet at z = 0.
Rig PetRig();
// The pet's coat as the vest replaces it: the vest's skin weighs on these two bones.
std::vector<std::pair<std::string, float>> PetTorsoWeights(const NiPoint3& position);

}  // namespace sampledata
