// Texture formats, levels, locks, render targets, cube and volume textures.
#include "DeviceTestFixture.h"

#include <cstring>

namespace {

// One table row. The length of texel also picks the upload path: 8 or 16 bytes mean one compressed
// block, any other length one plain texel repeated 16 times. A plain format with 8 bytes per texel
// would therefore be taken for a block.
struct FormatCase {
    const char* name;
    D3DFORMAT format;
    std::vector<uint8_t> texel;  // one texel (or one 4 × 4 block) as stored
    uint32_t expected;           // texel (0, 0) as sampled, 0xAARRGGBB
    // Handed to ColorNear. It is 0 for the formats whose bits expand exactly and 1 for the signed
    // and block-compressed rows.
    int tolerance;
};

TEST_F(DeviceTest, TextureFormatsRoundTrip) {
    // Bytes are in memory order, so multi-byte texels read as little-endian words. {0x0F, 0x8F} is
    // 0x8F0F: alpha 8, red 15, green 0, blue 15, and each four-bit value repeats its digit, giving
    // 0x88FF00FF. The signed formats map -1..1 onto 0..1, so a stored 0x00 samples as 0x80, 0x7F
    // as 0xFF and 0x80 as 0x00.
    const FormatCase cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0x80102030, 0},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0xFF102030, 0},
        {"R8G8B8", D3DFMT_R8G8B8, {0x30, 0x20, 0x10}, 0xFF102030, 0},
        {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF, 0},  // red and blue full, green 0
        {"A1R5G5B5 opaque", D3DFMT_A1R5G5B5, {0x00, 0xFC}, 0xFFFF0000, 0},
        {"A1R5G5B5 clear", D3DFMT_A1R5G5B5, {0xE0, 0x03}, 0x0000FF00, 0},
        {"X1R5G5B5", D3DFMT_X1R5G5B5, {0x1F, 0x00}, 0xFF0000FF, 0},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x0F, 0x8F}, 0x88FF00FF, 0},
        {"A8", D3DFMT_A8, {0x40}, 0x40000000, 0},
        {"L8", D3DFMT_L8, {0x40}, 0xFF404040, 0},
        {"A8L8", D3DFMT_A8L8, {0x40, 0x80}, 0x80404040, 0},
        {"V8U8 biased", D3DFMT_V8U8, {0x00, 0x7F}, 0xFF80FFFF, 1},
        {"Q8W8V8U8 biased", D3DFMT_Q8W8V8U8, {0x00, 0x80, 0x00, 0x00}, 0x80800080, 1},
        // One 4 × 4 block: colour 0 red, colour 1 blue, indices 0 (red) everywhere.
        {"DXT1", D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000, 1},
        // Explicit alpha 8 (of 15), then the same colours.
        {"DXT3",
         D3DFMT_DXT3,
         {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
         0x88FF0000,
         1},
        // Alpha endpoints 0x40 and 0, index 0.
        {"DXT5", D3DFMT_DXT5, {0x40, 0x00, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0, 0, 0, 0}, 0x400000FF, 1},
    };
    for (const FormatCase& c : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK) << c.name;
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK) << c.name;
        const bool block = c.texel.size() == 8 || c.texel.size() == 16;
        if (block) {
            // A 4 x 4 texture is exactly one block, so the pitch equals the block size and a
            // single copy fills the level.
            EXPECT_EQ(locked.Pitch, static_cast<INT>(c.texel.size())) << c.name;  // one row of blocks
            std::memcpy(locked.pBits, c.texel.data(), c.texel.size());
        } else {
            // Rows are expected without padding: R8G8B8 gives 4 * 3 = 12 bytes, A8 only 4.
            EXPECT_EQ(locked.Pitch, static_cast<INT>(4 * c.texel.size())) << c.name;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * c.texel.size(),
                                c.texel.data(), c.texel.size());
                }
            }
        }
        // The level has to be unlocked before it can be read back through the device.
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 0, pixels, w, h)) << c.name;
        EXPECT_TRUE(ColorNear(pixels[0], c.expected, c.tolerance, true)) << c.name;
        // Index 15 is texel (3, 3). All 16 texels hold the same value, so a wrong row step or a
        // partly converted level shows up here even when texel (0, 0) is right.
        EXPECT_TRUE(ColorNear(pixels[15], c.expected, c.tolerance, true)) << c.name;
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        // The description must name the format that was asked for, not one the data may have been
        // converted to.
        EXPECT_EQ(desc.Format, c.format);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        texture->Release();
    }
}

TEST_F(DeviceTest, BlockSurfaceReadsBackOnlyTheTexelsInsideIt) {
    // 6 x 6 texels in 2 x 2 DXT1 blocks, red and blue alternating; the right and bottom blocks
    // hold texels outside the surface, which must not land in the rows read back.
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(6, 6, D3DFMT_DXT1, D3DPOOL_SYSTEMMEM, &surface, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    // Six texels round up to two blocks of 8 bytes. This is an ASSERT because the copies below
    // compute their addresses from the pitch.
    ASSERT_EQ(locked.Pitch, 16);
    for (int by = 0; by < 2; ++by) {
        for (int bx = 0; bx < 2; ++bx) {
            // Indices take two bits per texel, so one byte covers a row of four. 0x55 is 01 01 01
            // 01, which picks colour 1 four times.
            const uint8_t index = (bx + by) % 2 ? 0x55 : 0x00;  // every texel colour 1 (blue) or 0 (red)
            const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, index, index, index, index};
            // The pitch steps over a whole row of blocks, that is four texel rows, so it is
            // multiplied by the block row and not by y.
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + by * locked.Pitch + bx * 8, block, 8);
        }
    }
    ASSERT_EQ(surface->UnlockRect(), D3D_OK);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadSurface(surface, pixels, w, h));
    // The size comes back in texels, not rounded up to the 8 x 8 that the blocks cover.
    ASSERT_EQ(w, 6u);
    ASSERT_EQ(h, 6u);
    for (UINT y = 0; y < h; ++y) {
        for (UINT x = 0; x < w; ++x) {
            // Dividing by 4 finds the block of a texel: (4, 1) gives 1 + 0, odd and so blue, while
            // (5, 5) gives 1 + 1, even and so red.
            const uint32_t expected = (x / 4 + y / 4) % 2 ? 0xFF0000FFu : 0xFFFF0000u;
            EXPECT_EQ(pixels[y * w + x], expected) << x << ", " << y;
        }
    }
    surface->Release();
}

TEST_F(DeviceTest, MipLevelsAndSubRectangleLocks) {
    IDirect3DTexture9* texture = nullptr;
    // A level count of 0 asks for the full chain. Each side halves and stops at 1, so 8 x 4 runs
    // through 4 x 2 and 2 x 1 to 1 x 1, four levels.
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    const UINT sizes[4][2] = {{8, 4}, {4, 2}, {2, 1}, {1, 1}};
    for (UINT level = 0; level < 4; ++level) {
        D3DSURFACE_DESC desc{};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, sizes[level][0]);
        EXPECT_EQ(desc.Height, sizes[level][1]);
    }
    EXPECT_EQ(texture->GetLevelDesc(4, nullptr), D3DERR_INVALIDCALL);
    // Level 1: a lock of its right half writes exactly those texels.
    const RECT half = {2, 0, 4, 2};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(1, &locked, &half, 0), D3D_OK);
    // The pitch belongs to the whole level, 4 texels of 4 bytes, although the locked part is only
    // 8 bytes wide.
    EXPECT_EQ(locked.Pitch, 16);
    // The loop below still writes through locked, so the refused call must also leave the
    // structure as the first lock filled it.
    EXPECT_EQ(texture->LockRect(1, &locked, &half, 0), D3DERR_INVALIDCALL);  // already locked
    for (int y = 0; y < 2; ++y) {
        // pBits points at the corner of the locked rectangle, so row[0] is texel 2 of the row, not
        // texel 0.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        row[0] = row[1] = 0xFFABCDEF;
    }
    ASSERT_EQ(texture->UnlockRect(1), D3D_OK);
    // One lock allows one unlock; a second finds nothing locked on this level.
    EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);
    // Right and bottom edges are exclusive, so 4 would still fit this level of width 4 and 5 is
    // the first value that does not.
    const RECT outside = {2, 0, 5, 2};
    EXPECT_EQ(texture->LockRect(1, &locked, &outside, 0), D3DERR_INVALIDCALL);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadTextureLevel(texture, 1, pixels, w, h));
    ASSERT_EQ(w, 4u);
    ASSERT_EQ(h, 2u);
    // The left half was never written, so the zeros also pin down that a new managed texture
    // starts out cleared.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0, 0, 0xFFABCDEF, 0xFFABCDEF, 0, 0, 0xFFABCDEF, 0xFFABCDEF}));
    texture->Release();
}

TEST_F(DeviceTest, RenderTargetTextureIsDrawnIntoReadAndSampled) {
    IDirect3DTexture9* target = nullptr;
    // Direct3D 9 accepts render target usage only in the default pool.
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    // Kept so that the device can be switched back later; the reference that GetRenderTarget adds
    // is given back at the end.
    ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), D3D_OK);

    // Into the texture: its top-left quarter white on blue.
    ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 4u);  // a new target resets the viewport to its size
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    // Covers x and y from 0 to 1. Pixels 3 and 15 are (3, 0) and (3, 3), which must keep the blue
    // of the clear.
    FillPixels(0, 0, 2, 2, 0xFFFFFFFF);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadTextureLevel(target, 0, pixels, w, h));
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[3], 0xFF0000FFu);
    EXPECT_EQ(pixels[15], 0xFF0000FFu);

    // Read back through a system-memory surface.
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr), D3D_OK);
    // The copy needs a system-memory destination of the same size and format as the target.
    ASSERT_EQ(device->GetRenderTargetData(surface, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[0], 0xFFFFFFFFu);
    // Texel (3, 3), reached through the pitch because rows of a locked surface need not be tightly
    // packed.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + 3 * locked.Pitch)[3], 0xFF0000FFu);
    copy->UnlockRect();

    // Back on the back buffer, sampled 1:1 with its top row on top.
    ASSERT_EQ(device->SetRenderTarget(0, backBuffer), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    // The texture can be sampled only now that it is no longer the render target; reading and
    // drawing the same surface is undefined.
    device->SetTexture(0, target);
    // SELECTARG1 takes the first argument alone, so the vertex colour is not mixed into the
    // result.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    FillPixels(8, 8, 12, 12, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(11, 11) & 0xFFFFFF, 0x0000FFu);
    // Maps to texel (1, 2), which is blue. With the image upside down it would land on texel (1,
    // 1), which is white, so this check catches a vertical flip.
    EXPECT_EQ(Pixel(9, 10) & 0xFFFFFF, 0x0000FFu);
    device->SetTexture(0, nullptr);

    // A null target 0 or a non-target surface is refused.
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(0, copy), D3DERR_INVALIDCALL);
    copy->Release();
    backBuffer->Release();
    surface->Release();
    target->Release();
}

TEST_F(DeviceTest, RenderTargetSurfaceWithItsOwnDepthBuffer) {
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(8, 8, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, TRUE, &target, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(8, 8, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
              D3D_OK);
    // Just the two surfaces made above are counted; the device's own back buffer and depth buffer
    // are not.
    EXPECT_EQ(d3d9test::GetDeviceCounters(device).liveDefaultPool, 2);
    IDirect3DSurface9* oldTarget = nullptr;
    IDirect3DSurface9* oldDepth = nullptr;
    // Both getters add a reference, which this test releases after it has put the old surfaces
    // back.
    device->GetRenderTarget(0, &oldTarget);
    device->GetDepthStencilSurface(&oldDepth);
    device->SetRenderTarget(0, target);
    device->SetDepthStencilSurface(depth);
    Use2D();
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Depth is cleared to the far value 1, so the first quad passes the depth test wherever it
    // covers.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    FillPixels(0, 0, 8, 8, 0xFFFF0000, 0.3f);
    // Drawn later but farther away (0.6 against 0.3), so it must lose everywhere. Green in the
    // result would mean that the depth buffer was not used.
    FillPixels(0, 0, 8, 8, 0xFF00FF00, 0.6f);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadSurface(target, pixels, w, h));
    EXPECT_EQ(pixels[20], 0xFFFF0000u);
    // Locking a render target reads it back.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(target->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The X8 byte has no defined value, so it is forced to 0xFF before comparing.
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[9] | 0xFF000000u, 0xFFFF0000u);
    target->UnlockRect();
    // D24S8 is not one of the lockable depth formats.
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    // Releasing the bound target falls back to the back buffer.
    device->SetRenderTarget(0, oldTarget);
    device->SetDepthStencilSurface(oldDepth);
    oldTarget->Release();
    oldDepth->Release();
    target->Release();
    depth->Release();
    // The count returns to 0 only if both surfaces are really destroyed, with no reference left
    // behind by the device or by this test.
    EXPECT_EQ(d3d9test::GetDeviceCounters(device).liveDefaultPool, 0);
}

TEST_F(DeviceTest, CubeAndVolumeTextures) {
    IDirect3DCubeTexture9* cube = nullptr;
    // Again a level count of 0: edges 4, 2 and 1 make three levels.
    ASSERT_EQ(device->CreateCubeTexture(4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    EXPECT_EQ(cube->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(cube->GetLevelCount(), 3u);
    for (DWORD face = 0; face < 6; ++face) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(cube->LockRect(static_cast<D3DCUBEMAP_FACES>(face), 0, &locked, nullptr, 0), D3D_OK);
        // Each face gets its own number in the blue byte, so a mix-up of faces is visible.
        // D3DCUBEMAP_FACE_NEGATIVE_Y is 3, hence 0xFF000003 below.
        static_cast<uint32_t*>(locked.pBits)[0] = 0xFF000000u | face;
        ASSERT_EQ(cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(face), 0), D3D_OK);
    }
    IDirect3DSurface9* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &face), D3D_OK);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(d3d9test::ReadSurface(face, pixels, w, h));
    EXPECT_EQ(pixels[0], 0xFF000003u);
    face->Release();
    device->SetTexture(0, cube);
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, cube);
    // GetTexture added a reference. It has to go first, or the release of the cube below would not
    // be the last one.
    bound->Release();
    cube->Release();  // still bound: the device forgets it
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);

    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(device->CreateVolumeTexture(4, 4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr), D3D_OK);
    EXPECT_EQ(volume->GetType(), D3DRTYPE_VOLUMETEXTURE);
    D3DVOLUME_DESC desc{};
    ASSERT_EQ(volume->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Depth, 2u);
    D3DLOCKED_BOX box{};
    // The order is left, top, right, bottom, front, back. Front 1 and back 2 select only the
    // second of the two slices.
    const D3DBOX second = {0, 0, 4, 4, 1, 2};
    ASSERT_EQ(volume->LockBox(0, &box, &second, 0), D3D_OK);
    EXPECT_EQ(box.RowPitch, 16);
    // One slice is 4 rows of 16 bytes.
    EXPECT_EQ(box.SlicePitch, 64);
    static_cast<uint32_t*>(box.pBits)[0] = 0xFF445566;
    ASSERT_EQ(volume->UnlockBox(0), D3D_OK);
    // Back is exclusive too, so 3 reaches past the depth of 2.
    const D3DBOX deep = {0, 0, 4, 4, 0, 3};
    EXPECT_EQ(volume->LockBox(0, &box, &deep, 0), D3DERR_INVALIDCALL);
    volume->Release();
}

}  // namespace
