#include "render/Canvas.h"

#include "ui/UIRendererInstance.h"
#include "ui/gbUIRenderer.h"

NiImplementRTTI(Canvas, NiObject);

Canvas::Canvas() : uiRenderer_(GetUIRendererInstance()), uiRendererSerial_(uiRenderer_->GetSerial()) {
    // Every canvas registers with the renderer it was built on: a canvas of a later library
    // lifetime would otherwise never hear of resets, and the UI's device objects would make every
    // reset fail.
    engineRenderer_ = NiDX9Renderer::GetRenderer();
    if (engineRenderer_)
        engineRenderer_->AddResetNotificationFunc(&Canvas::OnDeviceReset, this);
}

Canvas::~Canvas() {
    if (engineRenderer_)
        engineRenderer_->RemoveResetNotificationFunc(&Canvas::OnDeviceReset, this);
    // A renderer the client released first is gone; releasing it again would free it twice.
    if (gbUIRenderer* renderer = LiveUIRenderer())
        renderer->Release();
}

gbUIRenderer* Canvas::LiveUIRenderer() const {
    return IsLiveUIRenderer(uiRenderer_, uiRendererSerial_) ? uiRenderer_ : nullptr;
}

IUIRenderer* Canvas::GetUIRenderer() { return LiveUIRenderer(); }

bool Canvas::OnDeviceReset(bool before, void* data) {
    Canvas* canvas = static_cast<Canvas*>(data);
    gbUIRenderer* renderer = canvas->LiveUIRenderer();
    if (before) {
        if (!canvas->deviceLost_ && renderer)
            renderer->OnLostDevice(0);
        canvas->deviceLost_ = 1;
    } else if (canvas->deviceLost_) {
        canvas->deviceLost_ = 0;
        if (renderer)
            renderer->OnResetDevice(false, nullptr);
    }
    return true;
}
