// Geometry data (active counts, change marks, bounds, strips, lines) and the properties' flag words.

#include "SceneFixtures.h"

#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriStrips.h"
#include "platform/engine/scene/NiTriangleWalk.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// Exercises geometry data and render properties on the CPU side, with no renderer involved. The
// geometry tests fill NiAlloc arrays, hand them to a data object that nothing here frees
// afterwards, then read back counts, bounds and triangle indices. Strip triangles are reached in
// two ways, by index through GetTriangleIndices and in sequence through NiForEachTriangle, and the
// two must agree in number and corner order. The property tests write raw flag words and read them
// through the typed getters, so they pin the bit layout as well as the defaults. Each test builds
// its own objects and shares no state with the others.
TEST(SceneGeometry, DynamicDataDrawsItsActivePartAndMarksChanges) {
    constexpr unsigned short kVertices = 40, kTriangles = 40;
    NiPoint3* vertex = NiAlloc<NiPoint3>(kVertices);
    for (unsigned short i = 0; i < kVertices; ++i)
        vertex[i] = NiPoint3(static_cast<float>(i), 0, 0);
    unsigned short* list = NiAlloc<unsigned short>(3 * kTriangles);
    // The 120 indices wrap at 40, so each one names an existing vertex even when all 40 triangles
    // are drawn.
    for (unsigned short i = 0; i < 3 * kTriangles; ++i)
        list[i] = static_cast<unsigned short>(i % kVertices);
    // The last two arguments are the active counts, 4 vertices and 2 triangles out of a capacity
    // of 40 each. With vertices at x = 0, 1, 2 and 3 the bound is centred at 1.5 with radius 1.5;
    // taking in all 40 would centre it at 19.5.
    NiTriShapeDynamicDataPtr data =
        new NiTriShapeDynamicData(kVertices, vertex, nullptr, nullptr, nullptr, 0, kTriangles, list, 4, 2);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
    EXPECT_EQ(data->GetActiveVertexCount(), 4);
    EXPECT_EQ(data->GetActiveTriangleCount(), 2);
    // The bound covers the active vertices only.
    EXPECT_NEAR(data->GetBound().GetCenter().x, 1.5f, 1e-6f);
    EXPECT_NEAR(data->GetBound().GetRadius(), 1.5f, 1e-6f);

    // A count above the capacity is clamped rather than refused, so 1000 becomes 40. From here on
    // the bound covers all 40 vertices.
    data->SetActiveVertexCount(1000);
    EXPECT_EQ(data->GetActiveVertexCount(), kVertices);
    data->SetActiveTriangleCount(3);
    // The revision is read before the vertex is written, so the expected step of one covers the
    // write and the mark together. Writing through GetVertices adds nothing by itself, and marking
    // two kinds of data in one call still counts as one revision.
    unsigned int revision = data->GetRevisionID();
    data->GetVertices()[0] = NiPoint3(-100, 0, 0);
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    EXPECT_EQ(data->GetRevisionID(), revision + 1);
    EXPECT_EQ(data->GetChangedFlags(), NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK);
    // The bound is recomputed by hand after the vertex edit. The vertices now span x from -100 to
    // 39, which pulls the centre well below zero.
    data->ComputeBound();
    EXPECT_LT(data->GetBound().GetCenter().x, 0.0f);
    data->ClearChangedFlags();
    EXPECT_EQ(data->GetChangedFlags(), 0);

    // The consistency lives in the top four bits of the flags word.
    data->SetDataFlags(0x0123);
    // The word starts with its top four bits clear. STATIC puts 0x4000 there, and the low twelve
    // bits 0x123 must come through untouched.
    data->SetConsistency(NiGeometryData::STATIC);
    EXPECT_EQ(data->GetDataFlags(), 0x4123);
}

TEST(SceneGeometry, StripsGiveTrianglesOfOneFacingAndAreNotTriangleShapes) {
    const NiPoint3 corners[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}};
    NiPoint3* vertex = NiAlloc<NiPoint3>(5);
    for (int i = 0; i < 5; ++i)
        vertex[i] = corners[i];
    unsigned short* lengths = NiAlloc<unsigned short>(1);
    lengths[0] = 5;
    unsigned short* strip = NiAlloc<unsigned short>(5);
    // Strip index and vertex index are the same number here, which lets the loop below look up
    // corners directly with the indices it gets back.
    for (unsigned short i = 0; i < 5; ++i)
        strip[i] = i;
    // Five indices in one strip give 5 - 2 = 3 triangles.
    NiPointer<NiTriStrips> strips =
        new NiTriStrips(new NiTriStripsData(5, vertex, nullptr, nullptr, nullptr, 0, 1, lengths, strip));
    EXPECT_FALSE(NiIsKindOf(NiTriShape, strips));
    EXPECT_TRUE(NiIsKindOf(NiTriBasedGeom, strips));
    ASSERT_EQ(strips->GetTriangleCount(), 3);
    NiTriStripsData* data = strips->GetStripsData();
    for (unsigned short t = 0; t < 3; ++t) {
        unsigned short a, b, c;
        ASSERT_TRUE(data->GetTriangleIndices(t, a, b, c));
        // Neighbouring triangles in a strip wind in opposite directions, so the lookup has to swap
        // two corners of every odd one. Taken in plain order, triangle 1 is corners 1, 2, 3 with
        // edges (-1, 1) and (0, 1), whose cross product has z = -1; triangles 0 and 2 give +1 as
        // they stand.
        NiPoint3 normal = (corners[b] - corners[a]).Cross(corners[c] - corners[a]);
        EXPECT_GT(normal.z, 0.0f) << "triangle " << t;
    }
    unsigned short a, b, c;
    // Index 3 equals the triangle count, the first value out of range, and is reported by the
    // return value.
    EXPECT_FALSE(data->GetTriangleIndices(3, a, b, c));
}

TEST(SceneGeometry, WalkingStripsGivesEachTriangleAsLookingItUpDoes) {
    // Strips of 4, 2 (no triangle), 5 and 3 indices: 2 + 0 + 3 + 1 triangles.
    const unsigned short stripLengths[4] = {4, 2, 5, 3};
    // All 14 indices differ, so a wrong strip start shows up at once. Triangle 2 is the first of
    // the third strip, which begins at offset 4 + 2 = 6 and so uses indices 6, 7 and 8.
    const unsigned short stripList[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    unsigned short* lengths = NiAlloc<unsigned short>(4);
    std::copy(stripLengths, stripLengths + 4, lengths);
    unsigned short* list = NiAlloc<unsigned short>(14);
    std::copy(stripList, stripList + 14, list);
    NiPoint3* vertex = NiAlloc<NiPoint3>(14);
    // The positions play no part in this test; they are filled in only so that the data holds
    // defined values.
    std::fill_n(vertex, 14, NiPoint3(0.0f, 0.0f, 0.0f));
    NiTriStripsDataPtr data = new NiTriStripsData(14, vertex, nullptr, nullptr, nullptr, 0, 4, lengths, list);
    ASSERT_EQ(data->GetTriangleCount(), 6);
    // Every count up to past the end: the walk stops at the count and at the last triangle.
    for (unsigned int count = 0; count <= 8; ++count) {
        unsigned int walked = 0;
        NiForEachTriangle(*data, count, [&](unsigned short i, unsigned short i0, unsigned short i1, unsigned short i2) {
            // Triangle numbers run on across strips without restarting, and the strip of two
            // indices uses up no number.
            EXPECT_EQ(i, walked);
            unsigned short j0, j1, j2;
            EXPECT_TRUE(data->GetTriangleIndices(i, j0, j1, j2));
            EXPECT_EQ((std::array<unsigned short, 3>{i0, i1, i2}), (std::array<unsigned short, 3>{j0, j1, j2}))
                << "triangle " << i;
            ++walked;
            return true;
        });
        EXPECT_EQ(walked, std::min(count, 6u)) << "count " << count;
    }
    // A visit that answers false ends the walk.
    unsigned int visits = 0;
    // The visitor answers true on visits 1 and 2 and false on visit 3. The refusing visit has
    // already happened, hence a count of three and not two.
    NiForEachTriangle(*data, 6,
                      [&](unsigned short, unsigned short, unsigned short, unsigned short) { return ++visits < 3; });
    EXPECT_EQ(visits, 3u);
}

TEST(SceneGeometry, LinesJoinTheirPointsInOrderOrByFlags) {
    NiPoint3* points = NiAlloc<NiPoint3>(3);
    points[0] = NiPoint3(0, 0, 0);
    points[1] = NiPoint3(1, 0, 0);
    points[2] = NiPoint3(1, 1, 0);
    // With no flags array each point joins the next. The last point has no successor, so
    // IsConnected(2) is false.
    NiPointer<NiLines> polyline = new NiLines(3, points, nullptr, nullptr, 0, nullptr);
    NiLinesData* data = polyline->GetLinesData();
    EXPECT_TRUE(data->IsConnected(0));
    EXPECT_TRUE(data->IsConnected(1));
    EXPECT_FALSE(data->IsConnected(2));

    // The second shape gets an array of its own, because the first one already went to the
    // polyline.
    NiPoint3* more = NiAlloc<NiPoint3>(3);
    unsigned char* flags = NiAlloc<unsigned char>(3);
    flags[0] = 0;
    flags[1] = 1;
    // The last point is flagged as connected on purpose: with no point after it, the flag must be
    // ignored.
    flags[2] = 1;
    for (int i = 0; i < 3; ++i)
        more[i] = points[i];
    NiPointer<NiLines> pieces = new NiLines(3, more, nullptr, nullptr, 0, flags);
    EXPECT_FALSE(pieces->GetLinesData()->IsConnected(0));
    EXPECT_TRUE(pieces->GetLinesData()->IsConnected(1));
    EXPECT_FALSE(pieces->GetLinesData()->IsConnected(2));
}

TEST(SceneProperties, FlagWordsDecodeAsTheyAreUsed) {
    // The properties in this test are plain locals, so they must not be given to an NiPointer,
    // which would try to destroy them when its reference goes.
    NiAlphaProperty alpha;
    EXPECT_EQ(alpha.GetFlags(), 0xEC);
    EXPECT_FALSE(alpha.GetAlphaBlending());
    struct AlphaCase {
        unsigned short flags;
        bool blend;
        NiAlphaProperty::AlphaFunction src, dest;
    };
    // Bit 0 switches blending, the one difference between 0xED and 0xEC. 0xED and 0x8D differ by
    // 0x60, which lies in the destination mode, so the source mode stays the same in all three
    // rows.
    const AlphaCase alphaCases[] = {
        {0xED, true, NiAlphaProperty::ALPHA_SRCALPHA, NiAlphaProperty::ALPHA_INVSRCALPHA},
        {0x8D, true, NiAlphaProperty::ALPHA_SRCALPHA, NiAlphaProperty::ALPHA_DESTCOLOR},
        {0xEC, false, NiAlphaProperty::ALPHA_SRCALPHA, NiAlphaProperty::ALPHA_INVSRCALPHA},
    };
    for (const AlphaCase& c : alphaCases) {
        alpha.SetFlags(c.flags);
        EXPECT_EQ(alpha.GetAlphaBlending(), c.blend) << c.flags;
        EXPECT_EQ(alpha.GetSrcBlendMode(), c.src) << c.flags;
        EXPECT_EQ(alpha.GetDestBlendMode(), c.dest) << c.flags;
        EXPECT_FALSE(alpha.GetAlphaTesting()) << c.flags;
    }
    // The setters must arrive at the same word as the raw flags. From the default 0xEC, blending
    // sets bit 0 for 0xED, and the new destination mode clears 0x60 for 0x8D.
    NiAlphaProperty built;
    built.SetAlphaBlending(true);
    built.SetDestBlendMode(NiAlphaProperty::ALPHA_DESTCOLOR);
    EXPECT_EQ(built.GetFlags(), 0x8D);
    // 0x2000 on top of 0xED is the bit that GetNoSorter reads.
    alpha.SetFlags(0x20ED);
    EXPECT_TRUE(alpha.GetNoSorter());

    NiZBufferProperty depth;
    EXPECT_EQ(depth.GetFlags(), 0xF);
    // 0xD is the default 0xF without bit 1, so writing goes off while the test and its function
    // stay as they were.
    depth.SetFlags(0xD);
    EXPECT_TRUE(depth.GetZBufferTest());
    EXPECT_FALSE(depth.GetZBufferWrite());
    EXPECT_EQ(depth.GetTestFunction(), NiZBufferProperty::TEST_LESSEQUAL);

    NiStencilProperty stencil;
    // The draw mode is decoded even while the stencil is off; the two are independent fields of
    // one word.
    stencil.SetFlags(0x4D80);
    EXPECT_FALSE(stencil.GetStencilOn());
    EXPECT_EQ(stencil.GetDrawMode(), NiStencilProperty::DRAW_BOTH);

    NiVertexColorProperty colors;
    struct ColorCase {
        unsigned short flags;
        NiVertexColorProperty::SourceVertexMode source;
        NiVertexColorProperty::LightingMode lighting;
    };
    const ColorCase colorCases[] = {
        {0x00, NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E},
        {0x08, NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E_A_D},
        {0x10, NiVertexColorProperty::SOURCE_EMISSIVE, NiVertexColorProperty::LIGHTING_E},
    };
    // The default has to be checked before the loop overwrites it. It equals the middle row of the
    // table: bit 0x08 selects the lighting mode and bit 0x10 the emissive source.
    EXPECT_EQ(colors.GetFlags(), 0x08);
    for (const ColorCase& c : colorCases) {
        colors.SetFlags(c.flags);
        EXPECT_EQ(colors.GetSourceMode(), c.source) << c.flags;
        EXPECT_EQ(colors.GetLightingMode(), c.lighting) << c.flags;
    }

    NiWireframeProperty wire;
    EXPECT_FALSE(wire.GetWireframe());
    wire.SetFlags(1);
    EXPECT_TRUE(wire.GetWireframe());

    NiMaterialProperty material;
    EXPECT_EQ(material.GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(material.GetSpecularColor(), NiColor(0, 0, 0));
    EXPECT_EQ(material.GetAlpha(), 1.0f);

    NiFogProperty fog;
    fog.SetFog(true);
    // The function is set after the switch, so the check on GetFog also shows that this setter
    // leaves the switch alone.
    fog.SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    EXPECT_TRUE(fog.GetFog());
    EXPECT_EQ(fog.GetFogFunction(), NiFogProperty::FOG_RANGE_SQ);

    NiTexturingProperty texturing;
    EXPECT_EQ(texturing.GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_EQ(texturing.GetBaseMap(), nullptr);
    EXPECT_EQ(texturing.GetBaseTexture(), nullptr);
    // The cast picks the texture constructor; a bare nullptr would fit the pixel data and file
    // name constructors as well.
    NiTexturingProperty withNull(static_cast<NiTexture*>(nullptr));
    EXPECT_EQ(withNull.GetBaseTexture(), nullptr);
}

TEST(SceneProperties, TexturingPropertiesMakeTheirSourceTextures) {
    NiPixelDataPtr pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    NiTexturingPropertyPtr fromPixels = new NiTexturingProperty(pixels.Get());
    // This raw pointer is used to the end of the test and stays valid because fromPixels holds the
    // texture.
    auto* texture = NiDynamicCast(NiSourceTexture, fromPixels->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetSourcePixelData(), pixels);
    EXPECT_EQ(fromPixels->GetBaseMap()->GetTextureIndex(), 0u);

    // Nothing to make a texture from: no base map.
    NiTexturingPropertyPtr missing = new NiTexturingProperty("no such folder\\no such file.tga");
    EXPECT_EQ(missing->GetBaseMap(), nullptr);
    NiTexturingPropertyPtr noPixels = new NiTexturingProperty(static_cast<NiPixelData*>(nullptr));
    EXPECT_EQ(noPixels->GetBaseMap(), nullptr);

    // A clone shares the texture and copies the maps.
    NiTexturingPropertyPtr copy = static_cast<NiTexturingProperty*>(fromPixels->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetBaseMap(), fromPixels->GetBaseMap());
    EXPECT_EQ(copy->GetBaseTexture(), texture);
}

}  // namespace
