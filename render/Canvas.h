#pragma once
// The canvas the client draws its texts and fonts through. The application makes one during its
// initialisation and releases it with the application. Building it makes the UI renderer, which
// the client's GUI library reaches through GetUIRenderer, and the canvas carries device resets to
// that renderer. Its first font is the default font of the cameras' and worlds' screen texts.
//
// The canvas also keeps a texture face with text elements, redrawn at the start of each frame after
// a change. Nothing shows the face's quad.

#include <memory>
#include <string>
#include <vector>

#include "app/core/ICanvas.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "render/UIFace.h"

class gbUIRenderer;

class Canvas : public ICanvas, public NiObject {
    NiDeclareRTTI;

public:
    // Takes the UI renderer (made when there is none), builds the face and registers for the
    // engine renderer's device resets.
    Canvas();
    // Removes the elements, lets the face go and releases the UI renderer, unless the client
    // released it first.
    ~Canvas() override;

    // Every canvas font is bold; a and b are not used. A null name or file adds nothing.
    int32_t AddFont(const char* name, const char* file, int32_t size, int32_t a, int32_t underline, int32_t b,
                    int32_t italic) override;
    // Left- and top-aligned text in (x, y, x + width, y + height) of the face's texture.
    int32_t DrawText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, const char* font,
                     uint32_t colour) override;
    void SetBackgroundColor(int32_t red, int32_t green, int32_t blue) override;
    // Has no effect.
    void AttachTo(void* target) override;
    void Clear() override;
    IUIRenderer* GetUIRenderer() override;

    // Called once per frame, inside the frame: redraws the face when it changed.
    void UpdateFace();

    // The name of the first font added; empty before one is. Camera and world texts are drawn in it.
    const char* GetDefaultFontName() const { return defaultFontName_.c_str(); }
    // The UI renderer this canvas took, while it is still the live one; null once released.
    gbUIRenderer* LiveUIRenderer() const;
    GFX::CUIFace* GetFace() const { return face_.get(); }

    // The engine renderer's reset callback: the UI renderer hears of the loss before the first
    // reset attempt and of the reset after the one that succeeds, once each per loss.
    static bool OnDeviceReset(bool before, void* canvas);

private:
    uint8_t deviceLost_ = 0;
    std::string defaultFontName_;
    // Ids of the face elements added since the last Clear.
    std::vector<int32_t> pendingElements_;
    gbUIRenderer* uiRenderer_ = nullptr;
    std::unique_ptr<GFX::CUIFace> face_;
    uint32_t uiRendererSerial_ = 0;
    // The renderer the reset callback is registered with.
    NiDX9RendererPtr engineRenderer_;
};

NiSmartPointer(Canvas);
