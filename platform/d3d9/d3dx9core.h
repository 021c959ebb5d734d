// The D3DX sprite and font, drawn through the public device interface.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9math.h"

// Begin flags.
#define D3DXSPRITE_ALPHABLEND 0x00000010u

// A batch of textured, axis-aligned screen quads. Draw queues; Flush and End draw what is queued,
// in order, with the device state of that moment (render target, viewport, scissor). Begin saves
// the states the batch changes and End puts them back. Between Begin and End the sprite's blending
// and texture-stage set-up stay in force for the device's own draws too.
struct ID3DXSprite : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;  // adds a reference
    // Applies to what is queued after it. Null is refused.
    virtual HRESULT SetTransform(const D3DXMATRIX* transform) = 0;
    virtual HRESULT GetTransform(D3DXMATRIX* transform) = 0;
    // D3DERR_INVALIDCALL when already begun.
    virtual HRESULT Begin(DWORD flags) = 0;
    // Queues `source` of the texture (null: all of it; clamped to the texture; empty: nothing),
    // with `center` (null: the origin) put at `position` (null: the origin), then the transform.
    // The texture's colour is multiplied by `color` (0xAARRGGBB).
    virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                         const D3DXVECTOR3* position, D3DCOLOR color) = 0;
    virtual HRESULT Flush() = 0;
    virtual HRESULT End() = 0;
    // Gives up the sprite's default-pool objects before a device Reset, and makes them again after.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXSprite* LPD3DXSPRITE;

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);

struct D3DXFONT_DESCA {
    INT Height;
    UINT Width;
    UINT Weight;
    UINT MipLevels;
    BOOL Italic;
    BYTE CharSet;
    BYTE OutputPrecision;
    BYTE Quality;
    BYTE PitchAndFamily;
    CHAR FaceName[32];
};

// A font of FreeType glyphs kept in atlas textures. Text is 8-bit: ASCII, and GBK double-byte
// characters (lead byte 0x81..0xFE, trail 0x40..0x7E or 0x80..0xFE), each one glyph.
struct ID3DXFont : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;  // adds a reference
    virtual HRESULT GetDescA(D3DXFONT_DESCA* desc) = 0;
    // Draws `count` bytes of `text` (-1: up to its NUL) in `rect`, aligned by DT_LEFT, DT_CENTER or
    // DT_RIGHT, clipped to `rect` unless DT_NOCLIP; "\n" starts a new line. With a sprite the glyphs
    // are queued in its batch, else drawn at once. DT_CALCRECT draws nothing and sets `rect` to the
    // box the text covers, aligned within rect's left and right, from rect's top. Returns the text's
    // height in pixels, 0 on failure.
    virtual INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXFont* LPD3DXFONT;

// height: line height in pixels; weight 700 and above is bold. An empty face takes the default
// faces (a Latin face, and a Chinese face for what it lacks); a named face is found through the
// host's font configuration and falls back to the defaults when missing.
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        ID3DXFont** font);
