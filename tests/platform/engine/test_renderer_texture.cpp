// Renderer copies of source textures: each pixel format arrives on the device with its texels
// intact, an update re-sends changed pixels, and a hinted file texture goes to the registered
// direct loader first and to the engine's image converter when the loader declines or its texture is
// refused; the process-wide default hint reaches immediate file textures only.

#include "ImageFiles.h"
#include "RendererTestScene.h"

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPalette.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "tests/support/TempDataFolder.h"

#include <cstring>
#include <string>

namespace renderertest {
namespace {

using TextureTest = RendererTest;

// Texel (x, y) of level 0 of a texture's device copy, as the device samples it; 0 without one.
uint32_t DeviceTexel(NiTexture* texture, unsigned int x, unsigned int y) {
    const NiDX9TextureData* data = NiDX9TextureData::FromTexture(texture);
    if (!data || !data->GetD3DTexture() || data->GetD3DTexture()->GetType() != D3DRTYPE_TEXTURE)
        return 0;
    std::vector<uint32_t> pixels;
    UINT width = 0;
    UINT height = 0;
    if (!d3d9test::ReadTextureLevel(static_cast<IDirect3DTexture9*>(data->GetD3DTexture()), 0, pixels, width, height) ||
        x >= width || y >= height) {
        return 0;
    }
    return pixels[static_cast<size_t>(y) * width + x];
}

struct FormatCase {
    const char* name;
    const NiPixelFormat* format;
    std::vector<uint8_t> texel;  // the bytes written at texel (1, 0), or the first block
    uint32_t expected;           // 0xAARRGGBB sampled there
};

TEST_F(TextureTest, EachPixelFormatArrivesIntact) {
    const FormatCase cases[] = {
        {"RGBA32", &NiPixelFormat::RGBA32, {10, 20, 30, 40}, 0x280A141Eu},
        {"RGB24", &NiPixelFormat::RGB24, {10, 20, 30}, 0xFF0A141Eu},
        {"RGBA16", &NiPixelFormat::RGBA16, {0xBC, 0x4A}, 0x44AABBCCu},
        {"PAL8", &NiPixelFormat::PAL8, {3}, 0x280A141Eu},
        {"PAL8 past the palette", &NiPixelFormat::PAL8, {200}, 0x00000000u},
        // One block: colour 0 pure red, colour 1 pure blue, every index 0.
        {"DXT1", &NiPixelFormat::DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000u},
    };
    for (const FormatCase& test : cases) {
        SCOPED_TRACE(test.name);
        NiPixelDataPtr pixels = NiPixelData::Create(4, 4, *test.format);
        ASSERT_TRUE(pixels);
        const size_t offset = test.format->IsCompressed() ? 0 : test.format->GetBytesPerPixel();
        std::memcpy(pixels->GetPixels() + offset, test.texel.data(), test.texel.size());
        if (*test.format == NiPixelFormat::PAL8) {
            NiPalette::Entry entries[4] = {};
            entries[3] = {10, 20, 30, 40};
            pixels->SetPalette(new NiPalette(true, 4, entries));
        }
        NiSourceTexturePtr texture = NiSourceTexture::Create(pixels);
        ASSERT_TRUE(texture);
        ASSERT_TRUE(texture->GetRendererData());
        const uint32_t actual = DeviceTexel(texture, 1, 0);
        for (int shift = 0; shift < 32; shift += 8) {
            EXPECT_NEAR(int((actual >> shift) & 0xFF), int((test.expected >> shift) & 0xFF), 1)
                << std::hex << actual << " for " << test.expected;
        }
    }
}

TEST_F(TextureTest, AnUpdateResendsThePixels) {
    NiPixelDataPtr pixels = NiPixelData::Create(2, 2, NiPixelFormat::RGBA32);
    NiSourceTexturePtr texture = NiSourceTexture::Create(pixels);
    ASSERT_TRUE(texture && texture->GetRendererData());
    auto* data = static_cast<NiDX9SourceTextureData*>(NiDX9TextureData::FromTexture(texture));
    ASSERT_TRUE(data);
    EXPECT_EQ(DeviceTexel(texture, 1, 1), 0u);

    const uint8_t blue[4] = {0, 0, 255, 255};
    std::memcpy(pixels->GetPixels() + 12, blue, 4);
    pixels->MarkAsChanged();
    EXPECT_EQ(DeviceTexel(texture, 1, 1), 0u) << "nothing is sent before the update";
    ASSERT_TRUE(data->Update());
    EXPECT_EQ(DeviceTexel(texture, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(data->GetWidth(), 2u);

    // A texture of another kind is refused and left with the caller.
    EXPECT_FALSE(data->InitializeFromD3DTexture(nullptr));
}

// A direct loader that makes a 1 × 1 texture of one colour, or declines.
struct DirectLoader {
    static inline int calls = 0;
    static inline bool accept = true;
    static inline std::string fileName;

    static bool Load(NiDX9SourceTextureData* data, const char* name, NiDX9Renderer* renderer,
                     const NiTexture::FormatPrefs* prefs) {
        ++calls;
        fileName = name;
        if (!accept || !renderer || !prefs)
            return false;
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(renderer->GetD3DDevice()->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                                           nullptr))) {
            return false;
        }
        D3DLOCKED_RECT locked{};
        texture->LockRect(0, &locked, nullptr, 0);
        *static_cast<uint32_t*>(locked.pBits) = 0xFF123456u;
        texture->UnlockRect(0);
        if (!data->InitializeFromD3DTexture(texture)) {
            texture->Release();
            return false;
        }
        return true;
    }
};

TEST_F(TextureTest, HintedFileTexturesGoToTheDirectLoaderFirst) {
    pettest::TempDataFolder folder;
    folder.WriteFile("tex.bmp", pettest::MakeBmp(4, 4));
    const std::string path = folder.WindowsPath("tex.bmp");
    const pettest::TestTexel texel = pettest::TestTexelAt(1, 0);
    const uint32_t fileTexel = 0xFF000000u | (uint32_t(texel.r) << 16) | (uint32_t(texel.g) << 8) | texel.b;

    // No loader registered: the engine reads the file itself.
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    DirectLoader::calls = 0;
    NiSourceTexturePtr plain = NiSourceTexture::Create(path.c_str(), NiTexture::FormatPrefs(), true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(DeviceTexel(plain, 1, 0), fileTexel);

    NiDX9SourceTextureData::SetLoadDirectFunc(&DirectLoader::Load);
    DirectLoader::accept = true;
    NiSourceTexturePtr direct = NiSourceTexture::Create(path.c_str(), NiTexture::FormatPrefs(), true);
    ASSERT_TRUE(direct);
    EXPECT_EQ(DirectLoader::calls, 1);
    EXPECT_EQ(DirectLoader::fileName, path);
    EXPECT_EQ(DeviceTexel(direct, 0, 0), 0xFF123456u);
    EXPECT_EQ(direct->GetWidth(), 1u);

    // Declined: the image converter reads the same file.
    DirectLoader::accept = false;
    NiSourceTexturePtr declined = NiSourceTexture::Create(path.c_str(), NiTexture::FormatPrefs(), true);
    ASSERT_TRUE(declined);
    EXPECT_EQ(DirectLoader::calls, 2);
    EXPECT_EQ(DeviceTexel(declined, 1, 0), fileTexel);

    // Without the hint the loader is never asked.
    NiSourceTexturePtr unhinted = NiSourceTexture::Create(path.c_str());
    ASSERT_TRUE(unhinted);
    EXPECT_EQ(DirectLoader::calls, 2);
    NiDX9SourceTextureData::SetLoadDirectFunc(nullptr);
    NiImageConverter::SetImageConverter(nullptr);
}

TEST_F(TextureTest, TheDefaultHintReachesImmediateFileTexturesOnly) {
    pettest::TempDataFolder folder;
    folder.WriteFile("tex.bmp", pettest::MakeBmp(4, 4));
    const std::string path = folder.WindowsPath("tex.bmp");
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    NiDX9SourceTextureData::SetLoadDirectFunc(&DirectLoader::Load);
    DirectLoader::accept = true;
    DirectLoader::calls = 0;

    EXPECT_FALSE(NiSourceTexture::GetLoadDirectToRendererHintDefault());
    EXPECT_TRUE(NiSourceTexturePtr(NiSourceTexture::Create(path.c_str())));
    EXPECT_EQ(DirectLoader::calls, 0);

    NiSourceTexture::SetLoadDirectToRendererHintDefault(true);
    NiSourceTexturePtr hinted = NiSourceTexture::Create(path.c_str());
    ASSERT_TRUE(hinted);
    EXPECT_TRUE(hinted->GetLoadDirectToRendererHint());
    EXPECT_EQ(DirectLoader::calls, 1);
    EXPECT_EQ(DeviceTexel(hinted, 0, 0), 0xFF123456u);
    // A hint given outright, a deferred texture and a pixel-data texture keep off the loader.
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create(path.c_str(), NiTexture::FormatPrefs(), false))
                     ->GetLoadDirectToRendererHint());
    NiSourceTexturePtr deferred = NiSourceTexture::CreateDeferred(path.c_str());
    EXPECT_FALSE(deferred->GetLoadDirectToRendererHint());
    EXPECT_TRUE(deferred->PrepareForRenderer());
    EXPECT_TRUE(NiSourceTexturePtr(NiSourceTexture::Create(NiPixelData::Create(2, 2, NiPixelFormat::RGBA32))));
    EXPECT_EQ(DirectLoader::calls, 1);

    // A refused hand-over leaves the loader's texture with it, and the converter reads the file.
    const int resourcesBefore = d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).liveResources;
    NiDX9RendererTestRefuseNextD3DTextures(1);
    NiSourceTexturePtr refused = NiSourceTexture::Create(path.c_str());
    ASSERT_TRUE(refused);
    EXPECT_EQ(DirectLoader::calls, 2);
    EXPECT_EQ(
        DeviceTexel(refused, 1, 0),
        DeviceTexel(NiSourceTexturePtr(NiSourceTexture::Create(path.c_str(), NiTexture::FormatPrefs(), false)), 1, 0));
    EXPECT_EQ(d3d9test::GetDeviceCounters(m_spRenderer->GetD3DDevice()).liveResources, resourcesBefore + 1);

    NiSourceTexture::SetLoadDirectToRendererHintDefault(false);
    NiDX9SourceTextureData::SetLoadDirectFunc(nullptr);
    NiImageConverter::SetImageConverter(nullptr);
}

}  // namespace
}  // namespace renderertest
