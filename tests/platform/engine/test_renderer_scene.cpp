// The renderer draws a scene for real: a lit, textured, fogged quad with an alpha-blended quad in
// front of it, checked pixel by pixel in a headless frame; the sorter draws blending geometry back
// to front; geometry whose texture could not be copied draws untextured; strips draw every triangle
// facing the camera.

#include "RendererTestScene.h"

#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiBackToFrontAccumulator.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriStrips.h"

namespace renderertest {
namespace {

// 16 × 16 texels: red on the left half, green on the right.
NiSourceTexturePtr MakeRedGreenTexture() {
    NiPixelDataPtr pixels = NiPixelData::Create(16, 16, NiPixelFormat::RGBA32);
    uint8_t* texel = pixels->GetPixels();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x, texel += 4) {
            texel[0] = x < 8 ? 255 : 0;
            texel[1] = x < 8 ? 0 : 255;
            texel[2] = 0;
            texel[3] = 255;
        }
    }
    return NiSourceTexture::Create(pixels);
}

NiMaterialPropertyPtr MakeMaterial(const NiColor& diffuse, const NiColor& emissive, float alpha) {
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(diffuse);
    material->SetEmittance(emissive);
    material->SetAlpha(alpha);
    return material;
}

NiAlphaPropertyPtr MakeBlending() {
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetFlags(0xED);  // source alpha over inverse source alpha
    return alpha;
}

// Pixel (x, y) of a 64 × 64 frame.
uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[static_cast<size_t>(y) * 64 + x]; }

class SceneTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
        m_spRoot = new NiNode;
        m_spLight = new NiDirectionalLight;  // shines along +x, away from the camera
        m_spLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        m_spRoot->AttachChild(m_spLight);
        m_spLight->AttachAffectedNode(m_spRoot);
    }
    void Finish() {
        m_spRoot->Update(0.0f);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
    }
    NiNodePtr m_spRoot;
    NiDirectionalLightPtr m_spLight;
};

TEST_F(SceneTest, LitTexturedFoggedQuadBehindABlendedOne) {
    // The far quad: 10 units away, lit head-on, textured red | green, fogged blue over a far
    // range of 20 starting at 5: at the corners' distance of 10.6 the fog takes 37 %.
    NiTriShapePtr back = MakeQuad(10.0f, 0.0f, 0.0f, 3.0f);
    back->AttachProperty(MakeMaterial(NiColor(1.0f, 1.0f, 1.0f), NiColor(0.0f, 0.0f, 0.0f), 1.0f));
    back->AttachProperty(new NiTexturingProperty(MakeRedGreenTexture()));
    NiFogPropertyPtr fog = new NiFogProperty;
    fog->SetFog(true);
    fog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    fog->SetDepth(0.75f);
    fog->SetFogColor(NiColor(0.0f, 0.0f, 1.0f));
    back->AttachProperty(fog);

    // The near quad: 5 units away on the left, emissive white at half alpha, blending.
    NiTriShapePtr front = MakeQuad(5.0f, 0.0f, -1.0f, 0.4f, false, false);
    front->AttachProperty(MakeMaterial(NiColor(0.0f, 0.0f, 0.0f), NiColor(1.0f, 1.0f, 1.0f), 0.5f));
    front->AttachProperty(MakeBlending());

    // The blended quad comes first in the scene: the sorter still draws it after the opaque one.
    m_spRoot->AttachChild(front);
    m_spRoot->AttachChild(back);
    m_spRenderer->SetSorter(new NiBackToFrontAccumulator);
    Finish();
    NiCameraPtr camera = MakeCamera(20.0f);
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));

    const std::vector<uint32_t> frame = ReadFrame();
    ASSERT_EQ(frame.size(), 64u * 64u);
    const Rgb grey{128, 128, 128};
    const Rgb redFogged{160, 0, 95};
    const Rgb greenFogged{0, 160, 95};
    EXPECT_TRUE(NearColor(At(frame, 2, 2), grey, 2)) << "background";
    EXPECT_TRUE(NearColor(At(frame, 61, 61), grey, 2)) << "background";
    EXPECT_TRUE(NearColor(At(frame, 16, 16), redFogged, 16)) << "left half of the far quad";
    EXPECT_TRUE(NearColor(At(frame, 48, 16), greenFogged, 16)) << "right half of the far quad";
    EXPECT_TRUE(NearColor(At(frame, 48, 48), greenFogged, 16)) << "right half of the far quad";
    // Half white over the fogged red (the fog takes 35 % at the distance of 10.2 there).
    EXPECT_TRUE(NearColor(At(frame, 19, 32), Rgb{211, 128, 172}, 16)) << "the blended quad";
    // The fog must be there: unfogged red would have no blue at all.
    EXPECT_GT(RgbOf(At(frame, 16, 16)).b, 50);
}

TEST_F(SceneTest, TheSorterDrawsBlendingGeometryFarthestFirst) {
    // Two blended quads on one line of sight, the near one registered first.
    NiTriShapePtr nearQuad = MakeQuad(10.0f, 0.0f, 0.0f, 2.0f, false, false);
    nearQuad->SetName("near");
    nearQuad->AttachProperty(MakeMaterial(NiColor(0.0f, 0.0f, 0.0f), NiColor(1.0f, 0.0f, 0.0f), 0.75f));
    nearQuad->AttachProperty(MakeBlending());
    NiTriShapePtr farQuad = MakeQuad(20.0f, 0.0f, 0.0f, 4.0f, false, false);
    farQuad->SetName("far");
    farQuad->AttachProperty(MakeMaterial(NiColor(0.0f, 0.0f, 0.0f), NiColor(0.0f, 0.0f, 1.0f), 0.75f));
    farQuad->AttachProperty(MakeBlending());
    NiTriShapePtr opaque = MakeQuad(30.0f, 0.0f, 0.0f, 1.0f, false, false);
    opaque->SetName("opaque");
    m_spRoot->AttachChild(nearQuad);
    m_spRoot->AttachChild(farQuad);
    m_spRoot->AttachChild(opaque);
    m_spRenderer->SetSorter(new NiBackToFrontAccumulator);
    Finish();
    NiCameraPtr camera = MakeCamera();

    NiDX9RendererTestStartDrawRecorder();
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));
    NiDX9RendererTestStopDrawRecorder();
    std::vector<std::string> order;
    for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws()) {
        if (draw.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE)
            order.push_back(draw.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"opaque", "far", "near"}));

    // Near red at 3/4 over far blue at 3/4 over grey: red dominates the centre.
    const Rgb centre = RgbOf(At(ReadFrame(), 32, 32));
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.b, 60);

    // The sorter's queue is empty after the frame: a scene without blending draws only what it has.
    m_spRoot->DetachChild(nearQuad);
    m_spRoot->DetachChild(farQuad);
    NiDX9RendererTestClearDraws();
    NiDX9RendererTestStartDrawRecorder();
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));
    NiDX9RendererTestStopDrawRecorder();
    size_t immediate = 0;
    for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws())
        immediate += draw.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE;
    EXPECT_EQ(immediate, 1u);
}

TEST_F(SceneTest, ATextureWhoseCopyFailedDrawsAsNoTexture) {
    NiTriShapePtr quad = MakeQuad(10.0f, 0.0f, 0.0f, 3.0f);
    quad->AttachProperty(MakeMaterial(NiColor(0.0f, 0.0f, 0.0f), NiColor(1.0f, 1.0f, 0.0f), 1.0f));
    NiDX9RendererTestFailTexturePreparation(0, true);
    NiSourceTexturePtr texture = MakeRedGreenTexture();
    quad->AttachProperty(new NiTexturingProperty(texture));
    m_spRoot->AttachChild(quad);
    Finish();
    NiCameraPtr camera = MakeCamera();
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));
    EXPECT_FALSE(texture->GetRendererData());
    // Emissive yellow, as if untextured (a texture would have made the left half red).
    EXPECT_TRUE(NearColor(At(ReadFrame(), 16, 32), Rgb{255, 255, 0}, 2));

    // Once copies work again the same texture draws on first use.
    NiDX9RendererTestFailTexturePreparation(0);
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));
    EXPECT_TRUE(texture->GetRendererData());
    EXPECT_TRUE(NearColor(At(ReadFrame(), 16, 32), Rgb{255, 0, 0}, 2));
}

TEST_F(SceneTest, StripsDrawEveryTriangleFacingTheCamera) {
    // MakeQuad's corners (bottom-left, bottom-right, top-right, top-left) as two strips: the
    // lower-left half alone, then a degenerate triangle and the upper-right half, whose second
    // place in its strip flips its winding back. A triangle wound the wrong way would be culled.
    NiTriShapePtr corners = MakeQuad(10.0f, 0.0f, 0.0f, 3.0f, false, false);
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    for (int i = 0; i < 4; ++i)
        vertices[i] = corners->GetModelData()->GetVertices()[i];
    unsigned short* lengths = NiAlloc<unsigned short>(2);
    lengths[0] = 3;
    lengths[1] = 4;
    unsigned short* lists = NiAlloc<unsigned short>(7);
    const unsigned short strip[7] = {0, 1, 3, 1, 1, 3, 2};
    for (int i = 0; i < 7; ++i)
        lists[i] = strip[i];
    NiTriStripsPtr strips =
        new NiTriStrips(new NiTriStripsData(4, vertices, nullptr, nullptr, nullptr, 0, 2, lengths, lists));
    strips->GetModelData()->ComputeBound();
    strips->AttachProperty(MakeMaterial(NiColor(0.0f, 0.0f, 0.0f), NiColor(1.0f, 1.0f, 0.0f), 1.0f));
    m_spRoot->AttachChild(strips);
    Finish();
    NiCameraPtr camera = MakeCamera();
    ASSERT_TRUE(DrawFrame(m_spRoot, camera));

    const std::vector<uint32_t> frame = ReadFrame();
    const Rgb yellow{255, 255, 0};
    EXPECT_TRUE(NearColor(At(frame, 16, 48), yellow, 2)) << "lower-left half";
    EXPECT_TRUE(NearColor(At(frame, 48, 16), yellow, 2)) << "upper-right half";
    EXPECT_TRUE(NearColor(At(frame, 2, 2), Rgb{128, 128, 128}, 2)) << "background";
}

}  // namespace
}  // namespace renderertest
