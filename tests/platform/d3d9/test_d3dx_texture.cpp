// Image information and texture creation from files in memory, on a real headless device.

#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/d3d9/d3dx9.h"

#include "tests/platform/d3d9/D3dxTestDevice.h"
#include "tests/platform/d3d9/ImageFileWriters.h"

#include <gtest/gtest.h>

namespace {

using namespace imagefiles;
using d3dxtesting::TestDevice;

// The layout is taken and returned by value, so the caller's copy stays as it was and the helpers
// nest, as in Cube(WithLevels(DdsLayout{}, 2)). Only header fields change: the caller has to
// supply data for all six faces.
DdsLayout Cube(DdsLayout s) {
    s.caps2 = 0x200 | 0xFC00;
    return s;
}

// Slices multiply the data as well as the header field: three slices of 4 x 4 texels at 4 bytes
// need 3 * 64 bytes.
DdsLayout Volume(DdsLayout s, uint32_t depth) {
    s.depth = depth;
    s.caps2 = 0x200000;
    return s;
}

// Two 8-bit channels make 2 bytes a texel, so the default 4 x 4 layout takes 32 bytes of data.
DdsLayout V8U8() {
    DdsLayout s;
    s.pfFlags = 0x80000;
    s.bits = 16;
    SetMasks(s, 0xFF, 0xFF00, 0, 0);
    return s;
}

// Sets the count in the header and adds no data; each call site sizes its bytes for the whole
// chain.
DdsLayout WithLevels(DdsLayout s, uint32_t levels) {
    s.levels = levels;
    return s;
}

class D3DXTextureTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use device.get()
    // without checking it.
    void SetUp() override { ASSERT_NE(device.get(), nullptr); }
    TestDevice device{16, 16};
};

// Reads headers without a device, hence a plain TEST and not the fixture.
TEST(D3DXImageInfo, ReportsWhatTheFileHolds) {
    const Bytes pixels = Pattern(8, 4, true);
    // Data sizes follow the format. For the DXT1 row, 8 x 8 is four blocks of 8 bytes, 32 in all;
    // the 4 x 4, 2 x 2 and 1 x 1 levels still take a whole 8-byte block each.
    const struct {
        const char* name;
        Bytes file;
        D3DXIMAGE_INFO expected;
    } cases[] = {
        {"bmp", Bmp(8, 4, pixels), {8, 4, 1, 1, D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_BMP}},
        {"tga", Tga32(8, 4, pixels), {8, 4, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_TGA}},
        {"png", Png(8, 4, pixels, true), {8, 4, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG}},
        {"dds dxt1 mips",
         Dds(WithLevels(Dxt(ImageFormat::DXT1, 8, 8), 4), 32 + 8 + 8 + 8),
         {8, 8, 1, 4, D3DFMT_DXT1, D3DRTYPE_TEXTURE, D3DXIFF_DDS}},
        {"dds cube", Dds(Cube(DdsLayout{}), 6 * 64), {4, 4, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS}},
        {"dds volume",
         Dds(Volume(DdsLayout{}, 3), 3 * 64),
         {4, 4, 3, 1, D3DFMT_A8R8G8B8, D3DRTYPE_VOLUMETEXTURE, D3DXIFF_DDS}},
        {"dds signed", Dds(V8U8(), 32), {4, 4, 1, 1, D3DFMT_V8U8, D3DRTYPE_TEXTURE, D3DXIFF_DDS}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D3DXIMAGE_INFO info = {};
        // Fatal, because after a failure the fields below would compare against a zeroed structure
        // and bury the real cause.
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), UINT(c.file.size()), &info), D3D_OK);
        EXPECT_EQ(info.Width, c.expected.Width);
        EXPECT_EQ(info.Height, c.expected.Height);
        EXPECT_EQ(info.Depth, c.expected.Depth);
        EXPECT_EQ(info.MipLevels, c.expected.MipLevels);
        EXPECT_EQ(info.Format, c.expected.Format);
        EXPECT_EQ(info.ResourceType, c.expected.ResourceType);
        EXPECT_EQ(info.ImageFileFormat, c.expected.ImageFileFormat);
    }
}

TEST(D3DXImageInfo, RefusesDamagedFiles) {
    const Bytes png = Png(8, 4, Pattern(8, 4, true), true);
    // The last chunk of a PNG is 12 bytes long, so a cut of 30 also reaches into the chunk before
    // it. The size and format at the front stay readable, so the refusal shows that more than the
    // header is checked.
    const Bytes shortPng(png.begin(), png.begin() + long(png.size()) - 30);
    // A 4 x 4 image at 4 bytes a texel needs 64 bytes; this one is a single byte short.
    const Bytes shortDds = Dds(DdsLayout{}, 63);
    D3DXIMAGE_INFO info;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(shortPng.data(), UINT(shortPng.size()), &info), D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(shortDds.data(), UINT(shortDds.size()), &info), D3DXERR_INVALIDDATA);
    // An empty size or a null result pointer is a bad argument and gives D3DERR_INVALIDCALL, while
    // damaged content gives D3DXERR_INVALIDDATA.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), 0, &info), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(png.data(), UINT(png.size()), nullptr), D3DERR_INVALIDCALL);
}

TEST_F(D3DXTextureTest, PlainImageGetsItsSizeAndAFullChain) {
    // 8 x 4, left half red, right half blue: level 1 (4 x 2) keeps the halves, level 3 (1 x 1) is
    // their average.
    std::vector<uint8_t> pixels(8 * 4 * 4);
    // i % 8 is the column and the bytes run blue, green, red, alpha. Pixel 3 sets byte 14 (red),
    // pixel 4 sets byte 16 (blue); green keeps the vector's initial zero.
    for (size_t i = 0; i < 32; ++i) {
        const bool red = i % 8 < 4;
        pixels[i * 4 + 0] = red ? 0 : 255;
        pixels[i * 4 + 2] = red ? 255 : 0;
        pixels[i * 4 + 3] = 255;
    }
    const Bytes file = Bmp(8, 4, pixels);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), file.data(), UINT(file.size()), &texture), D3D_OK);
    // 8 x 4, 4 x 2, 2 x 1 and 1 x 1 make four levels.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);

    std::vector<uint32_t> texels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 1, texels, w, h));
    ASSERT_EQ(w * h, 8u);
    // Texel 0 is the top left of the 4 x 2 level and texel 7 its bottom right, one from each half.
    EXPECT_EQ(texels[0], 0xFFFF0000u);
    EXPECT_EQ(texels[7], 0xFF0000FFu);
    ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 3, texels, w, h));
    // The average of 0 and 255 is not a whole number, so the mask drops the lowest bit of red and
    // blue: 0x80 and 0x81 both match. Green and alpha must match exactly.
    EXPECT_EQ(texels[0] & 0xFFFEFFFEu, 0xFF800080u & 0xFFFEFFFEu);
    texture->Release();
}

TEST_F(D3DXTextureTest, DdsKeepsItsFormatAndLevels) {
    Bytes file = DdsHeader(WithLevels(Dxt(ImageFormat::DXT1, 4, 4), 2));
    // DXT1 keeps a 2-bit colour index per texel. All zero bits pick the block's first colour, and
    // 0x55555555, the pair 01 sixteen times, picks its second.
    for (const Bytes& block : {RedBlueDxt1(0), RedBlueDxt1(0x55555555u)})
        file.insert(file.end(), block.begin(), block.end());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), file.data(), UINT(file.size()), &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    std::vector<uint32_t> texels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 0, texels, w, h));
    EXPECT_EQ(texels[5], 0xFFFF0000u);
    ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 1, texels, w, h));
    // Blue proves that level 1 came from the file: a level filtered from the red level 0 would be
    // red.
    EXPECT_EQ(texels[0], 0xFF0000FFu);
    texture->Release();

    const Bytes bump = Dds(V8U8(), 32);
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), bump.data(), UINT(bump.size()), &texture), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_V8U8);
    texture->Release();
}

TEST_F(D3DXTextureTest, CubeAndVolumeTextures) {
    // Each face is stored with its whole chain, 64 bytes for 4 x 4 and 16 for 2 x 2, before the
    // next face begins.
    const Bytes cubeFile = Dds(Cube(WithLevels(DdsLayout{}, 2)), 6 * (64 + 16), 1);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(device.get(), cubeFile.data(), UINT(cubeFile.size()), &cube),
              D3D_OK);
    EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(cube->GetLevelCount(), 2u);
    // The last face's first texel holds the bytes the file gives it.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Five faces of 80 bytes come first, so the sixth starts at byte 400. 401 does not fit a byte
    // and wraps to 145.
    const uint8_t first = uint8_t(1 + 5 * 80);
    EXPECT_EQ(static_cast<const uint8_t*>(locked.pBits)[0], first);
    cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0);
    cube->Release();

    const Bytes volumeFile = Dds(Volume(DdsLayout{}, 4), 4 * 64);
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(
        D3DXCreateVolumeTextureFromFileInMemory(device.get(), volumeFile.data(), UINT(volumeFile.size()), &volume),
        D3D_OK);
    EXPECT_EQ(volume->GetType(), D3DRTYPE_VOLUMETEXTURE);
    D3DVOLUME_DESC desc;
    volume->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Depth, 4u);
    volume->Release();
}

TEST_F(D3DXTextureTest, FailuresGiveAnErrorAndNoTexture) {
    const Bytes plain = Bmp(4, 4, Pattern(4, 4, false));
    const Bytes cubeFile = Dds(Cube(DdsLayout{}), 6 * 64);
    const Bytes truncated(plain.begin(), plain.end() - 5);
    // The pointers start out non-null, so finding null after a failure proves that the call
    // cleared them.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    IDirect3DCubeTexture9* cube = reinterpret_cast<IDirect3DCubeTexture9*>(1);
    IDirect3DVolumeTexture9* volume = reinterpret_cast<IDirect3DVolumeTexture9*>(1);

    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), truncated.data(), UINT(truncated.size()), &texture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // The file is intact but of the wrong kind, which is reported like damaged content; the plain
    // image given to the cube and volume calls below is the same case.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), cubeFile.data(), UINT(cubeFile.size()), &texture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(device.get(), plain.data(), UINT(plain.size()), &cube),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(cube, nullptr);
    EXPECT_EQ(D3DXCreateVolumeTextureFromFileInMemory(device.get(), plain.data(), UINT(plain.size()), &volume),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(volume, nullptr);

    d3dxtest::FailNextCreations(d3dxtest::Creation::Texture, 1);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), plain.data(), UINT(plain.size()), &texture),
              E_OUTOFMEMORY);
    EXPECT_EQ(texture, nullptr);
    // The same bytes now load, so the forced failure was spent on one creation and left nothing
    // behind.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device.get(), plain.data(), UINT(plain.size()), &texture), D3D_OK);
    texture->Release();

    // The device's own refusal comes back as it is.
    d3d9test::FailNextCreations(d3d9test::Creation::Texture, 1);
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemory(device.get(), plain.data(), UINT(plain.size()), &texture)));
    // The pointer still held the released texture's address before this call, so null here is
    // again the call's own doing.
    EXPECT_EQ(texture, nullptr);
}

}  // namespace
