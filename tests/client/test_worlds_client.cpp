// The named worlds, the plug-in libraries and the frame-rate slots as a client program sees them.

#include <gtest/gtest.h>

#include "platform/win/WinTestHooks.h"
#include "tests/client/ClientLibrary.h"

namespace {

// The plug-in reports through plain C functions, which have no fixture object to reach, so the
// counts live at namespace scope. They run on for the whole process, and a test that reads them
// zeroes them first.
int g_pluginStarts = 0;
int g_pluginStops = 0;

}  // namespace

// Called by the plug-in fixture's start-up and shutdown code.
extern "C" __attribute__((visibility("default"))) void PluginFixtureStarted() { ++g_pluginStarts; }
// C linkage keeps the name unmangled and default visibility keeps it exported, so a library loaded
// at run time can resolve it in the test program.
extern "C" __attribute__((visibility("default"))) void PluginFixtureStopped() { ++g_pluginStops; }

namespace {

using clienttest::ClientProgram;

// Names are compared with their case, so "Town" and "town" are two worlds side by side. Creating
// under a taken name gives null, not the world already there.
TEST_F(ClientProgram, WorldsAreFiledUnderTheirExactNames) {
    ASSERT_NE(Start(), nullptr);
    IWorld* town = app_->CreateWorld("Town");
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(app_->CreateWorld("Town"), nullptr);
    EXPECT_EQ(app_->GetWorld("Town"), town);
    IWorld* lower = app_->CreateWorld("town");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, town);
    EXPECT_EQ(app_->GetWorld("town"), lower);

    app_->DestroyWorld(town);
    EXPECT_EQ(app_->GetWorld("Town"), nullptr);
    EXPECT_EQ(app_->GetWorld("town"), lower);
    // A destroyed world frees its name. The new world may land on the old one's address, so it is
    // compared with what GetWorld() finds and not with the stale pointer.
    IWorld* again = app_->CreateWorld("Town");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(app_->GetWorld("Town"), again);

    EXPECT_EQ(app_->CreateWorld(nullptr), nullptr);
    EXPECT_EQ(app_->GetWorld(nullptr), nullptr);
    app_->DestroyWorld(nullptr);
    EXPECT_EQ(app_->GetWorld("town"), lower);
}

TEST_F(ClientProgram, PluginLibrariesRunTheirStartUpAndShutdownOnce) {
    ASSERT_NE(Start(), nullptr);
    // Zeroed after Start(), so that nothing done while starting up enters the counts below.
    g_pluginStarts = g_pluginStops = 0;
    WinTest::ResetModuleCounters();

    EXPECT_TRUE(app_->LoadDll("plugin_fixture.so"));
    EXPECT_EQ(g_pluginStarts, 1);
    // A second load under the name loads again, then lets the first holder go: still loaded once.
    EXPECT_TRUE(app_->LoadDll("plugin_fixture.so"));
    EXPECT_EQ(g_pluginStarts, 1);
    EXPECT_EQ(g_pluginStops, 0);
    EXPECT_EQ(WinTest::LoadLibraryCalls(), 2);
    EXPECT_EQ(WinTest::FreeLibraryCalls(), 1);
    EXPECT_TRUE(app_->FreeDll("plugin_fixture.so"));
    EXPECT_EQ(g_pluginStops, 1);
    // Two loads and two frees by now: the second load freed the first holder, and FreeDll() freed
    // the second.
    EXPECT_EQ(WinTest::FreeLibraryCalls(), 2);

    // A library that does not load is filed all the same, and freeing it is harmless.
    EXPECT_FALSE(app_->LoadDll("missing_plugin.so"));
    EXPECT_TRUE(app_->FreeDll("missing_plugin.so"));
    EXPECT_TRUE(app_->FreeDll("never_loaded.so"));
    EXPECT_FALSE(app_->LoadDll(nullptr));
    EXPECT_TRUE(app_->FreeDll(nullptr));
    // Still 2, since freeing a failed, an unknown or a null name reaches no FreeLibrary call.
    EXPECT_EQ(WinTest::FreeLibraryCalls(), 2);

    // Plug-ins outlive the release; the application's destruction unloads them.
    EXPECT_TRUE(app_->LoadDll("plugin_fixture.so"));
    app_->Release();
    EXPECT_EQ(g_pluginStops, 1);
    lib_.shutdownSys();
    EXPECT_EQ(g_pluginStops, 2);
    // A failed load counts as a call but leaves nothing to free, hence the 1: three loads of the
    // fixture and one failed load stand against three frees.
    EXPECT_EQ(WinTest::LoadLibraryCalls() - 1, WinTest::FreeLibraryCalls());
}

TEST_F(ClientProgram, TheFrameRateIsZeroUntilTheOverlayDrawsAndNoTrianglesAreCounted) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app_->GetFPS(), 0);
    EXPECT_EQ(app_->GetTriangleCount(), 0u);
    ICamera* camera = app_->CreateCamera("MainCamera", window);
    ASSERT_NE(camera, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        // Lets measurable time pass between frames, so that the rate checked after the loop is
        // above zero.
        app_->Sleep(10);
        ASSERT_TRUE(app_->BeginFrame());
        ASSERT_TRUE(camera->BeginRender());
        camera->EndRender();
        EXPECT_TRUE(app_->EndFrame());
        EXPECT_EQ(app_->GetTriangleCount(), 0u);
    }
    EXPECT_GT(app_->GetFPS(), 0);
    // The slot gives back what was put in, even a negative number. No frame is drawn between the
    // two calls, so nothing else can set it.
    app_->SetFPS(-7);
    EXPECT_EQ(app_->GetFPS(), -7);
}

// Before Init there is no renderer, cache, canvas or font: the world still runs its frame.
TEST_F(ClientProgram, AWorldMadeBeforeInitUpdatesAndDraws) {
    // Started by hand, because Start() returns a raster and so has already gone through Init.
    lib_.initSys();
    app_ = lib_.getSys();
    ASSERT_NE(app_, nullptr);
    IWorld* world = app_->CreateWorld("early");
    ASSERT_NE(world, nullptr);
    world->ShowMessage("hello");
    world->AddLogLine("a line");
    world->Update(0.5f);
    world->UpdateScene();
    EXPECT_EQ(world->CreateLayerTexture(0, "tex.png"), nullptr);
    EXPECT_EQ(world->CreateScreenTexture("tex.png"), nullptr);
    world->DrawScreenTextures();
    world->ResetScene();
    // One Update() and one UpdateScene() make one frame. Drawing the screen textures and resetting
    // the scene add none.
    EXPECT_EQ(world->GetFrameCount(), 1u);

    app_->SetDataPath("data\\");
    CopyHelpFont();
    ASSERT_NE(app_->Init(window_, 0, 0), nullptr);
    world->Update(0.5f);
    ASSERT_TRUE(app_->BeginFrame());
    world->DrawScreenTextures();
    EXPECT_TRUE(app_->EndFrame());
    // The half second from before Init is kept and the second one added. Both are exact in binary,
    // so the sum can be compared with ==.
    EXPECT_EQ(world->GetTime(), 1.0f);
}

// Both worlds still hold a message and are never destroyed by the client. The application object
// outlives Release(), so it can still be asked for them until shutdownSys().
TEST_F(ClientProgram, ReleaseTakesTheWorldsLeft) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    for (const char* name : {"one", "two"}) {
        IWorld* world = app_->CreateWorld(name);
        ASSERT_NE(world, nullptr);
        world->ShowMessage(name);
        world->Update(0.1f);
        world->UpdateScene();
    }
    app_->Release();
    EXPECT_EQ(app_->GetWorld("one"), nullptr);
    EXPECT_EQ(app_->GetWorld("two"), nullptr);
    lib_.shutdownSys();
}

}  // namespace
