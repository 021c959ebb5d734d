#pragma once
// The UI renderer behind IUIRenderer: one object per process with its own reference count, drawing
// on the engine renderer's device through the draw context (the D3DX sprite and fonts) and keeping
// its textures in the texture store. Client's thread only; it holds no locks.
//
// Sprite batch: every drawing operation first opens the draw context's sprite batch. Texture draws
// and text are queued in it; lines, rectangles, polygons and texture quads flush it and draw with
// the device at once, over what was queued before them. The text drawers end the batch after
// their last line, the clip operations before they change the viewport, and EndFrame ends it.
//
// While the device is lost every drawing operation, BeginFrame, EndFrame, EnableClip and
// SetClipRect return at once; textures, fonts and colours work on.

#include <cstdint>
#include <vector>

#include "app/core/IUIRenderer.h"

class UIDrawContext;
class UITextureStore;
struct TextureRect;
struct IDirect3DTexture9;
namespace Zorui {
class CGUIRenderDriver;
}

// A queued texture draw, as QueueTextureDraw records it.
struct UIDrawItem {
    float third, fourth, fifth;
    int32_t texture;
    uint32_t tint;
    uint32_t zero;
    int32_t first, second;
    int32_t left, top, width, height;
    float thirdAgain, fourthAgain, fifthAgain;
};

class gbUIRenderer final : public IUIRenderer {
public:
    // The first Release destroys the renderer with its store, context and driver, and leaves no
    // live renderer, whatever the count.
    int32_t Release() override;
    void DeletingDtor(uint8_t flags) override;

    int32_t CreateTexture(int32_t width, int32_t height, int32_t flag) override;
    int32_t LoadTexture(const char* fileName) override;
    int32_t CreateRenderTarget(int32_t width, int32_t height) override;
    int32_t CopyTexture(int32_t texture) override;
    void SetTextureRect(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) override;
    void SetTextureTint(int32_t texture, uint32_t tint) override;
    void WritePixelsRect(int32_t texture, int32_t top, int32_t left, const ClientImage* image,
                         const RECT* area) override;
    void WritePixels(int32_t texture, int32_t top, int32_t left, const ClientImage* image) override;
    bool ReleaseTexture(int32_t texture) override;
    void FillTexture(int32_t texture, uint16_t value) override;
    bool TextureHasAlpha(int32_t texture) override;
    int32_t GetTextureHeight(int32_t texture) override;
    int32_t GetTextureWidth(int32_t texture) override;
    float GetPixelValue(int32_t texture, int32_t x, int32_t y) override;
    uint32_t GetPixel(int32_t texture, int32_t x, int32_t y) override;

    void Reserved17(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t, int32_t) override {}
    void Reserved18(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
    }
    void Reserved19(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t) override {}

    void AddFont(const char* key, const char* face, int32_t height, bool ignored1, bool underline, bool bold,
                 bool italic, bool ignored2) override;
    void SetCurrentFont(const char* key) override;
    const char* GetCurrentFont() override;
    void RemoveFont(const char* key) override;
    void SetTextColor(uint32_t colour) override;
    uint32_t GetTextColor() override;
    void SetTextBackColor(uint32_t colour) override;
    uint32_t GetTextBackColor() override;
    void Reserved28(int32_t) override {}
    int32_t Reserved29() override { return 0; }
    void Reserved30(int32_t) override {}
    int32_t Reserved31() override { return 0; }
    void SetTextAlpha(uint32_t alpha) override;
    bool HasTextColor() override;
    void DrawText(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags) override;
    int32_t GetTextExtent(const char* text, int32_t count) override;
    int32_t GetFontHeight() override;
    void Reserved37() override {}
    void Reserved38() override {}

    void QueueTextureDraw(int32_t texture, int32_t first, int32_t second, float third, float fourth,
                          float fifth) override;
    void SetClipRect(int32_t top, int32_t left, int32_t height, int32_t width) override;
    void GetClipRect(int32_t* top, int32_t* left, int32_t* height, int32_t* width) override;
    void EnableClip(bool on) override;
    bool IsClipEnabled() override { return clipEnabled_ != 0; }
    void SetBlendMode(int32_t mode) override;
    void DrawLine(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint32_t colour) override;
    void DrawRect(int32_t top, int32_t left, int32_t height, int32_t width, uint32_t colour, bool filled) override;
    void DrawPolygon(const int32_t* points, int32_t count, uint32_t colour, bool filled) override;
    void DrawTexture(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) override;
    bool DrawTextureRect(int32_t texture, int32_t mode, const RECT* source, const RECT* destination,
                         uint8_t alpha) override;
    void DrawTextureQuad(int32_t colourTexture, int32_t alphaTexture, int32_t x, int32_t y, int32_t width,
                         int32_t height) override;

    void BeginFrame() override;
    void EndFrame() override;
    void SetScreenSize(int32_t width, int32_t height) override;
    void Flush(const RECT* rectangles, int32_t count, const ClientImage* image) override;

    void DrawTextEx(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags, int32_t offset,
                    uint32_t outlineColour) override;
    void Reserved56(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void Reserved57(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}

    // The canvas face's text drawer: as DrawText without a scissor and without the 0xA8 rule, each
    // line's text unclipped in a rectangle 20 pixels wider; nothing at all when the rectangle holds
    // fewer than two columns. The third argument is ignored.
    void DrawTextInRect(const char* text, const RECT* rect, uint32_t ignored, uint8_t flags);

    // Around a device reset, once each per loss (the canvas's reset callback calls them). Before:
    // the fonts, the sprite and the state block give up their device objects and drawing stops.
    // After (beforeReset false): they are made again. Both return true.
    bool OnLostDevice(uint32_t ignored);
    bool OnResetDevice(bool beforeReset, void* ignored);

    bool IsInsideFrame() const { return insideFrame_ != 0; }
    // Distinguishes this renderer from any earlier one, even one that lived at the same address.
    uint32_t GetSerial() const { return serial_; }
    int32_t GetBlendMode() const { return blendMode_; }
    const std::vector<UIDrawItem>& GetDrawItems() const { return drawItems_; }
    int32_t GetScreenWidth() const { return screenWidth_; }
    int32_t GetScreenHeight() const { return screenHeight_; }
    int32_t GetBackTexture() const { return backTexture_; }
    int32_t GetCellCount() const { return cellCount_; }
    int32_t GetCellColumns() const { return cellColumns_; }
    int32_t GetCellRows() const { return cellRows_; }
    const std::vector<bool>& GetDirtyMarks() const { return dirtyMarks_; }
    UITextureStore* GetTextureStore() const { return textureStore_; }
    UIDrawContext* GetDrawContext() const { return drawContext_; }
    Zorui::CGUIRenderDriver* GetRenderDriver() const { return renderDriver_; }

private:
    friend gbUIRenderer* GetUIRendererInstance();

    // Count 1, and registered as the live renderer.
    gbUIRenderer();
    ~gbUIRenderer();
    void Init();

    // Whether anything can be drawn now: a context with a sprite and a device that is not lost.
    bool CanDraw() const;
    // The texture's record, its renderer copy refreshed first when its pixels changed; null when
    // the index names no texture.
    TextureRect* TakeForDrawing(int32_t texture);
    // The Direct3D texture to draw a record's texture with, or null.
    static IDirect3DTexture9* D3DTextureOf(const TextureRect& record);
    enum class TextDrawer : uint8_t { Text, TextEx, InRect };
    // The steps the three text drawers share.
    void DrawTextLines(TextDrawer drawer, const char* text, const RECT* rect, const RECT* scissor, uint8_t flags,
                       int32_t offset, uint32_t outlineColour);
    // The shared steps of DrawLine, DrawRect and DrawPolygon.
    void DrawDirect(uint32_t primitiveType, uint32_t primitiveCount, const void* vertices);
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    uint8_t insideFrame_ = 0;
    UITextureStore* textureStore_ = nullptr;
    UIDrawContext* drawContext_ = nullptr;
    int32_t clipTop_ = 0;
    int32_t clipLeft_ = 0;
    int32_t clipHeight_ = 0;
    int32_t clipWidth_ = 0;
    uint8_t clipEnabled_ = 0;
    int32_t blendMode_ = 2;
    std::vector<UIDrawItem> drawItems_;
    int32_t screenHeight_ = 0;
    int32_t screenWidth_ = 0;
    Zorui::CGUIRenderDriver* renderDriver_ = nullptr;
    int32_t backTexture_ = 0;
    int32_t cellCount_ = 0;
    int32_t cellColumns_ = 0;
    int32_t cellRows_ = 0;
    std::vector<bool> dirtyMarks_;
    uint32_t serial_ = 0;
};
