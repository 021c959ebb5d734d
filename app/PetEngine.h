#pragma once
// The library's public header: everything a client needs to drive the library, and the client-side
// services the library calls back into.

#include "app/core/ClientInterfaces.h"
#include "app/core/IApp.h"
#include "app/core/ICamera.h"
#include "app/core/ICanvas.h"
#include "app/core/IRaster.h"
#include "app/core/IScreenTexture.h"
#include "app/core/IUIRenderer.h"
#include "app/core/IWorld.h"
#include "app/core/PetActor.h"
#include "app/core/SharedRecords.h"
