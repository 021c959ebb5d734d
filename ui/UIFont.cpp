/*
 * Creates one D3DX font when constructed and releases it when destroyed, so whoever takes the
 * pointer must not use it after the object is gone.
 */
#include "ui/UIFont.h"

namespace {

constexpr UINT kBoldWeight = 700;
constexpr UINT kNormalWeight = 400;

}  // namespace

UIFont::UIFont(IDirect3DDevice9* device, const std::string& key, const std::string& face, int32_t height,
               uint8_t underline, uint8_t bold, uint8_t italic)
    : face_(face), key_(key), height_(height), underline_(underline), bold_(bold), italic_(italic) {
    if (FAILED(D3DXCreateFontA(device, height, 0, bold ? kBoldWeight : kNormalWeight, 1, italic, DEFAULT_CHARSET, 0, 0,
                               0, "", &font_))) {
        font_ = nullptr;
    }
}

UIFont::~UIFont() {
    // A failed creation left the pointer null, with nothing to release.
    if (font_)
        font_->Release();
}
