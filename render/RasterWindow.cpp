/*
 * Defines the runtime type information that RasterWindow declares, with NiObject as its base.
 */
#include "render/RasterWindow.h"

NiImplementRTTI(RasterWindow, NiObject);
