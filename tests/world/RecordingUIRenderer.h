/*
 * Stands in for a real renderer so that a test can compare the text calls made through IUIRenderer
 * as plain strings. Each override appends one entry to a shared list and, where a result is due,
 * returns a fixed value. No state is kept besides that list, so getters do not reflect earlier
 * setters. The text and colour slots go through small formatting helpers, and the others through
 * the two Named overloads.
 */
#pragma once
// A UI renderer that only writes down the calls a text batch makes, one line each:
// "DrawText <text> <left> <top> <right> <bottom> <flags>", "SetTextColor <hex>", ... Every other slot
// is recorded by name alone.

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/IUIRenderer.h"

namespace worldtest {

class RecordingUIRenderer final : public IUIRenderer {
public:
    // Holds the entries in call order. Nothing in the class empties it, so a test that wants only
    // the later calls clears it itself.
    std::vector<std::string> calls;

    // Only notes the call: the object stays alive and its owner still has to destroy it.
    void DeletingDtor(uint8_t) override { calls.push_back("DeletingDtor"); }
    // The calls that would make or load a texture or render target answer -1, whatever the
    // arguments.
    int32_t CreateTexture(int32_t, int32_t, int32_t) override { return Named("CreateTexture", -1); }
    int32_t LoadTexture(const char*) override { return Named("LoadTexture", -1); }
    int32_t CreateRenderTarget(int32_t, int32_t) override { return Named("CreateRenderTarget", -1); }
    int32_t CopyTexture(int32_t) override { return Named("CopyTexture", -1); }
    void SetTextureRect(int32_t, int32_t, int32_t, int32_t, int32_t) override { Named("SetTextureRect"); }
    void SetTextureTint(int32_t, uint32_t) override { Named("SetTextureTint"); }
    void WritePixelsRect(int32_t, int32_t, int32_t, const ClientImage*, const RECT*) override {
        Named("WritePixelsRect");
    }
    void WritePixels(int32_t, int32_t, int32_t, const ClientImage*) override { Named("WritePixels"); }
    // Reports success for any index, while the other calls with a bool result answer false.
    bool ReleaseTexture(int32_t) override { return Named("ReleaseTexture", true); }
    void FillTexture(int32_t, uint16_t) override { Named("FillTexture"); }
    bool TextureHasAlpha(int32_t) override { return Named("TextureHasAlpha", false); }
    int32_t GetTextureHeight(int32_t) override { return Named("GetTextureHeight", 0); }
    int32_t GetTextureWidth(int32_t) override { return Named("GetTextureWidth", 0); }
    float GetPixelValue(int32_t, int32_t, int32_t) override { return Named("GetPixelValue", 0.0f); }
    uint32_t GetPixel(int32_t, int32_t, int32_t) override { return Named("GetPixel", 0u); }
    void Reserved17(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t, int32_t) override {
        Named("Reserved17");
    }
    void Reserved18(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        Named("Reserved18");
    }
    void Reserved19(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t) override {
        Named("Reserved19");
    }
    void AddFont(const char*, const char*, int32_t, bool, bool, bool, bool, bool) override { Named("AddFont"); }
    // The key is joined to a string, so it must not be null.
    void SetCurrentFont(const char* key) override { calls.push_back(std::string("SetCurrentFont ") + key); }
    // Gives an empty string even after SetCurrentFont; code that saves and restores the font
    // through this renderer would set an empty key.
    const char* GetCurrentFont() override { return Named("GetCurrentFont", ""); }
    void RemoveFont(const char*) override { Named("RemoveFont"); }
    void SetTextColor(uint32_t colour) override { calls.push_back("SetTextColor " + Hex(colour)); }
    // Answers 0 whatever SetTextColor was given, as does the back colour's getter below.
    uint32_t GetTextColor() override { return Named("GetTextColor", 0u); }
    void SetTextBackColor(uint32_t colour) override { calls.push_back("SetTextBackColor " + Hex(colour)); }
    uint32_t GetTextBackColor() override { return Named("GetTextBackColor", 0u); }
    void Reserved28(int32_t) override { Named("Reserved28"); }
    int32_t Reserved29() override { return Named("Reserved29", 0); }
    void Reserved30(int32_t) override { Named("Reserved30"); }
    int32_t Reserved31() override { return Named("Reserved31", 0); }
    void SetTextAlpha(uint32_t) override { Named("SetTextAlpha"); }
    bool HasTextColor() override { return Named("HasTextColor", false); }
    void DrawText(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags) override {
        calls.push_back("DrawText " + Text(text, rect, scissor, flags));
    }
    // Text has no width and the font no height here, so positions that a caller derives from these
    // two come out as if both were 0.
    int32_t GetTextExtent(const char*, int32_t) override { return Named("GetTextExtent", 0); }
    int32_t GetFontHeight() override { return Named("GetFontHeight", 0); }
    void Reserved37() override { Named("Reserved37"); }
    void Reserved38() override { Named("Reserved38"); }
    void QueueTextureDraw(int32_t, int32_t, int32_t, float, float, float) override { Named("QueueTextureDraw"); }
    void SetClipRect(int32_t, int32_t, int32_t, int32_t) override { Named("SetClipRect"); }
    // The four output values are left untouched, so a caller must have set them before the call if
    // it reads them afterwards.
    void GetClipRect(int32_t*, int32_t*, int32_t*, int32_t*) override { Named("GetClipRect"); }
    void EnableClip(bool) override { Named("EnableClip"); }
    bool IsClipEnabled() override { return Named("IsClipEnabled", false); }
    void SetBlendMode(int32_t) override { Named("SetBlendMode"); }
    void DrawLine(int32_t, int32_t, int32_t, int32_t, uint32_t) override { Named("DrawLine"); }
    void DrawRect(int32_t, int32_t, int32_t, int32_t, uint32_t, bool) override { Named("DrawRect"); }
    void DrawPolygon(const int32_t*, int32_t, uint32_t, bool) override { Named("DrawPolygon"); }
    void DrawTexture(int32_t, int32_t, int32_t, int32_t, int32_t) override { Named("DrawTexture"); }
    bool DrawTextureRect(int32_t, int32_t, const RECT*, const RECT*, uint8_t) override {
        return Named("DrawTextureRect", false);
    }
    void DrawTextureQuad(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Named("DrawTextureQuad"); }
    void BeginFrame() override { Named("BeginFrame"); }
    void EndFrame() override { Named("EndFrame"); }
    void SetScreenSize(int32_t, int32_t) override { Named("SetScreenSize"); }
    void Flush(const RECT*, int32_t, const ClientImage*) override { Named("Flush"); }
    // Adds the outline's offset in decimal and its colour in hex to the form of DrawText, for
    // example "DrawTextEx Hi 10 20 110 40 0A 1 FF0000FF".
    void DrawTextEx(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags, int32_t offset,
                    uint32_t outlineColour) override {
        calls.push_back("DrawTextEx " + Text(text, rect, scissor, flags) + " " + std::to_string(offset) + " " +
                        Hex(outlineColour));
    }
    void Reserved56(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { Named("Reserved56"); }
    void Reserved57(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        Named("Reserved57");
    }

private:
    void Named(const char* name) { calls.push_back(name); }
    // The type of the result argument picks the return type, so literals must match the slot: 0.0f
    // for a float, 0u for an unsigned value. Calls without a second argument go to the overload
    // above.
    template <class T>
    T Named(const char* name, T result) {
        calls.push_back(name);
        return result;
    }
    // Always eight upper-case digits with leading zeros, so 0xFF becomes "000000FF"; with the
    // closing zero that needs 9 of the 16 bytes.
    static std::string Hex(uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", value);
        return text;
    }
    // Builds the part that both text calls share. The text and the rectangle are read unchecked
    // and must not be null. A null scissor is allowed: any other adds the word "clipped", without
    // its coordinates.
    static std::string Text(const char* text, const RECT* rect, const RECT* scissor, uint8_t flags) {
        // The flags fit one byte, so only the last two of the eight digits are kept: 0x0A gives
        // "0000000A" and then "0A". A call with "Hi" at {10, 20, 110, 40} reads "Hi 10 20 110 40
        // 0A", or "Hi 10 20 110 40 clipped 0A" with a scissor.
        return std::string(text) + " " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
               std::to_string(rect->right) + " " + std::to_string(rect->bottom) + (scissor ? " clipped" : "") + " " +
               Hex(flags).substr(6);
    }
};

}  // namespace worldtest
