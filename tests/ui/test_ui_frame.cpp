// The renderer object: the frame bracket, the back texture and its cell grid, the dirty-cell
// flush as it shows on screen, queued texture draws, and the renderer's release and remaking.

#include <gtest/gtest.h>

#include "platform/d3d9/D3DXTestHooks.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CGUIRenderDriver.h"
#include "ui/UIDrawContext.h"
#include "ui/UIRendererInstance.h"

namespace {

using pettest::GuiImage;
using uitest::kBlack;
using uitest::kWhite;
using uitest::UiTest;

// 8-8-8-8 opaque white in the GUI's software image.
constexpr uint32_t kImageWhite = 0xFFFFFFFFu;

TEST_F(UiTest, ScreenSizeMakesTheCellGridAndAClearedBackTexture) {
    IUIRenderer& ui = *gui_->Renderer();
    ui.SetScreenSize(800, 600);
    gbUIRenderer* r = Renderer();
    EXPECT_EQ(r->GetCellColumns(), 26);
    EXPECT_EQ(r->GetCellRows(), 19);
    EXPECT_EQ(r->GetCellCount(), 494);
    EXPECT_EQ(r->GetDirtyMarks().size(), 494u);
    const int32_t back = r->GetBackTexture();
    EXPECT_EQ(ui.GetTextureWidth(back), 800);
    EXPECT_EQ(ui.GetTextureHeight(back), 600);
    EXPECT_EQ(TexelOf(back, 799, 599), 0u);
    EXPECT_EQ(ui.GetPixel(back, 400, 300), 0xFF000000u) << "a cleared 4-4-4-4 texel";

    // Each call makes a new back texture; the old one's slot is given back first.
    const int32_t slots = Store()->GetSlotCount();
    ui.SetScreenSize(1024, 768);
    EXPECT_EQ(ui.GetTextureWidth(r->GetBackTexture()), 1024);
    EXPECT_EQ(Store()->GetSlotCount(), slots);
    EXPECT_EQ(r->GetCellCount(), 33 * 25);

    // A side below 1 changes nothing.
    const int32_t now = r->GetBackTexture();
    for (auto size : {std::pair{0, 600}, std::pair{800, 0}, std::pair{-1, -1}}) {
        ui.SetScreenSize(size.first, size.second);
        EXPECT_EQ(r->GetScreenWidth(), 1024);
        EXPECT_EQ(r->GetScreenHeight(), 768);
        EXPECT_EQ(r->GetCellCount(), 33 * 25);
        EXPECT_EQ(r->GetBackTexture(), now);
    }
}

TEST_F(UiTest, FlushShowsOnlyTheCellsItsRectanglesTouch) {
    const struct {
        const char* name;
        RECT rect;
        RECT lit;  // on screen, right and bottom exclusive
    } cases[] = {
        {"one cell", {0, 0, 31, 31}, {0, 0, 32, 32}},
        {"four cells", {0, 0, 32, 32}, {0, 0, 64, 64}},
        {"one pixel of a middle cell", {100, 70, 100, 70}, {96, 64, 128, 96}},
        {"the last row of a 600-high screen", {700, 590, 700, 599}, {672, 576, 704, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gui_->SetScreen(800, 600, 2);
        gui_->Screen().Fill(kImageWhite);
        DrawFrame([&](IUIRenderer& ui) { ui.Flush(&c.rect, 1, gui_->Screen().Get()); });
        EXPECT_EQ(BoxOfOther(kBlack).left, c.lit.left);
        EXPECT_EQ(BoxOfOther(kBlack).top, c.lit.top);
        EXPECT_EQ(BoxOfOther(kBlack).right, c.lit.right);
        EXPECT_EQ(BoxOfOther(kBlack).bottom, c.lit.bottom);
        EXPECT_EQ(CountOther(c.lit, kWhite), 0);
    }
}

TEST_F(UiTest, CellsAreCutByTheImageSize) {
    // 100 wide: column 3 holds the image's last 4 pixels.
    gui_->SetScreen(100, 40, 2);
    gui_->Screen().Fill(kImageWhite);
    const RECT lastColumn = {99, 0, 99, 0};
    DrawFrame([&](IUIRenderer& ui) { ui.Flush(&lastColumn, 1, gui_->Screen().Get()); });
    const RECT shown = BoxOfOther(kBlack);
    EXPECT_EQ(shown.left, 96);
    EXPECT_EQ(shown.right, 100);
    EXPECT_EQ(shown.bottom, 32);

    // 96 wide: column 3 has no pixels and copies nothing.
    gui_->SetScreen(96, 40, 2);
    gui_->Screen().Fill(kImageWhite);
    const RECT pastTheImage = {96, 0, 120, 10};
    DrawFrame([&](IUIRenderer& ui) { ui.Flush(&pastTheImage, 1, gui_->Screen().Get()); });
    EXPECT_TRUE(Renderer()->GetDirtyMarks()[3]);
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
}

TEST_F(UiTest, FlushWithoutRectanglesDrawsTheBackTextureAgain) {
    // The whole software screen is white, but only the painted rectangle's cell is sent.
    gui_->SetScreen(800, 600, 0);
    gui_->Screen().Fill(0xFFFF);
    gui_->Paint({40, 40, 50, 50}, 0xFFFF);
    DrawFrame([&](IUIRenderer&) { gui_->FlushDirty(); });
    const RECT cell = {32, 32, 64, 64};
    EXPECT_EQ(CountOther(cell, kWhite), 0);
    EXPECT_EQ(BoxOfOther(kBlack).right, 64);

    // No rectangles, or a null list: nothing more is copied, what the back texture holds is shown.
    const int32_t back = Renderer()->GetBackTexture();
    const unsigned int revision = PixelsOf(back)->GetRevisionID();
    const RECT unused = {0, 0, 799, 599};
    for (const RECT* rects : {static_cast<const RECT*>(nullptr), &unused}) {
        DrawFrame([&](IUIRenderer& ui) { ui.Flush(rects, rects ? 0 : 3, gui_->Screen().Get()); });
        EXPECT_EQ(PixelsOf(back)->GetRevisionID(), revision);
        EXPECT_EQ(CountOther(cell, kWhite), 0);
        EXPECT_EQ(BoxOfOther(kBlack).right, 64);
    }

    // Without an image there is nothing to copy or draw.
    const RECT all = {0, 0, 799, 599};
    DrawFrame([&](IUIRenderer& ui) { ui.Flush(&all, 1, nullptr); });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
    EXPECT_EQ(PixelsOf(back)->GetRevisionID(), revision);
}

TEST_F(UiTest, FlushOutsideTheGridTouchesOnlyCellsOfTheGrid) {
    // Before any screen size there is no grid, and index 0 is the GUI's own texture.
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t guiTexture = ui.CreateTexture(8, 8, 0);
    ASSERT_EQ(guiTexture, 0);
    ui.FillTexture(guiTexture, 0xFFFF);
    GuiImage image(800, 600, 2);
    image.Fill(kImageWhite);
    const RECT all = {0, 0, 799, 599};
    DrawFrame([&](IUIRenderer& r) { r.Flush(&all, 1, image.Get()); });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);

    ui.SetScreenSize(800, 600);
    const RECT huge = {-100, -100, 5000, 5000};
    DrawFrame([&](IUIRenderer& r) { r.Flush(&huge, 1, image.Get()); });
    for (bool mark : Renderer()->GetDirtyMarks())
        EXPECT_TRUE(mark);
    EXPECT_EQ(CountOther({0, 0, 800, 600}, kWhite), 0);

    const RECT outside[] = {{900, 0, 950, 10}, {0, -200, 10, -40}, {50, 50, 40, 60}, {50, 60, 60, 50}};
    DrawFrame([&](IUIRenderer& r) { r.Flush(outside, 4, image.Get()); });
    for (bool mark : Renderer()->GetDirtyMarks())
        EXPECT_FALSE(mark) << "beyond the grid, or inverted";
}

TEST_F(UiTest, FrameBracketOpensAndEndsTheBatch) {
    UIDrawContext* context = Renderer()->GetDrawContext();
    IUIRenderer& ui = *gui_->Renderer();
    EXPECT_FALSE(Renderer()->IsInsideFrame());
    ui.BeginFrame();
    EXPECT_TRUE(Renderer()->IsInsideFrame());
    EXPECT_TRUE(context->IsSpriteBegun());
    ui.EndFrame();
    EXPECT_FALSE(Renderer()->IsInsideFrame());
    EXPECT_FALSE(context->IsSpriteBegun());

    // Drawing outside the bracket opens the batch and leaves it pending.
    const int32_t texture = ui.CreateTexture(4, 4, 0);
    ui.FillTexture(texture, 0xFFFF);
    DrawFrame([&](IUIRenderer& r) { r.DrawTexture(texture, 0, 0, 4, 4); }, kBlack, false);
    EXPECT_TRUE(context->IsSpriteBegun());
    EXPECT_EQ(Pixel(1, 1), kBlack) << "still queued";
    ui.EndFrame();
}

TEST_F(UiTest, QueuedTextureDrawsAreRecordedAndNeverShown) {
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(16, 8, 0);
    ui.FillTexture(texture, 0xFFFF);
    ui.SetTextureTint(texture, 0xFF00FF00);
    ui.SetTextureRect(texture, 1, 2, 3, 4);
    ui.BeginFrame();
    ui.QueueTextureDraw(texture, 5, 6, 0.5f, 1.5f, 2.5f);
    ui.QueueTextureDraw(texture + 1, 5, 6, 0.5f, 1.5f, 2.5f);
    ASSERT_EQ(Renderer()->GetDrawItems().size(), 1u) << "a missing texture queues nothing";
    const UIDrawItem& item = Renderer()->GetDrawItems()[0];
    EXPECT_EQ(item.texture, texture);
    EXPECT_EQ(item.tint, 0xFF00FF00u);
    EXPECT_EQ(item.zero, 0u);
    EXPECT_EQ(item.first, 5);
    EXPECT_EQ(item.second, 6);
    EXPECT_EQ(item.left, 2);
    EXPECT_EQ(item.top, 1);
    EXPECT_EQ(item.width, 4);
    EXPECT_EQ(item.height, 3);
    EXPECT_EQ(item.third, 0.5f);
    EXPECT_EQ(item.fifthAgain, 2.5f);
    ui.EndFrame();
    EXPECT_TRUE(Renderer()->GetDrawItems().empty()) << "nothing reads them past the frame";

    DrawFrame([&](IUIRenderer& r) { r.QueueTextureDraw(texture, 0, 0, 0.0f, 0.0f, 0.0f); });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
}

TEST_F(UiTest, FirstReleaseDestroysAndTheNextInstanceStartsEmpty) {
    IUIRenderer& ui = *gui_->Renderer();
    ui.CreateTexture(4, 4, 0);
    ui.AddFont("f", "face", 16, false, false, false, false, false);
    ui.SetCurrentFont("f");
    const uint32_t serial = Renderer()->GetSerial();

    EXPECT_EQ(ui.Release(), 0);
    EXPECT_EQ(GetLiveUIRenderer(), nullptr);
    EXPECT_EQ(UIDrawContext::Peek(), nullptr);
    // The canvas no longer hands out the renderer the client released.
    EXPECT_EQ(GetSys()->GetCanvas()->GetUIRenderer(), nullptr);

    gbUIRenderer* fresh = GetUIRendererInstance();
    EXPECT_EQ(GetUIRendererInstance(), fresh);
    EXPECT_NE(fresh->GetSerial(), serial);
    EXPECT_EQ(fresh->GetTextureStore()->GetSlotCount(), 0);
    EXPECT_TRUE(fresh->GetDrawContext()->GetFonts().empty());
    EXPECT_STREQ(fresh->GetCurrentFont(), "");
    EXPECT_EQ(fresh->GetBlendMode(), 2);
    EXPECT_EQ(fresh->GetCellCount(), 0);
    EXPECT_EQ(GetSys()->GetCanvas()->GetUIRenderer(), nullptr) << "a new renderer is not the canvas's";
    gui_.reset();
    // The canvas must not release it either; whoever made it does.
    GetSys()->Release();
    EXPECT_EQ(GetLiveUIRenderer(), fresh);
    EXPECT_EQ(fresh->Release(), 0);
}

TEST_F(UiTest, RenderDriverHoldsTwoManagedVertexBuffersAndAStateBlock) {
    const Zorui::CGUIRenderDriver* driver = Renderer()->GetRenderDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(driver->GetStateBlock(), nullptr);
    const struct {
        IDirect3DVertexBuffer9* buffer;
        UINT size;
    } buffers[] = {{driver->GetQuadVertices(), 600 * 28}, {driver->GetLineVertices(), 2 * 28}};
    for (const auto& b : buffers) {
        ASSERT_NE(b.buffer, nullptr);
        D3DVERTEXBUFFER_DESC desc{};
        ASSERT_EQ(b.buffer->GetDesc(&desc), D3D_OK);
        EXPECT_EQ(desc.Size, b.size);
        EXPECT_EQ(desc.FVF, DWORD(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Usage, 0u);
    }
}

// The UI renderer's own sprite could not be made.
class UiWithoutSprite : public UiTest {
protected:
    void PrepareData() override { d3dxtest::FailNextCreations(d3dxtest::Creation::Sprite, 1); }
};

TEST_F(UiWithoutSprite, NothingIsDrawnAndNothingFails) {
    ASSERT_EQ(Renderer()->GetDrawContext()->GetSprite(), nullptr);
    IUIRenderer& ui = *gui_->Renderer();
    const int32_t texture = ui.CreateTexture(8, 8, 0);
    ui.FillTexture(texture, 0xFFFF);
    ui.AddFont("f", "", 20, false, false, false, false, false);
    ui.SetCurrentFont("f");
    ui.SetTextColor(kWhite);
    ui.SetScreenSize(1024, 768);
    GuiImage image(1024, 768, 2);
    image.Fill(kImageWhite);
    const RECT rect = {0, 0, 200, 100};
    DrawFrame([&](IUIRenderer& r) {
        r.DrawTexture(texture, 0, 0, 8, 8);
        EXPECT_FALSE(r.DrawTextureRect(texture, 0, &rect, &rect, 255));
        r.DrawRect(0, 0, 50, 50, kWhite, true);
        r.DrawText("text", &rect, nullptr, 0);
        r.DrawTextureQuad(texture, texture, 0, 0, 8, 8);
        r.Flush(&rect, 1, image.Get());
    });
    EXPECT_EQ(CountOther({0, 0, 1024, 768}, kBlack), 0);
    EXPECT_EQ(ui.GetPixel(texture, 0, 0), 0xFF010100u) << "textures work on";
}

}  // namespace
