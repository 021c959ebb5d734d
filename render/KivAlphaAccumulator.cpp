/*
 * Defines the runtime type information that KivAlphaAccumulator declares, with
 * NiBackToFrontAccumulator as its base.
 */
#include "render/KivAlphaAccumulator.h"

NiImplementRTTI(KivAlphaAccumulator, NiBackToFrontAccumulator);
