// Pixels the fixed-function pipeline produces on a 16 × 16 back buffer.
#include "DeviceTestFixture.h"

#include <cmath>
#include <cstring>

namespace {

// SetRenderState takes a DWORD even for float states, so the bit pattern is passed and not the
// converted value: 100.f becomes 0x42C80000, not 100. Copying the bytes avoids reading a float
// through a pointer of another type.
DWORD Bits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The empty braces zero all sixteen elements, so only the diagonal needs setting. Tests then
// change single elements of the result.
D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.f;
    return m;
}

TEST_F(DeviceTest, PreTransformedQuadCoversExactlyItsPixels) {
    Use2D();
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0), D3D_OK);
    // The right and bottom bounds are exclusive: columns 3 to 8 and rows 5 to 11, 42 pixels in
    // all.
    FillPixels(3, 5, 9, 12, 0xFFFFFFFF);
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 3 && x < 9 && y >= 5 && y < 12;
            // The whole target is compared, so a quad shifted by one pixel fails on both sides.
            // The mask leaves alpha out.
            EXPECT_EQ(frame[y * kWidth + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

TEST_F(DeviceTest, ViewportOffsetsNothingButClipsPreTransformedDraws) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    const D3DVIEWPORT9 viewport = {4, 4, 8, 8, 0.f, 1.f};
    // Set after the clear, because Direct3D limits Clear to the viewport and the pixels outside it
    // must be black too.
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    FillPixels(2, 2, 6, 6, 0xFFFF0000);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);  // positions stay render-target pixels
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0u);         // outside the viewport
    // Pixel (6, 6) is inside the viewport but past the quad. It would be red if the viewport's
    // origin were added to the positions, moving the quad to [6, 10).
    EXPECT_EQ(Pixel(6, 6) & 0xFFFFFF, 0u);
}

TEST_F(DeviceTest, DepthTestAndWrite) {
    Use2D();
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Depth is cleared to 1, the far end, so the first quad on each half passes the test.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    // Left half: a near red quad, then a far green one behind it.
    FillPixels(0, 0, 8, 16, 0xFFFF0000, 0.2f);
    // 0.8 is farther than the stored 0.2, so the green is rejected and the left half stays red.
    FillPixels(0, 0, 8, 16, 0xFF00FF00, 0.8f);
    // Right half: a near blue quad drawn without depth writes does not hide the far green one.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    FillPixels(8, 0, 16, 16, 0xFF0000FF, 0.2f);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // The blue quad left the depth at 1 here, so 0.8 passes and green covers the blue.
    FillPixels(8, 0, 16, 16, 0xFF00FF00, 0.8f);
    // With the test off the far quad lands anyway.
    FillPixels(0, 12, 4, 16, 0xFFFF0000, 0.2f);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // At 0.9 this quad would fail against the stored 0.2, so yellow in row 15 shows that no test
    // took place.
    FillPixels(0, 14, 4, 16, 0xFFFFFF00, 0.9f);
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(12, 3) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(1, 15) & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(DeviceTest, AlphaBlendingOfTwoQuads) {
    struct Case {
        DWORD src, dest;
        uint32_t expected;
    };
    // Red below, green with alpha 0x80 above.
    const Case cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x7F8000}, {D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFF00},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x000000},        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0x000000},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFF8000},
    };
    // Worked for the first row: source alpha 0x80 is 128/255, so green gives 255 * 128/255 = 0x80
    // and the red below keeps 255 * 127/255 = 0x7F. In the two rows that multiply source by
    // destination, pure red and pure green have no channel in common, so the result is black.
    Use2D();
    for (const Case& c : cases) {
        // Blending goes off first so that the red background lands as it is, whatever factors the
        // previous case left set.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        FillPixels(0, 0, 16, 16, 0xFFFF0000);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, c.src);
        device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        FillPixels(4, 4, 12, 12, 0x8000FF00);
        EXPECT_TRUE(ColorNear(Pixel(8, 8), c.expected, 2)) << c.src << " " << c.dest;
        // A pixel outside the small quad must keep the background, so the blend touched just the
        // area drawn.
        EXPECT_EQ(Pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    }
}

TEST_F(DeviceTest, AlphaTestDiscardsBelowTheReference) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The two quads sit on either side of the limit: 0x7F fails the comparison, and 0x80 is equal
    // and passes.
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    FillPixels(0, 0, 8, 16, 0x7FFFFFFF);
    FillPixels(8, 0, 16, 16, 0x80FFFFFF);
    // Black is the clear colour, so the rejected quad wrote no colour at all.
    EXPECT_EQ(Pixel(3, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(12, 3) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(DeviceTest, ScissorLimitsDrawsAndClears) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    const RECT scissor = {4, 6, 10, 9};
    ASSERT_EQ(device->SetScissorRect(&scissor), D3D_OK);
    // The rectangle takes effect with this state on; from here it bounds clears as well as draws.
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    FillPixels(0, 0, 16, 16, 0xFFFFFFFF);
    const RECT corner = {0, 0, 2, 2};
    device->SetScissorRect(&corner);
    // The clear is held to the 2 x 2 corner; without the scissor it would wipe the white area
    // drawn just before.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    FillPixels(14, 14, 16, 16, 0xFF00FF00);  // off again: draws anywhere
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < kHeight; ++y) {
        // The three areas do not overlap, so the order of these checks does not matter. Every
        // other pixel has to be black.
        for (int x = 0; x < kWidth; ++x) {
            uint32_t expected = 0;
            if (x >= 4 && x < 10 && y >= 6 && y < 9)
                expected = 0xFFFFFF;
            if (x < 2 && y < 2)
                expected = 0x0000FF;
            if (x >= 14 && y >= 14)
                expected = 0x00FF00;
            EXPECT_EQ(frame[y * kWidth + x] & 0xFFFFFF, expected) << x << "," << y;
        }
    }
}

TEST_F(DeviceTest, PointSampledTexelsLandOnTheirPixels) {
    // A 4 × 4 texture drawn 1:1 at (6, 2) and at twice the size at (0, 8).
    std::vector<uint32_t> texels(16);
    // Each texel gets its own colour, so a misplaced one shows up as a mismatch. Texel 5 is
    // 0xFF50AF05: red 5 * 16 = 0x50, green 255 - 80 = 0xAF, blue 5.
    for (int i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | i;
    IDirect3DTexture9* texture = MakeTexture(4, 4, texels);
    ASSERT_NE(texture, nullptr);
    Use2D();
    device->SetTexture(0, texture);
    // Takes the texture's colour alone, so the frame can be compared with the texels directly.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Point filtering returns texels unblended; with linear filtering the enlarged copy would mix
    // neighbours.
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    FillPixels(6, 2, 10, 6, 0xFFFFFFFF);
    FillPixels(0, 8, 8, 16, 0xFFFFFFFF);
    const std::vector<uint32_t> frame = Frame();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // All 32 bits are compared here, alpha included.
            EXPECT_EQ(frame[(2 + y) * kWidth + 6 + x], texels[y * 4 + x]) << x << "," << y;
            // At twice the size each texel covers 2 x 2 pixels, and this reads the lower left of
            // them. Texel (3, 2) is looked up at column 6, row 8 + 4 + 1 = 13.
            EXPECT_EQ(frame[(8 + 2 * y + 1) * kWidth + 2 * x], texels[y * 4 + x]) << x << "," << y;
        }
    }
    // The stage lets go of the texture before the test gives up its own reference.
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(DeviceTest, TextureStageOperations) {
    struct Case {
        const char* name;
        DWORD colorOp, arg1, arg2;
        DWORD stage1Op;  // D3DTOP_DISABLE, or an operation of stage 1 on the current colour and TFACTOR
        uint32_t expected;
    };
    // The values make each operation tell: modulate gives FF * 80, 80 * FF and 00 * FF, so
    // 0x808000; add saturates every channel to FF; the complement of FF8000 is 007FFF. In stage 1,
    // FF8000 times the factor's 808080 is 804000.
    const uint32_t texel = 0xFFFF8000, diffuse = 0xFF80FFFF, factor = 0xFF808080;
    const Case cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, 0x808000},
        {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0xFF8000},
        {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x80FFFF},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0xFFFFFF},
        {"complement", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, D3DTOP_DISABLE, 0x007FFF},
        {"stage 1 modulates stage 0", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, 0x804000},
    };
    IDirect3DTexture9* texture = MakeTexture(2, 2, std::vector<uint32_t>(4, texel));
    ASSERT_NE(texture, nullptr);
    Use2D();
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    for (const Case& c : cases) {
        // Every state that varies is written for each case, so no row depends on the one before
        // it.
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        // D3DTOP_DISABLE ends the chain here, and stage 0's result goes to the target. The
        // arguments set below then have no effect.
        device->SetTextureStageState(1, D3DTSS_COLOROP, c.stage1Op);
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        // Stage 1 passes alpha through unchanged, so the case varies colour alone.
        device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        FillPixels(0, 0, 16, 16, diffuse);
        EXPECT_TRUE(ColorNear(Pixel(7, 7), c.expected, 2)) << c.name;
    }
    // Alpha: texture alpha × diffuse alpha.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    FillPixels(0, 0, 16, 16, 0x80FFFFFF);
    // Alpha is FF * 80 = 80, so FF8000 at about half strength over black gives 804000.
    EXPECT_TRUE(ColorNear(Pixel(7, 7), 0x804000, 2));
    // Without a texture the default stage yields the vertex colour.
    device->SetTexture(0, nullptr);
    // Blending from the alpha check must be off, so that the vertex colour arrives exactly as
    // given.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    FillPixels(0, 0, 16, 16, 0xFF123456);
    EXPECT_EQ(Pixel(7, 7) & 0xFFFFFF, 0x123456u);
    texture->Release();
}

TEST_F(DeviceTest, LinearFogAtKnownDepths) {
    // Untransformed black quads at view depths 25 and 75 under an orthographic projection over
    // depths 0..100, white linear table fog from 0 to 100.
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    };
    // With lighting off, the vertex colours are used as they are.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // The flags describe the struct above: three floats of position, then a 4-byte colour. The two
    // must change together.
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    D3DMATRIX projection = Identity();
    // Depth is divided by 100, so 25 and 75 land at 0.25 and 0.75, inside the clip range, while x
    // and y stay in clip units.
    projection._33 = 1.f / 100.f;
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    // Start and end are float states, so they go through Bits; a plain 100 would be read as a tiny
    // float.
    device->SetRenderState(D3DRS_FOGSTART, Bits(0.f));
    device->SetRenderState(D3DRS_FOGEND, Bits(100.f));
    const struct {
        float depth, left, right;
        int expected;
    } quads[] = {{25.f, -1.f, 0.f, 64}, {75.f, 0.f, 1.f, 191}};
    for (const auto& q : quads) {
        // One quad fills the left half and the other the right half, so both results are still in
        // the frame when it is read.
        const Vertex quad[4] = {{q.left, 1.f, q.depth, 0xFF000000},
                                {q.right, 1.f, q.depth, 0xFF000000},
                                {q.right, -1.f, q.depth, 0xFF000000},
                                {q.left, -1.f, q.depth, 0xFF000000}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    }
    // The quads are black and the fog is white, so a channel is the fog's share: 25/100 * 255 is
    // about 64, and 75/100 * 255 about 191.
    EXPECT_NEAR(Channel(Pixel(4, 8), 0), 64, 3);
    EXPECT_NEAR(Channel(Pixel(12, 8), 0), 191, 3);
}

TEST_F(DeviceTest, DirectionalLightOnATriangle) {
    struct Case {
        float angle;  // between the light and the surface normal, degrees
        float scale;  // the expected diffuse factor
    };
    // The factor is the cosine of the angle: 1 at 0 degrees, 0.5 at 60. At 120 the cosine is -0.5
    // and counts as 0, because light from behind must not darken the surface.
    const Case cases[] = {{0.f, 1.f}, {60.f, 0.5f}, {120.f, 0.f}};
    D3DMATERIAL9 material{};
    material.Diffuse = {1.f, 0.5f, 0.25f, 1.f};
    material.Ambient = {1.f, 1.f, 1.f, 1.f};
    device->SetMaterial(&material);
    // A white material ambient passes this on whole, so 0x20 is the floor of each channel even
    // when the light adds nothing.
    device->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    struct Vertex {
        float x, y, z, nx, ny, nz;
    };
    // Facing the viewer (−z in a left-handed view).
    const Vertex triangle[3] = {{-1, -1, 0.5f, 0, 0, -1}, {-1, 3, 0.5f, 0, 0, -1}, {3, -1, 0.5f, 0, 0, -1}};
    for (const Case& c : cases) {
        const float radians = c.angle * 3.14159265f / 180.f;
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.f, 1.f, 1.f, 1.f};
        // At 0 degrees the light travels along +z, straight against the normal of -z. Larger
        // angles turn it sideways in the xz plane.
        light.Direction = {std::sin(radians), 0.f, std::cos(radians)};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(Vertex)), D3D_OK);
        const int ambient = 0x20;
        // At 60 degrees the sums are 32 + 127, 32 + 63 and 32 + 31, so 0x9F5F3F. At 0 degrees red
        // would be 287, hence the cap at 255. The casts drop fractions, which the tolerance of 3
        // absorbs.
        const uint32_t expected = D3DCOLOR_XRGB(std::min(255, ambient + static_cast<int>(255 * c.scale)),
                                                std::min(255, ambient + static_cast<int>(127.5f * c.scale)),
                                                std::min(255, ambient + static_cast<int>(63.75f * c.scale)));
        EXPECT_TRUE(ColorNear(Pixel(8, 8), expected, 3)) << c.angle;
    }
}

// Draw after draw as a renderer issues them: a light set once stays through new world matrices, a
// light switched off, lighting turned off and on, a material changed alone, a texture swapped for
// another of the same kind, each seen in the next draw's pixels.
TEST_F(DeviceTest, StateChangedBetweenDrawsReachesTheNextDraw) {
    D3DMATERIAL9 white{};
    white.Diffuse = {1.f, 1.f, 1.f, 1.f};
    // The two materials differ in diffuse alone; ambient and emissive stay zero, so an unlit draw
    // is black.
    D3DMATERIAL9 red = white;
    red.Diffuse = {1.f, 0.f, 0.f, 1.f};
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.f, 1.f, 1.f, 1.f};
    light.Direction = {0.f, 0.f, 1.f};
    IDirect3DTexture9* green = MakeTexture(1, 1, {0xFF00FF00u});
    IDirect3DTexture9* blue = MakeTexture(1, 1, {0xFF0000FFu});
    ASSERT_TRUE(green && blue);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    // The light is described once, before the loop. The steps only switch it on and off, so its
    // settings have to survive that and every new world matrix.
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    struct Vertex {
        float x, y, z, nx, ny, nz, u, v;
    };
    // A quad over the left or the right half of the target, facing the light, moved by the world.
    const Vertex quad[4] = {{-1, -1, 0.5f, 0, 0, -1, 0, 0},
                            {0, -1, 0.5f, 0, 0, -1, 0, 0},
                            {0, 1, 0.5f, 0, 0, -1, 0, 0},
                            {-1, 1, 0.5f, 0, 0, -1, 0, 0}};
    struct Step {
        float shift;  // of the quad, in clip units: 0 the left half, 1 the right half
        const D3DMATERIAL9* material;
        IDirect3DTexture9* texture;
        BOOL lighting, lightOn;
        uint32_t expected;  // at the quad's centre
    };
    // Each step changes little from the one before, so a stale state gives a wrong colour. With
    // the light off the red material turns black; with lighting off it is ignored, and the quad is
    // white for lack of a vertex colour. The last three steps swap the textures back and forth.
    const Step steps[] = {
        {0.f, &white, nullptr, TRUE, TRUE, 0xFFFFFF}, {1.f, &white, nullptr, TRUE, TRUE, 0xFFFFFF},
        {0.f, &red, nullptr, TRUE, TRUE, 0xFF0000},   {1.f, &red, nullptr, TRUE, FALSE, 0x000000},
        {0.f, &red, nullptr, FALSE, TRUE, 0xFFFFFF},  {1.f, &red, nullptr, TRUE, TRUE, 0xFF0000},
        {0.f, &white, green, TRUE, TRUE, 0x00FF00},   {1.f, &white, blue, TRUE, TRUE, 0x0000FF},
        {0.f, &white, green, TRUE, TRUE, 0x00FF00},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& step = steps[i];
        D3DMATRIX world{};
        world._11 = world._22 = world._33 = world._44 = 1.f;
        // Direct3D multiplies row vectors, so translation sits in the fourth row. A shift of 1
        // moves x from [-1, 0] to [0, 1], the right half.
        world._41 = step.shift;
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetMaterial(step.material);
        device->SetTexture(0, step.texture);
        device->SetRenderState(D3DRS_LIGHTING, step.lighting);
        device->LightEnable(0, step.lightOn);
        // Grey is none of the expected colours, so a draw that went missing cannot pass for the
        // black step.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.f, 0);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
        // The middle of the half drawn: column 4 or column 12 of 16.
        const int x = step.shift == 0.f ? kWidth / 4 : 3 * kWidth / 4;
        EXPECT_TRUE(ColorNear(Pixel(x, kHeight / 2), step.expected, 2)) << "step " << i;
        // The mirrored column lies in the other half. It must still be the exact clear colour, so
        // a quad drawn with the previous step's matrix is caught.
        EXPECT_TRUE(ColorNear(Pixel(kWidth - x, kHeight / 2), 0x808080, 0)) << "step " << i;
    }
    device->SetTexture(0, nullptr);
    green->Release();
    blue->Release();
}

// The device sends OpenGL only the states that differ from what it sent last; a state changed and
// put back before the next draw must still draw as set, and so must the states that a clear or a
// texture upload changes in OpenGL behind the recorded values.
TEST_F(DeviceTest, StatesPutBackOrChangedBehindTheDeviceDrawAsRecorded) {
    Use2D();
    IDirect3DTexture9* green = MakeTexture(1, 1, {0xFF00FF00u});
    IDirect3DTexture9* blue = MakeTexture(1, 1, {0xFF0000FFu});
    ASSERT_TRUE(green && blue);
    // Clears to black and then covers the target in white, so the pixel read next shows the
    // current write mask and texture stage, not an earlier draw.
    const auto fill = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.f, 0);
        FillPixels(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
    };

    // Only red is written; the clear writes every channel, and the next draw still writes red only.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
    fill();
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFF0000, 0));
    // The second round starts after a draw that used the mask. White here would mean that the
    // clear's full mask was still in force.
    fill();
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0xFF0000, 0)) << "after a clear";
    // Turns all four channels back on for the checks that follow.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);

    // A clear of one rectangle scissors in OpenGL; the draw after it covers the whole target.
    const D3DRECT corner = {0, 0, 4, 4};
    device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF000000u, 1.f, 0);
    FillPixels(0, 0, kWidth, kHeight, 0xFF808080u);
    // Pixel (12, 12) lies outside the cleared corner, so it would miss the grey if the clear's
    // rectangle still applied.
    EXPECT_TRUE(ColorNear(Pixel(12, 12), 0x808080, 0));

    // States changed and put back with no draw between.
    device->SetTexture(0, green);
    // White vertices times the green texel give green, the reference for the two checks below.
    fill();
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x00FF00, 0));
    // This line and the four after it change five states; the next five put the same states back.
    // No draw comes between, so none of the middle values may show.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetTexture(0, blue);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    device->SetTexture(0, green);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    fill();
    // Blue would mean that the texture in between stuck, and white that the stage still took the
    // vertex colour.
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x00FF00, 0)) << "put back";

    // A texture made and filled binds itself in OpenGL; the stage still samples its own texture.
    IDirect3DTexture9* red = MakeTexture(1, 1, {0xFFFF0000u});
    ASSERT_NE(red, nullptr);
    // The red texture is never set on a stage, so red pixels would mean that its upload had
    // replaced the stage's own texture.
    fill();
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x00FF00, 0)) << "after another texture's upload";

    device->SetTexture(0, nullptr);
    red->Release();
    green->Release();
    blue->Release();
}

TEST_F(DeviceTest, VertexColourAsEmissive) {
    device->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // The material is all zero and the test enables no light, so the vertex colour, taken as
    // emissive, is the sole source of colour.
    D3DMATERIAL9 material{};
    device->SetMaterial(&material);
    device->SetFVF(kLitFvf);
    // The triangle reaches past the clip range and covers the whole target, with the same colour
    // at all three corners.
    const LitVertex triangle[3] = {
        {-1, -1, 0.5f, 0, 0, -1, 0xFF336699}, {-1, 3, 0.5f, 0, 0, -1, 0xFF336699}, {3, -1, 0.5f, 0, 0, -1, 0xFF336699}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex)), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(8, 8), 0x336699, 1));
}

TEST_F(DeviceTest, CullingFollowsDirect3DWinding) {
    Use2D();
    // Clockwise on screen is Direct3D's front face.
    const ScreenVertex clockwise[3] = {
        {0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {16, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {0, 16, 0, 1, 0xFFFFFFFF, 0, 0}};
    const struct {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CCW, true}, {D3DCULL_CW, false}};
    for (const auto& c : cases) {
        // Each case starts from black; otherwise the pixels of the case before would make a culled
        // triangle look drawn.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(ScreenVertex));
        // Pixel (3, 3) is well inside the triangle, whose long side runs from (16, 0) to (0, 16).
        EXPECT_EQ((Pixel(3, 3) & 0xFFFFFF) != 0, c.drawn) << c.cull;
    }
}

TEST_F(DeviceTest, WireframeDrawsOnlyEdges) {
    Use2D();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    FillPixels(2, 2, 14, 14, 0xFFFFFFFF);
    // The top edge lies on a pixel boundary: either row next to it may take it.
    EXPECT_NE((Pixel(8, 1) | Pixel(8, 2)) & 0xFFFFFF, 0u);
    // This pixel is inside the square and off both of its diagonals, so neither the outline nor
    // the edge shared by the two triangles lights it.
    EXPECT_EQ(Pixel(5, 9) & 0xFFFFFF, 0u);
}

TEST_F(DeviceTest, PrimitiveTypesFromBuffers) {
    Use2D();
    // Four vertices at the corners of the pixels [4, 12).
    ScreenVertex corners[4];
    // In Direct3D 9 pixel centres lie at whole coordinates for pre-transformed vertices, so edges
    // at 3.5 and 11.5 enclose pixels 4 to 11.
    Rect(corners, 3.5f, 3.5f, 11.5f, 11.5f, 0xFFFFFFFF);
    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(sizeof corners, 0, kScreenFvf, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
    void* data = nullptr;
    // An offset and size of 0 lock the entire buffer.
    ASSERT_EQ(vertices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, corners, sizeof corners);
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    IDirect3DIndexBuffer9* indices = nullptr;
    // The corners run around the square, so the two triangles share the diagonal from corner 0 to
    // corner 2.
    const uint16_t list[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(device->CreateIndexBuffer(sizeof list, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr), D3D_OK);
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, list, sizeof list);
    ASSERT_EQ(indices->Unlock(), D3D_OK);
    // Both buffers stay bound through the loop; the cases that are not indexed simply leave the
    // index buffer unused.
    device->SetStreamSource(0, vertices, 0, sizeof(ScreenVertex));
    device->SetIndices(indices);

    struct Case {
        const char* name;
        D3DPRIMITIVETYPE type;
        UINT count;
        bool indexed;
        int x, y;       // a pixel that must be lit
        bool interior;  // whether the middle of the quad is lit
    };
    // A count is in primitives, not vertices: a fan of 2 reads four vertices, a list of 2 reads
    // six indices and a line strip of 1 reads two vertices.
    const Case cases[] = {
        {"fan", D3DPT_TRIANGLEFAN, 2, false, 8, 8, true},
        {"indexed list", D3DPT_TRIANGLELIST, 2, true, 8, 8, true},
        {"first triangle only", D3DPT_TRIANGLELIST, 1, true, 10, 5, false},
        {"line strip along the top", D3DPT_LINESTRIP, 1, false, 7, 3, false},
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        // The indexed form starts at index 0 with no base offset and names all four vertices as
        // the range it may use.
        const HRESULT result = c.indexed ? device->DrawIndexedPrimitive(c.type, 0, 0, 4, 0, c.count)
                                         : device->DrawPrimitive(c.type, 0, c.count);
        ASSERT_EQ(result, D3D_OK) << c.name;
        EXPECT_EQ(Pixel(c.x, c.y) & 0xFFFFFF, 0xFFFFFFu) << c.name;
        // Pixel (6, 9) is in the lower left half, which belongs to the second triangle. That is
        // why the case with one triangle lights (10, 5) but not this pixel.
        EXPECT_EQ((Pixel(6, 9) & 0xFFFFFF) != 0, c.interior) << c.name;
    }
    // A strip through user memory and indexed user memory.
    const ScreenVertex strip[4] = {corners[0], corners[1], corners[3], corners[2]};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_EQ(Pixel(6, 9) & 0xFFFFFF, 0xFFFFFFu);
    // Cleared again, so the white pixel below comes from the indexed draw and not from the strip.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, list, D3DFMT_INDEX16, corners,
                                             sizeof(ScreenVertex)),
              D3D_OK);
    EXPECT_EQ(Pixel(6, 9) & 0xFFFFFF, 0xFFFFFFu);
    // The pixel diagonally past the last one covered stays black, so the far edges are exclusive
    // here too.
    EXPECT_EQ(Pixel(12, 12) & 0xFFFFFF, 0u);

    // Draws past the end of a buffer are refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1), D3DERR_INVALIDCALL);
    indices->Release();
    vertices->Release();
}

TEST_F(DeviceTest, UserMemoryDrawsRefuseCountsPastThirtyTwoBits) {
    Use2D();
    ScreenVertex corners[4];
    Rect(corners, 3.5f, 3.5f, 11.5f, 11.5f, 0xFFFFFFFF);
    const uint16_t list[6] = {0, 1, 2, 0, 2, 3};
    // Recording copies the vertices a draw names, so a wrapped range would be read as it stands.
    d3d9test::StartRecording();
    struct Case {
        const char* name;
        UINT minVertex, vertices, primitives;
    };
    // Each row overflows in one place. 0xFFFFFFFF + 2 wraps to 1, so the end of the range looks
    // small. 0x55555556 * 3 is 2^32 + 2 and wraps to 2, so over a billion triangles would seem to
    // need two indices.
    const Case cases[] = {
        {"vertex range wraps", 0xFFFFFFFFu, 2, 2},
        {"vertex count of the triangles wraps", 0, 4, 0x55555556u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, c.minVertex, c.vertices, c.primitives, list,
                                                 D3DFMT_INDEX16, corners, sizeof(ScreenVertex)),
                  D3DERR_INVALIDCALL)
            << c.name;
    }
    // The same product, 2 after wrapping, for a draw without indices; there it counts vertices.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0x55555556u, corners, sizeof(ScreenVertex)),
              D3DERR_INVALIDCALL);
    // Recording is switched through free functions and not through this device, so the test turns
    // it off and drops what was recorded before it ends.
    d3d9test::StopRecording();
    d3d9test::ClearRecordedCalls();
}

TEST_F(DeviceTest, SamplerAddressModes) {
    // A 2 × 1 texture, left red and right green, over a quad with u from 0 to 2.
    IDirect3DTexture9* texture = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
    ASSERT_NE(texture, nullptr);
    Use2D();
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Over four pixels u is 0.25, 0.75, 1.25 and 1.75, so the last two lie outside the texture.
    // Wrapping gives 0.25 and 0.75, red and green; clamping holds both at the green edge;
    // mirroring gives 0.75 and 0.25, green and red.
    const struct {
        DWORD address;
        uint32_t third, fourth;  // pixels 2 and 3 of the four drawn
    } cases[] = {{D3DTADDRESS_WRAP, 0xFF0000, 0x00FF00},
                 {D3DTADDRESS_CLAMP, 0x00FF00, 0x00FF00},
                 {D3DTADDRESS_MIRROR, 0x00FF00, 0xFF0000}};
    for (const auto& c : cases) {
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
        ScreenVertex quad[4];
        // Covers pixels 0 to 3 of the top row. Each case paints the same four pixels over, so no
        // clear is needed between them.
        Rect(quad, -0.5f, -0.5f, 3.5f, 0.5f, 0xFFFFFFFF);
        // Vertices 1 and 2 form the right edge; doubling their u makes the texture span two
        // repeats.
        quad[1].u = quad[2].u = 2.f;
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
        // The first two pixels lie inside the texture, so they are the same in every mode.
        EXPECT_EQ(Pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << c.address;
        EXPECT_EQ(Pixel(1, 0) & 0xFFFFFF, 0x00FF00u) << c.address;
        EXPECT_EQ(Pixel(2, 0) & 0xFFFFFF, c.third) << c.address;
        EXPECT_EQ(Pixel(3, 0) & 0xFFFFFF, c.fourth) << c.address;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(DeviceTest, CoordinateIndexTransformAndGeneration) {
    // Four texels in a row: red, green, blue, white.
    IDirect3DTexture9* texture = MakeTexture(4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE(texture, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    // Clamping keeps coordinates at the ends of the range from wrapping round to the texel at the
    // opposite side.
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    // XYZ with two coordinate sets (28 bytes): set 0 picks red, set 1 picks blue.
    struct Vertex {
        float x, y, z, u0, v0, u1, v1;
    };
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX2);
    // The four corners share their coordinates, so the whole quad shows one texel: 0.1 * 4 = 0.4
    // falls in texel 0, and 0.6 * 4 = 2.4 in texel 2.
    const Vertex quad[4] = {{-1, 1, 0.5f, 0.1f, 0.5f, 0.6f, 0.5f},
                            {1, 1, 0.5f, 0.1f, 0.5f, 0.6f, 0.5f},
                            {1, -1, 0.5f, 0.1f, 0.5f, 0.6f, 0.5f},
                            {-1, -1, 0.5f, 0.1f, 0.5f, 0.6f, 0.5f}};
    // A failed ASSERT leaves just this lambda, so the pixel checks after the call still run.
    auto draw = [&] { ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK); };
    draw();
    EXPECT_EQ(Pixel(8, 8) & 0xFFFFFF, 0xFF0000u);
    // The stage now reads the second coordinate set. It stays selected for the transform check
    // below.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
    draw();
    EXPECT_EQ(Pixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    // A texture transform of two coordinates: translation sits in the third row.
    D3DMATRIX shift = Identity();
    // With set 1 still selected, u becomes 0.6 + 0.25 = 0.85, and 0.85 * 4 = 3.4 falls in texel 3,
    // white.
    shift._31 = 0.25f;
    device->SetTransform(D3DTS_TEXTURE0, &shift);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    draw();
    EXPECT_EQ(Pixel(8, 8) & 0xFFFFFF, 0xFFFFFFu);
    // Camera-space positions as coordinates: u = x * 0.5 + 0.5 across the screen.
    D3DMATRIX fromPosition{};
    // Positions have three components, so translation is back in the fourth row. The x range of -1
    // to 1 maps to u from 0 to 1, and v is 0.5 everywhere.
    fromPosition._11 = 0.5f;
    fromPosition._41 = 0.5f;
    fromPosition._42 = 0.5f;
    fromPosition._44 = 1.f;
    device->SetTransform(D3DTS_TEXTURE0, &fromPosition);
    // Replaces the choice of set 1. The two-coordinate transform flag stays on, so the new matrix
    // is applied to the generated coordinates.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    draw();
    // u is about the column over 16, and each texel spans four columns: 1/16 is in the red
    // quarter, 5/16 in the green, 9/16 in the blue and 14/16 in the white.
    EXPECT_EQ(Pixel(1, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Pixel(5, 8) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(9, 8) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Pixel(14, 8) & 0xFFFFFF, 0xFFFFFFu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(DeviceTest, ClipDepthRunsFromZeroToOne) {
    // Untransformed quads under identity matrices: depth is z itself, kept only inside [0, 1].
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    };
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // Both ends of the range count as inside. The row at -0.25 tells Direct3D's range from
    // OpenGL's usual one of -1 to 1, which would keep that quad.
    const struct {
        float z;
        bool drawn;
    } cases[] = {{-0.25f, false}, {0.f, true}, {0.5f, true}, {1.f, true}, {1.25f, false}};
    for (const auto& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
        // With the depth test off, a missing quad can only have been clipped, not rejected against
        // the depth buffer.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        const Vertex quad[4] = {
            {-1, 1, c.z, 0xFFFFFFFF}, {1, 1, c.z, 0xFFFFFFFF}, {1, -1, c.z, 0xFFFFFFFF}, {-1, -1, c.z, 0xFFFFFFFF}};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
        EXPECT_EQ((Pixel(8, 8) & 0xFFFFFF) != 0, c.drawn) << c.z;
    }
    // The depth written is z: a pre-transformed quad at 0.45 lands in front of it, one at 0.55 not.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0);
    // The test goes on before the middle quad is drawn, since its depth has to be stored for the
    // two quads after it.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    const Vertex middle[4] = {
        {-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000}, {1, -1, 0.5f, 0xFFFF0000}, {-1, -1, 0.5f, 0xFFFF0000}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, middle, sizeof(Vertex));
    // FillPixels draws pre-transformed vertices, so the format has to change from the one used for
    // the clip-space quad.
    device->SetFVF(kScreenFvf);
    FillPixels(0, 0, 8, 16, 0xFF00FF00, 0.45f);
    // 0.55 is behind the stored 0.5, so red stays. Had z been remapped as (z + 1) / 2, the stored
    // depth would be 0.75 and this blue quad would show.
    FillPixels(8, 0, 16, 16, 0xFF0000FF, 0.55f);
    EXPECT_EQ(Pixel(4, 8) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(12, 8) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
