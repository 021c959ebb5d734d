#pragma once
// A world inside a running application on the 160 x 120 test window, seen by the camera
// "MainCamera" from 500 units straight above the origin, world +y up the window. The data folder
// holds the blob shadows' texture.

#include "tests/render/RenderingApp.h"
#include "world/World.h"

namespace worldtest {

class WorldApp : public rendertest::RenderingApp {
protected:
    void SetUp() override;

    // The scene's update and one frame on the window with the world drawn by the camera; the
    // frame read back.
    rendertest::Image Frame();
    // Where a world point shows on the window, and the colour there.
    rendertest::Pixel At(float x, float y, float z = 0.0f) const;
    uint32_t PixelAt(const rendertest::Image& image, float x, float y, float z = 0.0f) const;

    IRaster* windowRaster_ = nullptr;
    Camera* camera_ = nullptr;
    World* world_ = nullptr;
};

}  // namespace worldtest
