/*
 * Builds a scene graph with many kinds of engine object and turns objects into stream bytes.
 * BuildEveryTypeScene makes a root with properties, geometry, lights and a texture effect, using
 * Copy and MakeShapeData for vertex arrays and MakeTexture for textures. Several objects are
 * reachable by more than one path, so the graph also exercises shared references. SaveBytes writes
 * an object through NiStream into a string by way of StringSink.
 */
#include "StreamSceneFixtures.h"

#include "ImageFiles.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiTriStrips.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "platform/engine/stream/NiStream.h"

#include <cstring>

namespace stream_fixtures {

namespace {

// Puts a braced list into an array from NiAlloc, the form in which the geometry constructors take
// their data. Calls name T explicitly because it cannot be deduced from nested braces.
template <class T>
T* Copy(std::initializer_list<T> values) {
    T* array = NiAlloc<T>(values.size());
    std::copy(values.begin(), values.end(), array);
    return array;
}

// Four vertices with two texture sets need eight coordinates: the first four are set 0, the next
// four are set 1, here the same corners at twice the scale. One normal, one height and the colours
// differ between vertices, so mixed-up elements would show.
NiTriShapeData* MakeShapeData() {
    auto* data = NiNew NiTriShapeData(4, Copy<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}}),
                                      Copy<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, 0, 1}}),
                                      Copy<NiColorA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}, {1, 1, 1, 0}}),
                                      Copy<NiPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}),
                                      2, 2, Copy<unsigned short>({0, 1, 2, 0, 2, 3}));
    data->SetConsistency(NiGeometryData::STATIC);
    // One of the two triangles is active, which makes the active count differ from the stored
    // count; code that confuses the two gives a visibly different result.
    data->SetActiveTriangleCount(1);
    return data;
}

NiSourceTexture* MakeTexture(const char* name, bool isStatic) {
    NiSourceTexture* texture = NiSourceTexture::Create(
        name, NiTexture::FormatPrefs(NiTexture::FormatPrefs::TRUE_COLOR_32, NiTexture::FormatPrefs::SMOOTH,
                                     NiTexture::FormatPrefs::NO));
    // Create may give null, in which case null is passed on to the caller.
    if (texture)
        texture->SetStatic(isStatic);
    return texture;
}

// An output stream into a string.
class StringSink : public NiBinaryStream {
public:
    explicit StringSink(std::string& out) : m_kOut(out) {
        // The lambda captures nothing, as it must to become a plain function pointer, so it gets
        // back to the sink through the stream argument. It reports the full byte count, and the
        // size table used for swapping is ignored.
        m_pfnWrite = [](NiBinaryStream* stream, const void* data, unsigned int bytes, const unsigned int*,
                        unsigned int) -> unsigned int {
            static_cast<StringSink*>(stream)->m_kOut.append(static_cast<const char*>(data), bytes);
            return bytes;
        };
    }
    explicit operator bool() const override { return true; }
    // Output is only ever appended; a seek changes nothing, so this sink suits writers that go
    // straight from start to end.
    void Seek(int) override {}
    void SetEndianSwap(bool) override {}

private:
    // Held by reference: the string must outlive the sink.
    std::string& m_kOut;
};

}  // namespace

std::string SaveBytes(NiObject* object) {
    NiStream stream;
    stream.InsertObject(object);
    std::string bytes;
    StringSink sink(bytes);
    // A failed save may have written part of its output already. Clearing it leaves the empty
    // string as the single sign of failure.
    if (!stream.Save(&sink))
        bytes.clear();
    return bytes;
}

std::string StoneBmp() { return pettest::MakeBmp(4, 4); }

// An 18-byte header and 4 x 4 texels of 4 bytes make 82 bytes. Unlike the BMP above, this one
// keeps alpha.
std::string GlowTga() { return pettest::MakeTga(4, 4); }

// Returns the root in a smart pointer that keeps the whole graph alive; the raw pointers below are
// held by whatever they are attached to. Values are mostly distinct and unlike one another, so
// that a lost or swapped field can be noticed. The textures are given by file name alone, and no
// image bytes are put anywhere here.
NiNodePtr BuildEveryTypeScene() {
    NiNodePtr root = NiNew NiNode;
    root->SetName("root");
    root->SetFlags(NiAVObject::NO_SORT_HINT_MASK);
    // Rotation, translation and scale all differ from the identity, so dropping one of them
    // changes the transform.
    NiMatrix3 turn;
    turn.MakeZRotation(0.5f);
    root->SetRotate(turn);
    root->SetTranslate(1.0f, -2.0f, 3.5f);
    root->SetScale(2.0f);
    // Two kinds of extra data: one with a name and a string value, and the base class with a name
    // alone.
    root->AddExtraData(NiNew NiStringExtraData("kind", "level"));
    root->AddExtraData(NiNew NiExtraData("marker"));

    auto* alpha = NiNew NiAlphaProperty;
    alpha->SetFlags(0xED);
    alpha->SetTestRef(128);
    root->AttachProperty(alpha);
    auto* fog = NiNew NiFogProperty;
    fog->SetFog(true);
    fog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    fog->SetDepth(0.7f);
    fog->SetFogColor(NiColor(1, 1, 1));
    root->AttachProperty(fog);
    auto* depth = NiNew NiZBufferProperty;
    depth->SetFlags(0xD);
    root->AttachProperty(depth);
    auto* stencil = NiNew NiStencilProperty;
    stencil->SetFlags(0x4D80);
    stencil->SetStencilReference(3);
    stencil->SetStencilMask(0xFF);
    root->AttachProperty(stencil);
    auto* vertexColor = NiNew NiVertexColorProperty;
    vertexColor->SetFlags(0x10);
    root->AttachProperty(vertexColor);
    auto* wire = NiNew NiWireframeProperty;
    wire->SetWireframe(true);
    root->AttachProperty(wire);

    NiNodePtr body = NiNew NiNode;
    body->SetName("body");
    auto* material = NiNew NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.1f, 0.2f, 0.3f));
    material->SetDiffuseColor(NiColor(0.4f, 0.5f, 0.6f));
    material->SetSpecularColor(NiColor(0.7f, 0.8f, 0.9f));
    material->SetEmittance(NiColor(1, 0.5f, 0));
    material->SetShineness(12.0f);
    material->SetAlpha(0.8f);
    body->AttachProperty(material);
    // Both textures are used twice: stone by the property's constructor and the dark map, glow by
    // a decal map and by the clouds effect at the end. Each should remain one object with several
    // references.
    NiSourceTexture* stone = MakeTexture("stone.bmp", false);
    NiSourceTexture* glow = MakeTexture("glow.tga", true);
    auto* texturing = NiNew NiTexturingProperty(stone);
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    texturing->SetDarkMap(NiNew NiTexturingProperty::Map(stone, 1, NiTexturingProperty::CLAMP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_TRILERP));
    // Decal 2 is set while 0 and 1 are not, so the position of a decal matters as well as its
    // presence.
    texturing->SetDecalMap(2, NiNew NiTexturingProperty::Map(glow, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                             NiTexturingProperty::FILTER_NEAREST));
    body->AttachProperty(texturing);

    // Two shapes share one data.
    NiTriShapeData* shared = MakeShapeData();
    auto* shape = NiNew NiTriShape(shared);
    shape->SetName("shape");
    body->AttachChild(shape);
    auto* twin = NiNew NiTriShape(shared);
    twin->SetName("twin");
    // With the data shared, the twin differs from the first shape by its name and this flag.
    twin->SetAppCulled(true);
    body->AttachChild(twin);

    // One strip of five indices describes 5 - 2 = 3 triangles over vertices 0-1-2, 1-2-3 and
    // 2-3-4. Normals, colours and texture coordinates are null, the opposite case to the full
    // shape data above.
    auto* stripsData =
        NiNew NiTriStripsData(5, Copy<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}}), nullptr,
                              nullptr, nullptr, 0, 1, Copy<unsigned short>({5}), Copy<unsigned short>({0, 1, 2, 3, 4}));
    auto* strips = NiNew NiTriStrips(stripsData);
    strips->SetName("strips");
    body->AttachChild(strips);
    root->AttachChild(body);

    // Slot 1 stays empty.
    auto* lines = NiNew NiLines(3, Copy<NiPoint3>({{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}), nullptr, nullptr, 0,
                                Copy<unsigned char>({1, 0, 0}));
    lines->SetName("lines");
    // body was attached first and has slot 0, so storing at index 2 directly is what makes the
    // gap; AttachChild would not leave one.
    root->SetAt(2, lines);

    // Has colours but no normals or texture coordinates. The closing 3 and 1 are the active vertex
    // and triangle counts, here equal to the full size.
    auto* trailData = NiNew NiTriShapeDynamicData(3, Copy<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                                  Copy<NiColorA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}}), nullptr,
                                                  0, 1, Copy<unsigned short>({0, 1, 2}), 3, 1);
    auto* trail = NiNew NiTriShape(trailData);
    trail->SetName("trail");
    root->AttachChild(trail);

    auto* sun = NiNew NiDirectionalLight;
    sun->SetName("Light");
    sun->SetDimmer(0.9f);
    sun->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    sun->SetDiffuseColor(NiColor(1, 0.9f, 0.8f));
    sun->SetSpecularColor(NiColor(0.1f, 0, 0));
    // The sun is a child of root and also an effect of both root and body, so the same light is
    // reached by three paths.
    root->AttachChild(sun);
    root->AttachEffect(sun);
    body->AttachEffect(sun);
    auto* lamp = NiNew NiPointLight;
    lamp->SetName("lamp");
    lamp->SetConstantAttenuation(0.5f);
    lamp->SetLinearAttenuation(0.25f);
    lamp->SetQuadraticAttenuation(0.125f);
    lamp->SetSwitchState(false);
    // The lamp hangs below root but lights body only, so its parent and the node it affects are
    // different. It is also switched off.
    root->AttachChild(lamp);
    body->AttachEffect(lamp);
    auto* ambient = NiNew NiAmbientLight;
    ambient->SetAmbientColor(NiColor(0.3f, 0.3f, 0.4f));
    // The ambient light is no node's child; the effect list of body is the one thing that holds
    // it.
    body->AttachEffect(ambient);

    auto* clouds = NiNew NiTextureEffect;
    clouds->SetName("clouds");
    NiMatrix3 projection;
    // Together with the translation below this maps x to 0.01x + 0.5 and y to 0.01y + 0.25, and
    // the zero row drops z. The point (50, 25, z) lands on (1, 0.5).
    projection.SetRow(0, 0.01f, 0, 0);
    projection.SetRow(1, 0, 0.01f, 0);
    projection.SetRow(2, 0, 0, 0);
    clouds->SetModelProjectionMatrix(projection);
    clouds->SetModelProjectionTranslation(NiPoint3(0.5f, 0.25f, 0));
    clouds->SetTextureFilter(NiTexturingProperty::FILTER_BILERP);
    clouds->SetTextureClamp(NiTexturingProperty::WRAP_S_WRAP_T);
    clouds->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    clouds->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    // glow is a raw pointer here, still alive because the decal map set earlier holds it.
    clouds->SetEffectTexture(glow);
    root->AttachEffect(clouds);
    // No Update has been called on the graph, so a caller that needs world transforms has to do
    // that first.
    return root;
}

}  // namespace stream_fixtures
