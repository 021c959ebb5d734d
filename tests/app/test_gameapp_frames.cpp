// The frame bracket, window resizes and the device's loss and recovery, on a running library with a
// real device.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "tests/app/GameAppFixture.h"

namespace {

using gameapptest::RunningLibrary;

// Sleeps are recorded and return at once, so a test can check the one-second wait of a restore
// without spending it. Each test begins with a fully started library.
class GameAppFrames : public RunningLibrary {
protected:
    void SetUp() override {
        RunningLibrary::SetUp();
        // Counters are cleared before Start, so the numbers checked later are those of this test's
        // own library.
        d3dxtest::ResetLifecycleCounters();
        WinTest::RecordSleeps(true);
        WinTest::ClearRecordedSleeps();
        WinTest::SetSleepReturnsAtOnce(true);
        NiDX9RendererTestResetRecreateCounts();
        ASSERT_NE(Start(), nullptr);
        // SpriteCounters looks its numbers up by the sprite, so the tests need one.
        ASSERT_NE(app_->GetSprite(), nullptr);
    }

    void TearDown() override {
        // Scripts and instant sleeps would otherwise carry over into later tests. The restore test
        // at the end measures a real wait and would fail if Sleep still returned at once.
        NiDX9RendererTestClearScripts();
        WinTest::SetSleepReturnsAtOnce(false);
        WinTest::RecordSleeps(false);
        RunningLibrary::TearDown();
    }

    NiDX9Renderer::FrameState State() const { return app_->GetRenderer()->GetFrameState(); }
    int Presents() const { return d3d9test::GetDeviceCounters(Device()).presents; }
    d3dxtest::LifecycleCounters SpriteCounters() const { return d3dxtest::GetLifecycleCounters(app_->GetSprite()); }
};

// A second begin inside an open frame is refused but leaves that frame usable: B, B, E gives true,
// false, true and one present. EndFrame answers true even with no frame open, so its result does
// not show that anything was presented.
TEST_F(GameAppFrames, SequencesOfBeginAndEnd) {
    struct Case {
        const char* name;
        std::vector<char> calls;  // 'B' BeginFrame, 'E' EndFrame
        std::vector<bool> results;
        int presents;
    };
    const Case cases[] = {
        {"one frame", {'B', 'E'}, {true, true}, 1},
        {"two begins", {'B', 'B', 'E'}, {true, false, true}, 1},
        {"end without begin", {'E'}, {true}, 0},
        {"two ends", {'B', 'E', 'E'}, {true, true, true}, 1},
        {"three frames", {'B', 'E', 'B', 'E', 'B', 'E'}, {true, true, true, true, true, true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one device and renderer whose counts keep growing, so each case compares
        // differences.
        const int presentsBefore = Presents();
        const unsigned int framesBefore = app_->GetRenderer()->GetFrameID();
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const bool result = c.calls[i] == 'B' ? app_->BeginFrame() : app_->EndFrame();
            EXPECT_EQ(result, c.results[i]) << "call " << i;
        }
        EXPECT_EQ(Presents() - presentsBefore, c.presents);
        EXPECT_EQ(app_->GetRenderer()->GetFrameID() - framesBefore, static_cast<unsigned int>(c.presents));
        // Each case has to finish outside a frame, or the next one would find its first begin
        // refused.
        EXPECT_EQ(State(), NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    }
}

TEST_F(GameAppFrames, FailingStepsLeaveTheStateWhereTheyStopped) {
    // The scripted failure is used up by one call. Since no frame opened, the EndFrame below has
    // nothing to present and the frame ID stays at 0.
    NiDX9RendererTestScriptStep(NiDX9RendererTestStep::BEGIN_FRAME, {false});
    EXPECT_FALSE(app_->BeginFrame());
    EXPECT_EQ(State(), NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_TRUE(app_->EndFrame());
    EXPECT_EQ(app_->GetRenderer()->GetFrameID(), 0u);

    // A failed display step does not change what EndFrame returns. It shows only in the state,
    // which stays at waiting, and in the next BeginFrame, which is refused.
    NiDX9RendererTestScriptStep(NiDX9RendererTestStep::DISPLAY_FRAME, {false});
    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    EXPECT_EQ(State(), NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(app_->BeginFrame());
    // The next end presents the waiting frame.
    EXPECT_TRUE(app_->EndFrame());
    EXPECT_EQ(State(), NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(app_->GetRenderer()->GetFrameID(), 1u);
}

TEST_F(GameAppFrames, LostAtPresentRefusesFramesUntilRestored) {
    // The device is lost inside EndFrame, which still returns true; a caller learns of it from
    // IsDeviceLost.
    d3d9test::LoseDeviceAtNextPresent(Device());
    ASSERT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    EXPECT_TRUE(app_->IsDeviceLost());
    EXPECT_EQ(SpriteCounters().lostDevice, 1);

    // Heard again while lost: the sprite is not told twice.
    EXPECT_TRUE(app_->OnDeviceLost());
    EXPECT_FALSE(app_->BeginFrame());
    EXPECT_EQ(SpriteCounters().lostDevice, 1);

    // The result means "still lost", so false is the good outcome here. The attempt costs one
    // sleep of 1000 ms.
    EXPECT_FALSE(app_->TryRestoreDevice());
    EXPECT_EQ(WinTest::RecordedSleeps(), std::vector<DWORD>{1000});
    EXPECT_FALSE(app_->IsDeviceLost());
    EXPECT_EQ(SpriteCounters().lostDevice, 1);
    EXPECT_EQ(SpriteCounters().resetDevice, 1);
    // A restore recreates the device at its present size, while Resize is counted under withSize.
    EXPECT_EQ(NiDX9RendererTestGetRecreateCounts().withoutSize, 1u);

    // The frame lost at its present is not waiting any more: the next frame opens at once.
    EXPECT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    // Two frames were begun and ended, but the ID counts only the one that was presented.
    EXPECT_EQ(app_->GetRenderer()->GetFrameID(), 1u);
}

TEST_F(GameAppFrames, FailedResetKeepsTheDeviceLostUntilAResetSucceeds) {
    d3d9test::LoseDeviceAtNextPresent(Device());
    ASSERT_TRUE(app_->BeginFrame());
    app_->EndFrame();
    // Only one reset fails: the first attempt below returns true and leaves the device lost, the
    // second succeeds.
    d3d9test::FailNextReset(Device());

    EXPECT_TRUE(app_->TryRestoreDevice());
    EXPECT_TRUE(app_->IsDeviceLost());
    EXPECT_FALSE(app_->BeginFrame());
    // The sprite hears of a reset only once one has succeeded, so a failed attempt must not reach
    // it.
    EXPECT_EQ(SpriteCounters().resetDevice, 0);

    EXPECT_FALSE(app_->TryRestoreDevice());
    EXPECT_FALSE(app_->IsDeviceLost());
    EXPECT_EQ(WinTest::RecordedSleeps(), (std::vector<DWORD>{1000, 1000}));
    EXPECT_EQ(SpriteCounters().lostDevice, 1);
    EXPECT_EQ(SpriteCounters().resetDevice, 1);
    EXPECT_TRUE(app_->BeginFrame());
}

TEST_F(GameAppFrames, ResizeResetsTheDeviceOnlyForANewNonZeroSize) {
    // A zero in either dimension is ignored, and so is 1024 x 768, the size the window already
    // has.
    const struct { uint32_t width, height; } unchanged[] = {{0, 600}, {800, 0}, {0, 0}, {1024, 768}};
    for (const auto& size : unchanged) {
        app_->Resize(size.width, size.height);
        EXPECT_EQ(app_->GetWidth(), 1024);
        EXPECT_EQ(app_->GetHeight(), 768);
    }
    EXPECT_EQ(NiDX9RendererTestGetRecreateCounts().withSize, 0u);
    EXPECT_EQ(d3d9test::GetDeviceCounters(Device()).resets, 0);

    app_->Resize(800, 600);
    EXPECT_EQ(app_->GetWidth(), 800);
    EXPECT_EQ(app_->GetHeight(), 600);
    EXPECT_EQ(NiDX9RendererTestGetRecreateCounts().withSize, 1u);
    EXPECT_EQ(app_->GetRenderer()->GetBackBufferWidth(), 800u);
    EXPECT_EQ(app_->GetRenderer()->GetBackBufferHeight(), 600u);
    // Through lost and back within the one call.
    EXPECT_FALSE(app_->IsDeviceLost());
    EXPECT_EQ(SpriteCounters().lostDevice, 1);
    EXPECT_EQ(SpriteCounters().resetDevice, 1);
    EXPECT_TRUE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
}

TEST_F(GameAppFrames, ReleasedApplicationRefusesFramesAndRestoresNothing) {
    // After Release the last size stays readable, but Resize no longer changes it.
    // TryRestoreDevice still waits its second and then returns false, because there is no device
    // left to be lost.
    app_->Release();
    EXPECT_FALSE(app_->BeginFrame());
    EXPECT_TRUE(app_->EndFrame());
    app_->Resize(800, 600);
    EXPECT_EQ(app_->GetWidth(), 1024);
    EXPECT_FALSE(app_->TryRestoreDevice());
    EXPECT_EQ(WinTest::RecordedSleeps(), std::vector<DWORD>{1000});
}

// This test does without the fixture, so the sleep is real and is measured on the steady clock.
TEST(GameAppRestore, TryRestoreDeviceBeforeInitWaitsASecond) {
    InitSys();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(GetSys()->TryRestoreDevice());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(GetSys()->IsDeviceLost());
    ShutdownSys();
}

}  // namespace
