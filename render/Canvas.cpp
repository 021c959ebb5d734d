#include "render/Canvas.h"

#include "app/core/AppContext.h"
#include "ui/UIRendererInstance.h"
#include "ui/gbUIRenderer.h"

NiImplementRTTI(Canvas, NiObject);

namespace {

// The face: a 100 x 100 quad at the origin facing +z, drawn from a 256 x 128 texture.
constexpr float kQuadSide = 100.0f;
constexpr uint32_t kTargetWidth = 256;
constexpr uint32_t kTargetHeight = 128;
// Canvas texts: drawn as the face's text drawer's format 0, left and top, in order 1.
constexpr uint32_t kTextFormat = 0;
constexpr uint32_t kTextFlags = 0x0A;
constexpr int32_t kTextOrder = 1;

NiDX9Renderer* ApplicationRenderer() {
    AppContext* context = AppContext::Get();
    return context ? context->GetRenderer() : nullptr;
}

// The far corner of a rectangle, wrapping as the client's 32-bit arithmetic would.
int32_t FarSide(int32_t start, int32_t size) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(size));
}

}  // namespace

Canvas::Canvas() : uiRenderer_(GetUIRendererInstance()), uiRendererSerial_(uiRenderer_->GetSerial()) {
    const NiPoint3 centre(0.0f, 0.0f, 0.0f);
    const NiPoint3 normal(0.0f, 0.0f, 1.0f);
    face_ = std::make_unique<GFX::CUIFace>(kQuadSide, kQuadSide, &centre, &normal, kTargetWidth, kTargetHeight);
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
    Clear();
    face_->Release();
    face_.reset();
    // A renderer the client released first is gone; releasing it again would free it twice.
    if (gbUIRenderer* renderer = LiveUIRenderer())
        renderer->Release();
}

gbUIRenderer* Canvas::LiveUIRenderer() const {
    return IsLiveUIRenderer(uiRenderer_, uiRendererSerial_) ? uiRenderer_ : nullptr;
}

IUIRenderer* Canvas::GetUIRenderer() { return LiveUIRenderer(); }

int32_t Canvas::AddFont(const char* name, const char* file, int32_t size, int32_t a, int32_t underline, int32_t,
                        int32_t italic) {
    if (!name || !file)
        return 1;
    std::string path;
    if (const AppContext* context = AppContext::Get())
        context->JoinDataPath(path, (std::string("font\\") + file).c_str());
    // The UI renderer takes the fifth argument as underline, the sixth as bold, the seventh as
    // italic.
    if (gbUIRenderer* renderer = LiveUIRenderer())
        renderer->AddFont(name, path.c_str(), size, a > 0, underline > 0, true, italic > 0, true);
    if (defaultFontName_.empty())
        defaultFontName_ = name;
    return 1;
}

int32_t Canvas::DrawText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, const char* font,
                         uint32_t colour) {
    const RECT rectangle{x, y, FarSide(x, width), FarSide(y, height)};
    const int32_t id = face_->AddTextElement(text, font, colour, rectangle, kTextFormat, kTextFlags, kTextOrder);
    if (id >= 0)
        pendingElements_.push_back(id);
    face_->SetDirty();
    return id;
}

void Canvas::SetBackgroundColor(int32_t red, int32_t green, int32_t blue) {
    if (NiDX9Renderer* renderer = ApplicationRenderer())
        renderer->SetBackgroundColor(NiColor(red / 255.0f, green / 255.0f, blue / 255.0f));
}

void Canvas::AttachTo(void*) {
    // The quad is taken and let go again: nothing places it in a scene.
    const NiTriShapePtr quad = face_->GetNode();
}

void Canvas::Clear() {
    for (const int32_t id : pendingElements_)
        face_->RemoveElement(id);
    pendingElements_.clear();
    face_->SetDirty();
}

void Canvas::UpdateFace() { face_->Redraw(LiveUIRenderer()); }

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
