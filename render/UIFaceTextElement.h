#pragma once
// A text element of a canvas face: GBK text in a rectangle of the face's texture, in a registered
// font and an ARGB colour, laid out by the UI renderer's face text drawer.

#include <string>

#include "platform/win/WinTypes.h"
#include "render/UIFaceElement.h"

namespace GFX {

class CUIFaceTextElement : public IUIFaceElement {
public:
    static constexpr int32_t kType = 1;

    // rectangle: pixels of the face's texture. flags: the text drawer's alignment byte (0x0A: left
    // and top). A null text or font reads as empty.
    CUIFaceTextElement(const char* text, const char* font, uint32_t colour, const RECT& rectangle, uint32_t format,
                       uint32_t flags, int32_t order);

    // The font and colour, then the text in the rectangle.
    void Draw(gbUIRenderer& renderer) override;
    int32_t GetType() const override { return kType; }

    const std::string& GetText() const { return text_; }
    const std::string& GetFontName() const { return fontName_; }
    uint32_t GetColour() const { return colour_; }
    const RECT& GetRectangle() const { return rectangle_; }

private:
    std::string text_;
    std::string fontName_;
    uint32_t colour_;
    RECT rectangle_;
    uint32_t format_;
    uint32_t flags_;
};

}  // namespace GFX
