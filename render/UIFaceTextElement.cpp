/*
 * Keeps its own copies of the text and font name, and on each draw sets font and colour first, so
 * nothing carries over from the element before.
 */
#include "render/UIFaceTextElement.h"

#include "ui/gbUIRenderer.h"

namespace GFX {

CUIFaceTextElement::CUIFaceTextElement(const char* text, const char* font, uint32_t colour, const RECT& rectangle,
                                       uint32_t format, uint32_t flags, int32_t order)
    : IUIFaceElement(order),
      text_(text ? text : ""),
      fontName_(font ? font : ""),
      colour_(colour),
      rectangle_(rectangle),
      format_(format),
      flags_(flags) {}

void CUIFaceTextElement::Draw(gbUIRenderer& renderer) {
    renderer.SetCurrentFont(fontName_.c_str());
    renderer.SetTextColor(colour_);
    // Only the low byte of the flags reaches the drawer: 0x10A arrives as 0x0A.
    renderer.DrawTextInRect(text_.c_str(), &rectangle_, format_, static_cast<uint8_t>(flags_));
}

}  // namespace GFX
