// DrawTextA: the text is split into lines at "\n", each line's glyphs placed pen to pen, every line
// aligned in the rectangle; measuring (DT_CALCRECT) and drawing use the same layout, so the box
// measured is the box drawn.

#include "platform/d3d9/Font.h"

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXHookState.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Bounds the requested height in both signs: D3DXCreateFontA takes -1024 to 1024, except 0.
constexpr int kMaxHeight = 1024;
// What ToUnicode gives for bytes that do not decode to one character.
constexpr uint32_t kReplacement = 0xFFFD;

bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }

// Trail bytes overlap ASCII: 0x41 is 'A' alone but may also end a double-byte character. Text can
// therefore be split correctly only from its start, as Layout does. '\n' lies outside both ranges.
bool IsTrail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

UINT PageSizeFor(int lineHeight) {
    UINT size = 256;
    // Doubles from 256 until four lines fit, up to 4096: a line height of 20 stays at 256, one of
    // 100 needs 400 and gets 512.
    while (size < UINT(lineHeight) * 4 && size < 4096)
        size *= 2;
    return size;
}

}  // namespace

Font* Font::Create(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc) {
    auto* font = new Font(device, desc);
    const bool bold = desc.Weight >= 600;
    // The constructor cannot report failure, so the converter it opened is checked here along with
    // the faces.
    if (font->gbk_ == iconv_t(-1) || !font->faces_.Open(desc.FaceName, desc.Height, bold, desc.Italic != FALSE)) {
        delete font;  // never handed out, so never counted
        return nullptr;
    }
    // Comes after Open, because the page size depends on the line height of the loaded faces.
    font->atlas_.Init(device, PageSizeFor(font->faces_.LineHeight()));
    return font;
}

Font::Font(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc) : device_(device), desc_(desc) {
    device_->AddRef();
    // Naming the byte order keeps a byte order mark out of the output and fixes the order in which
    // ToUnicode joins the bytes.
    gbk_ = iconv_open("UTF-32LE", "GBK");
    ownSprite_ = new Sprite(device, false);
}

Font::~Font() {
    ownSprite_->Release();
    // Create also deletes fonts whose converter did not open.
    if (gbk_ != iconv_t(-1))
        iconv_close(gbk_);
    device_->Release();
}

ULONG Font::AddRef() { return ++refs_; }

ULONG Font::Release() {
    // Kept in a local, because after delete this no member may be read.
    const ULONG left = --refs_;
    lifecycle_.Count(D3DXLifecycleEvent::Release);
    if (left == 0) {
        D3DXCountDestroyed(d3dxtest::Creation::Font);
        delete this;
    }
    return left;
}

HRESULT Font::GetDevice(IDirect3DDevice9** device) {
    if (!device)
        return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and has to release it.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Font::GetDescA(D3DXFONT_DESCA* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

// Turns a glyph key back into bytes and decodes them as GBK: 0xD6D0 becomes the bytes D6 D0 and
// yields U+4E2D. Keys below 0x80 are ASCII and need no conversion.
uint32_t Font::ToUnicode(uint32_t key) {
    if (key < 0x80)
        return key;
    char in[2];
    size_t inLeft = 0;
    if (key > 0xFF)
        in[inLeft++] = char(key >> 8);
    in[inLeft++] = char(key & 0xFF);
    uint8_t out[8] = {};
    size_t outLeft = sizeof out;
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    // Returns the converter to its initial state, so that an earlier failed conversion cannot
    // affect this one.
    iconv(gbk_, nullptr, nullptr, nullptr, nullptr);
    // Exactly one character, 4 of the 8 bytes, must come out; anything else becomes the
    // replacement character.
    if (iconv(gbk_, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != sizeof out - 4)
        return kReplacement;
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

// Renders a character on its first use and answers from glyphs_ afterwards. The reference stays
// valid while later characters are inserted, because unordered_map does not move its elements;
// Layout relies on this when it stores pointers.
const Font::Glyph& Font::Find(uint32_t key) {
    const auto found = glyphs_.find(key);
    if (found != glyphs_.end())
        return found->second;
    Glyph glyph;
    if (faces_.Render(ToUnicode(key), &rendered_)) {
        glyph.advance = rendered_.advance;
        glyph.left = rendered_.left;
        glyph.top = rendered_.top;
        // A glyph the atlas cannot place keeps page -1 and is not drawn.
        if (rendered_.width > 0)
            atlas_.Add(rendered_.coverage.data(), rendered_.width, rendered_.height, &glyph.slot);
    }
    // A failed render is stored as well, with no advance and page -1, so it is not tried again for
    // each use.
    return glyphs_.emplace(key, glyph).first->second;
}

// Leaves its result in placed_ and lines_, which hold until the next call. Empty text gives no
// line, while "a\n" gives two, the second one empty.
void Font::Layout(const char* text, size_t length) {
    placed_.clear();
    lines_.clear();
    if (length == 0)
        return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    Line line = {0, 0, 0};
    int pen = 0, inkLeft = 0, inkRight = 0;
    const auto closeLine = [&] {
        // A glyph whose ink starts left of the pen moves the whole line right, so that no ink falls
        // outside the box [0, width).
        const int shift = std::max(0, -inkLeft);
        for (size_t i = line.first; i < placed_.size(); ++i)
            placed_[i].x += shift;
        line.count = placed_.size() - line.first;
        // Takes the larger of advance and ink: with an advance of 10 and ink from -2 to 9 the
        // shift is 2 and the width 12.
        line.width = std::max(pen, inkRight) + shift;
        lines_.push_back(line);
        line = {placed_.size(), 0, 0};
        pen = inkLeft = inkRight = 0;
    };
    for (size_t i = 0; i < length;) {
        if (bytes[i] == '\n') {
            closeLine();
            ++i;
            continue;
        }
        uint32_t key = bytes[i];
        // A lead byte without its trail inside the text stands alone.
        if (IsLead(bytes[i]) && i + 1 < length && IsTrail(bytes[i + 1])) {
            key = uint32_t(bytes[i]) << 8 | bytes[i + 1];
            i += 2;
        } else {
            ++i;
        }
        // Dropped without a glyph, so "\r\n" breaks the line just once.
        if (key == '\r')
            continue;
        const Glyph& glyph = Find(key);
        placed_.push_back({&glyph, pen});
        // A glyph without a slot, such as a space, moves the pen but adds no ink.
        if (glyph.slot.page >= 0) {
            const int left = pen + glyph.left;
            const int right = left + (glyph.slot.area.right - glyph.slot.area.left);
            inkLeft = std::min(inkLeft, left);
            inkRight = std::max(inkRight, right);
        }
        pen += glyph.advance;
    }
    // The last line has no "\n" to close it.
    closeLine();
}

INT Font::DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) {
    size_t length = 0;
    if (text) {
        // A negative count reads up to the terminating null; any other count is an upper limit,
        // and a null before it still ends the text.
        const size_t limit = count < 0 ? SIZE_MAX : size_t(count);
        while (length < limit && text[length] != '\0')
            ++length;
    }
    // Recorded ahead of the argument checks, so calls that draw nothing appear too, and with the
    // rectangle as it was before DT_CALCRECT changes it.
    if (d3d9test::IsRecording()) {
        d3d9test::RecordedCall call;
        call.name = "Font.DrawTextA";
        call.object = this;
        call.text.assign(text ? text : "", length);
        const RECT r = rect ? *rect : RECT{0, 0, 0, 0};
        call.args = {int64_t(reinterpret_cast<intptr_t>(sprite)),
                     count,
                     r.left,
                     r.top,
                     r.right,
                     r.bottom,
                     int64_t(format),
                     int64_t(color)};
        d3d9test::RecordCall(std::move(call));
    }
    if (!text || !rect)
        return 0;

    Layout(text, length);
    const int lineHeight = faces_.LineHeight();
    const int height = int(lines_.size()) * lineHeight;
    const auto lineLeft = [&](int width) {
        // DT_RIGHT wins when both flags are set.
        if (format & DT_RIGHT)
            return int(rect->right) - width;
        // A rectangle from 10 to 110 and a width of 40 give 10 + (100 - 40) / 2 = 40. A line wider
        // than the rectangle sticks out on both sides.
        if (format & DT_CENTER)
            return int(rect->left) + (int(rect->right - rect->left) - width) / 2;
        return int(rect->left);
    };

    if (format & DT_CALCRECT) {
        // For empty text the box shrinks to zero width at the point where the alignment puts it.
        int left = lineLeft(0), right = left;
        if (!lines_.empty()) {
            left = INT_MAX;
            right = INT_MIN;
            for (const Line& line : lines_) {
                left = std::min(left, lineLeft(line.width));
                right = std::max(right, lineLeft(line.width) + line.width);
            }
        }
        rect->left = left;
        rect->right = right;
        // The top stays where the caller set it; the other three edges now enclose the lines.
        rect->bottom = rect->top + height;
        return height;
    }

    const RecorderPause pause;
    Sprite* batch = ownSprite_;
    // The caller's sprite must be of our own class and already begun, since the quads are queued
    // in its open batch; otherwise nothing is drawn and the result is 0.
    if (sprite) {
        batch = dynamic_cast<Sprite*>(sprite);
        if (!batch || !batch->IsBegun())
            return 0;
    } else if (FAILED(batch->Begin(D3DXSPRITE_ALPHABLEND))) {
        return 0;
    }
    // Layout may just have added glyphs to the atlas, so the upload comes after it and before
    // quads refer to the pages.
    atlas_.Upload();
    const bool clip = !(format & DT_NOCLIP);
    const UINT pageSize = atlas_.PageSize();
    int top = rect->top;
    for (const Line& line : lines_) {
        const int left = lineLeft(line.width);
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const Glyph& glyph = *placed_[i].glyph;
            if (glyph.slot.page < 0)
                continue;
            RECT source = glyph.slot.area;
            int x = left + placed_[i].x + glyph.left, y = top + glyph.top;
            if (clip) {
                // Cut the glyph to the rectangle in text space, before the sprite's transform.
                const int cutLeft = std::max(0, int(rect->left) - x);
                const int cutTop = std::max(0, int(rect->top) - y);
                const int cutRight = std::max(0, x + int(source.right - source.left) - int(rect->right));
                const int cutBottom = std::max(0, y + int(source.bottom - source.top) - int(rect->bottom));
                // Source and position move together, so the remaining pixels keep their place:
                // with x at 7 and the rectangle starting at 10, three columns are skipped and x
                // becomes 10.
                source.left += cutLeft;
                source.top += cutTop;
                source.right -= cutRight;
                source.bottom -= cutBottom;
                x += cutLeft;
                y += cutTop;
            }
            batch->QueueQuad(atlas_.Texture(glyph.slot.page), pageSize, pageSize, source, float(x), float(y), color);
        }
        top += lineHeight;
    }
    // The font's own batch is finished here; a caller's batch stays open until the caller ends it.
    if (batch == ownSprite_)
        batch->End();
    return height;
}

HRESULT Font::OnLostDevice() {
    lifecycle_.Count(D3DXLifecycleEvent::LostDevice);
    // Reaches the font's own sprite alone; a sprite passed to DrawTextA gets this call from its
    // owner.
    return ownSprite_->OnLostDevice();
}

HRESULT Font::OnResetDevice() {
    lifecycle_.Count(D3DXLifecycleEvent::ResetDevice);
    return ownSprite_->OnResetDevice();
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        ID3DXFont** font) {
    if (!font)
        return D3DERR_INVALIDCALL;
    *font = nullptr;
    // The output is already null at this point, so each failure from here on leaves the caller a
    // null pointer.
    if (!device || height == 0 || height > kMaxHeight || height < -kMaxHeight)
        return D3DERR_INVALIDCALL;
    // Lets a test force a failure. It comes after the argument checks, so bad arguments still
    // report D3DERR_INVALIDCALL.
    if (D3DXCreationShouldFail(d3dxtest::Creation::Font))
        return E_OUTOFMEMORY;
    D3DXFONT_DESCA desc = {};
    desc.Height = height;
    desc.Width = width;
    desc.Weight = weight;
    desc.MipLevels = mipLevels;
    desc.Italic = italic;
    desc.CharSet = BYTE(charSet);
    desc.OutputPrecision = BYTE(outputPrecision);
    desc.Quality = BYTE(quality);
    desc.PitchAndFamily = BYTE(pitchAndFamily);
    // desc starts zeroed and its last byte is not written, so a name that is too long is cut and
    // still ends in a null.
    if (faceName)
        std::strncpy(desc.FaceName, faceName, sizeof desc.FaceName - 1);
    // The new font starts with one reference, which passes to the caller.
    Font* made = Font::Create(device, desc);
    if (!made)
        return E_FAIL;
    *font = made;
    return D3D_OK;
}
