// Rendered textures and their render-target groups: what the renderer refuses, drawing into a
// texture and reading it back, the rules of beginning and ending a group, masked clears, and a
// texture that outlives its renderer.

#include "RendererTestScene.h"

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/renderer/NiRenderedTexture.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/win/HostWindow.h"

namespace renderertest {
namespace {

using TargetTest = RendererTest;

// A failed read returns an empty vector, so callers check for emptiness or for the expected size
// before they index into it.
std::vector<uint32_t> ReadTexture(NiRenderedTexture* texture, UINT& width, UINT& height) {
    std::vector<uint32_t> pixels;
    if (!d3d9test::ReadTextureLevel(texture->GetD3DTexture(), 0, pixels, width, height))
        pixels.clear();
    return pixels;
}

TEST_F(TargetTest, RefusedSizesGiveNoTexture) {
    EXPECT_FALSE(NiRenderedTexture::Create(0, 16, m_spRenderer));
    EXPECT_FALSE(NiRenderedTexture::Create(16, 0, m_spRenderer));
    // This width is far beyond what Direct3D 9 hardware offers for a texture.
    EXPECT_FALSE(NiRenderedTexture::Create(100000, 16, m_spRenderer));
    EXPECT_FALSE(NiRenderedTexture::Create(16, 16, nullptr));
    // The failure is armed for a single creation, so the valid request further down is not
    // affected by it.
    d3d9test::FailNextCreations(d3d9test::Creation::RenderTarget, 1);
    EXPECT_FALSE(NiRenderedTexture::Create(16, 16, m_spRenderer));
    EXPECT_FALSE(NiRenderTargetGroup::Create(nullptr, m_spRenderer));

    // Width and height differ, so a mix-up of the two would show in the checks below.
    NiRenderedTexturePtr texture = NiRenderedTexture::Create(16, 8, m_spRenderer);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 16u);
    EXPECT_EQ(texture->GetHeight(), 8u);
    // The preferences have to agree with the surface format checked at the end: 32 bits per pixel
    // with an eight-bit alpha channel and no mipmaps.
    const NiTexture::FormatPrefs& prefs = texture->GetFormatPreferences();
    EXPECT_EQ(prefs.m_ePixelLayout, NiTexture::FormatPrefs::TRUE_COLOR_32);
    EXPECT_EQ(prefs.m_eAlphaFmt, NiTexture::FormatPrefs::SMOOTH);
    EXPECT_EQ(prefs.m_eMipMapped, NiTexture::FormatPrefs::NO);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(texture->GetD3DTexture()->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
}

TEST_F(TargetTest, AGroupOnATextureIsDrawnIntoAndReadBack) {
    NiRenderedTexturePtr texture = NiRenderedTexture::Create(32, 16, m_spRenderer);
    ASSERT_TRUE(texture);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(texture, m_spRenderer);
    ASSERT_TRUE(group);

    // Outside a frame the group cannot be begun.
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(group, NiDX9Renderer::CLEAR_ALL));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The test drives the frame by hand instead of through DrawFrame, so it also has to set the
    // frame state itself.
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME);

    // A red clear, then an emissive green quad over the middle of the texture.
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    // The clear takes the background colour in force at this moment, which is why the colour is
    // set first.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, NiDX9Renderer::CLEAR_ALL));
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupActive());
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), group);
    // The refused call must also leave the texture's group in use, because the quad below is still
    // drawn into it.
    EXPECT_FALSE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL))
        << "another group is in use";

    NiTriShapePtr quad = MakeQuad(10.0f, 0.0f, 0.0f, 2.5f, false, false);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(0.0f, 1.0f, 0.0f));
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    quad->AttachProperty(material);
    // The quad has no parent node, so it is updated directly. Its world position and property
    // state must be current before it is rendered.
    quad->Update(0.0f);
    quad->UpdateProperties();
    NiCameraPtr camera = MakeCamera();
    // RenderImmediate is given only the geometry, so the camera has to be set on the renderer
    // beforehand.
    m_spRenderer->SetCameraData(camera);
    m_spRenderer->RenderImmediate(quad);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupActive());
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup()) << "ending with none in use is harmless";
    // Drawing outside a group goes to the window again, over the whole of it.
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* backBuffer = nullptr;
    // Both getters add a reference to the surface they return. The pointers are compared while
    // those references are held, then each is released so that the test does not keep the surfaces
    // alive.
    ASSERT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    EXPECT_EQ(target, backBuffer);
    target->Release();
    backBuffer->Release();
    // A viewport left at the texture's 32 by 16 would confine later window drawing to a corner.
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, m_spRenderer->GetBackBufferWidth());
    EXPECT_EQ(viewport.Height, m_spRenderer->GetBackBufferHeight());
    ASSERT_TRUE(m_spRenderer->EndFrame());

    UINT width = 0;
    UINT height = 0;
    // Read after the group and the frame have ended, when drawing into the texture is complete.
    const std::vector<uint32_t> pixels = ReadTexture(texture, width, height);
    ASSERT_EQ(width, 32u);
    ASSERT_EQ(height, 16u);
    // The quad spans half the frustum's width and height: texels 8..23 across and 4..11 down.
    EXPECT_TRUE(NearColor(pixels[0], Rgb{255, 0, 0}, 1)) << "corner";
    // Texels are stored row by row, so row 8, column 16 is index 8 * 32 + 16 = 272.
    EXPECT_TRUE(NearColor(pixels[8 * 32 + 16], Rgb{0, 255, 0}, 1)) << "centre";
    // Row 8 lies within the quad's rows and column 5 is left of its first column, 8, so this tests
    // the side edge alone. The next check does the same for the top edge, with row 2 above row 4.
    EXPECT_TRUE(NearColor(pixels[8 * 32 + 5], Rgb{255, 0, 0}, 1)) << "left of the quad";
    EXPECT_TRUE(NearColor(pixels[2 * 32 + 16], Rgb{255, 0, 0}, 1)) << "above the quad";
}

TEST_F(TargetTest, MaskedClearsTouchOnlyWhatTheMaskNames) {
    NiRenderedTexturePtr texture = NiRenderedTexture::Create(8, 8, m_spRenderer);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(texture, m_spRenderer);
    ASSERT_TRUE(group);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
    // Blue is the colour that must survive. The background turns white before the depth-only
    // clears, so a clear that touched colour by mistake would leave white texels.
    m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, NiDX9Renderer::CLEAR_ALL));
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spRenderer->ClearBuffer(NiDX9Renderer::CLEAR_ZBUFFER);
    m_spRenderer->EndUsingRenderTargetGroup();
    // Beginning with a depth-only mask keeps the colour too.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(group, NiDX9Renderer::CLEAR_ZBUFFER));
    m_spRenderer->EndUsingRenderTargetGroup();
    ASSERT_TRUE(m_spRenderer->EndFrame());
    UINT width = 0;
    UINT height = 0;
    const std::vector<uint32_t> pixels = ReadTexture(texture, width, height);
    // Stops the test before the index below if the read failed.
    ASSERT_FALSE(pixels.empty());
    // Index 27 is row 3, column 3 of the 8 by 8 texture; one texel is enough because the clears
    // are not limited to a region.
    EXPECT_TRUE(NearColor(pixels[27], Rgb{0, 0, 255}, 1));
    // Without a group in use a clear does nothing (and does not fail).
    m_spRenderer->ClearBuffer(NiDX9Renderer::CLEAR_ALL);
}

TEST_F(TargetTest, TexturesAndGroupsMayOutliveTheirRenderer) {
    NiRenderedTexturePtr texture = NiRenderedTexture::Create(16, 16, m_spRenderer);
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(texture, m_spRenderer);
    ASSERT_TRUE(group);
    // Drops the fixture's reference while the texture and group are still held. Both then report
    // no renderer, so neither keeps it alive or is left with a stale pointer.
    m_spRenderer = nullptr;
    EXPECT_FALSE(texture->GetRenderer());
    EXPECT_FALSE(group->GetRenderer());
    EXPECT_TRUE(texture->GetD3DTexture()) << "the texture keeps its own device reference";
    group = nullptr;
    texture = nullptr;
    // The texture's device reference was the last one expected, so the count reaches zero only if
    // releasing the group and texture leaves nothing else holding the device.
    EXPECT_EQ(d3d9test::LiveDeviceCount(), 0);
}

}  // namespace
}  // namespace renderertest
