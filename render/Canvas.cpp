/*
 * Defines the runtime type information that Canvas declares, with NiObject as its base.
 */
#include "render/Canvas.h"

NiImplementRTTI(Canvas, NiObject);
