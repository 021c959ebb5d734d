#pragma once
// The UI's hold on the device: the engine renderer's Direct3D device, one D3DX sprite, the
// registered fonts, the current text state and whether the device is lost. One instance, made by
// the UI renderer and deleted with it. Client's thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3dx9core.h"

class UIFont;

class UIDrawContext {
public:
    // The instance, created on first call on the current engine renderer's device.
    static UIDrawContext* Get();
    // The instance, or null when none exists; never creates one.
    static UIDrawContext* Peek();
    ~UIDrawContext();
    UIDrawContext(const UIDrawContext&) = delete;
    UIDrawContext& operator=(const UIDrawContext&) = delete;

    // Appends a font; a null key or face, or a height below 1, adds nothing. A key may be
    // registered twice; lookups find the first.
    void AddFont(const char* key, const char* face, int32_t height, uint8_t underline, uint8_t bold, uint8_t italic);
    // The D3DX font of the first record with exactly this key, or null (also for a record whose
    // D3DX font could not be made).
    ID3DXFont* FindFont(const std::string& key) const;
    // The first record with exactly this key, or null.
    UIFont* FindFontRecord(const std::string& key) const;
    // Removes the first record with this key; the current font key is left as it is.
    void RemoveFont(const std::string& key);
    // Extent of the first count bytes of text (-1: all of it) in the font of key. Between the UI
    // renderer's BeginFrame and EndFrame the font measures it and each trailing space adds half the
    // font's height, each tab twice it; otherwise, or without a font, the text is 20 high and each
    // trailing space 10 wide, each tab 40. Only white space within the measured part counts.
    void MeasureText(const std::string& key, const char* text, int32_t* width, int32_t* height, int32_t count) const;

    // The sprite batch: Begin with alpha blending and the depth test off, End with it on again.
    // Each does nothing when the batch already is in that state, or when there is no sprite.
    void BeginSprite();
    void EndSprite();
    // Around a device reset: fonts and sprite give up their device objects and take them back.
    void OnLostDevice();
    void OnResetDevice();

    const std::string& GetCurrentFontKey() const { return currentFontKey_; }
    void SetCurrentFontKey(const char* key) { currentFontKey_ = key; }
    uint32_t GetTextColour() const { return textColour_; }
    void SetTextColour(uint32_t colour) { textColour_ = colour; }
    uint32_t GetTextBackColour() const { return textBackColour_; }
    void SetTextBackColour(uint32_t colour) { textBackColour_ = colour; }
    const std::vector<UIFont*>& GetFonts() const { return fonts_; }
    bool IsSpriteBegun() const { return spriteBegun_ != 0; }
    // Null when D3DXCreateSprite failed; nothing is then drawn through the sprite.
    ID3DXSprite* GetSprite() const { return sprite_; }
    IDirect3DDevice9* GetDevice() const { return device_; }
    bool IsDeviceLost() const { return deviceLost_ != 0; }

private:
    UIDrawContext();

    std::string currentFontKey_;
    uint32_t textColour_ = 0;
    uint32_t textBackColour_ = 0;
    std::vector<UIFont*> fonts_;
    uint8_t spriteBegun_ = 0;
    ID3DXSprite* sprite_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;  // one counted reference
    uint8_t deviceLost_ = 0;
};
