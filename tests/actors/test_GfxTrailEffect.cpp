// The effect node and its trail: the node without an effect, the ribbon's geometry and properties as
// built, the ring filling and wrapping, the speed factors and fade, Stop, and a started trail on
// moving and turning nodes drawn from both sides and read back, its texture from a pack.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RendererTestScene.h"
#include "actors/EffectDesc.h"
#include "actors/GfxEffectNode.h"
#include "actors/GfxTrailEffect.h"
#include "files/NiVFile.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/platform/d3d9/ImageFileWriters.h"
#include "tests/support/PointNear.h"

namespace {

using pettest::PointNear;

// An actor's node over a model whose "trail_top" sits above its "trail_tail", and the effect node
// of a trail between them attached beside the model.
struct TrailRig {
    explicit TrailRig(const NiPoint3& start = NiPoint3(0.0f, 0.0f, 0.0f), int32_t type = 0) {
        const float halfHeight = 20.0f;
        root = new NiNode;
        actor = new NiNode;
        actor->SetTranslate(start);
        root->AttachChild(actor);
        NiNode* model = new NiNode;
        actor->AttachChild(model);
        top = new NiNode;
        top->SetName("trail_top");
        top->SetTranslate(0.0f, halfHeight, 0.0f);
        model->AttachChild(top);
        tail = new NiNode;
        tail->SetName("trail_tail");
        tail->SetTranslate(0.0f, -halfHeight, 0.0f);
        model->AttachChild(tail);
        root->Update(0.0f);

        EffectDesc desc(top, tail, "fx\\trail.bmp");
        desc.type = type;
        node = new GfxEffectNode(&desc);
        actor->AttachChild(node);
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
        trail = static_cast<GfxTrailEffect*>(node->GetEffect());
    }

    // The actor placed, then the scene's update at the time.
    void Step(float time, const NiPoint3& position) {
        actor->SetTranslate(position);
        root->Update(time);
    }

    NiTriShapeDynamicData* Data() const {
        return static_cast<NiTriShapeDynamicData*>(trail->GetShape()->GetModelData());
    }

    NiNodePtr root;
    NiNode* actor = nullptr;
    NiNode* top = nullptr;
    NiNode* tail = nullptr;
    GfxEffectNodePtr node;
    GfxTrailEffect* trail = nullptr;
};

class TrailState : public ::testing::Test {
protected:
    void SetUp() override { NiInit(); }
    void TearDown() override { NiShutdown(); }
};

TEST_F(TrailState, AnotherKindOfEffectGivesAPlainNode) {
    TrailRig rig(NiPoint3(0.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(rig.node->GetEffect(), nullptr);
    EXPECT_EQ(rig.node->GetChildCount(), 0u);
    rig.Step(1.0f, NiPoint3(5.0f, 0.0f, 0.0f));
    EXPECT_TRUE(PointNear(rig.node->GetWorldTranslate(), NiPoint3(5.0f, 0.0f, 0.0f)));
    EXPECT_EQ(CreateSpecialEffect(nullptr), nullptr);

    // Without its nodes a trail builds nothing and its steps do nothing.
    EffectDesc none(nullptr, nullptr, "fx\\trail.bmp");
    GfxEffectNodePtr inert = new GfxEffectNode(&none);
    ASSERT_NE(inert->GetEffect(), nullptr);
    EXPECT_EQ(inert->GetChildCount(), 0u);
    inert->GetEffect()->Start();
    inert->Update(1.0f);
    EXPECT_TRUE(inert->GetEffect()->IsActive());
}

TEST_F(TrailState, TheRibbonAsBuilt) {
    TrailRig rig;
    GfxTrailEffect& trail = *rig.trail;
    ASSERT_NE(trail.GetShape(), nullptr);
    NiTriShape& shape = *trail.GetShape();
    EXPECT_STREQ(shape.GetName().c_str(), "The Swoosh");
    EXPECT_EQ(shape.GetParent(), rig.node.Get());
    EXPECT_EQ(trail.GetAttachedNode(), rig.node.Get());
    EXPECT_FALSE(trail.IsActive());
    EXPECT_EQ(trail.GetMinimumSpeed(), 25.0f);
    EXPECT_EQ(trail.GetMaximumSpeed(), 800.0f);

    // The ring at one pair: the top, and 70 below it in the top node's frame.
    EXPECT_EQ(trail.GetHead(), 0);
    EXPECT_EQ(trail.GetPairCount(), 1u);
    EXPECT_TRUE(PointNear(trail.GetRingSlot(0), NiPoint3(0.0f, 20.0f, 0.0f)));
    EXPECT_TRUE(PointNear(trail.GetRingSlot(1), NiPoint3(0.0f, -50.0f, 0.0f)));

    NiTriShapeDynamicData& data = *rig.Data();
    EXPECT_EQ(data.GetVertexCount(), 40);
    EXPECT_EQ(data.GetTriangleCount(), 38);
    EXPECT_EQ(data.GetTextureSets(), 1);
    EXPECT_EQ(data.GetBound().GetRadius(), 10000.0f);
    EXPECT_TRUE(PointNear(data.GetBound().GetCenter(), NiPoint3(0.0f, 0.0f, 0.0f)));
    const unsigned short* list = data.GetTriList();
    const unsigned short quad9[6] = {18, 19, 20, 19, 21, 20};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[54 + i], quad9[i]);
    for (int k = 0; k < 40; ++k) {
        SCOPED_TRACE(k);
        const float pair = float(k / 2);
        EXPECT_TRUE(PointNear(data.GetVertices()[k], NiPoint3(0.0f, 20.0f, 0.0f)));
        EXPECT_TRUE(PointNear(data.GetNormals()[k], NiPoint3(1.0f, 0.0f, 0.0f)));
        EXPECT_EQ(data.GetTextures()[k], NiPoint2(0.05f * pair, float(k % 2)));
        EXPECT_EQ(data.GetColors()[k], NiColorA(1.0f, 1.0f, 1.0f, 1.0f - 0.05f * pair));
        EXPECT_EQ(trail.GetSpeedFactor(k), 0.0f);
    }
    EXPECT_EQ(trail.GetGeometryGroup()->GetKind(), unsigned(NiGeometryGroupManager::DYNAMIC));
    EXPECT_TRUE(trail.GetGeometryGroup()->Contains(&data));

    // The properties, in the order they were attached.
    const auto& properties = shape.GetPropertyList();
    const struct {
        int type;
        unsigned short flags;
    } expected[] = {{NiProperty::MATERIAL, 0},     {NiProperty::VERTEX_COLOR, 0x10}, {NiProperty::ALPHA, 0xED},
                    {NiProperty::STENCIL, 0x4D80}, {NiProperty::ZBUFFER, 0xD},       {NiProperty::TEXTURING, 0}};
    ASSERT_EQ(properties.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(properties[i]->Type(), expected[i].type);
        if (expected[i].flags) {
            EXPECT_EQ(properties[i]->GetFlags(), expected[i].flags);
        }
    }
    EXPECT_EQ(static_cast<NiMaterialProperty*>(properties[0].Get())->GetAlpha(), 1.0f);
    EXPECT_NE(shape.GetPropertyState(), nullptr);
}

TEST_F(TrailState, TheRingFillsThenEachPairGoesTwoSlotsBeforeTheHead) {
    TrailRig rig;
    GfxTrailEffect& trail = *rig.trail;
    trail.Start();
    ASSERT_TRUE(trail.IsActive());
    for (int step = 1; step <= 3; ++step)
        rig.Step(0.1f * step, NiPoint3(0.0f, 0.0f, 10.0f * step));
    EXPECT_EQ(trail.GetPairCount(), 4u);
    EXPECT_EQ(rig.Data()->GetActiveVertexCount(), 8);
    EXPECT_EQ(rig.Data()->GetActiveTriangleCount(), 6);
    // Pair 0 the oldest, pair 3 the newest.
    EXPECT_TRUE(PointNear(rig.Data()->GetVertices()[6], NiPoint3(0.0f, 20.0f, 30.0f)));
    EXPECT_TRUE(PointNear(rig.Data()->GetVertices()[7], NiPoint3(0.0f, -20.0f, 30.0f)));

    for (int step = 4; step <= 19; ++step)
        rig.Step(0.1f * step, NiPoint3(0.0f, 0.0f, 10.0f * step));
    EXPECT_EQ(trail.GetPairCount(), 20u);
    EXPECT_EQ(trail.GetHead(), 0);
    EXPECT_EQ(rig.Data()->GetActiveVertexCount(), 40);
    EXPECT_EQ(rig.Data()->GetActiveTriangleCount(), 38);

    rig.Step(2.0f, NiPoint3(0.0f, 0.0f, 200.0f));
    EXPECT_EQ(trail.GetPairCount(), 20u);
    EXPECT_EQ(trail.GetHead(), 38);
    EXPECT_TRUE(PointNear(trail.GetRingSlot(38), NiPoint3(0.0f, 20.0f, 200.0f)));
    EXPECT_TRUE(PointNear(trail.GetRingSlot(39), NiPoint3(0.0f, -20.0f, 200.0f)));
    // Pair 0 is now the newest; pair 1 falls just past the ring's end and repeats slots 38 and 39
    // in place of slots 0 and 1; the pairs after it are slots 2 to 37.
    const NiPoint3* vertices = rig.Data()->GetVertices();
    for (int i : {0, 2})
        EXPECT_TRUE(PointNear(vertices[i], NiPoint3(0.0f, 20.0f, 200.0f))) << i;
    EXPECT_TRUE(PointNear(vertices[4], trail.GetRingSlot(2)));
    EXPECT_TRUE(PointNear(vertices[39], trail.GetRingSlot(37)));

    // Stop leaves the ribbon as it was; a new Start begins again with one pair.
    trail.Stop();
    EXPECT_FALSE(trail.IsActive());
    const std::vector<NiPoint3> frozen(vertices, vertices + 40);
    const unsigned int revision = rig.Data()->GetRevisionID();
    for (int step = 21; step <= 23; ++step)
        rig.Step(0.1f * step, NiPoint3(0.0f, 0.0f, 10.0f * step));
    EXPECT_EQ(std::vector<NiPoint3>(vertices, vertices + 40), frozen);
    EXPECT_EQ(rig.Data()->GetRevisionID(), revision);
    EXPECT_EQ(trail.GetHead(), 38);
    trail.Start();
    EXPECT_EQ(trail.GetHead(), 0);
    EXPECT_EQ(trail.GetPairCount(), 1u);
}

TEST_F(TrailState, SpeedFactorsAndTheFadeFollowTheTopNode) {
    struct Case {
        const char* name;
        float step;      // seconds between updates
        float distance;  // units the actor moves in each
        float factor;
    };
    const Case cases[] = {
        {"412.5 units per second", 0.125f, 51.5625f, 0.5f},
        {"below 25 units per second", 0.125f, 3.0f, 0.0f},
        {"25 exactly", 0.125f, 3.125f, 0.0f},
        {"above 800 units per second", 0.125f, 101.0f, 1.0f},
        {"under a millisecond apart", 0.0009765625f, 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrailRig rig;
        rig.trail->Start();
        for (int step = 1; step <= 5; ++step)
            rig.Step(c.step * step, NiPoint3(c.distance * step, 0.0f, 0.0f));
        const NiColorA* colors = rig.Data()->GetColors();
        // Pairs 1 to 4 came from the updates; pair 4's two vertices fade by 0.2.
        for (int i = 2; i < 10; ++i)
            EXPECT_NEAR(rig.trail->GetSpeedFactor(i), c.factor, 1e-6f) << i;
        for (int i : {8, 9}) {
            EXPECT_NEAR(colors[i].r, c.factor, 1e-6f);
            EXPECT_NEAR(colors[i].g, c.factor, 1e-6f);
            EXPECT_NEAR(colors[i].b, c.factor, 1e-6f);
            EXPECT_NEAR(colors[i].a, c.factor * 0.8f, 1e-6f);
        }
    }
}

TEST_F(TrailState, EachUpdateRedrawsTheWholeRibbonFromTheRing) {
    // Fills in 19 updates, then the head goes once round the ring and on; the actor's speed varies.
    TrailRig rig;
    GfxTrailEffect& trail = *rig.trail;
    trail.Start();
    for (int step = 1; step <= 45; ++step) {
        SCOPED_TRACE(step);
        const float time = 0.05f * step;
        rig.Step(time, NiPoint3(300.0f * std::cos(time), 40.0f * std::sin(3.0f * time), 0.1f * float(step * step)));
        const NiTriShapeDynamicData& data = *rig.Data();
        const int count = 2 * static_cast<int>(trail.GetPairCount());
        ASSERT_EQ(data.GetActiveVertexCount(), count);
        for (int i = 0; i < count; ++i) {
            const int at = trail.GetHead() + i;
            const int slot = at % 40;
            const float pair = float(i / 2);
            const float g = trail.GetSpeedFactor(slot);
            EXPECT_EQ(data.GetVertices()[i], trail.GetRingSlot(at == 40 || at == 41 ? at - 2 : slot)) << i;
            EXPECT_EQ(data.GetColors()[i], NiColorA(g, g, g, g * (1.0f - 0.05f * pair))) << i;
            EXPECT_EQ(data.GetTextures()[i], NiPoint2(0.05f * pair, float(i % 2))) << i;
        }
        // The bound of the active vertices, carried into the scene by the shape's update.
        NiBound bound;
        bound.ComputeFromData(unsigned(count), data.GetVertices());
        EXPECT_EQ(data.GetBound(), bound);
        const NiTriShape& shape = *trail.GetShape();
        NiBound world;
        world.Update(bound, shape.GetWorldTransform());
        EXPECT_EQ(shape.GetWorldBound(), world);
    }
    EXPECT_EQ(trail.GetHead(), 28);
    int shaded = 0;
    for (int slot = 0; slot < 40; ++slot)
        shaded += trail.GetSpeedFactor(slot) > 0.0f && trail.GetSpeedFactor(slot) < 1.0f;
    EXPECT_GE(shaded, 30);
}

// The window of the engine's renderer tests, a pack holding the trail's red texture, and cameras on
// either side of the ribbon's plane.
class TrailDrawing : public renderertest::RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
        imagefiles::Bytes red(4 * 4 * 4);
        for (size_t i = 0; i < red.size(); i += 4) {
            red[i + 2] = 255;
            red[i + 3] = 255;
        }
        const imagefiles::Bytes bmp = imagefiles::Bmp(4, 4, red);
        work_.WriteArchive("fx.pak", {{"fx\\trail.bmp", std::string(bmp.begin(), bmp.end())}});
        work_.WritePackageList({"fx.pak"});
        files_ = std::make_unique<pettest::HookedFileSystem>();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override {
        NiImageConverter::SetImageConverter(nullptr);
        files_.reset();
        RendererTest::TearDown();
    }

    // A camera on the view axis x at the given x, looking at the ribbon's plane x = 100.
    NiCameraPtr Facing(float x) const {
        NiCameraPtr camera = MakeCamera(1000.0f);
        camera->SetTranslate(x, 0.0f, 0.0f);
        camera->Update(0.0f);
        camera->LookAtWorldPoint(NiPoint3(100.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f));
        camera->Update(0.0f);
        return camera;
    }

    // The pixel of the frame where the camera sees the point.
    static uint32_t PixelAt(const std::vector<uint32_t>& frame, const NiCamera& camera, const NiPoint3& point) {
        float x = 0.0f, y = 0.0f;
        camera.WorldPtToScreenPt(point, x, y);
        const int px = std::clamp(int(x * kWidth), 0, kWidth - 1);
        const int py = std::clamp(int((1.0f - y) * kHeight), 0, kHeight - 1);
        return frame[size_t(py) * kWidth + px];
    }

    pettest::PackWorkFolder work_;
    std::unique_ptr<pettest::HookedFileSystem> files_;
};

bool IsRibbonRed(uint32_t argb) {
    const renderertest::Rgb c = renderertest::RgbOf(argb);
    return c.r > 170 && c.g < 90 && c.b < 90;
}

TEST_F(TrailDrawing, AStartedTrailDrawsWhereItsSamplesWereSeenFromBothSides) {
    TrailRig rig(NiPoint3(100.0f, 0.0f, -40.0f));
    ASSERT_NE(rig.trail->GetShape(), nullptr);
    const NiTexturingProperty* texturing =
        static_cast<NiTexturingProperty*>(rig.trail->GetShape()->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing->GetBaseTexture(), nullptr) << "the texture comes from the pack";
    rig.trail->Start();

    // 1000 units per second along z at x = 100, turning about the view axis on the way.
    for (int step = 0; step <= 6; ++step) {
        NiMatrix3 turn;
        turn.MakeXRotation(0.1f * step);
        rig.actor->SetRotate(turn);
        rig.Step(0.01f * (step + 1), NiPoint3(100.0f, 0.0f, -30.0f + 10.0f * step));
    }
    ASSERT_EQ(rig.trail->GetPairCount(), 8u);

    for (const float cameraX : {0.0f, 200.0f}) {
        SCOPED_TRACE(cameraX);
        NiCameraPtr camera = Facing(cameraX);
        ASSERT_TRUE(DrawFrame(rig.root, camera));
        const std::vector<uint32_t> frame = ReadFrame();
        ASSERT_FALSE(frame.empty());
        // The middle of each quad between two updated pairs, at the world positions of its samples.
        for (int pair = 1; pair + 1 < 8; ++pair) {
            const NiPoint3 middle = (rig.trail->GetRingSlot(2 * pair) + rig.trail->GetRingSlot(2 * pair + 1) +
                                     rig.trail->GetRingSlot(2 * pair + 2) + rig.trail->GetRingSlot(2 * pair + 3)) *
                                    0.25f;
            EXPECT_TRUE(IsRibbonRed(PixelAt(frame, *camera, middle))) << "pair " << pair;
        }
        // Away from the ribbon the clear colour stays.
        EXPECT_TRUE(
            renderertest::NearColor(PixelAt(frame, *camera, NiPoint3(100.0f, 40.0f, -40.0f)), {128, 128, 128}, 2));
    }
}

TEST_F(TrailDrawing, BelowTwentyFiveUnitsPerSecondNothingShows) {
    TrailRig rig(NiPoint3(100.0f, 0.0f, -32.0f));
    rig.trail->Start();
    for (int step = 0; step <= 6; ++step)
        rig.Step(0.1f * (step + 1), NiPoint3(100.0f, 0.0f, -30.0f + 2.0f * step));
    NiCameraPtr camera = Facing(0.0f);
    ASSERT_TRUE(DrawFrame(rig.root, camera));
    const std::vector<uint32_t> frame = ReadFrame();
    ASSERT_FALSE(frame.empty());
    for (uint32_t pixel : frame)
        ASSERT_TRUE(renderertest::NearColor(pixel, {128, 128, 128}, 2));
}

}  // namespace
