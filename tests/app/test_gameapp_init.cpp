// The application's start-up and shutdown: the three outcomes of Init, what each leaves in place,
// and the lifecycle misuses that must neither crash nor leak.

#include <gtest/gtest.h>

#include "actors/ShadowManager.h"
#include "app/ShaderSetup.h"
#include "app/core/Timer.h"
#include "files/ModelMgr.h"
#include "files/NiVFile.h"
#include "files/PackArchiveWriter.h"
#include "files/PackFileSystem.h"
#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemoryTestHooks.h"
#include "platform/engine/images/NiImageConverter.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "render/KivAlphaAccumulator.h"
#include "tests/app/GameAppFixture.h"

namespace {

using gameapptest::RunningLibrary;

// InitSys brings up the engine, the timer and the application together, and one ShutdownSys takes
// all three down.
TEST(GameAppEntryPoints, GetSysIsNullBeforeInitSysAndAfterShutdownSys) {
    EXPECT_EQ(GetSys(), nullptr);
    InitSys();
    ASSERT_NE(GetSys(), nullptr);
    EXPECT_NE(Timer::GetSingleton(), nullptr);
    EXPECT_TRUE(NiIsInitialized());
    ShutdownSys();
    EXPECT_EQ(GetSys(), nullptr);
    EXPECT_EQ(Timer::GetSingleton(), nullptr);
    EXPECT_FALSE(NiIsInitialized());
}

// Calls to InitSys are not counted: after two of them a single ShutdownSys still ends everything.
TEST(GameAppEntryPoints, SecondInitSysKeepsTheApplicationAndTimer) {
    InitSys();
    IApp* first = GetSys();
    Timer* timer = Timer::GetSingleton();
    InitSys();
    EXPECT_EQ(GetSys(), first);
    EXPECT_EQ(Timer::GetSingleton(), timer);
    ShutdownSys();
    EXPECT_EQ(GetSys(), nullptr);
    EXPECT_FALSE(NiIsInitialized());
}

TEST(GameAppEntryPoints, ShutdownSysWithoutInitSysDoesNothing) {
    ShutdownSys();
    EXPECT_EQ(GetSys(), nullptr);
    EXPECT_FALSE(NiIsInitialized());
}

TEST(GameAppEntryPoints, FailedAllocationLeavesNoApplicationButTheTimer) {
    // The engine starts first, then the timer (not from the engine's allocator); the application
    // object is the next engine allocation.
    NiInit();
    // Had the engine not been started beforehand, its own start-up could use up this one failure
    // before the application object is allocated.
    NiMemoryTestFailNextAllocations(1);
    InitSys();
    NiMemoryTestFailNextAllocations(0);
    EXPECT_EQ(GetSys(), nullptr);
    EXPECT_NE(Timer::GetSingleton(), nullptr);
    // ShutdownSys has to cope with a null application and still remove the timer.
    ShutdownSys();
    EXPECT_EQ(Timer::GetSingleton(), nullptr);
    NiShutdown();
}

TEST_F(RunningLibrary, NoRendererReturnsNullAndInstallsOnlyTheImageConverter) {
    // An earlier test may have left a converter installed. Clearing it first proves that this
    // Start put one there, before the renderer was tried.
    NiImageConverter::SetImageConverter(nullptr);
    NiDX9RendererTestFailNextCreates(1);
    EXPECT_EQ(Start(), nullptr);
    EXPECT_NE(NiImageConverter::GetImageConverter(), nullptr);
    // Init stops at the renderer, so nothing that comes after it exists: no raster, canvas or file
    // system, and the width is still 0.
    EXPECT_EQ(app_->GetRenderer(), nullptr);
    EXPECT_EQ(app_->GetCanvas(), nullptr);
    EXPECT_EQ(app_->GetWindowRaster(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
    EXPECT_EQ(app_->GetWidth(), 0);
    EXPECT_STREQ(app_->GetWorkPath(), "");
    EXPECT_FALSE(app_->BeginFrame());
}

// The font is loaded after the renderer, window raster, canvas and file system, and before the
// shadow manager, shader setup, model manager and sprite. A missing font therefore leaves the
// first group standing and the second unmade.
TEST_F(RunningLibrary, NoFontReturnsNullAndKeepsWhatWasMadeForRelease) {
    EXPECT_EQ(Start(/*withFont=*/false), nullptr);
    ASSERT_NE(app_->GetRenderer(), nullptr);
    EXPECT_NE(app_->GetWindowRaster(), nullptr);
    EXPECT_NE(app_->GetCanvas(), nullptr);
    EXPECT_NE(GetVFileSystem(), nullptr);
    EXPECT_NE(GetVFileSystem(), nullptr);
    EXPECT_EQ(app_->GetFont(), nullptr);
    EXPECT_EQ(app_->GetShadowManager(), nullptr);
    EXPECT_EQ(app_->GetShaderSetup(), nullptr);
    EXPECT_EQ(app_->GetModelMgr(), nullptr);
    EXPECT_EQ(app_->GetSprite(), nullptr);

    // A null result from Init does not mean that nothing was made; Release is what takes the
    // partial set down.
    app_->Release();
    EXPECT_EQ(app_->GetRenderer(), nullptr);
    EXPECT_EQ(app_->GetCanvas(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
    ShutdownSys();
    EXPECT_EQ(GetSys(), nullptr);
}

TEST_F(RunningLibrary, CompleteInitReturnsTheWindowRasterWithEverySubsystem) {
    IRaster* raster = Start();
    ASSERT_NE(raster, nullptr);
    // The raster Init returns is the application's own window raster seen through its interface,
    // not a second object.
    EXPECT_EQ(raster, static_cast<IRaster*>(app_->GetWindowRaster()));
    EXPECT_EQ(app_->GetWidth(), 1024);
    EXPECT_EQ(app_->GetHeight(), 768);

    NiDX9Renderer* renderer = app_->GetRenderer();
    NiColor background;
    renderer->GetBackgroundColor(background);
    EXPECT_FLOAT_EQ(background.r, 0.5f);
    EXPECT_FLOAT_EQ(background.g, 0.5f);
    EXPECT_FLOAT_EQ(background.b, 0.5f);
    EXPECT_TRUE(NiIsKindOf(KivAlphaAccumulator, renderer->GetSorter()));

    // The work path is the current directory plus one backslash, and the file system uses the same
    // text as its root.
    const std::string work = folder_.WindowsPath() + "\\";
    EXPECT_EQ(app_->GetWorkPath(), work);
    EXPECT_EQ(GetVFileRootPath(), work);
    EXPECT_EQ(std::string(app_->GetDataPath()), folder_.WindowsPath("data") + "\\");

    EXPECT_NE(app_->GetFont(), nullptr);
    EXPECT_NE(app_->GetShadowManager(), nullptr);
    // The global accessors and the application's getters must name the same objects, since other
    // code may use either route.
    EXPECT_EQ(GetShadowManager(), app_->GetShadowManager());
    EXPECT_NE(app_->GetShaderSetup(), nullptr);
    EXPECT_NE(app_->GetModelMgr(), nullptr);
    EXPECT_EQ(ModelMgr::Get(), app_->GetModelMgr());
    EXPECT_NE(app_->GetSprite(), nullptr);
    EXPECT_GE(app_->GetTime(), 0.0f);

    app_->Release();
    EXPECT_EQ(ModelMgr::Get(), nullptr);
    EXPECT_EQ(GetShadowManager(), nullptr);
    EXPECT_EQ(app_->GetSprite(), nullptr);
    // A count of zero shows that no subsystem still holds a reference that keeps the device alive.
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 0);
}

TEST_F(RunningLibrary, FontIsReadThroughTheFileSystemStartedBeforeIt) {
    // Only a pack holds the font: the load finds it once the file hooks are in place and the work
    // path is the root that pack lookups strip from the lower-cased data path.
    gameapptest::WriteHelpFont(folder_, "data\\help.nff");
    // The font is written as a loose file only to get its bytes. Once that file is removed, the
    // pack is the only place it can come from.
    const std::string font = folder_.ReadFile("data\\help.nff");
    folder_.Remove("data\\help.nff");
    PackArchiveWriter pack;
    ASSERT_TRUE(pack.Add("data\\help.nff", font.data(), font.size()));
    const std::vector<unsigned char> archive = pack.Finish();
    folder_.WriteFile("datas\\fonts.pak", std::string(archive.begin(), archive.end()));
    // The package list names the pack to open, so the archive needs its entry here to be found.
    folder_.WriteFile("datas\\package.cfg", BuildPackageList({"fonts.pak"}));

    // With withFont false the fixture adds no loose font, so a non-null result proves the read
    // went through the pack.
    EXPECT_NE(Start(/*withFont=*/false), nullptr);
    EXPECT_NE(app_->GetFont(), nullptr);
}

TEST_F(RunningLibrary, WorkPathAtADriveRootEndsInTwoSeparators) {
    // A current directory at a drive root already ends in a backslash, unlike any other folder,
    // and the work path adds one more regardless. Init fails here for want of a font, but the
    // paths are set before that step.
    ASSERT_TRUE(WinTest::SetCurrentDirectory("C:\\"));
    EXPECT_EQ(Start(/*withFont=*/false), nullptr);
    EXPECT_STREQ(app_->GetWorkPath(), "C:\\\\");
    EXPECT_EQ(GetVFileRootPath(), "C:\\\\");
    EXPECT_STREQ(app_->GetDataPath(), "C:\\data\\");
}

TEST_F(RunningLibrary, MissingSpriteIsNoFailure) {
    // The canvas's UI renderer makes its own sprite first; neither is there.
    d3dxtest::FailNextCreations(d3dxtest::Creation::Sprite, 2);
    // Unlike the font, the sprite is optional: Init still returns the raster, so users of
    // GetSprite must expect null.
    EXPECT_NE(Start(), nullptr);
    EXPECT_EQ(app_->GetSprite(), nullptr);
}

TEST_F(RunningLibrary, SecondInitChangesNothing) {
    ASSERT_NE(Start(), nullptr);
    ICanvas* canvas = app_->GetCanvas();
    NiDX9Renderer* renderer = app_->GetRenderer();
    // Null here does not mean that the application is unusable. The second Init is refused, and
    // the canvas, renderer and single device of the first stay in use.
    EXPECT_EQ(app_->Init(window_, 0, 0), nullptr);
    EXPECT_EQ(app_->GetCanvas(), canvas);
    EXPECT_EQ(app_->GetRenderer(), renderer);
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 1);
}

TEST_F(RunningLibrary, ReleaseTwiceAndShutdownWithoutReleaseTakeEverythingDown) {
    ASSERT_NE(Start(), nullptr);
    app_->Release();
    // The second Release finds everything already gone and must leave it so.
    app_->Release();
    EXPECT_EQ(GetVFileSystem(), nullptr);

    // A second lifetime that the client ends without Release.
    ShutdownSys();
    // The library can start again in the same process after a full shutdown, so no global may be
    // left over from the first lifetime.
    ASSERT_NE(Start(), nullptr);
    EXPECT_NE(GetVFileSystem(), nullptr);
    // ShutdownSys does the work of Release itself when the client has not called it.
    ShutdownSys();
    EXPECT_EQ(GetSys(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
    EXPECT_EQ(ModelMgr::Get(), nullptr);
    EXPECT_EQ(GetShadowManager(), nullptr);
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 0);
    EXPECT_FALSE(NiIsInitialized());
}

}  // namespace
