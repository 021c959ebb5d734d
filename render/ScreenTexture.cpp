/*
 * Stores where a texture is cut from and where it lands, and turns both rectangles into one sprite
 * transform at draw time. The setters only record the client's numbers, with no check or
 * reordering; Draw decides whether they can be used. It leaves early, before touching the sprite,
 * when there is nothing to show.
 */
#include "render/ScreenTexture.h"

#include "platform/d3d9/d3dx9math.h"
#include "platform/engine/renderer/NiDX9Renderer.h"

NiImplementRTTI(ScreenTexture, NiObject);

ScreenTexture::ScreenTexture(int32_t layer, NiTexture* texture) : texture_(texture), layer_(layer) {}

ScreenTexture::~ScreenTexture() = default;

// The order here is top, left, bottom, right, while SetScreenRect takes left, top, right, bottom.
void ScreenTexture::SetSourceRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    sourceTop_ = top;
    sourceLeft_ = left;
    sourceBottom_ = bottom;
    sourceRight_ = right;
}

void ScreenTexture::SetScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom, float angle) {
    screenLeft_ = left;
    screenTop_ = top;
    screenRight_ = right;
    screenBottom_ = bottom;
    angle_ = angle;
}

void ScreenTexture::Draw(ID3DXSprite* sprite) {
    if (!visible_ || !sprite)
        return;
    // Sums and differences in 64 bits: the client's values may lie anywhere in 32.
    const int64_t sourceWidth = int64_t{sourceRight_} - sourceLeft_;
    const int64_t sourceHeight = int64_t{sourceBottom_} - sourceTop_;
    // An empty source would scale by infinity; before the client sets the rectangles it is empty.
    if (sourceWidth == 0 || sourceHeight == 0)
        return;
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    IDirect3DBaseTexture9* base = renderer ? renderer->GetD3DTexture(texture_) : nullptr;
    // Cube and volume textures are also base textures; this test is what makes the cast to
    // IDirect3DTexture9 below valid.
    if (!base || base->GetType() != D3DRTYPE_TEXTURE)
        return;

    const float sw = static_cast<float>(sourceWidth);
    const float sh = static_cast<float>(sourceHeight);
    const float dw = static_cast<float>(int64_t{screenRight_} - screenLeft_);
    const float dh = static_cast<float>(int64_t{screenBottom_} - screenTop_);
    // The source's centre to the origin, scaled to the destination, turned, moved to its centre.
    D3DXMATRIX scale, rotation, translation, transform;
    // A 64 by 32 source on the screen rectangle (100, 50) to (228, 114) scales by 2 both ways and
    // is moved to (164, 82).
    D3DXMatrixScaling(&scale, dw / sw, dh / sh, 1.0f);
    D3DXMatrixRotationZ(&rotation, angle_);
    D3DXMatrixTranslation(&translation, static_cast<float>(int64_t{screenLeft_} + screenRight_) * 0.5f,
                          static_cast<float>(int64_t{screenTop_} + screenBottom_) * 0.5f, 0.0f);
    // D3DX applies the left matrix first. Turning before an uneven scale would skew the picture,
    // and moving before the turn would swing it around the target's corner.
    D3DXMatrixMultiply(&transform, &scale, &rotation);
    D3DXMatrixMultiply(&transform, &transform, &translation);
    sprite->SetTransform(&transform);

    const RECT source{sourceLeft_, sourceTop_, sourceRight_, sourceBottom_};
    // The centre counts from the source rectangle's own corner, not the texture's. With the
    // position at zero, the transform alone places the picture.
    const D3DXVECTOR3 centre(sw * 0.5f, sh * 0.5f, 0.0f);
    const D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
    sprite->Draw(static_cast<IDirect3DTexture9*>(base), &source, &centre, &position, 0xFFFFFFFF);
}
