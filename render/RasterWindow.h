#pragma once
// The window's back buffer as a render target: made once by the application's initialisation and
// handed to the client as its raster.

#include "app/core/IRaster.h"
#include "platform/engine/core/NiObject.h"

class RasterWindow : public IRaster, public NiObject {
    NiDeclareRTTI;

public:
    RasterWindow() = default;
    ~RasterWindow() override = default;
};

NiSmartPointer(RasterWindow);
