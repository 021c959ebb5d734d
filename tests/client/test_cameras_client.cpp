// Named cameras and off-screen render targets as a client program makes, finds and destroys them.

#include <gtest/gtest.h>

#include "tests/client/ClientLibrary.h"

namespace {

using clienttest::ClientProgram;

TEST_F(ClientProgram, CameraNamesAreUniqueAndCaseSensitive) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);

    ICamera* main = app_->CreateCamera("MainCamera", window);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetRaster(), window);
    EXPECT_EQ(app_->CreateCamera("MainCamera", window), nullptr);
    EXPECT_EQ(app_->GetCamera("MainCamera"), main);

    ICamera* lower = app_->CreateCamera("maincamera", window);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, main);
    EXPECT_EQ(app_->GetCamera("maincamera"), lower);
    EXPECT_EQ(app_->GetCamera("MAINCAMERA"), nullptr);

    app_->DestroyCamera(main);
    EXPECT_EQ(app_->GetCamera("MainCamera"), nullptr);
    EXPECT_EQ(app_->GetCamera("maincamera"), lower);
    ICamera* again = app_->CreateCamera("MainCamera", window);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(app_->GetCamera("MainCamera"), again);
}

TEST_F(ClientProgram, NullNamesAndObjectsAreIgnored) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    ICamera* main = app_->CreateCamera("MainCamera", window);
    IRaster* texture = app_->CreateRaster(32, 32);
    ASSERT_NE(texture, nullptr);

    EXPECT_EQ(app_->CreateCamera(nullptr, window), nullptr);
    EXPECT_EQ(app_->GetCamera(nullptr), nullptr);
    app_->DestroyCamera(nullptr);
    app_->DestroyRaster(nullptr);
    app_->DestroyRaster(window);  // not one of the render targets
    EXPECT_EQ(app_->GetCamera("MainCamera"), main);

    // A camera without a raster never opens.
    ICamera* blind = app_->CreateCamera("Blind", nullptr);
    ASSERT_NE(blind, nullptr);
    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_FALSE(blind->BeginRender());
    blind->EndRender();
    EXPECT_TRUE(main->BeginRender());
    main->EndRender();
    EXPECT_TRUE(app_->EndFrame());
}

TEST_F(ClientProgram, RenderTargetsOpenInsideAFrameUntilDestroyed) {
    ASSERT_NE(Start(), nullptr);
    IRaster* texture = app_->CreateRaster(64, 48);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(app_->CreateRaster(64, 48), texture);

    EXPECT_FALSE(texture->BeginRender());  // outside a frame
    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(texture->BeginRender());
    texture->EndRender(nullptr);
    EXPECT_TRUE(app_->EndFrame());

    app_->DestroyRaster(texture);
    app_->DestroyRaster(texture);  // no longer filed: nothing happens
}

// Release takes the cameras down with the renderer; the render targets stay until ShutdownSys,
// after the device they were made on has gone.
TEST_F(ClientProgram, ReleaseDropsTheCamerasAndShutdownTheLateRenderTargets) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    IRaster* texture = app_->CreateRaster(128, 96);
    ASSERT_NE(app_->CreateCamera("MainCamera", window), nullptr);
    ASSERT_NE(app_->CreateCamera("Map", texture), nullptr);
    ASSERT_TRUE(app_->BeginFrame());
    ICamera* map = app_->GetCamera("Map");
    ASSERT_TRUE(map->BeginRender());
    map->EndRender();
    EXPECT_TRUE(app_->EndFrame());

    app_->Release();
    EXPECT_EQ(app_->GetCamera("MainCamera"), nullptr);
    EXPECT_EQ(app_->GetCamera("Map"), nullptr);
    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);
}

}  // namespace
