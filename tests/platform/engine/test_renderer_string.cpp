// 2D strings: a font made by tools/makefont loads and its string draws white glyph pixels at its
// position on the current target, follows text changes, and a string without a font draws nothing.

#include "RendererTestScene.h"

#include "platform/engine/renderer/NiFont.h"
#include "platform/engine/renderer/NiString2D.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <string>

namespace renderertest {
namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class StringTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
#ifndef PET_MAKEFONT
        GTEST_SKIP() << "makefont was not built";
#else
        const std::string out = m_kFolder.HostPath("help.nff").string();
        const std::string command = std::string("'") + PET_MAKEFONT + "' '" + kFace + "' 16 '" + out + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        m_spFont = NiFont::Create(m_spRenderer, m_kFolder.WindowsPath("help.nff").c_str());
        ASSERT_TRUE(m_spFont);
#endif
    }

    // Draws the string on a black window and returns the frame.
    std::vector<uint32_t> DrawString(NiString2D& string) {
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL));
        string.Draw(m_spRenderer);
        m_spRenderer->EndUsingRenderTargetGroup();
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
        return ReadFrame();
    }

    // The bounding box of lit pixels; false when none is lit.
    static bool LitBox(const std::vector<uint32_t>& frame, int& left, int& top, int& right, int& bottom) {
        left = top = 1 << 20;
        right = bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (RgbOf(frame[static_cast<size_t>(y) * kWidth + x]).g > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right >= 0;
    }

    pettest::TempDataFolder m_kFolder;
    NiFontPtr m_spFont;
};

TEST_F(StringTest, DrawsItsTextAtItsPosition) {
    NiString2D string(m_spFont, 1, 128, "Ti", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 10, 20);
    int left, top, right, bottom;
    ASSERT_TRUE(LitBox(DrawString(string), left, top, right, bottom));
    // The glyphs start near the pen and stand within one line below the string's top.
    EXPECT_GE(left, 10);
    EXPECT_LE(left, 13);
    EXPECT_GE(top, 20);
    EXPECT_LE(bottom, 20 + static_cast<int>(m_spFont->GetLineHeight()));
    unsigned int width = 0;
    unsigned int height = 0;
    string.GetTextExtent(width, height);
    EXPECT_LE(right, 10 + static_cast<int>(width));
    EXPECT_EQ(height, m_spFont->GetLineHeight());

    // A longer text, moved: the lit box follows.
    string.SetText("TiTiT");
    string.SetPosition(2, 40);
    int left2, top2, right2, bottom2;
    ASSERT_TRUE(LitBox(DrawString(string), left2, top2, right2, bottom2));
    EXPECT_LT(left2, left);
    EXPECT_GT(top2, top);
    EXPECT_GT(right2 - left2, right - left);

    // "%" and the like are kept as they are.
    string.SetText("100%d");
    EXPECT_STREQ(string.GetText(), "100%d");
}

TEST_F(StringTest, AStringWithoutAFontOrTargetDrawsNothing) {
    NiString2D noFont(nullptr, 1, 128, "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 30, 10);
    EXPECT_FALSE(noFont.GetFont());
    noFont.SetText("Hidden");
    int left, top, right, bottom;
    EXPECT_FALSE(LitBox(DrawString(noFont), left, top, right, bottom));

    // With a font but no render target in use, drawing is skipped as well.
    NiString2D string(m_spFont, 1, 128, "Ti", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 10, 20);
    string.Draw(m_spRenderer);
}

}  // namespace
}  // namespace renderertest
