#pragma once
// A texture drawn over the scene as a 2D rectangle: a source rectangle cut out of the texture, a
// destination rectangle on the render target and a turn about its centre. Worlds create and own
// them, one layer each (0 to 2 for the cameras' layers, 3 for the world's own set), and draw them
// with the application's sprite. The client holds the IScreenTexture part. Client thread only.

#include <cstdint>

#include "app/core/IScreenTexture.h"
#include "platform/d3d9/d3dx9core.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/images/NiTexture.h"

class ScreenTexture : public NiObject, public IScreenTexture {
    NiDeclareRTTI;

public:
    // Keeps the texture; visible, with both rectangles and the angle at 0.
    ScreenTexture(int32_t layer, NiTexture* texture);
    ~ScreenTexture() override;

    void SetSourceRect(int32_t top, int32_t left, int32_t bottom, int32_t right) override;
    void SetScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom, float angle) override;
    void SetVisible(bool visible) override { visible_ = visible ? 1 : 0; }
    bool IsVisible() override { return visible_ != 0; }

    // Draws with the sprite, between the caller's Begin and End: the source rectangle scaled onto the
    // screen rectangle and turned by the angle about its centre (clockwise on screen). Nothing while
    // hidden, for an empty source and while the texture has no device texture. The sprite keeps the
    // transform.
    void Draw(ID3DXSprite* sprite);

    int32_t GetLayer() const { return layer_; }
    NiTexture* GetTexture() const { return texture_; }

private:
    NiTexturePtr texture_;
    uint8_t visible_ = 1;
    // Unset rectangles are empty, so that nothing is drawn before the client places the texture.
    int32_t sourceTop_ = 0;
    int32_t sourceLeft_ = 0;
    int32_t sourceBottom_ = 0;
    int32_t sourceRight_ = 0;
    int32_t screenLeft_ = 0;
    int32_t screenTop_ = 0;
    int32_t screenRight_ = 0;
    int32_t screenBottom_ = 0;
    float angle_ = 0.0f;
    int32_t layer_;
};

NiSmartPointer(ScreenTexture);
