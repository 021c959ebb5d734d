// The UI renderer through device loss as the client meets it: the device lost at a present, the
// client restoring it through IApp, the canvas passing loss and reset to the renderer once each.

#include <gtest/gtest.h>

#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/win/WinTestHooks.h"
#include "render/Canvas.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CGUIRenderDriver.h"
#include "ui/UIDrawContext.h"
#include "ui/UIFont.h"

namespace {

using uitest::kBlack;
using uitest::kRed;
using uitest::kWhite;
using uitest::UiTest;

// Each test starts with a current font, white text and a red texture, and with the D3DX lifecycle
// counters at zero, so that the counts it reads come from its own losses and resets.
class UiDeviceLoss : public UiTest {
protected:
    void SetUp() override {
        // The base comes first because ui() goes through gui_, which it creates.
        UiTest::SetUp();
        WinTest::SetSleepReturnsAtOnce(true);
        d3dxtest::ResetLifecycleCounters();
        ui().AddFont("body", "", 20, false, false, false, false, false);
        ui().SetCurrentFont("body");
        ui().SetTextColor(kWhite);
        texture_ = ui().CreateTexture(8, 8, 0);
        // The fill value is 16-bit with four bits each of alpha, red, green and blue: 0xFF00 is
        // opaque red and shows on screen as kRed.
        ui().FillTexture(texture_, 0xFF00);
    }
    void TearDown() override {
        WinTest::SetSleepReturnsAtOnce(false);
        UiTest::TearDown();
    }
    IUIRenderer& ui() { return *gui_->Renderer(); }
    UIDrawContext* Context() const { return Renderer()->GetDrawContext(); }
    // Lost at the next present, as a client finds it.
    void LoseAtPresent() {
        // This only arms the loss. The empty frame below supplies the present at which it happens,
        // so the device is lost once EndFrame returns.
        d3d9test::LoseDeviceAtNextPresent(Device());
        ASSERT_TRUE(app_->BeginFrame());
        app_->EndFrame();
        ASSERT_TRUE(app_->IsDeviceLost());
    }
    // A frame of a red texture and a line of text.
    void DrawTextureAndText() {
        const RECT rect = {100, 100, 400, 140};
        DrawFrame([&](IUIRenderer& r) {
            // The 8 x 8 texture is stretched to 20 x 20 and covers the pixels [10, 30) both ways,
            // which is the box the tests compare with kRed.
            r.DrawTexture(texture_, 10, 10, 20, 20);
            r.DrawText("Back", &rect, nullptr, 0);
        });
    }

    int32_t texture_ = -1;
};

TEST_F(UiDeviceLoss, ResetTellsFontsAndSpriteOnceAndDrawingResumes) {
    LoseAtPresent();
    EXPECT_FALSE(Context()->IsDeviceLost()) << "the UI hears of the loss at the reset";
    // TryRestoreDevice returns whether the device is still lost, so false is the success. A
    // default-pool resource still held by the UI would make the reset fail.
    EXPECT_FALSE(app_->TryRestoreDevice()) << "the UI's fonts, sprite and state block let the reset through";
    EXPECT_FALSE(app_->IsDeviceLost());
    const auto sprite = d3dxtest::GetLifecycleCounters(Context()->GetSprite());
    const auto font = d3dxtest::GetLifecycleCounters(Context()->FindFont("body"));
    // The counters belong to one object each, so a loss or reset passed on twice would show here
    // as 2.
    EXPECT_EQ(sprite.lostDevice, 1);
    EXPECT_EQ(sprite.resetDevice, 1);
    EXPECT_EQ(font.lostDevice, 1);
    EXPECT_EQ(font.resetDevice, 1);
    EXPECT_NE(Renderer()->GetRenderDriver()->GetStateBlock(), nullptr);
    EXPECT_FALSE(Context()->IsDeviceLost());

    DrawTextureAndText();
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kRed), 0);
    // The glyph shapes are not fixed, so the text only has to light more than 20 pixels of its
    // rectangle.
    EXPECT_GT(CountOther({100, 100, 400, 140}, kBlack), 20);
}

// The failed reset has already told the UI of the loss but not of a reset. In that state the draw
// calls must reach no device, while work on CPU data goes on, and the next successful reset must
// bring everything back.
TEST_F(UiDeviceLoss, WhileLostNothingDrawsButTexturesAndFontsWorkOn) {
    LoseAtPresent();
    // The reset fails, so the UI stays between its loss and its reset.
    d3d9test::FailNextReset(Device());
    EXPECT_TRUE(app_->TryRestoreDevice());
    ASSERT_TRUE(Context()->IsDeviceLost());
    EXPECT_EQ(Renderer()->GetRenderDriver()->GetStateBlock(), nullptr);

    gui_->SetScreen(64, 64, 2);
    gui_->Paint({0, 0, 63, 63}, 0xFFFFFFFFu);
    const int32_t back = Renderer()->GetBackTexture();
    ASSERT_GE(back, 0);
    // Read before the flush: a higher revision afterwards shows that the back texture's pixels
    // were written although the device is lost.
    const unsigned int revision = PixelsOf(back)->GetRevisionID();
    const RECT rect = {0, 0, 100, 100};
    d3d9test::ClearRecordedCalls();
    // Everything from BeginFrame to EndFrame is recorded, so one device or sprite call by any of
    // these methods fails the test.
    d3d9test::StartRecording();
    ui().BeginFrame();
    EXPECT_FALSE(Renderer()->IsInsideFrame());
    ui().DrawTexture(texture_, 0, 0, 8, 8);
    EXPECT_FALSE(ui().DrawTextureRect(texture_, 0, &rect, &rect, 255));
    ui().DrawRect(0, 0, 10, 10, kRed, true);
    ui().DrawLine(0, 0, 10, 10, kRed);
    ui().DrawTextureQuad(texture_, texture_, 0, 0, 8, 8);
    ui().DrawText("lost", &rect, nullptr, 0);
    ui().EnableClip(true);
    ui().SetClipRect(1, 1, 5, 5);
    gui_->FlushDirty();
    ui().EndFrame();
    d3d9test::StopRecording();
    // The message is evaluated only when the expectation fails, that is when there is at least one
    // call, so front() never meets an empty list.
    EXPECT_TRUE(d3d9test::RecordedCalls().empty()) << d3d9test::RecordedCalls().front().name;
    // EnableClip(true) was called while lost and must leave no trace.
    EXPECT_FALSE(ui().IsClipEnabled());
    EXPECT_FALSE(Context()->IsSpriteBegun());
    EXPECT_GT(PixelsOf(back)->GetRevisionID(), revision) << "the flush still copies";

    // Textures, fonts and colours go on.
    const int32_t more = ui().CreateTexture(4, 4, 0);
    EXPECT_GE(more, 0);
    ui().FillTexture(more, 0xF00F);
    EXPECT_EQ(ui().GetPixel(more, 0, 0), 0xFF010100u);
    ui().AddFont("later", "", 16, false, false, false, false, false);
    ui().SetTextColor(kRed);
    // The colour is read back with red and blue exchanged: 0xFFFF0000 was set and 0xFF0000FF
    // returns.
    EXPECT_EQ(ui().GetTextColor(), 0xFF0000FFu);

    // The next reset goes through; the canvas tells the renderer once.
    EXPECT_FALSE(app_->TryRestoreDevice());
    EXPECT_FALSE(Context()->IsDeviceLost());
    // Two restore attempts were made, but the loss is still counted once: the second attempt must
    // not announce it again.
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(Context()->GetSprite()).lostDevice, 1);
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(Context()->GetSprite()).resetDevice, 1);
    ui().BeginFrame();
    EXPECT_TRUE(Renderer()->IsInsideFrame());
    ui().EndFrame();
    ui().SetTextColor(kWhite);
    DrawTextureAndText();
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kRed), 0);
}

TEST_F(UiDeviceLoss, BatchOpenAtTheLossIsClosedForTheNextFrame) {
    // Drawing outside a frame leaves the batch open.
    ui().DrawTexture(texture_, 0, 0, 8, 8);
    ASSERT_TRUE(Context()->IsSpriteBegun());
    LoseAtPresent();
    EXPECT_FALSE(app_->TryRestoreDevice());
    // A sprite batch cannot be begun twice without an end between, so a batch left open here would
    // get in the way of the next frame's own.
    EXPECT_FALSE(Context()->IsSpriteBegun());
    DrawFrame([&](IUIRenderer& r) { r.DrawTexture(texture_, 10, 10, 20, 20); });
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kRed), 0);
}

TEST_F(UiDeviceLoss, FontWithoutItsD3DXFontLetsTheResetThrough) {
    // Exactly one creation fails, and "broken" uses it up. The "body" font from SetUp already
    // exists and still serves the text below.
    d3dxtest::FailNextCreations(d3dxtest::Creation::Font, 1);
    ui().AddFont("broken", "", 18, false, false, false, false, false);
    ASSERT_EQ(Context()->FindFont("broken"), nullptr);
    LoseAtPresent();
    EXPECT_FALSE(app_->TryRestoreDevice());
    DrawTextureAndText();
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kRed), 0);
}

// Calls the canvas's callback directly, with true before a reset and false after it, to show that
// a repeated announcement stops at the canvas.
TEST_F(UiDeviceLoss, LossAnnouncedTwiceReachesTheRendererOnce) {
    Canvas* canvas = static_cast<Canvas*>(GetSys()->GetCanvas());
    EXPECT_TRUE(Canvas::OnDeviceReset(true, canvas));
    EXPECT_TRUE(Canvas::OnDeviceReset(true, canvas));
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(Context()->GetSprite()).lostDevice, 1);
    EXPECT_TRUE(Canvas::OnDeviceReset(false, canvas));
    EXPECT_TRUE(Canvas::OnDeviceReset(false, canvas));
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(Context()->GetSprite()).resetDevice, 1);

    // With the renderer released by the client, the callback has nobody to tell.
    ui().Release();
    // Context() reaches the renderer through gui_, so from here on no counters can be read and
    // only the callback's results and the restore are checked.
    gui_.reset();
    EXPECT_TRUE(Canvas::OnDeviceReset(true, canvas));
    EXPECT_TRUE(Canvas::OnDeviceReset(false, canvas));
    LoseAtPresent();
    EXPECT_FALSE(app_->TryRestoreDevice());
}

TEST_F(UiDeviceLoss, SecondLifetimeCarriesItsOwnUiThroughAReset) {
    app_->Release();
    ShutdownSys();
    ASSERT_NE(Start(), nullptr);
    IUIRenderer* second = GetSys()->GetCanvas()->GetUIRenderer();
    ASSERT_NE(second, nullptr);
    // Until this line gui_ refers to the first lifetime's renderer. Renderer(), Context() and
    // Store() all go through it, so it has to be replaced before any of them is used, and texture_
    // needs a new index from the new store.
    gui_ = std::make_unique<pettest::GuiClient>(second);
    texture_ = second->CreateTexture(8, 8, 0);
    second->FillTexture(texture_, 0xFF00);
    LoseAtPresent();
    EXPECT_FALSE(app_->TryRestoreDevice()) << "the second canvas registered with the second renderer";
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(Context()->GetSprite()).lostDevice, 1);
    EXPECT_FALSE(Context()->IsDeviceLost());
    DrawFrame([&](IUIRenderer& r) { r.DrawTexture(texture_, 10, 10, 20, 20); });
    EXPECT_EQ(CountOther({10, 10, 30, 30}, kRed), 0);
}

}  // namespace
