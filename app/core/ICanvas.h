#pragma once
// The canvas as the client holds it, returned by IApp::GetCanvas. The application owns it and
// destroys it through its engine object, so the interface has no destructor slot. Operations are
// declared in table order.

#include <cstdint>

class IUIRenderer;

class ICanvas {
public:
    // A font of size pixels under name, from the file of that name in the data path's "font\\"
    // folder; every canvas font is bold, and a and b are not used. The first name added becomes the
    // default font of the cameras' and worlds' screen texts. A null name or file adds nothing.
    // Returns 1.
    virtual int32_t AddFont(const char* name, const char* file, int32_t size, int32_t a, int32_t underline, int32_t b,
                            int32_t italic) = 0;
    // A text element in the rectangle (x, y, x + width, y + height) of the canvas face. Returns the
    // element's id.
    virtual int32_t DrawText(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, const char* font,
                             uint32_t colour) = 0;
    // The application's clear colour, each channel 0 to 255.
    virtual void SetBackgroundColor(int32_t red, int32_t green, int32_t blue) = 0;
    // Has no effect.
    virtual void AttachTo(void* target) = 0;
    // Removes the text elements added since the last Clear.
    virtual void Clear() = 0;
    // The renderer the client's GUI library draws through; no reference is added. Null once that
    // renderer has been released.
    virtual IUIRenderer* GetUIRenderer() = 0;

protected:
    ~ICanvas() = default;
};
