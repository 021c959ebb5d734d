#pragma once
// The window's back buffer as a render target: made once by the application's initialisation and
// handed to the client as its raster. Closing it measures the frame rate, hands the mean over the
// last ten frames to IApp::SetFPS and refreshes a one-line overlay at the top-left corner, which
// is drawn while ShowStats is on.

#include <cstdint>

#include "app/core/IRaster.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiString2D.h"

class RasterWindow : public IRaster, public NiObject {
    NiDeclareRTTI;

public:
    RasterWindow() = default;
    ~RasterWindow() override = default;

    // Opens the back buffer, cleared with colour, stencil and depth; only inside a frame while no
    // other target is open.
    bool BeginRender() override;
    // The frame-rate measurement and overlay, then the back buffer is closed.
    void EndRender(ICamera* camera) override;
    void ShowStats(bool show) override { showStats_ = show ? 1 : 0; }

    // Measures the frame ending now, refreshes the overlay's text and draws it with the camera
    // while it is shown.
    void DrawStats(ICamera* camera);

    // Null until the first measurement, and without the application's engine font.
    NiString2D* GetStatsString() const { return statsString_; }
    // The last value handed to IApp::SetFPS.
    int32_t GetAverageFrameRate() const { return averageFrameRate_; }

private:
    static constexpr uint32_t kFrameTimes = 10;

    uint8_t showStats_ = 0;
    NiString2DPtr statsString_;
    int32_t averageFrameRate_ = 0;
    float frameTimes_[kFrameTimes] = {};  // seconds; the newest at the ring index
    uint32_t ringIndex_ = 0;
    uint32_t sampleCount_ = 0;  // at most kFrameTimes
};

NiSmartPointer(RasterWindow);
