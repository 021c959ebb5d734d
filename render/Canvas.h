#pragma once
// The canvas the client draws its texts and fonts through. The application makes one during its
// initialisation and releases it with the application.

#include <string>

#include "app/core/ICanvas.h"
#include "platform/engine/core/NiObject.h"

class Canvas : public ICanvas, public NiObject {
    NiDeclareRTTI;

public:
    Canvas() = default;
    ~Canvas() override = default;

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
    IUIRenderer* GetUIRenderer() override { return nullptr; }

    // Called once per frame, inside the frame: redraws the face when it changed.
    void UpdateFace() {}

    // The name of the first font added; empty before one is. Camera and world texts are drawn in it.
    const char* GetDefaultFontName() const { return defaultFontName_.c_str(); }

private:
    std::string defaultFontName_;
};

NiSmartPointer(Canvas);
