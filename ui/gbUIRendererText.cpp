// Fonts, text colours and the three text drawers, which break 8-bit (GBK) text into lines that
// fit a rectangle, in byte columns half the font's height wide, and draw them with the current
// font.

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/d3dx9.h"
#include "ui/UIDrawContext.h"
#include "ui/UIFont.h"
#include "ui/gbUIRenderer.h"

namespace {

constexpr uint8_t kAlignLeft = 0x02, kAlignRight = 0x04, kAlignCentre = 0x40;
constexpr uint8_t kAlignTop = 0x08, kAlignBottom = 0x10, kAlignMiddle = 0x20;
constexpr int32_t kInRectOverhang = 20;

uint32_t RotateLeft8(uint32_t colour) { return colour << 8 | colour >> 24; }

// The lines of a drawer's last call. The strings keep their storage from call to call.
class LineCache {
public:
    void Clear() {
        count_ = 0;
        Current().clear();
    }
    // The line being assembled.
    std::string& Current() {
        if (lines_.size() <= count_)
            lines_.resize(count_ + 1);
        return lines_[count_];
    }
    // The line being assembled becomes a line of the cache, also when empty.
    void EndLine() {
        ++count_;
        Current().clear();
    }
    size_t Count() const { return count_; }
    const std::string& Line(size_t i) const { return lines_[i]; }

private:
    std::vector<std::string> lines_;
    size_t count_ = 0;
};

// Each drawer keeps its own cache for the life of the process.
LineCache& DrawTextLineCache() {
    static LineCache cache;
    return cache;
}
LineCache& DrawTextExLineCache() {
    static LineCache cache;
    return cache;
}
LineCache& DrawTextInRectLineCache() {
    static LineCache cache;
    return cache;
}

bool IsGbkLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool IsGbkTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Breaks text into lines of at most limit bytes; a line feed ends a line and a double-byte
// character is never split. With widenOnPinyin, each 0xA8 0xA1..0xBA character raises the limit by
// one for the rest of the text. Lines grow as long as they need to.
void BreakLines(const char* text, int32_t limit, bool widenOnPinyin, LineCache& cache) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    cache.Clear();
    for (size_t i = 0; bytes[i] != 0;) {
        if (bytes[i] == '\n') {
            cache.EndLine();
            ++i;
            continue;
        }
        const size_t n = IsGbkLead(bytes[i]) && IsGbkTrail(bytes[i + 1]) ? 2 : 1;
        if (widenOnPinyin && bytes[i] == 0xA8 && bytes[i + 1] >= 0xA1 && bytes[i + 1] <= 0xBA)
            ++limit;
        if (int64_t(cache.Current().size() + n) > limit)
            cache.EndLine();
        cache.Current().append(text + i, n);
        i += n;
    }
    if (!cache.Current().empty())
        cache.EndLine();
}

DWORD AlignmentOf(uint8_t flags) {
    if (flags & kAlignLeft)
        return DT_LEFT;
    if (flags & kAlignRight)
        return DT_RIGHT;
    if (flags & kAlignCentre)
        return DT_CENTER;
    return DT_LEFT;
}

int32_t FirstLineTop(uint8_t flags, const RECT& r, int32_t blockHeight) {
    if (flags & kAlignTop)
        return r.top;
    if (flags & kAlignBottom)
        return r.bottom - blockHeight;
    if (flags & kAlignMiddle)
        return r.top + (r.bottom - r.top - blockHeight) / 2;
    return r.top;
}

}  // namespace

void gbUIRenderer::AddFont(const char* key, const char* face, int32_t height, bool, bool underline, bool bold,
                           bool italic, bool) {
    if (drawContext_)
        drawContext_->AddFont(key, face, height, underline, bold, italic);
}

void gbUIRenderer::SetCurrentFont(const char* key) {
    if (drawContext_ && key)
        drawContext_->SetCurrentFontKey(key);
}

const char* gbUIRenderer::GetCurrentFont() { return drawContext_ ? drawContext_->GetCurrentFontKey().c_str() : ""; }

void gbUIRenderer::RemoveFont(const char* key) {
    if (drawContext_ && key)
        drawContext_->RemoveFont(key);
}

void gbUIRenderer::SetTextColor(uint32_t colour) {
    if (drawContext_)
        drawContext_->SetTextColour(colour);
}

uint32_t gbUIRenderer::GetTextColor() { return drawContext_ ? RotateLeft8(drawContext_->GetTextColour()) : 0; }

void gbUIRenderer::SetTextBackColor(uint32_t colour) {
    if (drawContext_)
        drawContext_->SetTextBackColour(colour);
}

uint32_t gbUIRenderer::GetTextBackColor() { return drawContext_ ? RotateLeft8(drawContext_->GetTextBackColour()) : 0; }

void gbUIRenderer::SetTextAlpha(uint32_t alpha) {
    if (!drawContext_)
        return;
    const uint32_t top = (alpha & 0xFFu) << 24;
    drawContext_->SetTextColour((drawContext_->GetTextColour() & 0x00FFFFFFu) | top);
    // A background colour of 0 means no box; given an alpha it would put a box behind every line.
    if (const uint32_t back = drawContext_->GetTextBackColour())
        drawContext_->SetTextBackColour((back & 0x00FFFFFFu) | top);
}

bool gbUIRenderer::HasTextColor() { return drawContext_ && drawContext_->GetTextColour() != 0; }

int32_t gbUIRenderer::GetTextExtent(const char* text, int32_t count) {
    if (count == 0 || !drawContext_ || !text || !*text)
        return 0;
    if (count < 0 || size_t(count) > std::strlen(text))
        count = -1;
    int32_t width = 0;
    drawContext_->MeasureText(drawContext_->GetCurrentFontKey(), text, &width, nullptr, count);
    return width;
}

int32_t gbUIRenderer::GetFontHeight() {
    const UIFont* font = drawContext_ ? drawContext_->FindFontRecord(drawContext_->GetCurrentFontKey()) : nullptr;
    return font ? font->GetHeight() : 0;
}

void gbUIRenderer::DrawText(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags) {
    DrawTextLines(TextDrawer::Text, text, rect, scissor, flags, 0, 0);
}

void gbUIRenderer::DrawTextEx(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags, int32_t offset,
                              uint32_t outlineColour) {
    DrawTextLines(TextDrawer::TextEx, text, rect, scissor, flags, offset, outlineColour);
}

void gbUIRenderer::DrawTextInRect(const char* text, const RECT* rect, uint32_t, uint8_t flags) {
    DrawTextLines(TextDrawer::InRect, text, rect, nullptr, flags, 0, 0);
}

void gbUIRenderer::DrawTextLines(TextDrawer drawer, const char* text, const RECT* rect, const RECT* scissor,
                                 uint8_t flags, int32_t offset, uint32_t outlineColour) {
    if (!CanDraw() || !text || !rect)
        return;
    const bool inRect = drawer == TextDrawer::InRect;

    drawContext_->BeginSprite();
    const uint32_t colour = drawContext_->GetTextColour();
    const int32_t l = rect->left, r = rect->right, b = rect->bottom;
    const DWORD alignment = AlignmentOf(flags);

    // A record whose D3DX font could not be made counts as no font.
    const UIFont* record = drawContext_->FindFontRecord(drawContext_->GetCurrentFontKey());
    ID3DXFont* font = record ? record->GetFont() : nullptr;
    if (!font || record->GetHeight() < 2)
        return;
    const int32_t lineHeight = record->GetHeight();
    const int32_t limit = (r - l) / (lineHeight / 2);
    // The face's drawer leaves the batch open and its cache as the last call left it.
    if (inRect && limit < 2)
        return;

    LineCache& cache = drawer == TextDrawer::Text     ? DrawTextLineCache()
                       : drawer == TextDrawer::TextEx ? DrawTextExLineCache()
                                                      : DrawTextInRectLineCache();
    BreakLines(text, limit, !inRect, cache);

    int32_t y = FirstLineTop(flags, *rect, int32_t(cache.Count()) * lineHeight);
    ID3DXSprite* sprite = drawContext_->GetSprite();
    IDirect3DDevice9* device = drawContext_->GetDevice();
    D3DXMATRIX identity;
    D3DXMatrixTranslation(&identity, 0.0f, 0.0f, 0.0f);
    sprite->SetTransform(&identity);

    const bool scissored = scissor && !inRect;
    if (scissored) {
        // What was queued before is not this text's, and stays unclipped.
        sprite->Flush();
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
        device->SetScissorRect(scissor);
    }
    for (size_t i = 0; i < cache.Count() && y <= b; ++i, y += lineHeight) {
        const char* line = cache.Line(i).c_str();
        if (drawer == TextDrawer::TextEx) {
            const int32_t d = offset;
            const int32_t shifts[4][2] = {{d, d}, {-d, -d}, {-d, d}, {d, -d}};
            for (const auto& shift : shifts) {
                RECT copy = {l + shift[0], y + shift[1], r + shift[0], b + shift[1]};
                font->DrawTextA(nullptr, line, -1, &copy, alignment, outlineColour);
            }
        }
        RECT box = {l, y, r, b};
        font->DrawTextA(nullptr, line, -1, &box, alignment | DT_CALCRECT, colour);
        if (const uint32_t back = drawContext_->GetTextBackColour())
            DrawRect(box.top, box.left, box.bottom - box.top, box.right - box.left, back, true);
        RECT area = {l, y, inRect ? r + kInRectOverhang : r, b};
        font->DrawTextA(sprite, line, -1, &area, inRect ? alignment | DT_NOCLIP : alignment, colour);
        if (record->IsUnderlined())
            DrawLine(box.bottom, box.left, box.bottom, box.right, colour);
    }
    // The lines' text is drawn when the batch ends, so the scissor must still be on then.
    drawContext_->EndSprite();
    if (scissored)
        device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
}
