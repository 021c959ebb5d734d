#include "render/ScreenTexture.h"

NiImplementRTTI(ScreenTexture, NiObject);

ScreenTexture::ScreenTexture(int32_t layer, NiTexture* texture) : texture_(texture), layer_(layer) {}

ScreenTexture::~ScreenTexture() = default;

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

void ScreenTexture::Draw(ID3DXSprite*) {}
