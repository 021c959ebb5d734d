// The blob shadows: the shared quad and its properties, the index sequences, placement, the result
// codes, the direct draws in index order, and shadows whose texture did not load.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actors/ShadowManager.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "platform/win/HostWindow.h"
#include "tests/files/AssetFiles.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Add with this normal leaves a shadow's quad unrotated.
const NiPoint3 kUp(0.0f, 0.0f, 1.0f);

// Each test gets a new manager, a temporary folder with a loadable texture, and helpers that turn
// plain values into the pointer arguments the manager takes.
class ShadowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiInit();
        NiPointer<NiDevImageConverter> converter = new NiDevImageConverter;
        converter->AddReader(new NiPNGReader);
        // The PNG reader has to be in place before a test calls Init, which loads the texture
        // through this converter.
        NiImageConverter::SetImageConverter(converter);
        texture_ = folder_.WriteFile("shadow.png", restest::Png(4, 4, 0, 0, 0, 255)).string();
    }
    void TearDown() override {
        // The manager is a member and outlives TearDown, so its engine objects must be let go
        // here, before NiShutdown.
        manager_.Clear();
        NiDX9RendererTestSetNoCurrentRenderer(false);
        NiDX9RendererTestStopDrawRecorder();
        // Recorded draws stay readable after the recorder stops, so they are dropped here to keep
        // them out of the next test.
        NiDX9RendererTestClearDraws();
        NiImageConverter::SetImageConverter(nullptr);
        NiShutdown();
    }

    uint32_t Init(const char* file, const NiPoint3& normal = kUp, float size = 200.0f) {
        const NiFixedString name(file);
        const NiPoint3 offset(0.0f, 0.0f, -100.0f);
        return manager_.Init(&name, &offset, &normal, &size);
    }
    int32_t Add(const NiPoint3& position, float size = 100.0f, const NiPoint3& normal = kUp) {
        return manager_.Add(&position, &normal, &size);
    }

    pettest::TempDataFolder folder_;
    std::string texture_;
    // Constructed before SetUp runs NiInit and destroyed after NiShutdown, so neither its
    // constructor nor its destructor may need a running engine.
    ShadowManager manager_;
};

// The newest manager takes over the global pointer. Destroying it leaves null and does not bring
// the earlier one back, even though manager_ is still alive.
TEST_F(ShadowManagerTest, IsTheProcessWideManagerWhileItLives) {
    EXPECT_EQ(GetShadowManager(), &manager_);
    {
        ShadowManager second;
        EXPECT_EQ(GetShadowManager(), &second);
    }
    EXPECT_EQ(GetShadowManager(), nullptr);
}

TEST_F(ShadowManagerTest, InitCodesAndTheSharedQuad) {
    // Code 5 means the texture did not load, and no shared quad is left behind.
    EXPECT_EQ(Init((folder_.HostPath() / "missing.png").c_str()), 5u);
    EXPECT_EQ(manager_.GetSharedQuad(), nullptr);
    // Code 1 rejects the arguments: here a normal of length 2, then a size of zero and a negative
    // one. None of these failures stops the later Init from succeeding.
    EXPECT_EQ(Init(texture_.c_str(), NiPoint3(0.0f, 0.0f, 2.0f)), 1u);
    EXPECT_EQ(Init(texture_.c_str(), kUp, 0.0f), 1u);
    EXPECT_EQ(Init(texture_.c_str(), kUp, -5.0f), 1u);
    ASSERT_EQ(Init(texture_.c_str()), 0u);
    EXPECT_EQ(manager_.GetSlotCount(), 10u);

    NiTriShape* quad = manager_.GetSharedQuad();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetVertexCount(), 4);
    EXPECT_EQ(quad->GetModelData()->GetTextureSets(), 1);
    EXPECT_EQ(quad->GetModelData()->GetNormals(), nullptr);
    // The corners are in unit size and the scale carries the shadow's size: unturned, this corner
    // lands at (-200, 200, -100) after the scale of 200 and the offset.
    EXPECT_EQ(quad->GetModelData()->GetVertices()[0], NiPoint3(-1.0f, 1.0f, 0.0f));
    EXPECT_EQ(quad->GetScale(), 200.0f);
    EXPECT_EQ(quad->GetTranslate(), NiPoint3(0.0f, 0.0f, -100.0f));

    // The properties, in the order they were attached.
    const auto& properties = quad->GetPropertyList();
    ASSERT_EQ(properties.size(), 5u);
    const int order[] = {NiProperty::TEXTURING, NiProperty::ALPHA, NiProperty::ZBUFFER, NiProperty::MATERIAL,
                         NiProperty::WIREFRAME};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(properties[i]->Type(), order[i]) << i;
    // The casts from here on rely on the property order checked above.
    auto* texturing = static_cast<NiTexturingProperty*>(properties[0].Get());
    EXPECT_EQ(texturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_NE(texturing->GetBaseTexture(), nullptr);
    EXPECT_EQ(properties[1]->GetFlags(), 0xED);
    EXPECT_EQ(properties[2]->GetFlags(), 0xD);
    auto* material = static_cast<NiMaterialProperty*>(properties[3].Get());
    EXPECT_EQ(material->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(material->GetAlpha(), 0.8f);
    EXPECT_EQ(material->GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(material->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(material->GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(static_cast<NiWireframeProperty*>(properties[4].Get())->GetWireframe());
}

// Free indices form a queue. The first ten adds use up 0 to 9, and the eleventh finds the queue
// empty, grows the slots to 20 and takes 10.
TEST_F(ShadowManagerTest, IndicesComeInBatchesOfTenWithFreedOnesQueuedBehind) {
    ASSERT_EQ(Init(texture_.c_str()), 0u);
    std::vector<int32_t> indices;
    for (int i = 0; i < 11; ++i)
        indices.push_back(Add(NiPoint3(float(i), 0.0f, 0.0f)));
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(manager_.GetSlotCount(), 20u);

    // Index 3 joins the queue behind 11 to 19, so the next ten adds hand out those nine first and
    // 3 last. The add after them finds nothing free and grows the slots to 30.
    EXPECT_EQ(manager_.Remove(3), 0u);
    indices.clear();
    for (int i = 0; i < 10; ++i)
        indices.push_back(Add(NiPoint3::ZERO));
    EXPECT_EQ(indices, (std::vector<int32_t>{11, 12, 13, 14, 15, 16, 17, 18, 19, 3}));
    EXPECT_EQ(Add(NiPoint3::ZERO), 20);
    EXPECT_EQ(manager_.GetSlotCount(), 30u);

    // A reset drops every shadow and starts again from 0.
    EXPECT_EQ(manager_.Reset(), 0u);
    EXPECT_EQ(manager_.GetSlotCount(), 10u);
    EXPECT_EQ(manager_.GetSlot(5), nullptr);
    // Add works straight after a reset, without another Init.
    EXPECT_EQ(Add(NiPoint3::ZERO), 0);
}

TEST_F(ShadowManagerTest, ResultCodesOfUpdateAndRemove) {
    ASSERT_EQ(Init(texture_.c_str()), 0u);
    const int32_t index = Add(NiPoint3::ZERO);
    const NiPoint3 position(1.0f, 2.0f, 3.0f);
    const float size = 10.0f;
    struct Case {
        const char* what;
        uint32_t result;
        uint32_t expected;
    };
    // The calls run while the array is being filled, in the order written, and the later cases
    // depend on it: the second remove and the last update need the shadow already gone. The loop
    // below only compares stored results.
    const Case cases[] = {
        {"update a shadow", manager_.Update(index, &position, &kUp, &size, true), 0},
        {"update an unused slot", manager_.Update(5, &position, &kUp, &size, true), 1},
        {"update beyond the slots", manager_.Update(10, &position, &kUp, &size, true), 0},
        {"remove index -1", manager_.Remove(0xFFFFFFFFu), 1},
        {"remove an unused slot", manager_.Remove(5), 1},
        {"remove beyond the slots", manager_.Remove(10), 1},
        {"remove a shadow", manager_.Remove(index), 0},
        {"remove it again", manager_.Remove(index), 1},
        {"update the removed slot", manager_.Update(index, &position, &kUp, &size, true), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(ShadowManagerTest, PlacementFacesTheNormalAndScalesOnlyWhenAsked) {
    ASSERT_EQ(Init(texture_.c_str()), 0u);
    // Add takes the magnitude of a negative size, so -50 gives a scale of 50, where Init refuses
    // negative sizes.
    const int32_t index = Add(NiPoint3(5.0f, 6.0f, 7.0f), -50.0f);
    const ShadowSlot* slot = manager_.GetSlot(static_cast<uint32_t>(index));
    ASSERT_NE(slot, nullptr);
    NiTriShape* quad = slot->GetQuad();
    ASSERT_NE(quad, nullptr);
    EXPECT_NE(quad, manager_.GetSharedQuad());
    EXPECT_EQ(quad->GetScale(), 50.0f);
    EXPECT_EQ(quad->GetTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(quad->GetRotate(), NiMatrix3::IDENTITY);
    // The test never updates the quad itself, so Add must have brought the world transform up to
    // date.
    EXPECT_EQ(quad->GetWorldTranslate(), NiPoint3(5.0f, 6.0f, 7.0f));

    // Turned to face +y and moved, at the same size.
    const NiPoint3 position(1.0f, 0.0f, 0.0f);
    const NiPoint3 normal(0.0f, 1.0f, 0.0f);
    const float size = 500.0f;
    // The last argument decides whether the size is applied: with false, 500 is ignored and the
    // scale stays 50.
    EXPECT_EQ(manager_.Update(index, &position, &normal, &size, false), 0u);
    EXPECT_EQ(quad->GetScale(), 50.0f);
    EXPECT_EQ(quad->GetTranslate(), position);
    // The rotation carries the quad's +z onto the normal. Going from +z to +y is a quarter turn
    // about x, so the x axis stays where it was.
    EXPECT_EQ(quad->GetRotate() * NiPoint3(0.0f, 0.0f, 1.0f), normal);
    EXPECT_EQ(quad->GetRotate().GetCol(0), NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(quad->GetWorldTranslate(), position);
    EXPECT_EQ(manager_.Update(index, &position, &normal, &size, true), 0u);
    EXPECT_EQ(quad->GetScale(), 500.0f);

    // A clone draws as the shared quad does: its own copies of the shared quad's properties.
    const NiPropertyState* state = quad->GetPropertyState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetAlpha(), quad->GetProperty(NiProperty::ALPHA));
    // Different pointers with equal flags show a copy, so changing one shadow's property leaves
    // the shared quad's alone.
    EXPECT_NE(state->GetAlpha(), manager_.GetSharedQuad()->GetProperty(NiProperty::ALPHA));
    EXPECT_EQ(state->GetAlpha()->GetFlags(), 0xED);
    EXPECT_EQ(state->GetZBuffer()->GetFlags(), 0xD);
}

TEST_F(ShadowManagerTest, RenderDrawsEachShadowOnceInIndexOrder) {
    HWND window = CreateHostWindow("shadows", 64, 64, false);
    ASSERT_NE(window, nullptr);
    NiDX9RendererPtr renderer = NiDX9Renderer::Create(window);
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(Init(texture_.c_str()), 0u);
    for (int i = 0; i < 4; ++i)
        Add(NiPoint3(float(i), 0.0f, 0.0f));
    // Leaves a gap in the slots, which Render has to step over without disturbing the order of the
    // rest.
    EXPECT_EQ(manager_.Remove(1), 0u);
    NiCameraPtr camera = new NiCamera;

    // Render draws directly, so the frame and its render target must be open before it is called.
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL));
    NiDX9RendererTestStartDrawRecorder();
    EXPECT_EQ(manager_.Render(camera), 0u);
    // With no current renderer, Render returns 1. The recorder is still running, so the count of
    // four below also proves that this call drew nothing.
    NiDX9RendererTestSetNoCurrentRenderer(true);
    EXPECT_EQ(manager_.Render(camera), 1u);
    NiDX9RendererTestSetNoCurrentRenderer(false);
    NiDX9RendererTestStopDrawRecorder();
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();

    const std::vector<NiDX9RendererTestDraw> draws = NiDX9RendererTestGetDraws();
    // One camera setting followed by the three shadows left: 0, 2 and 3.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].kind, NiDX9RendererTestDraw::SET_CAMERA);
    EXPECT_EQ(draws[0].object, camera.Get());
    const uint32_t expected[] = {0, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i + 1].kind, NiDX9RendererTestDraw::RENDER_IMMEDIATE);
        EXPECT_EQ(draws[i + 1].object, manager_.GetSlot(expected[i])->GetQuad()) << i;
    }
    // The manager's objects go before the renderer, and the renderer before the window it was
    // created on.
    manager_.Clear();
    renderer = nullptr;
    DestroyHostWindow(window);
}

// Without its texture the manager has no shared quad: shadows are filed with no quad, and every
// operation goes on without one.
TEST_F(ShadowManagerTest, ShadowsWithoutASharedQuadKeepTheirIndicesAndDrawNothing) {
    // The folder holds only "shadow.png", so this load fails with code 5.
    ASSERT_EQ(Init((folder_.HostPath() / "shadow.bmp").c_str()), 5u);
    std::vector<int32_t> indices;
    for (int i = 0; i < 11; ++i)
        indices.push_back(Add(NiPoint3::ZERO));
    EXPECT_EQ(indices.front(), 0);
    EXPECT_EQ(indices.back(), 10);
    // The slot itself exists and only its quad is null, unlike an unused slot, for which GetSlot
    // returns null.
    EXPECT_EQ(manager_.GetSlot(0)->GetQuad(), nullptr);

    const NiPoint3 position(1.0f, 2.0f, 3.0f);
    const float size = 100.0f;
    EXPECT_EQ(manager_.Update(0, &position, &kUp, &size, false), 0u);
    NiDX9RendererTestStartDrawRecorder();
    NiCameraPtr camera = new NiCamera;
    // The result is not checked, as this test creates no renderer. What counts is that no shadow
    // is drawn; a recorded camera setting would still pass.
    manager_.Render(camera);
    NiDX9RendererTestStopDrawRecorder();
    for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws())
        EXPECT_NE(draw.kind, NiDX9RendererTestDraw::RENDER_IMMEDIATE);
    // A shadow without a quad still occupies its index: the first remove frees it and the second
    // finds it unused.
    EXPECT_EQ(manager_.Remove(0), 0u);
    EXPECT_EQ(manager_.Remove(0), 1u);
}

}  // namespace
