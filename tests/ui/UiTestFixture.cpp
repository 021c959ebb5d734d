/*
 * Drives a running library through whole frames and turns the result into values a test can
 * compare. SetUp starts the library and builds the GUI client on the canvas's renderer. DrawFrame
 * then fills pixels_, width_ and height_ from the back buffer, and the pixel counters read that
 * copy, so they need a drawn frame first. The texel readers look at a texture's CPU pixels instead
 * and need no frame.
 */
#include "tests/ui/UiTestFixture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/engine/images/NiSourceTexture.h"

namespace uitest {

void UiTest::SetUp() {
    RunningLibrary::SetUp();
    PrepareData();
    ASSERT_NE(Start(), nullptr);
    ICanvas* canvas = GetSys()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetUIRenderer(), nullptr);
    gui_ = std::make_unique<pettest::GuiClient>(canvas->GetUIRenderer());
}

void UiTest::TearDown() {
    // Recording stops first, so the calls made while the GUI and the library go down are not kept
    // for a later test.
    d3d9test::StopRecording();
    d3d9test::ClearRecordedCalls();
    gui_.reset();
    RunningLibrary::TearDown();
}

void UiTest::DrawFrame(const std::function<void(IUIRenderer&)>& draw, uint32_t clear, bool bracket) {
    ASSERT_TRUE(app_->BeginFrame());
    IDirect3DDevice9* device = Device();
    const D3DVIEWPORT9 whole = {0, 0, 1024, 768, 0.0f, 1.0f};
    // Clear reaches no further than the viewport, and a clip from an earlier frame may still be
    // set as one.
    device->SetViewport(&whole);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
    if (bracket)
        gui_->Frame(draw);
    else
        draw(*gui_->Renderer());
    ASSERT_TRUE(d3d9test::ReadBackBuffer(device, pixels_, width_, height_));
    app_->EndFrame();
}

int UiTest::CountOther(const RECT& area, uint32_t colour) const {
    int count = 0;
    for (LONG y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, LONG(height_)); ++y) {
        for (LONG x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, LONG(width_)); ++x)
            count += Pixel(x, y) != colour;
    }
    return count;
}

RECT UiTest::BoxOfOther(uint32_t colour) const {
    RECT box = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (UINT y = 0; y < height_; ++y) {
        for (UINT x = 0; x < width_; ++x) {
            if (Pixel(int(x), int(y)) == colour)
                continue;
            box.left = std::min<LONG>(box.left, LONG(x));
            box.top = std::min<LONG>(box.top, LONG(y));
            // Right and bottom are exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
            box.right = std::max<LONG>(box.right, LONG(x) + 1);
            box.bottom = std::max<LONG>(box.bottom, LONG(y) + 1);
        }
    }
    // Still inverted means that no pixel differed.
    if (box.left > box.right)
        box = {0, 0, 0, 0};
    return box;
}

NiPixelData* UiTest::PixelsOf(int32_t index) const {
    const TextureRect* entry = Store()->GetEntry(index);
    const auto* source = entry ? NiDynamicCast(NiSourceTexture, entry->texture.Get()) : nullptr;
    return source ? source->GetSourcePixelData() : nullptr;
}

uint32_t UiTest::TexelOf(int32_t index, int x, int y) const {
    const NiPixelData* pixels = PixelsOf(index);
    if (!pixels || pixels->GetPixelStride() == 0)
        return 0;
    uint32_t texel = 0;
    // Copies one texel's bytes into a zeroed value, so a two-byte texel fills the low half; the
    // stride must not exceed four.
    std::memcpy(&texel, pixels->GetPixels() + size_t(y) * pixels->GetRowStride() + size_t(x) * pixels->GetPixelStride(),
                pixels->GetPixelStride());
    return texel;
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

std::vector<std::string> DrawnLines(const std::vector<d3d9test::RecordedCall>& calls) {
    std::vector<std::string> lines;
    for (const d3d9test::RecordedCall& call : calls) {
        if (call.name == "Font.DrawTextA" && call.args[0] != 0)
            lines.push_back(call.text);
    }
    return lines;
}

}  // namespace uitest
