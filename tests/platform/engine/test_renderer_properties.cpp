// Each property and effect reaches the device: one small scene per case, with the pixel at the
// centre of the window (or the one named) checked against what the property must produce.

#include "RendererTestScene.h"

#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

#include <functional>
#include <string>

namespace renderertest {
namespace {

// Draws small scenes and compares single pixels with colours worked out by hand. The helpers build
// quads that shine in one emissive colour, so that light plays no part unless a case brings its
// own. Each table row fills an empty root node; the loop then updates it, draws one frame and
// reads the pixel back. All rows share one renderer and one camera, so device state left over from
// one row can show in the next. The shadow test stands apart because it needs several pixels of
// the same frame.
const NiColor kRed(1.0f, 0.0f, 0.0f);
const NiColor kGreen(0.0f, 1.0f, 0.0f);

// Ambient and diffuse are black, so lights add nothing and the emissive colour alone reaches the
// pixel. The lit cases raise just the one colour they test.
NiMaterialPropertyPtr Emissive(const NiColor& color, float alpha = 1.0f) {
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(color);
    material->SetAlpha(alpha);
    return material;
}

// The flags word is set as a whole and replaces what the constructor chose, so a case's number
// describes the complete state of the property.
template <class Property>
NiPointer<Property> WithFlags(unsigned short flags) {
    NiPointer<Property> property = new Property;
    property->SetFlags(flags);
    return property;
}

// A quad of one emissive colour, untextured.
NiTriShapePtr ColoredQuad(float distance, const NiColor& color, float halfSize = 3.0f) {
    NiTriShapePtr quad = MakeQuad(distance, 0.0f, 0.0f, halfSize, false, false);
    quad->AttachProperty(Emissive(color));
    return quad;
}

// The same quad wound the other way: its front faces away from the camera.
NiTriShapePtr BackFacingQuad(float distance, const NiColor& color) {
    NiTriShapePtr quad = ColoredQuad(distance, color);
    unsigned short* list = quad->GetTriList();
    // Swapping two corners of each triangle turns (a, b, c) into (a, c, b). That reverses the
    // winding and leaves the positions alone. Both triangles need it, or half the quad would still
    // face the camera.
    std::swap(list[1], list[2]);
    std::swap(list[4], list[5]);
    return quad;
}

// A 16 × 16 texture, black on its left half and white on its right.
NiSourceTexturePtr BlackWhiteTexture() {
    NiPixelDataPtr pixels = NiPixelData::Create(16, 16, NiPixelFormat::RGBA32);
    uint8_t* texel = pixels->GetPixels();
    // The pointer runs straight on from row to row, which works because RGBA32 rows follow each
    // other without padding.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x, texel += 4) {
            // Columns 0 to 7 are black and 8 to 15 white, so the edge lies at u = 0.5.
            const uint8_t value = x < 8 ? 0 : 255;
            texel[0] = texel[1] = texel[2] = value;
            texel[3] = 255;
        }
    }
    return NiSourceTexture::Create(pixels);
}

// A case holds a function and not a finished scene, so its nodes are made only when its turn
// comes. The pixel is given as column and row, counted from the top left.
struct PropertyCase {
    const char* name;
    std::function<void(NiNode& root)> build;
    int x, y;
    Rgb expected;
};

class PropertyTest : public RendererTest {};

TEST_F(PropertyTest, EachPropertyShowsInThePixels) {
    // This is the background colour, 0.5 in each channel, so a grey pixel means that nothing was
    // drawn there.
    const Rgb grey{128, 128, 128};
    const PropertyCase cases[] = {
        {"solid", [](NiNode& root) { root.AttachChild(ColoredQuad(10.0f, kRed)); }, 32, 32, {255, 0, 0}},
        {"wireframe leaves the inside open",
         [](NiNode& root) {
             // The pixel (40, 28) lies 8 to the right of the centre and 4 above it. That is inside
             // the quad but off both diagonals, so the edge shared by the two triangles cannot
             // cross it as it might at the centre.
             NiTriShapePtr quad = ColoredQuad(10.0f, kRed);
             quad->AttachProperty(WithFlags<NiWireframeProperty>(1));
             root.AttachChild(quad);
         },
         40, 28, grey},
        {"the nearer quad hides the farther one drawn after it",
         [](NiNode& root) {
             // The quad at distance 5 is small but covers the centre. It is attached first, so
             // only the depth test can keep the later green quad from covering it.
             root.AttachChild(ColoredQuad(5.0f, kRed, 1.0f));
             root.AttachChild(ColoredQuad(10.0f, kGreen));
         },
         32,
         32,
         {255, 0, 0}},
        {"without the depth test the later quad covers",
         [](NiNode& root) {
             root.AttachChild(ColoredQuad(5.0f, kRed, 1.0f));
             NiTriShapePtr far = ColoredQuad(10.0f, kGreen);
             far->AttachProperty(WithFlags<NiZBufferProperty>(0));
             root.AttachChild(far);
         },
         32,
         32,
         {0, 255, 0}},
        {"a quad that tests but does not write depth (0xD) hides nothing",
         [](NiNode& root) {
             NiTriShapePtr near = ColoredQuad(5.0f, kRed, 1.0f);
             // The red quad is drawn but leaves no depth behind, so the farther green quad passes
             // its own test at the centre and covers it.
             near->AttachProperty(WithFlags<NiZBufferProperty>(0xD));
             root.AttachChild(near);
             root.AttachChild(ColoredQuad(10.0f, kGreen));
         },
         32,
         32,
         {0, 255, 0}},
        {"back faces are culled", [](NiNode& root) { root.AttachChild(BackFacingQuad(10.0f, kRed)); }, 32, 32, grey},
        {"the stencil property 0x4D80 draws both faces",
         [](NiNode& root) {
             NiTriShapePtr quad = BackFacingQuad(10.0f, kRed);
             // The quad is the one that stays invisible in the case above, so only this property
             // can make it appear.
             quad->AttachProperty(WithFlags<NiStencilProperty>(0x4D80));
             root.AttachChild(quad);
         },
         32,
         32,
         {255, 0, 0}},
        {"alpha 0x8D adds source times alpha to destination times destination colour",
         [](NiNode& root) {
             root.AttachChild(ColoredQuad(10.0f, NiColor(1.0f, 0.5f, 0.0f)));
             NiTriShapePtr top = ColoredQuad(5.0f, NiColor(0.5f, 0.5f, 0.5f), 1.0f);
             // The source is 0.5 with alpha 1, and the destination is (1, 0.5, 0). Red is 0.5 + 1
             // * 1, cut to 1; green is 0.5 + 0.5 * 0.5 = 0.75, or 191; blue is 0.5 + 0, or 128.
             // Green is the telling channel, because a plain addition would give 255.
             top->AttachProperty(WithFlags<NiAlphaProperty>(0x8D));
             root.AttachChild(top);
         },
         32,
         32,
         {255, 191, 128}},
        {"vertex colours as emissive (0x10) replace the material's",
         [](NiNode& root) {
             NiTriShapePtr quad = ColoredQuad(10.0f, kRed);
             // One colour for each corner of the quad. All four are equal, so interpolation cannot
             // change the value at the centre.
             NiColorA* colors = NiAlloc<NiColorA>(4);
             for (int i = 0; i < 4; ++i)
                 colors[i] = NiColorA(0.0f, 0.0f, 1.0f, 1.0f);
             quad->GetModelData()->ReplaceColors(colors);
             quad->AttachProperty(WithFlags<NiVertexColorProperty>(0x10));
             root.AttachChild(quad);
         },
         32,
         32,
         {0, 0, 255}},
        {"vertex colours as emissive (0x10) blend by their own alpha",
         [](NiNode& root) {
             root.AttachChild(ColoredQuad(10.0f, kRed));
             NiTriShapePtr top = ColoredQuad(5.0f, kRed, 1.0f);
             NiColorA* colors = NiAlloc<NiColorA>(4);
             for (int i = 0; i < 4; ++i)
                 colors[i] = NiColorA(0.0f, 0.0f, 1.0f, 0.25f);
             top->GetModelData()->ReplaceColors(colors);
             top->AttachProperty(WithFlags<NiVertexColorProperty>(0x10));
             // The vertex alpha of 0.25 gives blue 0.25 * 255 = 64 and leaves red 0.75 * 255 =
             // 191. The material's alpha is 1, so blending by that instead would give pure blue.
             top->AttachProperty(WithFlags<NiAlphaProperty>(0xED));
             root.AttachChild(top);
         },
         32,
         32,
         {191, 0, 64}},
        {"ignored vertex colours (0) leave the material's",
         [](NiNode& root) {
             NiTriShapePtr quad = ColoredQuad(10.0f, kRed);
             NiColorA* colors = NiAlloc<NiColorA>(4);
             for (int i = 0; i < 4; ++i)
                 colors[i] = NiColorA(0.0f, 0.0f, 1.0f, 1.0f);
             quad->GetModelData()->ReplaceColors(colors);
             // The colours are there just as in the cases above, but with these flags they must
             // not reach the pixel.
             quad->AttachProperty(WithFlags<NiVertexColorProperty>(0));
             root.AttachChild(quad);
         },
         32,
         32,
         {255, 0, 0}},
        {"an ambient light lights the material's ambient colour",
         [](NiNode& root) {
             NiPointer<NiAmbientLight> light = new NiAmbientLight;
             light->SetAmbientColor(NiColor(0.0f, 0.0f, 1.0f));
             root.AttachChild(light);
             // Being a child places the light in the scene; this call names the subtree it shines
             // on. Both are done before the loop's UpdateEffects, which passes lights on to the
             // geometry.
             light->AttachAffectedNode(&root);
             NiTriShapePtr quad = MakeQuad(10.0f, 0.0f, 0.0f, 3.0f, true, false);
             NiMaterialPropertyPtr material = Emissive(NiColor(0.0f, 0.0f, 0.0f));
             // The light's blue times white gives pure blue. The emissive colour is black, so the
             // pixel can get its blue only from the light.
             material->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
             quad->AttachProperty(material);
             root.AttachChild(quad);
         },
         32,
         32,
         {0, 0, 255}},
        // Lighting is per vertex: each corner sees the light at cos = 5 / sqrt(43).
        {"a point light before the quad lights its diffuse colour from its position",
         [](NiNode& root) {
             NiPointer<NiPointLight> light = new NiPointLight;
             light->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
             // The light is 5 in front of the quad, and each corner lies 3 to the side and 3 up or
             // down, at a distance of sqrt(25 + 9 + 9) = sqrt(43). The cosine is 0.7625, and times
             // 255 that is 194. All corners agree, so the centre has the same value; lighting
             // worked out at the centre itself would give 255. No falloff with distance enters the
             // number.
             light->SetTranslate(5.0f, 0.0f, 0.0f);
             root.AttachChild(light);
             light->AttachAffectedNode(&root);
             NiTriShapePtr quad = MakeQuad(10.0f, 0.0f, 0.0f, 3.0f, true, false);
             NiMaterialPropertyPtr material = Emissive(NiColor(0.0f, 0.0f, 0.0f));
             material->SetDiffuseColor(kGreen);
             quad->AttachProperty(material);
             root.AttachChild(quad);
         },
         32,
         32,
         {0, 194, 0}},
        {"a line strip in its emissive colour",
         [](NiNode& root) {
             // Along row 31 (half a pixel above the centre line) across the view.
             NiPoint3* points = NiAlloc<NiPoint3>(3);
             // At distance 10 the view is 10 units wide over 64 pixels, 0.156 each, so 0.078 is
             // half a pixel. The strip runs from z = -4 to 4, about columns 6 to 58, which puts
             // the tested column 20 well inside its first segment.
             points[0] = NiPoint3(10.0f, 0.078f, -4.0f);
             points[1] = NiPoint3(10.0f, 0.078f, 0.0f);
             points[2] = NiPoint3(10.0f, 0.078f, 4.0f);
             NiPointer<NiLines> lines = new NiLines(3, points, nullptr, nullptr, 0, nullptr);
             // The bound is computed from the points before the scene is updated and drawn, so
             // that it fits the strip by then.
             lines->GetModelData()->ComputeBound();
             lines->AttachProperty(Emissive(kGreen));
             root.AttachChild(lines);
         },
         20,
         31,
         {0, 255, 0}},
    };
    NiCameraPtr camera = MakeCamera();
    for (const PropertyCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
        NiNodePtr root = new NiNode;
        test.build(*root);
        // Transforms come first, then properties and effects are passed down to the geometry.
        // Without the last two calls, what was attached above would not reach the draw.
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
        ASSERT_TRUE(DrawFrame(root, camera));
        const std::vector<uint32_t> frame = ReadFrame();
        // The size is asserted because the next line indexes the frame without a check of its own.
        ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
        // Pixels are stored row by row. A tolerance of 2 takes up rounding, as for 0.5, which may
        // end as 127 or 128.
        EXPECT_TRUE(NearColor(frame[size_t(test.y) * kWidth + test.x], test.expected, 2));
    }
}

TEST_F(PropertyTest, AProjectedShadowDarkensTheAffectedSubtreeOnly) {
    // The projection maps world z across [-5, 5] to u in [0, 1] and y likewise to v (down).
    NiTextureEffectPtr shadow = new NiTextureEffect;
    shadow->SetEffectTexture(BlackWhiteTexture());
    shadow->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    shadow->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    shadow->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    NiMatrix3 projection;
    projection.MakeZero();
    // The two rows and the translation give u = 0.5 + 0.1 * z and v = 0.5 - 0.1 * y. So z = -5
    // maps to 0 and z = 5 to 1, and the texture's black half falls where z is negative.
    projection.SetRow(0, 0.0f, 0.0f, 0.1f);
    projection.SetRow(1, 0.0f, -0.1f, 0.0f);
    shadow->SetModelProjectionMatrix(projection);
    shadow->SetModelProjectionTranslation(NiPoint3(0.5f, 0.5f, 0.0f));
    // The effect is attached to a node as an effect and never as a child, so it is updated here by
    // itself.
    shadow->Update(0.0f);

    // Two white quads side by side in depth order; only the upper one's node is affected.
    NiNodePtr root = new NiNode;
    NiNodePtr shaded = new NiNode;
    NiTriShapePtr upper = MakeQuad(10.0f, 2.0f, 0.0f, 2.0f, false, false);
    upper->AttachProperty(Emissive(NiColor(1.0f, 1.0f, 1.0f)));
    shaded->AttachChild(upper);
    NiTriShapePtr lower = MakeQuad(10.0f, -2.0f, 0.0f, 2.0f, false, false);
    lower->AttachProperty(Emissive(NiColor(1.0f, 1.0f, 1.0f)));
    root->AttachChild(shaded);
    root->AttachChild(lower);
    shaded->AttachEffect(shadow);
    root->Update(0.0f);
    root->UpdateProperties();
    root->UpdateEffects();

    NiCameraPtr camera = MakeCamera();
    ASSERT_TRUE(DrawFrame(root, camera));
    const std::vector<uint32_t> frame = ReadFrame();
    ASSERT_FALSE(frame.empty());
    const auto at = [&](int x, int y) { return frame[size_t(y) * kWidth + x]; };
    // Column 24 is 8 pixels left of the centre, so z is about -1.25 and u about 0.375, in the
    // black half; column 40 gives about 0.625, in the white half. Row 44 is tested in the dark
    // column, so a shadow that reached the lower quad would show.
    EXPECT_TRUE(NearColor(at(24, 20), Rgb{0, 0, 0}, 2)) << "upper quad, left: shadowed";
    EXPECT_TRUE(NearColor(at(40, 20), Rgb{255, 255, 255}, 2)) << "upper quad, right: lit";
    EXPECT_TRUE(NearColor(at(24, 44), Rgb{255, 255, 255}, 2)) << "lower quad: not affected";

    // Switched off, the effect projects nothing.
    shadow->SetSwitchState(false);
    ASSERT_TRUE(DrawFrame(root, camera));
    // This is the pixel that was black before. No update runs between the switch and the draw, so
    // the switch has to be seen when drawing.
    EXPECT_TRUE(NearColor(ReadFrame()[size_t(20) * kWidth + 24], Rgb{255, 255, 255}, 2));
}

}  // namespace
}  // namespace renderertest
