// The GUI library's frame as a client program draws it: the UI renderer taken from the canvas of
// the loaded library, a software-drawn screen flushed over the frame, primitives, a texture and
// GBK text, read back from the presented frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/HostWindow.h"
#include "tests/client/ClientLibrary.h"
#include "tests/support/GuiClient.h"

namespace {

using clienttest::ClientProgram;

TEST_F(ClientProgram, GuiFrameReachesThePresentedWindow) {
    ASSERT_NE(Start(), nullptr);
    IUIRenderer* renderer = app_->GetCanvas()->GetUIRenderer();
    ASSERT_NE(renderer, nullptr);
    pettest::GuiClient gui(renderer);
    gui->AddFont("ui", "simsun.ttc", 24, false, false, false, false, false);

    // The software screen: one painted panel, the rest transparent.
    gui.SetScreen(1024, 768, 2);
    gui.Paint({600, 400, 699, 499}, 0xFF0000FFu);
    const int32_t texture = gui->CreateTexture(16, 16, 0);
    gui->FillTexture(texture, 0xF0F0);  // opaque green
    const char gbk[] = "\xD6\xD0\xCE\xC4";
    const RECT textRect = {100, 300, 500, 340};

    ASSERT_TRUE(app_->BeginFrame());
    gui.Frame([&](IUIRenderer& ui) {
        ui.DrawRect(0, 0, 768, 1024, 0xFF000000u, true);
        ui.DrawRect(50, 60, 40, 80, 0xFFFF0000u, true);
        ui.DrawTexture(texture, 200, 100, 32, 64);
        ui.SetCurrentFont("ui");
        ui.SetTextColor(0xFFFFFFFFu);
        ui.DrawText(gbk, &textRect, nullptr, 0x0A);
        gui.FlushDirty();
    });
    ASSERT_TRUE(app_->EndFrame());

    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowFrame(window_, frame, width, height));
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    const auto at = [&](int x, int y) { return frame[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu; };
    EXPECT_EQ(at(100, 70), 0xFF0000u);
    EXPECT_EQ(at(59, 70), 0u);
    EXPECT_EQ(at(130, 215), 0x00FF00u);
    EXPECT_EQ(at(650, 450), 0x0000FFu);
    EXPECT_EQ(at(650, 390), 0u) << "a copied cell's transparent texels leave the frame as it was";
    int lit = 0;
    for (int y = 300; y < 340; ++y) {
        for (int x = 100; x < 160; ++x)
            lit += at(x, y) != 0;
    }
    EXPECT_GT(lit, 40) << "two GBK glyphs";
}

}  // namespace
