// What the animation half adds to drawing: skinned geometry draws where its bones put it, and a
// material named after a loaded shader draws with the shader's states.

#include "RendererTestScene.h"

#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/shaders/NiShaderFactory.h"
#include "platform/engine/skin/NiSkinInstance.h"

namespace renderertest {
namespace {

// With ambient and diffuse black, emittance is the only colour term left, so a test can compare
// pixels with the colour passed in and needs no light in its scene.
NiMaterialPropertyPtr Emissive(const NiColor& color) {
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(color);
    return material;
}

class SkinShaderTest : public RendererTest {
protected:
    // The factory is reached through static calls, so a library or callback registered by one test
    // would otherwise still be there for the next.
    void TearDown() override {
        NiShaderFactory::Shutdown();
        RendererTest::TearDown();
    }

    // The three updates run before each frame, so a bone moved between two calls takes effect in
    // the second. The draw is checked with EXPECT because ASSERT macros cannot be used in a
    // function that returns a value.
    std::vector<uint32_t> Draw(NiNode* root) {
        m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
        EXPECT_TRUE(DrawFrame(root, MakeCamera()));
        return ReadFrame();
    }

    static uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[size_t(y) * kWidth + x]; }
};

TEST_F(SkinShaderTest, SkinnedQuadDrawsWhereItsBoneMovedIt) {
    NiNodePtr root = new NiNode;
    NiNode* bone = new NiNode;
    bone->SetName("bone");
    root->AttachChild(bone);
    NiTriShapePtr quad = MakeQuad(10.0f, 0.0f, 0.0f, 1.0f, false, false);
    quad->AttachProperty(Emissive(NiColor(1.0f, 0.0f, 0.0f)));
    // One bone holds all the vertices at full weight, so the quad follows it rigidly instead of
    // bending.
    NiSkinData::BoneData whole;
    for (unsigned short i = 0; i < quad->GetVertexCount(); ++i)
        whole.m_kWeights.push_back({i, 1.0f});
    // Bone index 0 pairs with the single BoneData entry. The bone hangs under the root, so the
    // root's update in Draw also reaches it.
    NiSkinInstance* skin = new NiSkinInstance(new NiSkinData({whole}), root);
    skin->SetBone(0, bone);
    NiSkinInstance::SetSkinInstance(quad, skin);
    root->AttachChild(quad);

    // In the bind pose the quad covers the centre.
    std::vector<uint32_t> frame = Draw(root);
    EXPECT_TRUE(NearColor(At(frame, 32, 32), {255, 0, 0}, 2));

    // Three units to the right at distance 10 is 19 pixels right of the centre.
    bone->SetTranslate(0.0f, 0.0f, 3.0f);
    frame = Draw(root);
    // A unit at distance 10 is 6.4 pixels. The moved quad spans 2 to 4 units, about pixels 45 to
    // 57, which uncovers the centre and puts column 51 in its middle.
    EXPECT_TRUE(NearColor(At(frame, 32, 32), {128, 128, 128}, 2));
    EXPECT_TRUE(NearColor(At(frame, 51, 32), {255, 0, 0}, 2));
}

// The creation callback is a plain function with no user-data argument, so the test passes its
// library through this global.
NiShaderLibrary* g_pkLibrary = nullptr;

bool GiveLibrary(const char*, NiDX9Renderer*, int, char*[], bool, NiShaderLibrary** library) {
    *library = g_pkLibrary;
    return true;
}

TEST_F(SkinShaderTest, MaterialNamedAfterALoadedShaderDrawsWithItsStates) {
    // "blue": stage 0 gives the texture factor, whatever the material says.
    NiD3DShader* blue = new NiD3DShader("blue");
    // The factor is in ARGB order: opaque, with full blue.
    blue->AddRenderState(D3DRS_TEXTUREFACTOR, 0xFF0000FF);
    ASSERT_TRUE(blue->AddStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1));
    ASSERT_TRUE(blue->AddStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR));
    NiShaderLibraryPtr library = new NiShaderLibrary("test");
    library->InsertShader(blue);
    g_pkLibrary = library;
    NiShaderFactory::RegisterClassCreationCallback(&GiveLibrary);
    ASSERT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 0, nullptr, false));

    NiNodePtr root = new NiNode;
    NiTriShapePtr left = MakeQuad(10.0f, 0.0f, -2.5f, 1.0f, false, false);
    // Both quads get the same red emittance, so the material's name alone can account for a
    // difference in colour.
    NiMaterialPropertyPtr named = Emissive(NiColor(1.0f, 0.0f, 0.0f));
    named->SetName("blue");
    left->AttachProperty(named);
    root->AttachChild(left);
    NiTriShapePtr right = MakeQuad(10.0f, 0.0f, 2.5f, 1.0f, false, false);
    NiMaterialPropertyPtr unnamed = Emissive(NiColor(1.0f, 0.0f, 0.0f));
    unnamed->SetName("no such shader");
    right->AttachProperty(unnamed);
    root->AttachChild(right);

    const std::vector<uint32_t> frame = Draw(root);
    // The quads sit 2.5 units either side of the centre, which is 16 pixels: columns 16 and 48. A
    // name that matches no shader keeps the ordinary material colour.
    EXPECT_TRUE(NearColor(At(frame, 16, 32), {0, 0, 255}, 2));
    EXPECT_TRUE(NearColor(At(frame, 48, 32), {255, 0, 0}, 2));
}

}  // namespace
}  // namespace renderertest
