// The sprite on a real headless device: where its quads land, how they blend, what it does to the
// device state, its error answers, its calls as recorded, and the lost-device cycle.

#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/d3d9/d3dx9.h"

#include "tests/platform/d3d9/D3dxTestDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <malloc.h>

namespace {

using d3dxtesting::LitBox;
using d3dxtesting::MakeTexture;
using d3dxtesting::TestDevice;

// Draws small textures through a sprite and checks the frame read back, the device's states and
// the recorded calls. SetUp creates the sprite and two textures, clears to black and leaves a
// scene open, so a test can begin a batch at once. For the state test, SetCallerStates moves the
// device far from its defaults, EveryState takes a snapshot before and after a batch, and
// DrawProbe shows whether the device really draws with what it reports. The fixture owns the
// sprite and textures, and TearDown releases them while the device still lives.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(device.get(), nullptr);
        ASSERT_EQ(D3DXCreateSprite(device.get(), &sprite), D3D_OK);
        // 4 x 4 texels, each its own colour: red grows with x, green with y.
        std::vector<uint32_t> texels(16);
        // Each channel climbs in steps of 60 from 10. Texel (1, 1) has 70 (0x46) in red and green,
        // giving 0xFF464633, and texel (2, 2) has 130 (0x82), giving 0xFF828233. The tests look
        // for these two values.
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                texels[y * 4 + x] = 0xFF000000u | (x * 60 + 10) << 16 | (y * 60 + 10) << 8 | 0x33;
        checker = MakeTexture(device.get(), 4, 4, texels);
        // White, so that the draw colour shows unchanged, and 8 x 2, so that a quarter turn shows
        // in the box.
        white = MakeTexture(device.get(), 8, 2, std::vector<uint32_t>(16, kWhite));
        ASSERT_NE(checker, nullptr);
        ASSERT_NE(white, nullptr);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0);
        device->BeginScene();
    }
    void TearDown() override {
        // SetUp may have stopped before some of these were made, hence a check for each. They go
        // before the device, which is a member destroyed after TearDown.
        if (sprite)
            sprite->Release();
        if (checker)
            checker->Release();
        if (white)
            white->Release();
        d3d9test::StopRecording();
        d3d9test::ClearRecordedCalls();
    }
    uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
        // The back buffer format has no alpha, so the top byte is forced to opaque and pixels
        // compare with the plain colour constants.
        return pixels[size_t(y) * device.Width() + size_t(x)] | 0xFF000000u;
    }

    TestDevice device{64, 64};
    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* checker = nullptr;
    IDirect3DTexture9* white = nullptr;
};

TEST_F(SpriteTest, SourceRectangleLandsOnPixelsAtPositionThroughTransform) {
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 10.0f, 20.0f, 0.0f);
    // The right and bottom sides are exclusive: two texels each way, from (1, 1) to (2, 2).
    const RECT source = {1, 1, 3, 3};
    const D3DXVECTOR3 position(5.0f, 6.0f, 0.0f);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite->SetTransform(&move), D3D_OK);
    ASSERT_EQ(sprite->Draw(checker, &source, nullptr, &position, kWhite), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);

    const auto pixels = device.Pixels();
    const RECT box = LitBox(pixels, device.Width());
    // Transform plus position: 10 + 5 = 15 across and 20 + 6 = 26 down. The two texels end at 17
    // and 28.
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.top, 26);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.bottom, 28);
    // Texel (1, 1) at pixel (15, 26), texel (2, 2) at (16, 27): no filtering blur at scale 1.
    EXPECT_EQ(At(pixels, 15, 26), 0xFF464633u);
    EXPECT_EQ(At(pixels, 16, 27), 0xFF828233u);
}

TEST_F(SpriteTest, CentreScaleRotationAndMoveAsAScreenTextureUsesThem) {
    // An 8 x 2 quad, scaled by 2, turned a quarter about its centre and put at (32, 32): it covers
    // 4 x 16 pixels around that point.
    D3DXMATRIX s, r, t, sr, srt;
    D3DXMatrixScaling(&s, 2.0f, 2.0f, 1.0f);
    D3DXMatrixRotationZ(&r, float(M_PI / 2));
    D3DXMatrixTranslation(&t, 32.0f, 32.0f, 0.0f);
    // The translation has to come last. Multiplied in before the scaling, the move to 32 would
    // itself be doubled to 64.
    D3DXMatrixMultiply(&sr, &s, &r);
    D3DXMatrixMultiply(&srt, &sr, &t);
    // The centre is in unscaled texels and is taken off first: the quad spans (-4, -1) to (4, 1),
    // after scaling (-8, -2) to (8, 2), after the turn (-2, -8) to (2, 8). Moved by 32, that is x
    // 30..34 and y 24..40.
    const D3DXVECTOR3 centre(4.0f, 1.0f, 0.0f);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->SetTransform(&srt);
    sprite->Draw(white, nullptr, &centre, nullptr, kGreen);
    sprite->End();

    const RECT box = LitBox(device.Pixels(), device.Width());
    EXPECT_EQ(box.left, 30);
    EXPECT_EQ(box.right, 34);
    EXPECT_EQ(box.top, 24);
    EXPECT_EQ(box.bottom, 40);
}

TEST_F(SpriteTest, ColourModulatesAndBlendsOnlyWithTheAlphaBlendFlag) {
    const D3DXVECTOR3 left(0, 0, 0), right(32, 0, 0);
    const DWORD flags[] = {D3DXSPRITE_ALPHABLEND, 0};
    for (int i = 0; i < 2; ++i) {
        sprite->Begin(flags[i]);
        // The quads are 8 wide and 32 apart, so each blends with the black ground and not with the
        // other.
        sprite->Draw(white, nullptr, nullptr, i == 0 ? &left : &right, 0x80FF8000u);
        sprite->End();
    }
    const auto pixels = device.Pixels();
    const uint32_t blended = At(pixels, 2, 1), opaque = At(pixels, 34, 1);
    // Alpha 0x80 over black halves the colour: red 255 becomes about 128 (0x80) and green 128
    // about 64 (0x40). The tolerance of 2 allows for rounding.
    EXPECT_NEAR(int(blended >> 16 & 0xFF), 0x80, 2);
    EXPECT_NEAR(int(blended >> 8 & 0xFF), 0x40, 2);
    // Without the flag the colour arrives whole despite its alpha of 0x80; the opaque top byte
    // comes from At.
    EXPECT_EQ(opaque, 0xFFFF8000u);
}

TEST_F(SpriteTest, QueueKeepsOrderAndFlushDrawsWhileTheBatchStaysOpen) {
    const D3DXVECTOR3 at(10, 10, 0);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(white, nullptr, nullptr, &at, kRed);
    sprite->Draw(checker, nullptr, nullptr, &at, kWhite);  // another texture, over the red
    sprite->Draw(white, nullptr, nullptr, &at, kBlue);     // and the first again, on top
    // LitBox gives a right side of 0 for a frame that is still black throughout.
    EXPECT_EQ(LitBox(device.Pixels(), device.Width()).right, 0) << "nothing drawn before a flush";
    ASSERT_EQ(sprite->Flush(), D3D_OK);
    auto pixels = device.Pixels();
    // Blue covers y 10..11 and the checker x and y 10..13, so they overlap here. Had the queue
    // been grouped by texture, with both white quads before the checker, this pixel would show a
    // checker texel.
    EXPECT_EQ(At(pixels, 11, 11), kBlue);
    EXPECT_EQ(At(pixels, 12, 12),
              0xFF828233u);  // checker texel (2, 2), not covered by the blue 8 x 2

    // Still begun: more draws queue and End draws them.
    const D3DXVECTOR3 below(10, 30, 0);
    EXPECT_EQ(sprite->Draw(white, nullptr, nullptr, &below, kGreen), D3D_OK);
    EXPECT_EQ(sprite->End(), D3D_OK);
    // The bottom quad's first pixel, drawn by End from what was queued after the flush.
    EXPECT_EQ(At(device.Pixels(), 10, 30), kGreen);
}

TEST_F(SpriteTest, SourceRectanglesAreClampedAndEmptyOnesDrawNothing) {
    const RECT beyond = {2, 2, 100, 100};  // clamped to {2, 2, 4, 4}
    // Left equals right, so the width is 0. This counts as a draw of nothing, not as an error.
    const RECT empty = {3, 1, 3, 4};
    const D3DXVECTOR3 a(0, 0, 0), b(20, 20, 0);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(checker, &beyond, nullptr, &a, kWhite);
    EXPECT_EQ(sprite->Draw(checker, &empty, nullptr, &b, kWhite), D3D_OK);
    sprite->End();
    // The box ends at 2 only if the clamped draw is 2 x 2 and the empty one, placed at (20, 20),
    // left no pixel.
    const RECT box = LitBox(device.Pixels(), device.Width());
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
}

TEST_F(SpriteTest, CallsOutOfTheirBatchAreRefused) {
    const D3DXVECTOR3 at(0, 0, 0);
    // No batch is open yet, so drawing, flushing and ending are all refused.
    EXPECT_EQ(sprite->Draw(white, nullptr, nullptr, &at, kWhite), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->Flush(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->SetTransform(nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite->Begin(0), D3D_OK);
    // A second Begin is refused without closing the first batch, and so is a draw with no texture:
    // End still succeeds below.
    EXPECT_EQ(sprite->Begin(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, &at, kWhite), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->End(), D3D_OK);
}

TEST_F(SpriteTest, EndPutsBackTheStatesButKeepsTheCallersClip) {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // A vertex format unlike the one a plain textured, coloured quad would use, so that leaving
    // the batch's own in place would be noticed.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX2);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    DWORD value = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, DWORD(TRUE)) << "the batch's blending holds for the caller's draws too";
    // Set while the batch is open. End must restore the render states from before Begin and yet
    // leave this viewport alone.
    const D3DVIEWPORT9 clip = {8, 8, 16, 16, 0.0f, 1.0f};
    device->SetViewport(&clip);
    sprite->End();

    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, DWORD(D3DZB_TRUE));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, DWORD(FALSE));
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DCULL_CCW));
    device->GetFVF(&value);
    EXPECT_EQ(value, DWORD(D3DFVF_XYZ | D3DFVF_TEX2));
    D3DVIEWPORT9 viewport = {};
    device->GetViewport(&viewport);
    // The viewport is the one set inside the batch, not the full 64 x 64 that held at Begin.
    EXPECT_EQ(viewport.X, 8u);
    EXPECT_EQ(viewport.Width, 16u);
}

// Every state the device answers for, as named values, so that a difference says which one moved.
struct StateEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    // Byte equality is stricter than comparing values: 0.0f and -0.0f count as different.
    bool operator==(const StateEntry& other) const { return name == other.name && bytes == other.bytes; }
};

template <typename T>
void Add(std::vector<StateEntry>& entries, std::string name, const T& value) {
    StateEntry entry{std::move(name), std::vector<uint8_t>(sizeof value)};
    // Copies raw memory, so T has to be trivially copyable. For a pointer these bytes are the
    // address, which makes the entry a test of identity, not of contents.
    std::memcpy(entry.bytes.data(), &value, sizeof value);
    entries.push_back(std::move(entry));
}

// Gives names such as "render state 7" or "stage state 1.4"; a negative sub leaves off the second
// number.
std::string Named(const char* what, int index, int sub = -1) {
    std::string name = what;
    name += ' ';
    name += std::to_string(index);
    if (sub >= 0) {
        name += '.';
        name += std::to_string(sub);
    }
    return name;
}

std::vector<StateEntry> EveryState(IDirect3DDevice9* device) {
    std::vector<StateEntry> entries;
    for (int state = 0; state < D3D9_RENDERSTATE_COUNT; ++state) {
        // Zeroed for each query: the loop runs over every index below the count, and a getter that
        // writes nothing then yields the same bytes in both snapshots.
        DWORD value = 0;
        device->GetRenderState(D3DRENDERSTATETYPE(state), &value);
        Add(entries, Named("render state", state), value);
    }
    for (int stage = 0; stage < D3D9_MAX_TEXTURE_STAGES; ++stage) {
        for (int type = 0; type < D3D9_TEXTURESTAGESTATE_COUNT; ++type) {
            DWORD value = 0;
            device->GetTextureStageState(DWORD(stage), D3DTEXTURESTAGESTATETYPE(type), &value);
            Add(entries, Named("stage state", stage, type), value);
        }
        for (int type = 0; type < D3D9_SAMPLERSTATE_COUNT; ++type) {
            DWORD value = 0;
            device->GetSamplerState(DWORD(stage), D3DSAMPLERSTATETYPE(type), &value);
            Add(entries, Named("sampler state", stage, type), value);
        }
        // The getter hands out a reference, which is given back below. The address is recorded
        // first and afterwards only compared, never followed.
        IDirect3DBaseTexture9* texture = nullptr;
        device->GetTexture(DWORD(stage), &texture);
        Add(entries, Named("texture", stage), texture);
        if (texture)
            texture->Release();
        D3DMATRIX matrix{};
        // The texture transforms are numbered in a row from D3DTS_TEXTURE0, so the stage is simply
        // added.
        device->GetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + stage), &matrix);
        Add(entries, Named("texture transform", stage), matrix);
    }
    const D3DTRANSFORMSTATETYPE transforms[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};
    for (D3DTRANSFORMSTATETYPE type : transforms) {
        D3DMATRIX matrix{};
        device->GetTransform(type, &matrix);
        Add(entries, Named("transform", int(type)), matrix);
    }
    for (int index = 0; index < D3D9_MAX_LIGHTS; ++index) {
        // Fresh zeros for each light, so one light's values cannot be carried into the next entry.
        D3DLIGHT9 light{};
        BOOL enabled = FALSE;
        device->GetLight(DWORD(index), &light);
        device->GetLightEnable(DWORD(index), &enabled);
        Add(entries, Named("light", index), light);
        Add(entries, Named("light enable", index), enabled);
    }
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    Add(entries, "viewport", viewport);
    RECT scissor{};
    device->GetScissorRect(&scissor);
    Add(entries, "scissor", scissor);
    D3DMATERIAL9 material{};
    device->GetMaterial(&material);
    Add(entries, "material", material);
    DWORD fvf = 0;
    device->GetFVF(&fvf);
    Add(entries, "fvf", fvf);
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT offset = 0, stride = 0;
    // Buffer, offset and stride are stored as separate entries, so a failure tells a lost buffer
    // from a lost offset. Null objects are recorded too.
    device->GetStreamSource(0, &stream, &offset, &stride);
    Add(entries, "stream", stream);
    Add(entries, "stream offset", offset);
    Add(entries, "stream stride", stride);
    if (stream)
        stream->Release();
    IDirect3DIndexBuffer9* indices = nullptr;
    device->GetIndices(&indices);
    Add(entries, "indices", indices);
    if (indices)
        indices->Release();
    IDirect3DSurface9* target = nullptr;
    device->GetRenderTarget(0, &target);
    Add(entries, "render target", target);
    if (target)
        target->Release();
    IDirect3DSurface9* depth = nullptr;
    device->GetDepthStencilSurface(&depth);
    Add(entries, "depth surface", depth);
    if (depth)
        depth->Release();
    // Each query adds its entries in a fixed order whatever the device holds, which lets the
    // caller compare two snapshots index by index.
    return entries;
}

struct ProbeVertex {
    // The members must keep the order of D3DFVF_XYZRHW, DIFFUSE and TEX1: position with rhw,
    // colour, one pair of coordinates. With rhw the position is already in pixels.
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// A caller's state far from the batch's in everything the batch sets, and more besides.
void SetCallerStates(IDirect3DDevice9* device, IDirect3DTexture9* stage0, IDirect3DTexture9* stage1,
                     IDirect3DVertexBuffer9* stream) {
    // These values also shape the probe. ONE and ONE add its colour to the ground, so drawing it
    // twice would be brighter than once; the depth and stencil functions pass always, so old depth
    // or stencil contents cannot hide it.
    const std::pair<D3DRENDERSTATETYPE, DWORD> render[] = {
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ONE},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_SEPARATEALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ZERO},
        {D3DRS_DESTBLENDALPHA, D3DBLEND_ONE},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 0x20},
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZFUNC, D3DCMP_ALWAYS},
        {D3DRS_ZWRITEENABLE, FALSE},
        {D3DRS_CULLMODE, D3DCULL_CW},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_FLAT},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_AMBIENT, 0xFF203040u},
        {D3DRS_FOGENABLE, TRUE},
        {D3DRS_FOGCOLOR, 0xFF00FF00u},
        {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
        {D3DRS_STENCILENABLE, TRUE},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILREF, 3},
        {D3DRS_COLORWRITEENABLE, 0x7},
        {D3DRS_SCISSORTESTENABLE, TRUE},
        {D3DRS_TEXTUREFACTOR, 0xFF405060u},
    };
    for (const auto& [state, value] : render)
        device->SetRenderState(state, value);
    // Both stages are in use: stage 0 adds its texture to the texture factor, and stage 1
    // multiplies the result by a second texture. A batch that disturbs either stage therefore has
    // a way to show in the probe.
    const std::tuple<DWORD, D3DTEXTURESTAGESTATETYPE, DWORD> stages[] = {
        {0, D3DTSS_COLOROP, D3DTOP_ADD},      {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_TFACTOR}, {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
        {1, D3DTSS_COLOROP, D3DTOP_MODULATE}, {1, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {1, D3DTSS_COLORARG2, D3DTA_CURRENT}, {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2},
        {1, D3DTSS_ALPHAARG2, D3DTA_CURRENT}, {1, D3DTSS_TEXCOORDINDEX, 0},
    };
    for (const auto& [stage, type, value] : stages)
        device->SetTextureStageState(stage, type, value);
    const std::pair<D3DSAMPLERSTATETYPE, DWORD> samplers[] = {
        {D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
        {D3DSAMP_MINFILTER, D3DTEXF_POINT},     {D3DSAMP_MAGFILTER, D3DTEXF_POINT},
        {D3DSAMP_MIPFILTER, D3DTEXF_POINT},
    };
    // The same filters and addressing go to both stages that sample a texture.
    for (const auto& [type, value] : samplers) {
        device->SetSamplerState(0, type, value);
        device->SetSamplerState(1, type, value);
    }
    device->SetTexture(0, stage0);
    device->SetTexture(1, stage1);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    // An offset of 8, not 0, so that a batch that puts back the buffer but forgets the offset is
    // caught.
    device->SetStreamSource(0, stream, 8, sizeof(ProbeVertex));
    D3DXMATRIX matrix;
    D3DXMatrixScaling(&matrix, 2.0f, 1.5f, 1.0f);
    device->SetTransform(D3DTS_TEXTURE0, &matrix);
    D3DXMatrixTranslation(&matrix, 1.0f, 2.0f, 3.0f);
    device->SetTransform(D3DTS_WORLD, &matrix);
    D3DXMatrixRotationZ(&matrix, 0.5f);
    device->SetTransform(D3DTS_VIEW, &matrix);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    light.Range = 100.0f;
    // Light 2, not the first, since the snapshot walks through every light.
    device->SetLight(2, &light);
    device->LightEnable(2, TRUE);
    // Covers the whole target but has a depth range other than 0 to 1, so a restored rectangle
    // with a default depth range would still show.
    const D3DVIEWPORT9 viewport = {0, 0, 64, 64, 0.25f, 0.75f};
    device->SetViewport(&viewport);
    // One pixel in from each edge: with the scissor test on, the probe loses its top row and left
    // column.
    const RECT scissor = {1, 1, 63, 63};
    device->SetScissorRect(&scissor);
}

// A quad over the top-left 32 x 32 pixels in the caller's states: texture coordinates past 1 so
// that addressing shows, a colour that the blend adds.
void DrawProbe(IDirect3DDevice9* device) {
    const ProbeVertex quad[4] = {{0, 0, 0.5f, 1, 0x80402010u, -1.0f, -1.0f},
                                 {32, 0, 0.5f, 1, 0x80402010u, 1.5f, -1.0f},
                                 {0, 32, 0.5f, 1, 0x80402010u, -1.0f, 1.5f},
                                 {32, 32, 0.5f, 1, 0x80402010u, 1.5f, 1.5f}};
    // Wound so that the caller's clockwise culling keeps the quad.
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    // Drawing from user memory leaves stream 0 and the index buffer unset afterwards, so a caller
    // who wants them bound has to set them again.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, quad, sizeof(ProbeVertex));
}

TEST_F(SpriteTest, EndLeavesEveryDeviceStateAsBeginFoundIt) {
    ID3DXFont* font = nullptr;
    ASSERT_EQ(D3DXCreateFontA(device.get(), 12, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, 0, 0, 0, "", &font), D3D_OK);
    IDirect3DVertexBuffer9* stream = nullptr;
    // Never drawn from here; it only gives the device a stream to report. The index buffer below
    // serves in the same way.
    ASSERT_EQ(device->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &stream, nullptr), D3D_OK);
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr), D3D_OK);
    // Outside the top-left 32 x 32 pixels, as is the text box, so what the batches draw stays out
    // of the probe comparison.
    const D3DXVECTOR3 away(40, 40, 0);
    RECT textBox = {36, 48, 64, 64};
    // The batches the library opens: with blending and without, sprite draws and texts in the
    // batch, a flush inside it, and the font's own batch for a text drawn without a sprite.
    const struct {
        const char* what;
        // The batches capture the locals by reference and share one text box, so they can run only
        // within this test.
        std::function<void()> batch;
    } cases[] = {
        {"blended draw",
         [&] {
             sprite->Begin(D3DXSPRITE_ALPHABLEND);
             sprite->Draw(white, nullptr, nullptr, &away, kRed);
             sprite->End();
         }},
        {"opaque draw",
         [&] {
             sprite->Begin(0);
             sprite->Draw(checker, nullptr, nullptr, &away, kWhite);
             sprite->End();
         }},
        {"texts and a flush",
         [&] {
             sprite->Begin(D3DXSPRITE_ALPHABLEND);
             font->DrawTextA(sprite, "Aa", -1, &textBox, DT_CENTER, kWhite);
             sprite->Flush();
             sprite->Draw(white, nullptr, nullptr, &away, kGreen);
             font->DrawTextA(sprite, "\xB3\xE8", -1, &textBox, DT_NOCLIP, kBlue);
             sprite->End();
         }},
        {"empty batch",
         [&] {
             sprite->Begin(D3DXSPRITE_ALPHABLEND);
             sprite->End();
         }},
        {"font's own batch", [&] { font->DrawTextA(nullptr, "Pet", -1, &textBox, DT_CENTER, kWhite); }},
    };

    // The probe as the caller's states draw it with no batch before it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0);
    SetCallerStates(device.get(), checker, white, stream);
    DrawProbe(device.get());
    const std::vector<uint32_t> reference = device.Pixels();
    // Cuts the first 32 pixels out of each of the first 32 rows. The frame is 64 wide, so row y
    // starts at y * 64, and the result has 1024 pixels.
    const auto probeArea = [&](const std::vector<uint32_t>& pixels) {
        std::vector<uint32_t> area;
        for (int y = 0; y < 32; ++y)
            area.insert(area.end(), pixels.begin() + y * 64, pixels.begin() + y * 64 + 32);
        return area;
    };
    // Without this a probe that drew nothing would match itself in every case, black against
    // black.
    ASSERT_NE(LitBox(reference, device.Width()).right, 0) << "the probe draws";

    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Back to the defaults first, so that the caller's states are changes the device applies.
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        sprite->End();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0);
        SetCallerStates(device.get(), checker, white, stream);
        DrawProbe(device.get());                                     // the device has applied the caller's states once
        device->SetStreamSource(0, stream, 8, sizeof(ProbeVertex));  // which the probe's draw let go
        // The probe's draw dropped the index buffer as well, so it is bound again before the
        // snapshot.
        device->SetIndices(indexBuffer);
        // Removes the first probe. It adds to what lies beneath, so without this clear the second
        // one would come out brighter than the reference.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kBlack, 1.0f, 0);
        const std::vector<StateEntry> before = EveryState(device.get());
        each.batch();
        const std::vector<StateEntry> after = EveryState(device.get());
        ASSERT_EQ(before.size(), after.size());
        // Goes through all entries without stopping, so one run names every state that moved.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(before[i] == after[i]) << before[i].name << " changed";
        // The getters could answer correctly while the device draws with something else, so the
        // same quad is drawn again and compared by its pixels.
        DrawProbe(device.get());
        EXPECT_EQ(probeArea(device.Pixels()), probeArea(reference)) << "the next draw sees the caller's states";
    }
    indexBuffer->Release();
    stream->Release();
    font->Release();
}

TEST_F(SpriteTest, DrawsAreClippedToTheViewportOfTheFlush) {
    const D3DVIEWPORT9 clip = {0, 0, 12, 64, 0.0f, 1.0f};
    const D3DXVECTOR3 at(8, 8, 0);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(white, nullptr, nullptr, &at, kWhite);  // x 8..15
    // Changed after the draw was queued: the viewport in force at End does the clipping.
    // Unclipped, the quad would reach a right side of 16.
    device->SetViewport(&clip);
    sprite->End();
    EXPECT_EQ(LitBox(device.Pixels(), device.Width()).right, 12);
}

TEST_F(SpriteTest, CallsAreRecordedInOrder) {
    d3d9test::ClearRecordedCalls();
    d3d9test::StartRecording();
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 3, 4, 0);
    const RECT source = {0, 0, 2, 1};
    const D3DXVECTOR3 centre(1, 0, 0), position(7, 8, 0);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->SetTransform(&move);
    sprite->Draw(checker, &source, &centre, &position, 0x80112233u);
    sprite->Flush();
    sprite->End();
    d3d9test::StopRecording();

    // The device calls the sprite makes for itself stay out of the log.
    const std::vector<d3d9test::RecordedCall> calls = d3d9test::RecordedCalls();
    ASSERT_EQ(calls.size(), 5u);
    for (const auto& call : calls)
        EXPECT_EQ(call.object, sprite);
    EXPECT_EQ(calls[0].name, "Sprite.Begin");
    // 0x10 is D3DXSPRITE_ALPHABLEND.
    EXPECT_EQ(calls[0].args, std::vector<int64_t>{0x10});
    EXPECT_EQ(calls[1].name, "Sprite.SetTransform");
    ASSERT_EQ(calls[1].values.size(), 16u);
    // The matrix is logged row by row, so index 12 is _41, the move along x.
    EXPECT_EQ(calls[1].values[12], 3.0f);
    EXPECT_EQ(calls[2].name, "Sprite.Draw");
    EXPECT_EQ(calls[2].args,
              (std::vector<int64_t>{int64_t(reinterpret_cast<intptr_t>(checker)), 1, 0, 0, 2, 1, 0x80112233}));
    // The centre comes first, then the position.
    EXPECT_EQ(calls[2].values, (std::vector<float>{1, 0, 0, 7, 8, 0}));
    EXPECT_EQ(calls[3].name, "Sprite.Flush");
    EXPECT_EQ(calls[4].name, "Sprite.End");
}

TEST_F(SpriteTest, SurvivesALostAndResetDeviceWithItsCounters) {
    // Closes the scene that SetUp opened, before the device is lost.
    device->EndScene();
    d3d9test::LoseDeviceNow(device.get());
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(FAILED(device.Reset())) << "the sprite still holds device objects";
    // The sprite must drop its device objects before the reset can succeed, and may take them up
    // again only after it.
    EXPECT_EQ(sprite->OnLostDevice(), D3D_OK);
    ASSERT_EQ(device.Reset(), D3D_OK);
    EXPECT_EQ(sprite->OnResetDevice(), D3D_OK);

    // The frame and the scene start afresh after the reset. The white texture is used again as it
    // is, since managed textures survive a reset.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    device->BeginScene();
    const D3DXVECTOR3 at(4, 4, 0);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    sprite->Draw(white, nullptr, nullptr, &at, kRed);
    ASSERT_EQ(sprite->End(), D3D_OK);
    EXPECT_EQ(At(device.Pixels(), 5, 5), kRed);

    auto counters = d3dxtest::GetLifecycleCounters(sprite);
    EXPECT_EQ(counters.lostDevice, 1);
    EXPECT_EQ(counters.resetDevice, 1);
    // Neither losing nor resetting the device counts as a release, which makes the next count
    // start from 0.
    EXPECT_EQ(counters.releases, 0);
    sprite->AddRef();
    // Release returns the references that remain: 1 here, with the sprite still alive, and 0
    // below, where it is destroyed.
    EXPECT_EQ(sprite->Release(), 1u);
    EXPECT_EQ(d3dxtest::GetLifecycleCounters(sprite).releases, 1);
    const int destroyed = d3dxtest::GetDestroyedCount(d3dxtest::Creation::Sprite);
    EXPECT_EQ(sprite->Release(), 0u);
    // TearDown releases whatever is not null, so the pointer is cleared once the sprite is gone.
    sprite = nullptr;
    EXPECT_EQ(d3dxtest::GetDestroyedCount(d3dxtest::Creation::Sprite), destroyed + 1);
}

// A long run makes sprites without end: the counters must keep nothing for those already gone.
TEST_F(SpriteTest, SpritesThatAreGoneLeaveNothingBehind) {
    const auto makeAndDrop = [&](int count) {
        // All sprites of a round are alive together before the first is dropped, so lists of live
        // objects grow to the full count.
        std::vector<ID3DXSprite*> made(count, nullptr);
        for (ID3DXSprite*& one : made)
            ASSERT_EQ(D3DXCreateSprite(device.get(), &one), D3D_OK);
        for (ID3DXSprite* one : made) {
            // Gives each sprite a counted event before it goes, so that there is something to
            // forget.
            one->OnLostDevice();
            one->Release();
        }
    };
    // A small first round gets one-time allocations out of the way before the baseline is taken.
    makeAndDrop(10);
    // The bytes in use on the C library's heap.
    const size_t before = mallinfo2().uordblks;
    makeAndDrop(2000);
    // The device's lists may keep the capacity they grew to (16 KB here); an entry kept for each
    // sprite gone would be several times that.
    EXPECT_LT(mallinfo2().uordblks, before + 48 * 1024);
}

TEST_F(SpriteTest, CreationFailsOnTheHookOnly) {
    d3dxtest::FailNextCreations(d3dxtest::Creation::Sprite, 1);
    // Deliberately not null and never followed: finding null afterwards proves that the failed
    // call wrote to it.
    ID3DXSprite* failed = reinterpret_cast<ID3DXSprite*>(1);
    EXPECT_TRUE(FAILED(D3DXCreateSprite(device.get(), &failed)));
    EXPECT_EQ(failed, nullptr);
    ID3DXSprite* made = nullptr;
    // One failure was armed and is spent, so the next creation succeeds.
    ASSERT_EQ(D3DXCreateSprite(device.get(), &made), D3D_OK);
    ASSERT_NE(made, nullptr);
    made->Release();
    EXPECT_EQ(D3DXCreateSprite(nullptr, &made), D3DERR_INVALIDCALL);
}

}  // namespace
