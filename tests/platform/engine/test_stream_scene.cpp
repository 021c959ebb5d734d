// Scenes through the NIF stream: every class saved and loaded back compares equal, from the disk
// and through a hooked file source, with texture files found beside the model; the deferred form
// reads on a second thread and makes the renderer copies on the first; damaged files fail cleanly.

#include "ImageFiles.h"
#include "MemoryFileSource.h"
#include "StreamSceneFixtures.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiTriStrips.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The renderer's preparation seam, counting calls and the thread they came from.
std::atomic<int> g_prepared{0};
// Once set it stays set until the next SetUp, so one call from the wrong thread is enough to show.
// Atomic, since the hook may run on the loading thread.
std::atomic<bool> g_preparedOffThread{false};
// Written in SetUp before any loader thread starts and only read after that, so it needs no lock.
std::thread::id g_clientThread;

// Stands in for the renderer: counts the call, notes a foreign thread and attaches renderer data,
// so that a test can tell a prepared texture by GetRendererData being set.
bool CountingPrepare(NiSourceTexture* texture) {
    ++g_prepared;
    if (std::this_thread::get_id() != g_clientThread)
        g_preparedOffThread = true;
    texture->SetRendererData(new NiTexture::RendererData(texture));
    return true;
}

class StreamSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Needed to decode the BMP and TGA files. It is set for the whole process, so TearDown
        // clears it again, as it does the prepare hook.
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        g_prepared = 0;
        g_preparedOffThread = false;
        g_clientThread = std::this_thread::get_id();
        // The scene's textures exist under their bare names while it is built and saved.
        {
            // Lives for this block only. After it the bare names have nothing behind them, and
            // each test has to supply the textures where it wants them found.
            pettest::MemoryFileSource source;
            source.Add("stone.bmp", stream_fixtures::StoneBmp());
            source.Add("glow.tga", stream_fixtures::GlowTga());
            scene = stream_fixtures::BuildEveryTypeScene();
        }
        NiStream out;
        out.InsertObject(scene);
        ASSERT_TRUE(out.Save(folder.WindowsPath("saved.nif").c_str()));
        nif = folder.ReadFile("saved.nif");
        ASSERT_FALSE(nif.empty());
    }
    void TearDown() override {
        NiSourceTexture::SetRendererPrepareFunc(nullptr);
        NiImageConverter::SetImageConverter(nullptr);
    }

    // A file source holding the model and its textures in one folder.
    void Serve(pettest::MemoryFileSource& source, const std::string& model) {
        source.Add("models\\" + model, model == "scene.nif" ? nif : model);
        source.Add("models\\stone.bmp", stream_fixtures::StoneBmp());
        source.Add("models\\glow.tga", stream_fixtures::GlowTga());
    }

    pettest::TempDataFolder folder;
    NiNodePtr scene;
    std::string nif;
};

// Goes from the root to child 0 to its texturing property, and gives null if the root or that
// child is not a node. The static cast rests on the property being looked up by its type.
NiTexturingProperty* BodyTexturing(NiObject* root) {
    auto* node = NiDynamicCast(NiNode, root);
    auto* body = node ? NiDynamicCast(NiNode, node->GetAt(0)) : nullptr;
    return body ? static_cast<NiTexturingProperty*>(body->GetProperty(NiProperty::TEXTURING)) : nullptr;
}

TEST_F(StreamSceneTest, EveryClassSavedToDiskLoadsBackEqual) {
    // The textures lie beside the model, not under the bare names the scene gives.
    folder.WriteFile("stone.bmp", stream_fixtures::StoneBmp());
    folder.WriteFile("glow.tga", stream_fixtures::GlowTga());
    NiStream in;
    ASSERT_TRUE(in.Load(folder.WindowsPath("saved.nif").c_str()));
    ASSERT_EQ(in.GetObjectCount(), 1u);
    NiObject* loaded = in.GetObjectAt(0);
    EXPECT_TRUE(NiStream::AreEqual(scene, loaded));

    // What equality cannot see: one data behind two shapes, and effects that know their nodes.
    auto* root = NiDynamicCast(NiNode, loaded);
    ASSERT_TRUE(root);
    auto* body = NiDynamicCast(NiNode, root->GetAt(0));
    ASSERT_TRUE(body);
    auto* shape = NiDynamicCast(NiTriShape, body->GetAt(0));
    auto* twin = NiDynamicCast(NiTriShape, body->GetAt(1));
    ASSERT_TRUE(shape && twin);
    // Compares addresses, because one shared data and two equal copies look the same by value.
    EXPECT_EQ(shape->GetModelData(), twin->GetModelData());
    // The empty slot must survive as a slot. If loading closed the gap, the children behind it
    // would move down and the indexes 3 and 4 used below would hit other objects.
    EXPECT_EQ(root->GetAt(1), nullptr);
    EXPECT_TRUE(NiIsExactKindOf(NiTriShapeDynamicData, NiDynamicCast(NiTriShape, root->GetAt(3))->GetModelData()));
    auto* sun = NiDynamicCast(NiDirectionalLight, root->GetAt(4));
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->GetParent(), root);
    // The list must name the loaded nodes, root first and then body, not the ones that were saved.
    EXPECT_EQ(sun->GetAffectedNodeList(), (std::vector<NiNode*>{root, body}));
    ASSERT_TRUE(BodyTexturing(loaded)->GetBaseTexture());
    EXPECT_EQ(BodyTexturing(loaded)->GetBaseTexture()->GetWidth(), 4u);

    // Without its texture files the scene still loads; its maps have no textures.
    folder.Remove("stone.bmp");
    NiStream bare;
    ASSERT_TRUE(bare.Load(folder.WindowsPath("saved.nif").c_str()));
    ASSERT_TRUE(BodyTexturing(bare.GetObjectAt(0))->GetBaseMap());
    EXPECT_EQ(BodyTexturing(bare.GetObjectAt(0))->GetBaseTexture(), nullptr);
}

TEST_F(StreamSceneTest, AHookedSourceServesTheModelAndTexturesFromTheModelsFolder) {
    pettest::MemoryFileSource source;
    Serve(source, "scene.nif");
    NiSourceTexture::SetRendererPrepareFunc(CountingPrepare);

    NiStream byName;
    ASSERT_TRUE(byName.Load("models\\scene.nif"));
    EXPECT_TRUE(NiStream::AreEqual(scene, byName.GetObjectAt(0)));
    EXPECT_EQ(source.OpenCount("models\\stone.bmp"), 1u) << "one texture object behind two maps";
    EXPECT_EQ(source.OpenCount("models\\glow.tga"), 1u);
    NiTexture* base = BodyTexturing(byName.GetObjectAt(0))->GetBaseTexture();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetWidth(), 4u);
    EXPECT_NE(base->GetRendererData(), nullptr) << "the plain form makes the renderer copy";
    // Two distinct textures, stone and glow, make two calls; the number of maps using them does
    // not matter.
    EXPECT_EQ(g_prepared, 2);

    // A binary stream from the file factory, with the model's folder given as search path.
    std::unique_ptr<NiFile> file(NiFile::GetFile("models\\scene.nif", NiFile::READ_ONLY));
    NiStream fromStream;
    auto* path = new NiSearchPath;
    // The stream gets an open file and no name, so it cannot work out the model's folder by
    // itself. The path takes the model's full file name, not just the folder.
    path->SetFilePath("models\\scene.nif");
    fromStream.SetSearchPath(path);
    ASSERT_TRUE(fromStream.Load(file.get()));
    EXPECT_TRUE(NiStream::AreEqual(scene, fromStream.GetObjectAt(0)));
    EXPECT_NE(BodyTexturing(fromStream.GetObjectAt(0))->GetBaseTexture(), nullptr);
}

TEST_F(StreamSceneTest, TheDeferredFormReadsOnASecondThreadAndCompletesOnTheFirst) {
    pettest::MemoryFileSource source;
    Serve(source, "scene.nif");
    NiSourceTexture::SetRendererPrepareFunc(CountingPrepare);

    NiStream stream;
    bool loaded = false;
    // The second argument asks for the deferred form. The flag is a plain bool: the join below
    // orders the write before the read, so it needs no atomic.
    std::thread loader([&] { loaded = stream.Load("models\\scene.nif", true); });
    loader.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(g_prepared, 0) << "no renderer copy on the loading thread";
    EXPECT_EQ(stream.GetDeferredTextureCount(), 2u);
    NiTexture* base = BodyTexturing(stream.GetObjectAt(0))->GetBaseTexture();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->GetWidth(), 4u) << "pixels were read on the loading thread";
    EXPECT_EQ(base->GetRendererData(), nullptr);

    // Called on the test's own thread, the one g_clientThread holds. CountingPrepare runs once for
    // each waiting texture and the waiting list is then empty, so the second call below finds
    // nothing to do and the count stays at 2.
    stream.CompleteDeferredTextures();
    EXPECT_EQ(g_prepared, 2);
    EXPECT_FALSE(g_preparedOffThread);
    EXPECT_NE(base->GetRendererData(), nullptr);
    EXPECT_EQ(stream.GetDeferredTextureCount(), 0u);
    stream.CompleteDeferredTextures();
    EXPECT_EQ(g_prepared, 2) << "completion forgets what it completed";
    EXPECT_TRUE(NiStream::AreEqual(scene, stream.GetObjectAt(0)));
}

// Equality is the test's judge, so each kind of value it compares must show a change.
TEST_F(StreamSceneTest, AChangedValueAnywhereMakesTheScenesDiffer) {
    folder.WriteFile("stone.bmp", stream_fixtures::StoneBmp());
    folder.WriteFile("glow.tga", stream_fixtures::GlowTga());
    struct Case {
        const char* what;
        std::function<void(NiNode*)> change;
    };
    // Casts without checks, which holds because each copy has just compared equal to the fixture
    // scene.
    auto body = [](NiNode* root) { return static_cast<NiNode*>(root->GetAt(0)); };
    auto shapeData = [body](NiNode* root) { return static_cast<NiTriShape*>(body(root)->GetAt(0))->GetShapeData(); };
    // Each change must give a value the fixture scene does not already have, or the two would
    // still compare equal and the row would fail. The slot and list numbers follow the order in
    // which the fixture builds the scene, so both have to change together.
    const Case cases[] = {
        {"name", [](NiNode* r) { r->SetName("other"); }},
        {"flags", [](NiNode* r) { r->SetFlags(0); }},
        {"scale", [](NiNode* r) { r->SetScale(3.0f); }},
        {"extra data", [](NiNode* r) { r->RemoveExtraData("marker"); }},
        {"child slot", [](NiNode* r) { r->SetAt(1, NiNew NiNode); }},
        {"effect list", [](NiNode* r) { r->DetachAllEffects(); }},
        {"material",
         [body](NiNode* r) {
             static_cast<NiMaterialProperty*>(body(r)->GetProperty(NiProperty::MATERIAL))->SetAlpha(1.0f);
         }},
        {"texture map",
         [body](NiNode* r) {
             static_cast<NiTexturingProperty*>(body(r)->GetProperty(NiProperty::TEXTURING))
                 ->GetDarkMap()
                 ->SetTextureIndex(0);
         }},
        {"property flags", [](NiNode* r) { r->GetProperty(NiProperty::ZBUFFER)->SetFlags(0xF); }},
        {"vertex", [shapeData](NiNode* r) { shapeData(r)->GetVertices()[2].z = 9.0f; }},
        {"colour", [shapeData](NiNode* r) { shapeData(r)->GetColors()[0].a = 0.0f; }},
        {"texture coordinate", [shapeData](NiNode* r) { shapeData(r)->GetTextureSet(1)[3].y = 0.0f; }},
        {"triangle", [shapeData](NiNode* r) { shapeData(r)->GetTriList()[5] = 1; }},
        {"active triangles", [shapeData](NiNode* r) { shapeData(r)->SetActiveTriangleCount(2); }},
        {"strip",
         [body](NiNode* r) { static_cast<NiTriStrips*>(body(r)->GetAt(2))->GetStripsData()->GetStripLists()[4] = 0; }},
        {"line flags", [](NiNode* r) { static_cast<NiLines*>(r->GetAt(2))->GetLinesData()->GetFlags()[0] = 0; }},
        {"light", [](NiNode* r) { static_cast<NiLight*>(r->GetAt(4))->SetDimmer(1.0f); }},
        {"switch", [](NiNode* r) { static_cast<NiLight*>(r->GetAt(5))->SetSwitchState(true); }},
        {"point light", [](NiNode* r) { static_cast<NiPointLight*>(r->GetAt(5))->SetLinearAttenuation(0.0f); }},
        {"texture effect",
         [](NiNode* r) {
             static_cast<NiTextureEffect*>(r->GetEffectList()[1].Get())
                 ->SetTextureType(NiTextureEffect::PROJECTED_LIGHT);
         }},
    };
    for (const Case& c : cases) {
        // Loaded anew for each row, so one row's change does not show in the next.
        NiStream in;
        ASSERT_TRUE(in.Load(folder.WindowsPath("saved.nif").c_str()));
        auto* copy = NiDynamicCast(NiNode, in.GetObjectAt(0));
        // Equal before the change, so any difference afterwards comes from the change alone.
        ASSERT_TRUE(NiStream::AreEqual(scene, copy)) << c.what;
        c.change(copy);
        EXPECT_FALSE(NiStream::AreEqual(scene, copy)) << c.what;
    }
}

TEST_F(StreamSceneTest, TruncatedAndBitFlippedScenesFailCleanly) {
    const std::vector<uint8_t> bytes(nif.begin(), nif.end());
    auto load = [](const std::vector<uint8_t>& data, size_t size) {
        pettest::MemoryFileSource source;
        source.Add("m.nif", std::string(data.begin(), data.begin() + size));
        NiStream stream;
        const bool ok = stream.Load("m.nif");
        // Success goes with exactly one object held, and a failed load must not leave the scene in
        // the stream.
        EXPECT_EQ(ok, stream.GetObjectCount() == 1u);
        return ok;
    };
    // The step grows with the size, which keeps the run short: each length below 64 is tried,
    // while from 640 the next is 651.
    for (size_t size = 0; size < bytes.size(); size += 1 + size / 64)
        EXPECT_FALSE(load(bytes, size)) << size;
    // Takes each third byte and flips one bit of it. The bits run 0, 3, 6, 1, 4, 7, 2, 5 as at
    // moves on, so all eight positions get their turn.
    for (size_t at = 0; at < bytes.size(); at += 3) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= static_cast<uint8_t>(1u << (at % 8));
        load(damaged, damaged.size());
    }
}

// Values that would break the scene or read out of bounds, placed in a small file.
TEST_F(StreamSceneTest, ScenesWithBadIndicesOrLoopsAreRefused) {
    struct Case {
        const char* what;
        std::function<NiObjectPtr()> build;
        // Bytes to find in the saved file and what to put in their place.
        std::vector<uint8_t> find, replace;
    };
    auto points = [](int count) {
        // The points (0,0), (1,1), (2,4), (3,9) lie on a curve, so no three are in one line and
        // the triangles have an area.
        NiPoint3* v = NiAlloc<NiPoint3>(count);
        for (int i = 0; i < count; ++i)
            v[i] = NiPoint3(float(i), float(i * i), 0);
        return v;
    };
    auto indices = [](std::initializer_list<unsigned short> values) {
        unsigned short* list = NiAlloc<unsigned short>(values.size());
        std::copy(values.begin(), values.end(), list);
        return list;
    };
    // Three nodes in a row, unnamed: root (object 0), its child (1), and that one's child (2).
    auto chain = [] {
        NiNodePtr root = NiNew NiNode, middle = NiNew NiNode;
        middle->AttachChild(NiNew NiNode);
        // The root holds the middle node and that one holds its child, so returning the root is
        // enough to keep the chain alive.
        root->AttachChild(middle);
        return NiObjectPtr(root.Get());
    };
    // In the middle node's block: no properties, one slot linking object 2, no effects.
    const std::vector<uint8_t> middleSlots = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    // The same bytes as middleSlots but for the linked id: 1 is the middle node itself, 0 is its
    // parent.
    auto slotLinking = [](uint8_t id) { return std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, id, 0, 0, 0, 0, 0, 0, 0}; };
    // In each row find and replace have the same length. Numbers are stored low byte first, so {3,
    // 0, 0, 0} is 3. The pattern is replaced where it first occurs, so it must not occur earlier
    // in the file.
    const Case cases[] = {
        {"a clamp mode past the last",
         [] {
             // Clamp mode 3 is changed to 9; the two numbers after it in the pattern stay the
             // same.
             auto* texturing = NiNew NiTexturingProperty;
             texturing->SetBaseMap(NiNew NiTexturingProperty::Map(nullptr, 1, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                  NiTexturingProperty::FILTER_TRILERP));
             return NiObjectPtr(texturing);
         },
         {3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0},
         {9, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}},
        {"a triangle naming a vertex past the last",
         [&] {
             // The patch changes the third index from 3 to 4; with four vertices the highest valid
             // index is 3.
             return NiObjectPtr(
                 NiNew NiTriShapeData(4, points(4), nullptr, nullptr, nullptr, 0, 2, indices({1, 2, 3, 0, 1, 2})));
         },
         {1, 0, 2, 0, 3, 0, 0, 0, 1, 0, 2, 0},
         {1, 0, 2, 0, 4, 0, 0, 0, 1, 0, 2, 0}},
        {"more active vertices than vertices",
         [&] {
             // Vertex count and active count lie side by side as 4 and 4; the patch makes the
             // second 5.
             return NiObjectPtr(
                 NiNew NiTriShapeData(4, points(4), nullptr, nullptr, nullptr, 0, 2, indices({1, 2, 3, 0, 1, 2})));
         },
         {4, 0, 4, 0},
         {4, 0, 5, 0}},
        {"a strip naming a vertex past the last",
         [&] {
             // The pattern is a strip length of 3 and the indices 0, 1, 2; the last becomes 3,
             // while three vertices allow 0 to 2.
             return NiObjectPtr(NiNew NiTriStripsData(3, points(3), nullptr, nullptr, nullptr, 0, 1, indices({3}),
                                                      indices({0, 1, 2})));
         },
         {3, 0, 0, 0, 1, 0, 2, 0},
         {3, 0, 0, 0, 1, 0, 3, 0}},
        {"a node that is its own child", chain, middleSlots, slotLinking(1)},
        {"a node whose child is its parent", chain, middleSlots, slotLinking(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiStream out;
        out.InsertObject(c.build());
        ASSERT_TRUE(out.Save(folder.WindowsPath("case.nif").c_str())) << c.what;
        std::string bytes = folder.ReadFile("case.nif");
        const std::string find(c.find.begin(), c.find.end());
        const size_t at = bytes.find(find);
        ASSERT_NE(at, std::string::npos) << c.what;
        // The unpatched file has to load first, or the refusal below could have some other cause.
        NiStream good;
        EXPECT_TRUE(good.Load(folder.WindowsPath("case.nif").c_str())) << c.what;
        // Equal lengths keep all the block lengths in the file right, so only the value itself can
        // be the reason for refusal.
        bytes.replace(at, find.size(), std::string(c.replace.begin(), c.replace.end()));
        folder.WriteFile("case.nif", bytes);
        NiStream bad;
        EXPECT_FALSE(bad.Load(folder.WindowsPath("case.nif").c_str())) << c.what;
    }
}

// A chain of nodes deeper than the engine's passes can take is refused; one at the limit loads.
TEST_F(StreamSceneTest, ScenesDeeperThanTheLimitAreRefused) {
    auto chain = [](unsigned int depth) {
        NiNodePtr root = NiNew NiNode;
        NiNode* at = root;
        // Starts at 1 because the root counts as the first level: a depth of 1 is the root alone.
        for (unsigned int i = 1; i < depth; ++i) {
            auto* child = NiNew NiNode;
            at->AttachChild(child);
            at = child;
        }
        return root;
    };
    for (unsigned int depth : {1024u, 1025u}) {
        NiNodePtr root = chain(depth);
        // Saving has to work at both depths; the limit is enforced on loading.
        const std::string bytes = stream_fixtures::SaveBytes(root);
        ASSERT_FALSE(bytes.empty());
        pettest::MemoryFileSource source;
        source.Add("deep.nif", bytes);
        NiStream in;
        EXPECT_EQ(in.Load("deep.nif"), depth <= 1024) << depth;
    }
}

}  // namespace
