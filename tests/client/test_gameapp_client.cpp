// The application object as a client program sees it: the outcomes of Init, the frames presented
// to the window, the sizes, the paths and the time.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "tests/client/ClientLibrary.h"

namespace {

using clienttest::ClientProgram;

// Start always passes the fixture's window, so the steps are spelled out here with a null one.
// Without a renderer BeginFrame refuses, EndFrame still returns true, and Release and shutdown
// work as usual.
TEST_F(ClientProgram, InitWithoutAWindowMakesNoRenderer) {
    lib_.initSys();
    app_ = lib_.getSys();
    ASSERT_NE(app_, nullptr);
    app_->SetDataPath("data\\");
    EXPECT_EQ(app_->Init(nullptr, 0, 0), nullptr);
    EXPECT_EQ(app_->GetCanvas(), nullptr);
    EXPECT_FALSE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    app_->Release();
    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);
}

// The canvas and size are in place before the font is looked for, so they are there after the
// failure. The client still has to call Release to give the canvas back.
TEST_F(ClientProgram, InitWithoutTheFontFailsButLeavesTheCanvasForRelease) {
    EXPECT_EQ(Start(/*withFont=*/false), nullptr);
    EXPECT_NE(app_->GetCanvas(), nullptr);
    EXPECT_EQ(app_->GetWidth(), 1024);
    app_->Release();
    EXPECT_EQ(app_->GetCanvas(), nullptr);
    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);
}

TEST_F(ClientProgram, CompleteInitGivesTheRasterSizesAndPaths) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_NE(app_->GetCanvas(), nullptr);
    EXPECT_EQ(app_->GetWidth(), 1024);
    EXPECT_EQ(app_->GetHeight(), 768);
    EXPECT_FALSE(app_->IsDeviceLost());
    EXPECT_EQ(std::string(app_->GetWorkPath()), folder_.WindowsPath() + "\\");
    EXPECT_EQ(std::string(app_->GetDataPath()), folder_.WindowsPath("data") + "\\");

    const float before = app_->GetTime();
    app_->Sleep(20);
    // Sleep takes milliseconds and GetTime gives seconds, so 20 ms should show as about 0.02. The
    // bound sits 1 ms lower to leave room for rounding.
    EXPECT_GE(app_->GetTime() - before, 0.019f);
}

TEST_F(ClientProgram, OnlyABegunFrameIsPresented) {
    ASSERT_NE(Start(), nullptr);
    std::vector<uint32_t> frame;
    int width = 0, height = 0;

    EXPECT_TRUE(app_->EndFrame());
    // An EndFrame with no open frame presents nothing, so the window has no picture to read yet.
    EXPECT_FALSE(ReadWindowFrame(window_, frame, width, height));

    EXPECT_TRUE(app_->BeginFrame());
    // The refused second begin must not spoil the open frame, which the next EndFrame still
    // presents.
    EXPECT_FALSE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    ASSERT_TRUE(ReadWindowFrame(window_, frame, width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // The picture holds one 32-bit value per pixel: 1024 times 768 is 786432.
    EXPECT_EQ(frame.size(), 1024u * 768u);
}

TEST_F(ClientProgram, ResizedWindowShowsFramesOfTheNewSize) {
    ASSERT_NE(Start(), nullptr);
    // Resize resets the device within the call, so the next frame can begin at once and already
    // has the new size.
    app_->Resize(800, 600);
    EXPECT_EQ(app_->GetWidth(), 800);
    EXPECT_EQ(app_->GetHeight(), 600);
    EXPECT_FALSE(app_->IsDeviceLost());
    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowFrame(window_, frame, width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// Paths work straight after initSys, without Init. Slashes become backslashes, doubled separators
// and "." steps vanish, and ".." climbs a folder, so "..\\data\\" leaves "game". A trailing
// separator is kept when given but not added, as "a//b\\\\.\\c" shows. Empty text gives the
// current directory with a separator.
TEST_F(ClientProgram, PathsAreTakenRelativeToTheCurrentDirectory) {
    folder_.MakeFolder("game");
    ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath("game").c_str()));
    lib_.initSys();
    app_ = lib_.getSys();
    ASSERT_NE(app_, nullptr);
    const std::string root = folder_.WindowsPath();
    const struct {
        const char* given;
        std::string expected;
    } cases[] = {
        {"data/", root + "\\game\\data\\"},
        {"..\\data\\", root + "\\data\\"},
        {"a//b\\\\.\\c", root + "\\game\\a\\b\\c"},
        {"", root + "\\game\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        app_->SetDataPath(c.given);
        EXPECT_EQ(std::string(app_->GetDataPath()), c.expected);
        char normalized[1024];
        // SetDataPath and NormalizePath must agree on each input, as both expect the same text.
        app_->NormalizePath(c.given, normalized, sizeof normalized);
        EXPECT_EQ(std::string(normalized), c.expected);
    }

    // A result that does not fit gives "", and a size of 0 writes nothing.
    char small[4] = {'x', 'x', 'x', 'x'};
    app_->NormalizePath("data", small, 0);
    EXPECT_EQ(small[0], 'x');
    // Four bytes cannot hold the absolute path, and the result is emptied rather than cut, so a
    // caller never gets a path to the wrong place.
    app_->NormalizePath("data", small, sizeof small);
    EXPECT_STREQ(small, "");
}

}  // namespace
