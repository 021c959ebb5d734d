// The renderer's life on a window: creation and the current renderer, the frame steps and their
// hooks, device loss found by the display step, and both Recreate forms with the notification lists
// around them.

#include "RendererTestScene.h"

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/core/NiTestCallLog.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/renderer/NiRenderedTexture.h"
#include "platform/win/HostWindow.h"

#include <string>
#include <vector>

namespace renderertest {
namespace {

// Records every notification it gets as "name:before", "name:after" or "name:lost".
struct Listener {
    // Not owned. Several listeners share one vector, so the order of calls between them can be
    // read from it.
    std::vector<std::string>* log;
    std::string name;
    // What OnReset returns; false stands for a callback that refuses the reset.
    bool answer = true;

    // Registration takes a plain function and a data pointer, so the function is static and finds
    // its listener through the pointer. It writes to the log before it answers, so a refusing
    // listener is still recorded.
    static bool OnReset(bool before, void* data) {
        auto* self = static_cast<Listener*>(data);
        self->log->push_back(self->name + (before ? ":before" : ":after"));
        return self->answer;
    }
    static bool OnLost(void* data) {
        auto* self = static_cast<Listener*>(data);
        self->log->push_back(self->name + ":lost");
        return true;
    }
};

using FrameTest = RendererTest;

TEST_F(FrameTest, CreationMakesTheCurrentRendererAtTheClientSize) {
    EXPECT_EQ(NiDX9Renderer::GetRenderer(), m_spRenderer);
    EXPECT_TRUE(m_spRenderer->GetD3DDevice());
    EXPECT_EQ(m_spRenderer->GetBackBufferWidth(), 64u);
    EXPECT_EQ(m_spRenderer->GetBackBufferHeight(), 64u);
    NiRenderTargetGroup* window = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetWidth(), 64u);
    EXPECT_EQ(window->GetHeight(), 64u);
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);

    // This hides the current renderer without destroying it. The switch has to be turned back, or
    // the lookups further down would find nothing.
    NiDX9RendererTestSetNoCurrentRenderer(true);
    EXPECT_FALSE(NiDX9Renderer::GetRenderer());
    NiDX9RendererTestSetNoCurrentRenderer(false);

    // A second renderer on another window becomes current; with it gone there is none.
    HWND other = CreateHostWindow("second", 80, 60, false);
    NiDX9RendererPtr second = NiDX9Renderer::Create(other);
    ASSERT_TRUE(second);
    EXPECT_EQ(NiDX9Renderer::GetRenderer(), second);
    EXPECT_EQ(second->GetBackBufferWidth(), 80u);
    EXPECT_EQ(second->GetBackBufferHeight(), 60u);
    // Dropping the last reference ends the second renderer. The current one becomes null and does
    // not fall back to the fixture's renderer, though that still exists. The window is destroyed
    // only afterwards, while nothing draws to it any more.
    second = nullptr;
    EXPECT_FALSE(NiDX9Renderer::GetRenderer());
    DestroyHostWindow(other);

    // One failure is planned and the next Create uses it up; the call after that fails because of
    // its null window.
    NiDX9RendererTestFailNextCreates(1);
    EXPECT_FALSE(NiDX9Renderer::Create(m_hWindow));
    EXPECT_FALSE(NiDX9Renderer::Create(nullptr));
}

TEST_F(FrameTest, FrameStepsOpenCloseAndPresentInOrder) {
    NiTestCallLogStart();
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->BeginFrame()) << "a frame is already open";
    // Displaying is refused between BeginFrame and EndFrame, and the refusal must not close the
    // scene: the EndFrame that follows still succeeds.
    EXPECT_FALSE(m_spRenderer->DisplayFrame()) << "the scene is still open";
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_FALSE(m_spRenderer->EndFrame()) << "no frame is open";
    // The count is compared with its value just before, so earlier presents do not matter.
    const int presents = d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).presents;
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).presents, presents + 1);
    NiTestCallLogStop();
    // Six entries for six calls: refused calls are logged as well as those that succeed.
    EXPECT_EQ(NiTestCallLogGet(), (std::vector<std::string>{"NiDX9Renderer::BeginFrame", "NiDX9Renderer::BeginFrame",
                                                            "NiDX9Renderer::DisplayFrame", "NiDX9Renderer::EndFrame",
                                                            "NiDX9Renderer::EndFrame", "NiDX9Renderer::DisplayFrame"}));

    // The frame state and counter are whatever the caller writes.
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME);
    // No frame is open at this point, so the stored state is not checked against the frame steps.
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiDX9Renderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME);
    m_spRenderer->IncrementFrameID();
    m_spRenderer->IncrementFrameID();
    // A whole frame was displayed above, yet two increments give 2, so the frame steps do not
    // advance this number themselves.
    EXPECT_EQ(m_spRenderer->GetFrameID(), 2u);
}

TEST_F(FrameTest, ScriptedStepsFailWithoutTouchingTheDevice) {
    // Each call takes the next answer from its step's list. False fails the call, true lets it
    // run, and once the list is used up the step behaves normally, as the second EndFrame and
    // DisplayFrame show.
    NiDX9RendererTestScriptStep(NiDX9RendererTestStep::BEGIN_FRAME, {false, true});
    NiDX9RendererTestScriptStep(NiDX9RendererTestStep::END_FRAME, {false});
    NiDX9RendererTestScriptStep(NiDX9RendererTestStep::DISPLAY_FRAME, {false});
    const int presents = d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).presents;
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_FALSE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->EndFrame()) << "the scripted failure left the scene open";
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    // The scripted failure comes back before anything is presented, so the device's own count
    // stands still.
    EXPECT_EQ(d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).presents, presents);
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(FrameTest, ALossAtDisplayAndTheRecreateCycle) {
    std::vector<std::string> log;
    Listener first{&log, "first"};
    Listener second{&log, "second"};
    Listener removed{&log, "removed"};
    // A function together with its data pointer identifies an entry, so one function can serve
    // many listeners. Entries run in the order they were added, and adding the first pair again
    // neither doubles nor moves it, as the logs below show.
    m_spRenderer->AddResetNotificationFunc(&Listener::OnReset, &first);
    m_spRenderer->AddResetNotificationFunc(&Listener::OnReset, &second);
    m_spRenderer->AddResetNotificationFunc(&Listener::OnReset, &first);  // a pair already present
    m_spRenderer->AddResetNotificationFunc(&Listener::OnReset, &removed);
    m_spRenderer->AddLostDeviceNotificationFunc(&Listener::OnLost, &first);
    m_spRenderer->AddLostDeviceNotificationFunc(&Listener::OnLost, &removed);
    // Removal answers true only when the pair was found, so removing the same pair a second time
    // gives false.
    EXPECT_TRUE(m_spRenderer->RemoveResetNotificationFunc(&Listener::OnReset, &removed));
    EXPECT_TRUE(m_spRenderer->RemoveLostDeviceNotificationFunc(&Listener::OnLost, &removed));
    EXPECT_FALSE(m_spRenderer->RemoveLostDeviceNotificationFunc(&Listener::OnLost, &removed));

    // The present finds the device lost: the lost list runs once, and frames are refused.
    d3d9test::LoseDeviceAtNextPresent(m_spRenderer->GetD3DDevice());
    // The loss shows only at the present, so opening and closing this frame still work.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    // Set by hand to a state other than the usual one, so that it can be seen below that a failed
    // reset leaves it alone and a successful one sets it back.
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    // A second display fails too, but must not notify again: the log below has a single entry.
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(log, (std::vector<std::string>{"first:lost"}));
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    EXPECT_FALSE(m_spRenderer->BeginFrame());

    // A failed reset: the notifications before it ran, none after, and the state stays.
    log.clear();
    d3d9test::FailNextReset(m_spRenderer->GetD3DDevice());
    EXPECT_FALSE(m_spRenderer->Recreate());
    EXPECT_EQ(log, (std::vector<std::string>{"first:before", "second:before"}));
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_FALSE(m_spRenderer->BeginFrame());

    // A reset that works: both sides notified in order, the frame state back outside a frame, and
    // frames open again.
    log.clear();
    EXPECT_TRUE(m_spRenderer->Recreate());
    // All the calls before the reset come first, then all those after it, both times in order of
    // registration and not reversed.
    EXPECT_EQ(log, (std::vector<std::string>{"first:before", "second:before", "first:after", "second:after"}));
    EXPECT_EQ(m_spRenderer->GetFrameState(), NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    EXPECT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->EndFrame());
    EXPECT_TRUE(m_spRenderer->DisplayFrame());

    // A callback that refuses fails the reset.
    log.clear();
    second.answer = false;
    EXPECT_FALSE(m_spRenderer->Recreate(32, 16));
    // The listener is still registered, so its normal answer is put back.
    second.answer = true;
    // Only the first entry is checked: the listener ahead of the refusing one has already been
    // told by then. What is called after a refusal is left open here.
    EXPECT_EQ(log.front(), "first:before");
}

TEST_F(FrameTest, RecreateWithASizeRemakesTheRenderersObjects) {
    // The counts are shared beyond this test, so they start from zero here.
    NiDX9RendererTestResetRecreateCounts();
    NiRenderedTexturePtr same = NiRenderedTexture::Create(64, 64, m_spRenderer);
    NiRenderedTexturePtr small = NiRenderedTexture::Create(32, 16, m_spRenderer);
    ASSERT_TRUE(same && small);
    NiRenderTargetGroupPtr sameGroup = NiRenderTargetGroup::Create(same, m_spRenderer);
    NiRenderTargetGroupPtr smallGroup = NiRenderTargetGroup::Create(small, m_spRenderer);
    ASSERT_TRUE(sameGroup && smallGroup);
    // A group borrows the window's depth buffer when its texture has the same size. The 32 × 16
    // texture would fit inside 64 × 64 as well, yet gets its own, so being smaller is not enough.
    EXPECT_FALSE(sameGroup->HasOwnDepthStencil());
    EXPECT_TRUE(smallGroup->HasOwnDepthStencil());
    EXPECT_EQ(smallGroup->GetWidth(), 32u);
    EXPECT_EQ(smallGroup->GetHeight(), 16u);

    // The device resets only with no default-pool object left: the renderer gave its own up.
    ASSERT_TRUE(m_spRenderer->Recreate(100, 50));
    EXPECT_EQ(m_spRenderer->GetBackBufferWidth(), 100u);
    EXPECT_EQ(m_spRenderer->GetBackBufferHeight(), 50u);
    EXPECT_EQ(m_spRenderer->GetDefaultRenderTargetGroup()->GetWidth(), 100u);
    EXPECT_EQ(m_spRenderer->GetDefaultRenderTargetGroup()->GetHeight(), 50u);
    // The same objects hold Direct3D textures again after the reset. Their owners keep their
    // pointers, but a raw texture fetched earlier must be fetched anew.
    EXPECT_TRUE(same->GetD3DTexture());
    EXPECT_TRUE(small->GetD3DTexture());
    EXPECT_TRUE(sameGroup->IsValid());
    EXPECT_TRUE(smallGroup->IsValid());
    // The window's depth buffer no longer fits the 64 × 64 texture.
    EXPECT_TRUE(sameGroup->HasOwnDepthStencil());

    // Without a size the last one is kept: 100 × 50, not the 64 × 64 of creation.
    ASSERT_TRUE(m_spRenderer->Recreate());
    EXPECT_EQ(m_spRenderer->GetBackBufferWidth(), 100u);
    const NiDX9RendererTestRecreateCounts counts = NiDX9RendererTestGetRecreateCounts();
    // One Recreate of each form ran since the reset of the counts, and each is counted on its own.
    EXPECT_EQ(counts.withSize, 1u);
    EXPECT_EQ(counts.withoutSize, 1u);
}

}  // namespace
}  // namespace renderertest
