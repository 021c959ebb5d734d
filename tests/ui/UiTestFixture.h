#pragma once
// A running library with the GUI stand-in on its UI renderer: a 1024 x 768 host window, a data
// folder that is the current directory's "data\\", the renderer taken from the canvas as the GUI
// library takes it, and frames whose back buffer is read back before they are presented.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9TestHooks.h"
#include "tests/app/GameAppFixture.h"
#include "tests/support/GuiClient.h"
#include "ui/UITextureStore.h"
#include "ui/gbUIRenderer.h"

namespace uitest {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Six GBK characters, twelve bytes: "你好中文世界".
inline const std::string kSixGbk = "\xC4\xE3\xBA\xC3\xD6\xD0\xCE\xC4\xCA\xC0\xBD\xE7";

class UiTest : public gameapptest::RunningLibrary {
protected:
    // Files that must be in place before the library starts (the package list, archives).
    virtual void PrepareData() {}
    void SetUp() override;
    void TearDown() override;

    // The renderer behind the GUI's interface, for what only the library itself sees.
    gbUIRenderer* Renderer() const { return static_cast<gbUIRenderer*>(gui_->Renderer()); }
    UITextureStore* Store() const { return Renderer()->GetTextureStore(); }

    // A frame as the client draws one: IApp::BeginFrame, the back buffer cleared, the GUI's frame
    // around draw (or draw alone without the bracket), the back buffer read back, IApp::EndFrame.
    void DrawFrame(const std::function<void(IUIRenderer&)>& draw, uint32_t clear = kBlack, bool bracket = true);
    uint32_t Pixel(int x, int y) const { return pixels_[size_t(y) * width_ + size_t(x)]; }
    // Pixels of the last frame inside [left, right) x [top, bottom) that are not the colour.
    int CountOther(const RECT& area, uint32_t colour) const;
    // The smallest box holding every pixel of the last frame that is not the colour; empty when none.
    RECT BoxOfOther(uint32_t colour) const;

    // A texture file under the current directory, named as the GUI names it.
    void WriteFile(const std::string& name, const std::string& bytes) { folder_.WriteFile(name, bytes); }
    template <typename Bytes>
    void WriteFile(const std::string& name, const Bytes& bytes) {
        folder_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    // The CPU texels of an entry's source texture, or null.
    NiPixelData* PixelsOf(int32_t index) const;
    // Level 0 texel (x, y) of an entry's CPU pixels, of the given size in bytes.
    uint32_t TexelOf(int32_t index, int x, int y) const;

    std::unique_ptr<pettest::GuiClient> gui_;
    std::vector<uint32_t> pixels_;
    UINT width_ = 0, height_ = 0;
};

// Whether two ARGB colours differ by at most tolerance in every channel.
bool Near(uint32_t a, uint32_t b, int tolerance = 2);

// The texts of the font draws the recorder holds that went through a sprite, in order: the lines
// the text drawers drew.
std::vector<std::string> DrawnLines(const std::vector<d3d9test::RecordedCall>& calls);

}  // namespace uitest
