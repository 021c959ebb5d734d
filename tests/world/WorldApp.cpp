/*
 * Starts an application with a window raster, a camera and a world, renders single frames of that
 * world and reads them back, so that tests can compare the colour at a projected world point.
 */
#include "tests/world/WorldApp.h"

#include "tests/files/AssetFiles.h"

namespace worldtest {

void WorldApp::SetUp() {
    RenderingApp::SetUp();
    // Written before the application starts and the world is created, so it is there whenever they
    // look for it.
    folder_.WriteFile("data/shadow.bmp", restest::Bmp(4, 4));
    windowRaster_ = Start();
    ASSERT_NE(windowRaster_, nullptr);
    camera_ = MakeCamera("MainCamera", windowRaster_);
    ASSERT_NE(camera_, nullptr);
    const NiPoint3 eye(0.0f, 0.0f, 500.0f);
    const NiPoint3 target(0.0f, 0.0f, 0.0f);
    const NiPoint3 up(0.0f, 1.0f, 0.0f);
    camera_->SetPosition(&eye);
    camera_->LookAtUp(&target, &up);
    world_ = static_cast<World*>(app_->CreateWorld("world"));
    ASSERT_NE(world_, nullptr);
}

rendertest::Image WorldApp::Frame() {
    // Comes before culling and drawing, so that nodes moved or attached since the last frame are
    // drawn where they now are.
    world_->UpdateScene();
    EXPECT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(camera_->BeginRender());
    world_->Render(camera_);
    camera_->EndRender();
    EXPECT_TRUE(app_->EndFrame());
    return ReadBackBuffer();
}

rendertest::Pixel WorldApp::At(float x, float y, float z) const {
    return rendertest::ScreenPixel(*camera_, NiPoint3(x, y, z), kWidth, kHeight);
}

uint32_t WorldApp::PixelAt(const rendertest::Image& image, float x, float y, float z) const {
    const rendertest::Pixel pixel = At(x, y, z);
    return image.At(pixel.x, pixel.y);
}

}  // namespace worldtest
