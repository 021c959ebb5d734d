#pragma once
// A render target as the client holds it: the window's back buffer, returned by IApp::Init, or an
// off-screen texture from IApp::CreateRaster. A camera opens it around its drawing. Destroyed
// through its engine object, never by the client. Operations are declared in table order.

class ICamera;

class IRaster {
public:
    virtual ~IRaster() = default;
    // True when the target is open for drawing (and cleared).
    virtual bool BeginRender() = 0;
    // Closes the target that the camera drew into.
    virtual void EndRender(ICamera* camera) = 0;
    // Whether the window's frame-rate line is drawn; an off-screen target ignores it.
    virtual void ShowStats(bool show) = 0;
};
