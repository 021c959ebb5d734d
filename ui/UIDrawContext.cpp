#include "ui/UIDrawContext.h"

#include "platform/engine/renderer/NiDX9Renderer.h"
#include "ui/UIFont.h"
#include "ui/UIRendererInstance.h"
#include "ui/gbUIRenderer.h"

namespace {

UIDrawContext* g_instance = nullptr;

constexpr int32_t kEstimatedHeight = 20;
constexpr int32_t kEstimatedUnitWidth = 10;
constexpr DWORD kMeasureFormat = DT_CALCRECT | DT_NOCLIP | DT_RIGHT;

// Units of the white space that ends text[0, length): a space is 1, a tab 4.
int32_t TrailingWhiteUnits(const char* text, size_t length) {
    int32_t units = 0;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) {
        units += text[length - 1] == '\t' ? 4 : 1;
        --length;
    }
    return units;
}

}  // namespace

UIDrawContext* UIDrawContext::Get() {
    if (!g_instance)
        new UIDrawContext;
    return g_instance;
}

UIDrawContext* UIDrawContext::Peek() { return g_instance; }

UIDrawContext::UIDrawContext() {
    if (NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer())
        device_ = renderer->GetD3DDevice();
    if (device_) {
        device_->AddRef();
        if (FAILED(D3DXCreateSprite(device_, &sprite_)))
            sprite_ = nullptr;
    }
    g_instance = this;
}

UIDrawContext::~UIDrawContext() {
    for (UIFont* font : fonts_)
        delete font;
    fonts_.clear();
    if (sprite_)
        sprite_->Release();
    if (device_)
        device_->Release();
    if (g_instance == this)
        g_instance = nullptr;
}

void UIDrawContext::AddFont(const char* key, const char* face, int32_t height, uint8_t underline, uint8_t bold,
                            uint8_t italic) {
    if (!key || !face || height < 1)
        return;
    UIFont* font = new UIFont(device_, key, face, height, underline, bold, italic);
    // A font made between a loss and the reset holds device objects that would make the reset
    // fail; it gives them up until the reset, as the others have.
    if (deviceLost_ && font->GetFont())
        font->GetFont()->OnLostDevice();
    fonts_.push_back(font);
}

UIFont* UIDrawContext::FindFontRecord(const std::string& key) const {
    for (UIFont* font : fonts_) {
        if (font->GetKey() == key)
            return font;
    }
    return nullptr;
}

ID3DXFont* UIDrawContext::FindFont(const std::string& key) const {
    const UIFont* font = FindFontRecord(key);
    return font ? font->GetFont() : nullptr;
}

void UIDrawContext::RemoveFont(const std::string& key) {
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if ((*it)->GetKey() == key) {
            delete *it;
            fonts_.erase(it);
            return;
        }
    }
}

void UIDrawContext::MeasureText(const std::string& key, const char* text, int32_t* width, int32_t* height,
                                int32_t count) const {
    const char* bytes = text ? text : "";
    size_t length = 0;
    while ((count < 0 || length < size_t(count)) && bytes[length] != '\0')
        ++length;
    // Only the white space that ends the measured part widens it; the rest of the text is not
    // drawn where the caller places what follows.
    const int32_t units = TrailingWhiteUnits(bytes, length);

    // Reading the live renderer's flag must not make a renderer, as asking for the instance would.
    const gbUIRenderer* renderer = GetLiveUIRenderer();
    ID3DXFont* font = renderer && renderer->IsInsideFrame() ? FindFont(key) : nullptr;
    int32_t w = units * kEstimatedUnitWidth;
    int32_t h = kEstimatedHeight;
    if (font) {
        D3DXFONT_DESCA desc{};
        font->GetDescA(&desc);
        RECT box{0, 0, 0, 0};
        font->DrawTextA(nullptr, bytes, count, &box, kMeasureFormat, 0);
        w = (box.right - box.left) + (desc.Height / 2) * units;
        h = box.bottom - box.top;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void UIDrawContext::BeginSprite() {
    if (spriteBegun_ || !sprite_)
        return;
    sprite_->Begin(D3DXSPRITE_ALPHABLEND);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    spriteBegun_ = 1;
}

void UIDrawContext::EndSprite() {
    if (!spriteBegun_)
        return;
    sprite_->End();
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    spriteBegun_ = 0;
}

void UIDrawContext::OnLostDevice() {
    // A batch still open would stay marked as begun after the reset, and the next Begin would
    // then be skipped: everything drawn until the next end of batch would be lost.
    EndSprite();
    for (UIFont* font : fonts_) {
        if (font->GetFont())
            font->GetFont()->OnLostDevice();
    }
    if (sprite_)
        sprite_->OnLostDevice();
    deviceLost_ = 1;
}

void UIDrawContext::OnResetDevice() {
    for (UIFont* font : fonts_) {
        if (font->GetFont())
            font->GetFont()->OnResetDevice();
    }
    if (sprite_)
        sprite_->OnResetDevice();
    deviceLost_ = 0;
}
