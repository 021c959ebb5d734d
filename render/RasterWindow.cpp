#include "render/RasterWindow.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "app/core/AppContext.h"
#include "app/core/IApp.h"
#include "app/core/Timer.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "render/Camera.h"

NiImplementRTTI(RasterWindow, NiObject);

namespace {

// The previous frame's time belongs to the overlay as a whole, shared by every window raster.
bool havePreviousFrameTime = false;
float previousFrameTime = 0.0f;

NiDX9Renderer* ApplicationRenderer() {
    AppContext* context = AppContext::Get();
    return context ? context->GetRenderer() : nullptr;
}

float SecondsNow() {
    const Timer* timer = Timer::GetSingleton();
    return timer ? timer->GetSeconds() : 0.0f;
}

// Truncated toward zero; a rate beyond the i32 range would make the conversion undefined.
int32_t TruncateRate(double rate) {
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rate > kMax ? kMax : (rate < kMin ? kMin : rate));
}

}  // namespace

bool RasterWindow::BeginRender() {
    const NiDX9RendererPtr renderer = ApplicationRenderer();
    if (!renderer)
        return false;
    const NiDX9Renderer::FrameState state = renderer->GetFrameState();
    if (state != NiDX9Renderer::FRAMESTATE_INSIDE_FRAME && state != NiDX9Renderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME)
        return false;
    // Rasters do not nest: another camera's target is still open.
    if (renderer->IsRenderTargetGroupActive())
        return false;
    return renderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
}

void RasterWindow::EndRender(ICamera* camera) {
    DrawStats(camera);
    if (const NiDX9RendererPtr renderer = ApplicationRenderer())
        renderer->EndUsingRenderTargetGroup();
}

void RasterWindow::DrawStats(ICamera* camera) {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;

    // Without the engine font there is no string to make; the measurement still runs.
    NiFont* font = context ? context->GetFont() : nullptr;
    if (!statsString_ && font)
        statsString_ = new NiString2D(font, 1, 128, "Test", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 0, 0);

    if (!havePreviousFrameTime) {
        previousFrameTime = SecondsNow();
        havePreviousFrameTime = true;
    }
    const float t = SecondsNow();
    ringIndex_ = (ringIndex_ + 1) % kFrameTimes;

    // An interval that is not above 0 (the process's first frame, or a clock that did not move)
    // gives the rate 0 rather than an infinite one.
    const float frameInterval = t - previousFrameTime;
    const float frameRate = frameInterval > 0.0f ? 1.0f / frameInterval : 0.0f;
    if (sampleCount_ == kFrameTimes) {
        const float span = t - frameTimes_[ringIndex_];
        averageFrameRate_ = TruncateRate(span > 0.0f ? 10.0 / span : 0.0);
    } else {
        averageFrameRate_ = TruncateRate(frameRate);
        ++sampleCount_;
    }
    frameTimes_[ringIndex_] = t;

    if (statsString_) {
        char text[128];
        const int triangles = app ? static_cast<int>(app->GetTriangleCount()) : 0;
        std::snprintf(text, sizeof text, "FPS:%6.2f  :Triangle Num:%d", static_cast<double>(frameRate), triangles);
        statsString_->SetText(text);
    }
    if (app)
        app->SetFPS(averageFrameRate_);
    previousFrameTime = t;

    if (showStats_ && statsString_) {
        if (Camera* drawing = dynamic_cast<Camera*>(camera))
            drawing->DrawString2D(statsString_);
    }
}
