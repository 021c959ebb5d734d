#include "platform/engine/NiStreamTypes.h"

// The animation area registers its controller, sequence and skinning classes here.
void NiRegisterAnimationStreamTypes() {}
