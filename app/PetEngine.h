#pragma once
// The library's public header: everything a client needs to drive the library, and the client-side
// services the library calls back into.

#include "app/ClientInterfaces.h"
#include "app/IApp.h"
#include "app/ICanvas.h"
#include "app/IRaster.h"
#include "app/SharedRecords.h"
