/*
 * Defines the shared colours; constexpr constructors make them ready before any dynamic
 * initialiser runs.
 */
#include "platform/engine/math/NiColor.h"

const NiColor NiColor::WHITE(1.0f, 1.0f, 1.0f);
const NiColor NiColor::BLACK(0.0f, 0.0f, 0.0f);
const NiColorA NiColorA::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA NiColorA::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
