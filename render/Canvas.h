#pragma once
// The canvas the client draws its texts and fonts through. The application makes one during its
// initialisation and releases it with the application. Building it makes the UI renderer, which
// the client's GUI library reaches through GetUIRenderer, and the canvas carries device resets to
// that renderer.

#include <string>

#include "app/core/ICanvas.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiDX9Renderer.h"

class gbUIRenderer;

class Canvas : public ICanvas, public NiObject {
    NiDeclareRTTI;

public:
    // Takes the UI renderer (made when there is none) and registers for the engine renderer's
    // device resets.
    Canvas();
    // Releases the UI renderer, unless the client released it first.
    ~Canvas() override;

    int32_t AddFont(const char* name, const char* file, int32_t size, int32_t a, int32_t underline, int32_t b,
                    int32_t italic) override {
        return 1;
    }
    int32_t DrawText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, const char* font,
                     uint32_t colour) override {
        return -1;
    }
    void SetBackgroundColor(int32_t red, int32_t green, int32_t blue) override {}
    void AttachTo(void* target) override {}
    void Clear() override {}
    IUIRenderer* GetUIRenderer() override;

    // Called once per frame, inside the frame: redraws the face when it changed.
    void UpdateFace() {}

    // The name of the first font added; empty before one is. Camera and world texts are drawn in it.
    const char* GetDefaultFontName() const { return defaultFontName_.c_str(); }

    // The engine renderer's reset callback: the UI renderer hears of the loss before the first
    // reset attempt and of the reset after the one that succeeds, once each per loss.
    static bool OnDeviceReset(bool before, void* canvas);

private:
    // The renderer this canvas took, while it is still the live one; null once released.
    gbUIRenderer* LiveUIRenderer() const;

    uint8_t deviceLost_ = 0;
    std::string defaultFontName_;
    gbUIRenderer* uiRenderer_ = nullptr;
    uint32_t uiRendererSerial_ = 0;
    // The renderer the reset callback is registered with.
    NiDX9RendererPtr engineRenderer_;
};

NiSmartPointer(Canvas);
