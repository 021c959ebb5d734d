#pragma once
// The UI renderer as the client's GUI library drives it, reached through ICanvas::GetUIRenderer.
// Operations are declared in table order: Release is slot 0, the deleting destructor slot 1 and
// the renderer's operations slots 2 to 57, reserved slots included, so that each sits where the
// GUI library was built to call it.
//
// Positions are given row first, (top, left, height, width) and (y1, x1, y2, x2), except where an
// operation says otherwise. Colours go in as ARGB (0xAARRGGBB). A texture is an index of the UI
// texture store; -1 names no texture. RECT is {left, top, right, bottom} in pixels.

#include <cstdint>

#include "platform/win/Windows.h"

// The GUI library's software image, as the pixel writes and Flush read it.
//
// Texel formats: 0 is 16-bit 1-5-5-5 ARGB (alpha bit 15, red bits 10-14, green 5-9, blue 0-4),
// 1 is 16-bit 4-4-4-4 ARGB (alpha bits 12-15), 2 is 32-bit 8-8-8-8 ARGB (alpha in the top byte).
// Rows, in every format: row r of the image starts at `pixels` + r * `pitch` bytes, texels stored
// from left to right as little-endian words. The bytes per texel are pitch / width, and must be at
// least the format's texel size.
struct ClientImage {
    int32_t width;   // texels
    int32_t height;  // rows
    int32_t pitch;   // bytes from one row to the next
    int32_t format;  // 0, 1 or 2
    const void* pixels;
};

// The root of the renderer's interface. It keeps its own reference count, which starts at 1; there
// is no add-reference, so the first Release destroys the object.
class ISimpleInterface {
public:
    // Lowers the count; at 0 the object destroys itself. Returns the count that remains.
    virtual int32_t Release();
    // Runs the destructor, and frees the object when bit 0 of flags is set.
    virtual void DeletingDtor(uint8_t flags) = 0;

protected:
    ISimpleInterface() = default;
    ~ISimpleInterface() = default;
    ISimpleInterface(const ISimpleInterface&) = delete;
    ISimpleInterface& operator=(const ISimpleInterface&) = delete;

    int32_t refCount_ = 1;
};

inline int32_t ISimpleInterface::Release() {
    if (--refCount_ > 0)
        return refCount_;
    DeletingDtor(1);
    return 0;
}

// Text format flags of DrawText and DrawTextEx: horizontal alignment 0x02 left, else 0x04 right,
// else 0x40 centred (left without any); vertical 0x08 top, else 0x10 bottom, else 0x20 centred (top
// without any). Text is 8-bit: ASCII and GBK double-byte characters.
class IUIRenderer : public ISimpleInterface {
public:
    // ---- Textures (slots 2 to 16) ----
    // A blank 16-bit 4-4-4-4 texture that keeps its pixels for the pixel operations; flag is
    // ignored. Returns its index, -1 on failure.
    virtual int32_t CreateTexture(int32_t width, int32_t height, int32_t flag) = 0;
    // A texture file read through the data packs or the disk. A name already loaded (exact case)
    // returns the same index, with no use count. -1 when the file cannot be read.
    virtual int32_t LoadTexture(const char* fileName) = 0;
    // A 32-bit texture to render into; it keeps no pixels. -1 when refused.
    virtual int32_t CreateRenderTarget(int32_t width, int32_t height) = 0;
    // A grey copy of a texture that keeps its pixels; -1 for any other.
    virtual int32_t CopyTexture(int32_t texture) = 0;
    // The texel rectangle that DrawTexture shows (the whole texture at first).
    virtual void SetTextureRect(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) = 0;
    virtual void SetTextureTint(int32_t texture, uint32_t tint) = 0;
    // The image texels of area (inclusive, in image texels) into a 16-bit texture, image texel
    // (x, y) at texture texel (left + x, top + y); sent to the device before its next draw.
    virtual void WritePixelsRect(int32_t texture, int32_t top, int32_t left, const ClientImage* image,
                                 const RECT* area) = 0;
    // The whole image into a 16-bit texture with its top-left texel at (left, top).
    virtual void WritePixels(int32_t texture, int32_t top, int32_t left, const ClientImage* image) = 0;
    // Frees the index for the next new texture (lowest free index first). Always true.
    virtual bool ReleaseTexture(int32_t texture) = 0;
    // Every texel of a 16-bit texture set to a 4-4-4-4 value.
    virtual void FillTexture(int32_t texture, uint16_t value) = 0;
    virtual bool TextureHasAlpha(int32_t texture) = 0;
    // The texture's own size, not its draw rectangle; 0 for no texture.
    virtual int32_t GetTextureHeight(int32_t texture) = 0;
    virtual int32_t GetTextureWidth(int32_t texture) = 0;
    // A texel's alpha as a fraction of its format's greatest alpha, at texel (x, y).
    virtual float GetPixelValue(int32_t texture, int32_t x, int32_t y) = 0;
    // One texel at (x, y) from the texture's top-left: 32-bit texels (bytes red, green, blue,
    // alpha) as their little-endian word shifted left by 8 bits, palette entries as 0xRRGGBBAA,
    // compressed texels as 0xAABBGGRR, 16-bit texels as 0xFF010100 when not zero and 0xFF000000
    // when zero; 0 outside the texture or its draw rectangle's size.
    virtual uint32_t GetPixel(int32_t texture, int32_t x, int32_t y) = 0;

    // ---- Reserved (slots 17 to 19): do nothing ----
    virtual void Reserved17(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t, int32_t, int32_t) = 0;
    virtual void Reserved18(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t) = 0;
    virtual void Reserved19(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t) = 0;

    // ---- Fonts and text colours (slots 20 to 33) ----
    // A font of height pixels found by key (exact case); the face and the two flags marked ignored
    // are not used. A null key or face, or a height below 1, adds nothing.
    virtual void AddFont(const char* key, const char* face, int32_t height, bool ignored1, bool underline, bool bold,
                         bool italic, bool ignored2) = 0;
    // The font the text operations use; the key need not name a font.
    virtual void SetCurrentFont(const char* key) = 0;
    virtual const char* GetCurrentFont() = 0;
    virtual void RemoveFont(const char* key) = 0;
    virtual void SetTextColor(uint32_t colour) = 0;
    // The text colour rotated left by 8 bits: 0xAARRGGBB comes back as 0xRRGGBBAA.
    virtual uint32_t GetTextColor() = 0;
    // The colour of the box behind each line of text; 0 draws no box.
    virtual void SetTextBackColor(uint32_t colour) = 0;
    // Rotated as GetTextColor.
    virtual uint32_t GetTextBackColor() = 0;
    virtual void Reserved28(int32_t) = 0;
    virtual int32_t Reserved29() = 0;
    virtual void Reserved30(int32_t) = 0;
    virtual int32_t Reserved31() = 0;
    // The low byte of alpha becomes the alpha of the text colour and of a background colour.
    virtual void SetTextAlpha(uint32_t alpha) = 0;
    virtual bool HasTextColor() = 0;

    // ---- Text (slots 34 to 38) ----
    // The text broken into lines that fit rect (a column is half the font height wide; a GBK
    // character takes two) and drawn with the current font, clipped to scissor when it is not null.
    virtual void DrawText(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags) = 0;
    // Width in pixels of the text's first count bytes (negative: all of it). Measured with the font
    // between BeginFrame and EndFrame; outside a frame only trailing white space counts, 10 pixels a
    // column.
    virtual int32_t GetTextExtent(const char* text, int32_t count) = 0;
    // Height of the current font; 0 when the key names none.
    virtual int32_t GetFontHeight() = 0;
    // Called before and after a batch of texts; do nothing.
    virtual void Reserved37() = 0;
    virtual void Reserved38() = 0;

    // ---- Drawing (slots 39 to 50) ----
    // Records a texture draw that nothing shows.
    virtual void QueueTextureDraw(int32_t texture, int32_t first, int32_t second, float third, float fourth,
                                  float fifth) = 0;
    // The clip rectangle, clamped to the screen; it acts while clipping is enabled. A rectangle with
    // no area on the screen keeps the old one.
    virtual void SetClipRect(int32_t top, int32_t left, int32_t height, int32_t width) = 0;
    virtual void GetClipRect(int32_t* top, int32_t* left, int32_t* height, int32_t* width) = 0;
    virtual void EnableClip(bool on) = 0;
    virtual bool IsClipEnabled() = 0;
    // Records 0, 1 or 2; no drawing reads it.
    virtual void SetBlendMode(int32_t mode) = 0;
    virtual void DrawLine(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint32_t colour) = 0;
    virtual void DrawRect(int32_t top, int32_t left, int32_t height, int32_t width, uint32_t colour, bool filled) = 0;
    // points: count pairs {x, y}. An outline does not join the last point to the first.
    virtual void DrawPolygon(const int32_t* points, int32_t count, uint32_t colour, bool filled) = 0;
    // The texture's draw rectangle at (left, top), stretched to width x height, in its tint.
    virtual void DrawTexture(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) = 0;
    // source of the texture into destination (both with exclusive right and bottom), stretched
    // (mode 0) or tiled (mode 1), in the tint with the given alpha. False when nothing could be drawn.
    virtual bool DrawTextureRect(int32_t texture, int32_t mode, const RECT* source, const RECT* destination,
                                 uint8_t alpha) = 0;
    // A quad at (x, y), width x height (x first here), its colour from the first texture and its
    // alpha from the second.
    virtual void DrawTextureQuad(int32_t colourTexture, int32_t alphaTexture, int32_t x, int32_t y, int32_t width,
                                 int32_t height) = 0;

    // ---- Frame and back texture (slots 51 to 54) ----
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Makes a screen-sized back texture and its grid of 32 x 32 pixel cells.
    virtual void SetScreenSize(int32_t width, int32_t height) = 0;
    // Copies the cells that the rectangles (inclusive) touch from the image into the back texture,
    // then draws the back texture over the screen at the image's size.
    virtual void Flush(const RECT* rectangles, int32_t count, const ClientImage* image) = 0;

    // ---- More text (slot 55) and reserved (slots 56, 57) ----
    // As DrawText, with four copies of each line in the outline colour, offset pixels away
    // diagonally, drawn beneath it.
    virtual void DrawTextEx(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags, int32_t offset,
                            uint32_t outlineColour) = 0;
    virtual void Reserved56(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = 0;
    virtual void Reserved57(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = 0;

protected:
    IUIRenderer() = default;
    ~IUIRenderer() = default;
};
