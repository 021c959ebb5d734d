#pragma once
// What the application object feeds to the layers below it, which may not call it: whether the
// device is lost and the application's paths. Both may be read from the loading thread; the
// application sets them on the client's thread. With no application they read as a device that
// is not lost and empty paths.

#include "app/core/AppPaths.h"

namespace AppFacts {

bool IsDeviceLost();
void SetDeviceLost(bool lost);

// The one set of paths of the process; its data path may be copied from any thread.
AppPaths& Paths();

// Back to no device loss and empty paths, as a new application starts.
void Reset();

}  // namespace AppFacts
