// The D3DX font: 8-bit text (ASCII and GBK double-byte characters) laid out on one pixel grid,
// glyphs rendered once into atlas pages and drawn as sprite quads, queued in the caller's sprite
// or, without one, in the font's own batch drawn at once.
#pragma once

#include "platform/d3d9/FontAtlas.h"
#include "platform/d3d9/FontFaces.h"
#include "platform/d3d9/Sprite.h"
#include "platform/d3d9/d3dx9core.h"

#include <iconv.h>

#include <atomic>
#include <unordered_map>
#include <vector>

class Font final : public ID3DXFont {
public:
    // Null when no face can be loaded.
    static Font* Create(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDescA(D3DXFONT_DESCA* desc) override;
    INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    // The calls the test hooks count.
    const D3DXLifecycle& Lifecycle() const { return lifecycle_; }

private:
    Font(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc);
    ~Font() override;

    struct Glyph {
        int advance = 0;
        int left = 0, top = 0;  // ink from the pen and from the line's top
        FontAtlas::Slot slot;   // page -1: nothing to draw
    };
    struct Placed {
        const Glyph* glyph;
        int x;  // pen position from the line's left edge
    };
    struct Line {
        size_t first, count;  // in placed_
        int width;            // covers every advance and all ink
    };

    const Glyph& Find(uint32_t key);
    uint32_t ToUnicode(uint32_t key);
    void Layout(const char* text, size_t length);

    std::atomic<ULONG> refs_{1};
    D3DXLifecycle lifecycle_;
    IDirect3DDevice9* device_;
    D3DXFONT_DESCA desc_;
    iconv_t gbk_ = iconv_t(-1);
    FontFaces faces_;
    FontAtlas atlas_;
    Sprite* ownSprite_ = nullptr;
    // Keyed by the character's bytes: one byte, or lead << 8 | trail.
    std::unordered_map<uint32_t, Glyph> glyphs_;
    RenderedGlyph rendered_;
    std::vector<Placed> placed_;
    std::vector<Line> lines_;
};
