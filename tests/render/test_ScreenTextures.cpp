// Screen textures drawn by a camera's screen-texture pass into a 256 x 256 render target, read back:
// scaling, the quarter turn, mirroring, the source rectangle's argument order, hiding, and textures
// whose rectangles were never set or are empty.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/core/IWorld.h"
#include "render/ScreenTexture.h"
#include "tests/render/RenderingApp.h"

namespace {

using rendertest::Image;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kGrey;
using rendertest::kRed;
using rendertest::NearColour;
using rendertest::RenderingApp;

// Opaque white as 0xAARRGGBB, the byte order the shifts in QuarterTga take apart.
constexpr uint32_t kWhite = 0xFFFFFFFF;

// A 64 x 64 uncompressed TGA, rows top first: red top-left, green top-right, blue bottom-left and
// white bottom-right quarters.
std::string QuarterTga() {
    // An 18-byte TGA header, zero wherever no field is set below. Width and height are two-byte
    // little-endian fields, and 64 fits the low byte, so bytes 13 and 15 stay zero.
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = 64;
    file[14] = 64;
    file[16] = 32;
    file[17] = 0x28;  // eight alpha bits, top-left origin
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The row picks the pair and the column picks within it: x = 40, y = 10 is in the
            // upper half and right of 32, so green.
            const uint32_t argb = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            // TGA stores a 32-bit pixel as blue, green, red, alpha, so the lowest byte goes first.
            // The finished file is 18 + 64 * 64 * 4 = 16402 bytes.
            file += {static_cast<char>(argb & 0xFF), static_cast<char>((argb >> 8) & 0xFF),
                     static_cast<char>((argb >> 16) & 0xFF), static_cast<char>(argb >> 24)};
        }
    }
    return file;
}

class ScreenTextures : public RenderingApp {
protected:
    // The order matters: Start comes before anything is asked of app_, and the image file is
    // written before the layer texture that names it is created. A failed ASSERT here keeps the
    // test body from running on null pointers.
    void SetUp() override {
        RenderingApp::SetUp();
        ASSERT_NE(Start(), nullptr);
        folder_.WriteFile("quarters.tga", QuarterTga());
        world_ = app_->CreateWorld("screen");
        raster_ = static_cast<RasterTexture*>(app_->CreateRaster(256, 256));
        camera_ = MakeCamera("Screen", raster_);
        ASSERT_TRUE(world_ && raster_ && camera_);
        texture_ = world_->CreateLayerTexture(1, "quarters.tga");
        ASSERT_NE(texture_, nullptr);
    }

    // One frame of the camera's screen-texture pass.
    Image DrawLayers() {
        Image image;
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera_->BeginRender());
        camera_->RenderScreenTextures(world_);
        camera_->EndRender();
        // Read after EndRender has closed the target but still inside the frame.
        image = ReadTexture(*raster_);
        EXPECT_TRUE(app_->EndFrame());
        return image;
    }

    IWorld* world_ = nullptr;
    RasterTexture* raster_ = nullptr;
    Camera* camera_ = nullptr;
    IScreenTexture* texture_ = nullptr;
};

// One pixel of the image read back, counted from its top-left corner, and the colour it must be
// near.
struct Probe {
    int x, y;
    uint32_t colour;
};

TEST_F(ScreenTextures, TheSourceIsScaledTurnedAndMovedOntoTheScreenRectangle) {
    // Half of pi: the angle is in radians.
    const float quarter = 1.5707964f;
    const struct {
        const char* what;
        // The order differs from the screen rectangle's, and a square source from the origin
        // cannot show a mix-up. The last case can: {0, 32, 32, 64} is the green quarter, but read
        // as left, top, right, bottom it would be the blue one.
        int source[4];  // top, left, bottom, right
        // A left beyond right mirrors the picture: with {228, 50, 100, 178} the probe at x = 110
        // finds green, the source's right side.
        int screen[4];  // left, top, right, bottom
        // The turn is about the rectangle's centre, (100 + 228) / 2 = 164 and (50 + 178) / 2 =
        // 114. Red's probe at (110, 60) is 54 left of and above it, and a clockwise quarter turn
        // takes it to (218, 60).
        float angle;
        std::vector<Probe> probes;
    } cases[] = {
        {"doubled at (100, 50)",
         {0, 0, 64, 64},
         {100, 50, 228, 178},
         0.0f,
         {{101, 51, kRed},
          {226, 51, kGreen},
          {101, 176, kBlue},
          {226, 176, kWhite},
          {98, 100, kGrey},
          {230, 100, kGrey},
          {160, 48, kGrey},
          {160, 180, kGrey}}},
        {"a quarter turn clockwise about (164, 114)",
         {0, 0, 64, 64},
         {100, 50, 228, 178},
         quarter,
         {{110, 60, kBlue}, {218, 60, kRed}, {110, 168, kWhite}, {218, 168, kGreen}, {98, 100, kGrey}}},
        {"mirrored: left beyond right",
         {0, 0, 64, 64},
         {228, 50, 100, 178},
         0.0f,
         {{110, 60, kGreen}, {218, 60, kRed}, {110, 168, kWhite}, {218, 168, kBlue}}},
        {"shrunk to 32 x 32",
         {0, 0, 64, 64},
         {10, 10, 42, 42},
         0.0f,
         {{14, 14, kRed}, {38, 14, kGreen}, {14, 38, kBlue}, {38, 38, kWhite}, {45, 20, kGrey}}},
        // Top 0, left 32, bottom 32, right 64: the green quarter alone, over the whole rectangle.
        {"the top-right quarter as source",
         {0, 32, 32, 64},
         {20, 20, 84, 84},
         0.0f,
         {{22, 22, kGreen}, {82, 22, kGreen}, {22, 82, kGreen}, {82, 82, kGreen}, {86, 50, kGrey}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One texture serves all the cases, so each sets both rectangles and inherits nothing from
        // the case before.
        texture_->SetSourceRect(c.source[0], c.source[1], c.source[2], c.source[3]);
        texture_->SetScreenRect(c.screen[0], c.screen[1], c.screen[2], c.screen[3], c.angle);
        const Image image = DrawLayers();
        // Fatal, so that no probe reads from an image of another size.
        ASSERT_EQ(image.width, 256);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(NearColour(image.At(p.x, p.y), p.colour))
                << "(" << p.x << ", " << p.y << ") is " << std::hex << image.At(p.x, p.y);
    }
}

TEST_F(ScreenTextures, HiddenUnsetAndEmptySourcesDrawNothing) {
    // Never placed: the rectangles start empty.
    EXPECT_TRUE(texture_->IsVisible());
    // Every pixel of the target still has the background colour.
    EXPECT_EQ(DrawLayers().CountNear(kGrey), 256 * 256);

    // Covers the whole target, so whatever a case below drew would change the count.
    texture_->SetScreenRect(0, 0, 256, 256, 0.0f);
    const struct {
        const char* what;
        // Top, left, bottom, right again: {0, 10, 64, 10} has left equal to right, {20, 0, 20, 64}
        // top equal to bottom. The hidden case has a full source, so only the flag can keep it
        // from drawing.
        int source[4];
        bool visible;
    } cases[] = {
        {"hidden", {0, 0, 64, 64}, false},
        {"no width", {0, 10, 64, 10}, true},
        {"no height", {20, 0, 20, 64}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        texture_->SetSourceRect(c.source[0], c.source[1], c.source[2], c.source[3]);
        texture_->SetVisible(c.visible);
        EXPECT_EQ(texture_->IsVisible(), c.visible);
        EXPECT_EQ(DrawLayers().CountNear(kGrey), 256 * 256);
    }
    // The counter-check: the same texture draws once it is visible with a full source, so the
    // blank frames above were not due to the setup. At four times the size, pixel (10, 10) falls
    // on texel (2, 2), red, and (245, 245) on (61, 61), white.
    texture_->SetSourceRect(0, 0, 64, 64);
    texture_->SetVisible(true);
    const Image shown = DrawLayers();
    EXPECT_TRUE(NearColour(shown.At(10, 10), kRed));
    EXPECT_TRUE(NearColour(shown.At(245, 245), kWhite));
}

}  // namespace
