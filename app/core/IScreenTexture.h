#pragma once
// A texture drawn over the scene as a screen rectangle, as the client holds it. Its world creates and
// destroys it; the setters only store their values for the next draw.

#include <cstdint>

class IScreenTexture {
public:
    virtual ~IScreenTexture() = default;
    // The part of the texture drawn, in texels.
    virtual void SetSourceRect(int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;
    // Where it is drawn, in pixels of the render target, turned by angle radians about the centre.
    virtual void SetScreenRect(int32_t left, int32_t top, int32_t right, int32_t bottom, float angle) = 0;
    virtual void SetVisible(bool visible) = 0;
    // True after creation.
    virtual bool IsVisible() = 0;
};
