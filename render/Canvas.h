#pragma once
// The canvas the client draws its texts and fonts through. The application makes one during its
// initialisation and releases it with the application.

#include "app/core/ICanvas.h"
#include "platform/engine/core/NiObject.h"

class Canvas : public ICanvas, public NiObject {
    NiDeclareRTTI;

public:
    Canvas() = default;
    ~Canvas() override = default;

    // Called once per frame, inside the frame: redraws the face when it changed.
    void UpdateFace() {}
};

NiSmartPointer(Canvas);
