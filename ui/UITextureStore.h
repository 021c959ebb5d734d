#pragma once
// The UI's textures by index: each slot of the store is empty or holds one TextureRect, and an
// index is its slot number (below 65 536). Freed slots are reused lowest first. Textures load
// through the engine's file hook (the data packs, then the disk).
//
// The pixel operations work on source textures that keep their pixels on the CPU side (loaded,
// created and copied textures); render targets have none, and the operations then do nothing and
// answer 0, 0.0, false or -1. The writes and Fill work on the store's own 16-bit 4-4-4-4 textures
// only (alpha bits 12-15, red 8-11, green 4-7, blue 0-3). A ClientImage's rows lie as
// app/core/IUIRenderer.h says.
//
// Client's thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/IUIRenderer.h"
#include "platform/engine/images/DxtTexelDecoder.h"
#include "platform/engine/images/NiPixelData.h"
#include "ui/TextureRect.h"

class NiSourceTexture;

class UITextureStore {
public:
    static constexpr int32_t kMaxSlots = 65536;

    // The instance, created empty on first call.
    static UITextureStore* Get();
    // Releases every entry.
    ~UITextureStore();
    UITextureStore(const UITextureStore&) = delete;
    UITextureStore& operator=(const UITextureStore&) = delete;

    // Null for an empty slot and any index outside the array.
    TextureRect* GetEntry(int32_t index) const;
    // A new entry for the texture (the whole texture drawn, white tint, not dirty) in the lowest
    // empty slot or a new one at the end. -1, keeping nothing, for a null texture or when all
    // 65 536 slots are taken.
    int32_t AddEntry(NiTexture* texture, const std::string& name);

    // The file's texture, with its pixels kept on the CPU side too. A name already in the store
    // (exact case) gives its index again. Names whose last extension starts with "dds" (any case)
    // stay compressed and get no mip-maps. Writes the index (or -1) to index when not null and
    // returns it.
    int32_t LoadTexture(const char* fileName, int32_t* index);
    // The format preferences a file name loads with: compressed, default alpha and no mip-maps
    // when the three characters after the last dot are "dds" in any case, else the defaults.
    static NiTexture::FormatPrefs PreferencesFor(const char* fileName);
    // A blank 4-4-4-4 texture; returns and writes the index as LoadTexture does.
    int32_t CreateTexture(int32_t width, int32_t height, int32_t* index);
    // A 32-bit texture with alpha on the engine's renderer; -1 when refused.
    int32_t CreateRenderTarget(int32_t width, int32_t height);
    // A new texture whose texels are the source's in grey, alpha kept; -1 when the source keeps
    // no CPU pixels.
    int32_t CopyTexture(int32_t source);
    // Empties the slot. True in every case.
    bool ReleaseTexture(int32_t index);

    // The texture's own size; 0 for an empty slot.
    int32_t GetWidth(int32_t index) const;
    int32_t GetHeight(int32_t index) const;
    // Whether the CPU pixels' format has an alpha mask (compressed data has none).
    bool HasAlpha(int32_t index) const;
    // One texel at (x, y) from the texture's top-left, inside both the entry's rectangle size and
    // the texture: compressed texels as 0xAABBGGRR, palette entries as 0xRRGGBBAA, 32-bit texels
    // (bytes red, green, blue, alpha) shifted left by 8 bits, 16-bit texels 0xFF010100 when not
    // zero and 0xFF000000 when zero, other sizes 0.
    uint32_t GetPixel(int32_t index, int32_t x, int32_t y) const;
    // The texel's alpha as a fraction of its format's greatest alpha.
    float GetPixelValue(int32_t index, int32_t x, int32_t y) const;

    // The whole image with its top-left texel at texture texel (left, top).
    void WritePixels(int32_t index, int32_t top, int32_t left, const ClientImage* image);
    // The image texels of rect (left, top, right, bottom, inclusive, inside the image), image
    // texel (x, y) to texture texel (left + x, top + y).
    void WritePixelsRect(int32_t index, int32_t top, int32_t left, const ClientImage* image, const RECT* rect);
    // Every texel set to value.
    void Fill(int32_t index, uint16_t value);

    // Slots in the array, empty ones included.
    int32_t GetSlotCount() const { return static_cast<int32_t>(entries_.size()); }

private:
    UITextureStore() = default;

    // The entry's source texture when it keeps CPU pixels, else null (and pixels untouched).
    NiSourceTexture* SourceWithPixels(int32_t index, NiPixelData** pixels) const;
    // The same, when those pixels are in the store's 16-bit format.
    NiSourceTexture* WritableSource(int32_t index, NiPixelData** pixels) const;
    // The CPU pixels of the entry when texel (x, y) lies inside them and inside the entry's size.
    const NiPixelData* ReadablePixels(int32_t index, int32_t x, int32_t y) const;
    // After a write: the texture's pixels changed and its renderer copy is stale.
    void MarkWritten(int32_t index, NiPixelData* pixels);

    std::vector<TextureRect*> entries_;
    int32_t emptySlots_ = 0;
};

// One texel of DXT1, DXT3 or DXT5 pixel data at (x, y) of a level and face, as 0xAABBGGRR (red in
// the low byte); 0 for another format or a texel outside the level.
uint32_t DecodeDxtTexel(const DxtTexelDecoder& decoder, const NiPixelData& pixelData, int32_t x, int32_t y,
                        uint32_t level, uint32_t face);
