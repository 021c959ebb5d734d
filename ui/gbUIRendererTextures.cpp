// The texture slots: most pass their work to the texture store; the draw rectangle and the tint
// change the store's record.

#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "ui/UITextureStore.h"
#include "ui/gbUIRenderer.h"

// The last argument is ignored. Without a store the result is -1, as in the other calls that make
// a texture.
int32_t gbUIRenderer::CreateTexture(int32_t width, int32_t height, int32_t) {
    return textureStore_ ? textureStore_->CreateTexture(width, height, nullptr) : -1;
}

int32_t gbUIRenderer::LoadTexture(const char* fileName) {
    return textureStore_ ? textureStore_->LoadTexture(fileName, nullptr) : -1;
}

int32_t gbUIRenderer::CreateRenderTarget(int32_t width, int32_t height) {
    return textureStore_ ? textureStore_->CreateRenderTarget(width, height) : -1;
}

int32_t gbUIRenderer::CopyTexture(int32_t texture) { return textureStore_ ? textureStore_->CopyTexture(texture) : -1; }

// Chooses the part of the texture that DrawTexture and DrawTextureQuad show; no pixels change and
// nothing is clamped. DrawTexture stretches this part to the size asked for, so a width of 32
// drawn 64 wide is doubled, and a width or height below 1 draws nothing.
void gbUIRenderer::SetTextureRect(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) {
    if (TextureRect* record = textureStore_ ? textureStore_->GetEntry(texture) : nullptr) {
        record->left = left;
        record->top = top;
        record->width = width;
        record->height = height;
    }
}

// DrawTexture applies all four bytes of the tint, DrawTextureRect only the lower three, and
// DrawTextureQuad none.
void gbUIRenderer::SetTextureTint(int32_t texture, uint32_t tint) {
    if (TextureRect* record = textureStore_ ? textureStore_->GetEntry(texture) : nullptr)
        record->tint = tint;
}

void gbUIRenderer::WritePixelsRect(int32_t texture, int32_t top, int32_t left, const ClientImage* image,
                                   const RECT* area) {
    if (textureStore_)
        textureStore_->WritePixelsRect(texture, top, left, image, area);
}

void gbUIRenderer::WritePixels(int32_t texture, int32_t top, int32_t left, const ClientImage* image) {
    if (textureStore_)
        textureStore_->WritePixels(texture, top, left, image);
}

// Without a store there is nothing to release, which counts as success.
bool gbUIRenderer::ReleaseTexture(int32_t texture) {
    return textureStore_ ? textureStore_->ReleaseTexture(texture) : true;
}

void gbUIRenderer::FillTexture(int32_t texture, uint16_t value) {
    // -1 is what the creating calls above return without a store, so such a result can be passed
    // here without effect.
    if (texture != -1 && textureStore_)
        textureStore_->Fill(texture, value);
}

bool gbUIRenderer::TextureHasAlpha(int32_t texture) { return textureStore_ && textureStore_->HasAlpha(texture); }

int32_t gbUIRenderer::GetTextureHeight(int32_t texture) {
    return textureStore_ ? textureStore_->GetHeight(texture) : 0;
}

int32_t gbUIRenderer::GetTextureWidth(int32_t texture) { return textureStore_ ? textureStore_->GetWidth(texture) : 0; }

float gbUIRenderer::GetPixelValue(int32_t texture, int32_t x, int32_t y) {
    return textureStore_ ? textureStore_->GetPixelValue(texture, x, y) : 0.0f;
}

uint32_t gbUIRenderer::GetPixel(int32_t texture, int32_t x, int32_t y) {
    return textureStore_ ? textureStore_->GetPixel(texture, x, y) : 0;
}

// The drawers fetch records through here rather than straight from the store, so that pending
// pixel writes reach the device first. Null means no store or no entry for the slot.
TextureRect* gbUIRenderer::TakeForDrawing(int32_t texture) {
    TextureRect* record = textureStore_ ? textureStore_->GetEntry(texture) : nullptr;
    if (record && record->dirty) {
        // The pixel writes changed the CPU copy only; the device's copy is sent again before use.
        if (auto* data = dynamic_cast<NiDX9SourceTextureData*>(record->texture->GetRendererData()))
            data->Update();
        // Cleared so that the upload happens once per batch of writes, not at each draw.
        record->dirty = 0;
    }
    return record;
}

IDirect3DTexture9* gbUIRenderer::D3DTextureOf(const TextureRect& record) {
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    IDirect3DBaseTexture9* texture = renderer ? renderer->GetD3DTexture(record.texture) : nullptr;
    // The type is checked before the cast because the base pointer may also be a cube or volume
    // texture. Those give null, as does a missing renderer, and DrawTexture and DrawTextureQuad
    // then draw nothing.
    return texture && texture->GetType() == D3DRTYPE_TEXTURE ? static_cast<IDirect3DTexture9*>(texture) : nullptr;
}
