// Saving the back buffer: a screenshot written as JPEG decodes to the frame within tolerance,
// PNG and BMP exactly, through Windows paths relative to the current directory.

#include "platform/d3d9/ImageCodec.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win/WinTestHooks.h"

#include "tests/platform/d3d9/D3dxTestDevice.h"
#include "tests/support/DecodeJpeg.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using d3dxtesting::MakeTexture;
using d3dxtesting::TestDevice;

// A frame of four coloured blocks on a grey ground, drawn with the sprite.
void DrawFrame(IDirect3DDevice9* device) {
    // A failed assertion leaves this helper only; the SetUp that called it carries on to its next
    // line.
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
    // White texels take on the draw colour unchanged, so one texture serves all four blocks.
    IDirect3DTexture9* white = MakeTexture(device, 16, 16, std::vector<uint32_t>(256, 0xFFFFFFFFu));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
    device->BeginScene();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    for (int i = 0; i < 4; ++i) {
        // Column i % 2 and row i / 2. Block 0 covers x 8..23, y 4..19, and block 3 covers x
        // 32..47, y 24..39, reaching the corner of the 48 x 40 frame.
        const D3DXVECTOR3 at(float(8 + (i % 2) * 24), float(4 + (i / 2) * 20), 0);
        sprite->Draw(white, nullptr, nullptr, &at, colours[i]);
    }
    sprite->End();
    device->EndScene();
    white->Release();
    sprite->Release();
}

std::vector<uint8_t> ReadBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class SaveSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(device.get(), nullptr);
        folder.MakeFolder("shots");
        // Relative paths in the tests now resolve inside the temporary folder. The setting
        // outlives the fixture's members, so TearDown resets it.
        ASSERT_TRUE(WinTest::SetCurrentDirectory(folder.WindowsPath().c_str()));
        DrawFrame(device.get());
        // The reference for the comparisons, read after the drawing and before any save.
        frame = device.Pixels();
        // GetBackBuffer adds a reference, which TearDown gives back before the device goes.
        ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    }
    void TearDown() override {
        if (backBuffer)
            backBuffer->Release();
        WinTest::ResetCurrentDirectory();
    }

    TestDevice device{48, 40};
    pettest::TempDataFolder folder;
    std::vector<uint32_t> frame;
    IDirect3DSurface9* backBuffer = nullptr;
};

TEST_F(SaveSurfaceTest, JpegScreenshotMatchesTheFrame) {
    // The extension does not choose the format; the folder's case need not match.
    ASSERT_EQ(D3DXSaveSurfaceToFileA("SHOTS\\screen.bmp", D3DXIFF_JPG, backBuffer, nullptr, nullptr), D3D_OK);
    std::vector<uint32_t> decoded;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(pettest::DecodeJpeg(folder.ReadFile("shots/screen.bmp"), decoded, w, h));
    ASSERT_EQ(w, 48u);
    ASSERT_EQ(h, 40u);
    double total = 0;
    // Shifts 0, 8 and 16 pick blue, green and red. Alpha is left out, as JPEG does not carry it.
    for (size_t i = 0; i < frame.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            total += std::abs(int(frame[i] >> shift & 0xFF) - int(decoded[i] >> shift & 0xFF));
    // The frame has 48 * 40 * 3 = 5760 channel values, so the summed error must stay below 34560.
    EXPECT_LT(total / double(frame.size() * 3), 6.0) << "mean error per channel";
    // Inside a block, away from its edges, the colour is close to exact.
    const uint32_t centre = decoded[size_t(12) * 48 + 16];
    EXPECT_GT(int(centre >> 16 & 0xFF), 220);
    EXPECT_LT(int(centre >> 8 & 0xFF), 40);
}

TEST_F(SaveSurfaceTest, PngAndBmpAreExactAndReplaceTheFile) {
    // A file already in place shows that saving replaces the contents and does not append or
    // refuse.
    folder.WriteFile("shots/frame.png", "old contents");
    const struct {
        const char* path;
        const char* host;
        D3DXIMAGE_FILEFORMAT format;
    } cases[] = {
        {"shots\\frame.png", "shots/frame.png", D3DXIFF_PNG},
        {"shots/frame.bmp", "shots/frame.bmp", D3DXIFF_BMP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(D3DXSaveSurfaceToFileA(c.path, c.format, backBuffer, nullptr, nullptr), D3D_OK);
        const std::vector<uint8_t> bytes = ReadBytes(folder.ReadFile(c.host));
        Image image;
        ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &image));
        ASSERT_EQ(image.info.width, 48u);
        ASSERT_EQ(image.info.height, 40u);
        for (size_t i = 0; i < frame.size(); ++i) {
            uint32_t texel;
            // The decoded image is a byte array; copying four bytes reads a texel without an
            // alignment demand. Alpha is then forced on both sides, so only colour is compared.
            std::memcpy(&texel, &image.bytes[i * 4], 4);
            ASSERT_EQ(texel | 0xFF000000u, frame[i] | 0xFF000000u) << "pixel " << i;
        }
    }
}

TEST_F(SaveSurfaceTest, SourceRectangleAndRefusals) {
    // Exactly the red block: 24 - 8 and 20 - 4 give 16 x 16.
    const RECT part = {8, 4, 24, 20};
    ASSERT_EQ(D3DXSaveSurfaceToFileA("part.png", D3DXIFF_PNG, backBuffer, nullptr, &part), D3D_OK);
    const std::vector<uint8_t> bytes = ReadBytes(folder.ReadFile("part.png"));
    Image image;
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &image));
    EXPECT_EQ(image.info.width, 16u);
    EXPECT_EQ(image.info.height, 16u);
    // Bytes run blue, green, red, alpha, so index 2 is the first texel's red.
    EXPECT_EQ(image.bytes[2], 0xFF) << "the red block's top-left texel";

    const char* palette = "";
    EXPECT_EQ(D3DXSaveSurfaceToFileA("x.jpg", D3DXIFF_JPG, backBuffer, reinterpret_cast<const PALETTEENTRY*>(palette),
                                     nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("x.jpg", D3DXIFF_DDS, backBuffer, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("x.jpg", D3DXIFF_JPG, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_TRUE(FAILED(D3DXSaveSurfaceToFileA("no\\such\\folder\\x.jpg", D3DXIFF_JPG, backBuffer, nullptr, nullptr)));
    // The refused calls with a plain name all used this one, so a single look shows that none of
    // them left a file.
    EXPECT_FALSE(folder.Exists("x.jpg"));
}

}  // namespace
