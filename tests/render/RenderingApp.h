#pragma once
// A started application on a 160 x 120 host window for the camera and raster tests: its data
// folder holds an engine font whose printable characters are solid blocks (or no font), the
// clock is the test clock, and the scenes are small coloured quads that face a camera.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/GameApp.h"
#include "platform/engine/math/NiColor.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "render/Camera.h"
#include "render/RasterTexture.h"
#include "tests/support/TempDataFolder.h"

namespace rendertest {

// Pixels 0xAARRGGBB, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels of the rectangle [left, right) x [top, bottom) that are near the colour.
    int CountNear(uint32_t argb, int left, int top, int right, int bottom) const;
    int CountNear(uint32_t argb) const { return CountNear(argb, 0, 0, width, height); }
};

// Whether every channel is within 3 of the other colour's.
bool NearColour(uint32_t a, uint32_t b);

constexpr uint32_t kGrey = 0xFF808080;  // the application's clear colour
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// A square of the colour centred on a world point, facing the camera (the camera's view fixes its
// axes, so it is wound front-facing for that camera).
NiTriShapePtr MakeFacingQuad(const Camera& camera, const NiPoint3& centre, float halfSize, uint32_t argb);

// The pixel of the target (width x height) where the camera's world-to-screen puts the point.
struct Pixel {
    int x, y;
};
Pixel ScreenPixel(const Camera& camera, const NiPoint3& point, int width, int height);

class RenderingApp : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    // Ticks per second of the test clock.
    static constexpr int64_t kTicksPerSecond = 32 * 1024;

    void SetUp() override;
    void TearDown() override;

    // InitSys, the data path and Init on the window, with or without the font.
    IRaster* Start(bool withFont = true);
    Camera* MakeCamera(const char* name, IRaster* raster) const;

    // The scene's properties and transforms, updated.
    NiNodePtr MakeScene(const std::vector<NiTriShapePtr>& quads) const;
    // Culls the scene with the camera's engine camera and culling process, and draws it.
    void Draw(Camera& camera, NiAVObject* scene) const;

    Image ReadBackBuffer() const;
    Image ReadTexture(const RasterTexture& raster) const;

    pettest::TempDataFolder folder_;
    HWND window_ = nullptr;
    GameApp* app_ = nullptr;
};

}  // namespace rendertest
