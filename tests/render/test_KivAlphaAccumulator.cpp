// The application's sorter through real camera draws: opaque geometry at once, every blending
// geometry farthest first along the camera's view whatever its no-sort hints, read back in the
// blended colours; its arrays across scenes, its copy and its type record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "render/KivAlphaAccumulator.h"
#include "tests/render/RenderingApp.h"

namespace {

using rendertest::Image;
using rendertest::kBlue;
using rendertest::kRed;
using rendertest::MakeFacingQuad;
using rendertest::RenderingApp;

// Exposes the sort arrays, to see when they are made again.
class ExposedSorter : public KivAlphaAccumulator {
public:
    unsigned int Capacity() const { return m_uiMaxItems; }
    const void* Items() const { return m_ppkItems; }
};

class SorterDraws : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        raster_ = Start();
        ASSERT_NE(raster_, nullptr);
        camera_ = MakeCamera("MainCamera", raster_);
        // Turned away from every world axis, so that depth along the view is no single coordinate.
        const NiPoint3 origin(0.0f, 0.0f, 0.0f);
        const NiPoint3 target(100.0f, 100.0f, 30.0f);
        camera_->SetPosition(&origin);
        camera_->LookAt(&target);
        view_ = camera_->GetNiCamera()->GetWorldDirection();
        right_ = camera_->GetNiCamera()->GetWorldRightVector();
    }
    void TearDown() override {
        NiDX9RendererTestStopDrawRecorder();
        NiDX9RendererTestClearDraws();
        RenderingApp::TearDown();
    }

    // A named quad facing the camera, at depth along the view and offset to its right.
    NiTriShapePtr Quad(const char* name, float depth, float offset, uint32_t argb, float halfSize = 3.0f) const {
        NiTriShapePtr quad = MakeFacingQuad(*camera_, view_ * depth + right_ * offset, halfSize, argb);
        quad->SetName(name);
        return quad;
    }
    // The same, blended by its material's alpha under the alpha flags.
    NiTriShapePtr Blended(const char* name, float depth, float offset, unsigned short flags = 0xED, float alpha = 0.5f,
                          uint32_t argb = kRed, float halfSize = 3.0f) const {
        NiTriShapePtr quad = Quad(name, depth, offset, argb, halfSize);
        NiAlphaProperty* blend = new NiAlphaProperty;
        blend->SetFlags(flags);
        quad->AttachProperty(blend);
        static_cast<NiMaterialProperty*>(quad->GetProperty(NiProperty::MATERIAL))->SetAlpha(alpha);
        return quad;
    }

    // One frame of the scene through the camera; the names of the geometry drawn, in order.
    std::vector<std::string> DrawScene(NiAVObject* scene) {
        NiDX9RendererTestClearDraws();
        NiDX9RendererTestStartDrawRecorder();
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera_->BeginRender());
        Draw(*camera_, scene);
        camera_->EndRender();
        frame_ = ReadBackBuffer();
        EXPECT_TRUE(app_->EndFrame());
        NiDX9RendererTestStopDrawRecorder();
        std::vector<std::string> names;
        for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws()) {
            if (draw.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE)
                names.push_back(draw.name);
        }
        return names;
    }

    KivAlphaAccumulator& Sorter() const { return *static_cast<KivAlphaAccumulator*>(app_->GetRenderer()->GetSorter()); }

    IRaster* raster_ = nullptr;
    Camera* camera_ = nullptr;
    NiPoint3 view_;
    NiPoint3 right_;
    Image frame_;
};

TEST_F(SorterDraws, OpaqueAtOnceThenEveryBlendingGeometryFarthestFirst) {
    NiTriShapePtr flagged = Blended("object flag 0x40", 40.0f, -6.0f);
    flagged->SetFlags(flagged->GetFlags() | 0x0040);
    // Offsets that put the nearest quads farthest along world x.
    NiNodePtr scene = MakeScene({
        Blended("near", 30.0f, 12.0f),
        Quad("opaque", 50.0f, 0.0f, kBlue),
        Blended("far", 90.0f, -30.0f),
        Blended("no-sorter hint", 60.0f, 8.0f, 0xED | NiAlphaProperty::NO_SORTER_MASK),
        Blended("blending off", 70.0f, 10.0f, 0xEC),
        flagged,
        Blended("tie a", 50.0f, -10.0f),
        Blended("tie b", 50.0f, 10.0f),
    });
    // Attached after the property pass: it has no property state.
    NiTriShapePtr unpropagated = Blended("no property state", 55.0f, -12.0f);
    scene->AttachChild(unpropagated);
    scene->Update(0.0f);
    ASSERT_EQ(unpropagated->GetPropertyState(), nullptr);

    const std::vector<std::string> drawn = DrawScene(scene);
    ASSERT_EQ(drawn.size(), 9u);
    const std::vector<std::string> atOnce(drawn.begin(), drawn.begin() + 3);
    EXPECT_EQ(atOnce, (std::vector<std::string>{"opaque", "blending off", "no property state"}));
    const std::vector<std::string> sorted(drawn.begin() + 3, drawn.end());
    ASSERT_EQ(sorted.size(), 6u);
    EXPECT_EQ(sorted[0], "far");
    EXPECT_EQ(sorted[1], "no-sorter hint");
    const std::vector<std::string> ties(sorted.begin() + 2, sorted.begin() + 4);
    EXPECT_TRUE(std::is_permutation(ties.begin(), ties.end(), std::vector<std::string>{"tie a", "tie b"}.begin()));
    EXPECT_EQ(sorted[4], "object flag 0x40");
    EXPECT_EQ(sorted[5], "near");
}

TEST_F(SorterDraws, OverlappingBlendedQuadsShowTheFartherUnderneath) {
    // Registered nearest first: drawn in that order, the near quad's depth would hide the far one.
    NiNodePtr scene = MakeScene({
        Blended("red near", 40.0f, 0.0f, 0xED, 0.5f, kRed),
        Blended("blue far", 60.0f, 0.0f, 0xED, 0.5f, kBlue, 6.0f),
    });
    EXPECT_EQ(DrawScene(scene), (std::vector<std::string>{"blue far", "red near"}));
    // Red at half over (blue at half over the grey clear).
    const uint32_t centre = frame_.At(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(int((centre >> 16) & 0xFF), 160, 3);
    EXPECT_NEAR(int((centre >> 8) & 0xFF), 32, 3);
    EXPECT_NEAR(int(centre & 0xFF), 96, 3);
}

TEST_F(SorterDraws, TheClosestPointSortTakesEachRadiusOff) {
    // The large quad's centre is farther, its near side nearer.
    NiNodePtr scene = MakeScene({
        Blended("small", 50.0f, 0.0f, 0xED, 0.5f, kRed, 2.0f),
        Blended("large", 53.0f, 0.0f, 0xED, 0.5f, kBlue, 20.0f),
    });
    EXPECT_EQ(DrawScene(scene), (std::vector<std::string>{"large", "small"}));
    Sorter().SetSortByClosestPoint(true);
    EXPECT_EQ(DrawScene(scene), (std::vector<std::string>{"small", "large"}));
}

TEST_F(SorterDraws, AScenePassesOnlyWhatItQueuedAndTheArraysOnlyGrow) {
    const NiPointer<ExposedSorter> sorter = new ExposedSorter;
    app_->GetRenderer()->SetSorter(sorter);

    NiNodePtr opaque = MakeScene({Quad("a", 40.0f, 0.0f, kBlue), Quad("b", 60.0f, 5.0f, kRed)});
    EXPECT_EQ(DrawScene(opaque), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sorter->Capacity(), 0u);

    NiNodePtr three = MakeScene({Blended("1", 40.0f, 0.0f), Blended("2", 50.0f, 0.0f), Blended("3", 60.0f, 0.0f)});
    EXPECT_EQ(DrawScene(three), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(sorter->Capacity(), 3u);
    const void* items = sorter->Items();

    NiNodePtr two = MakeScene({Blended("4", 70.0f, 0.0f), Blended("5", 30.0f, 0.0f)});
    EXPECT_EQ(DrawScene(two), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(sorter->Capacity(), 3u);
    EXPECT_EQ(sorter->Items(), items);

    NiNodePtr five = MakeScene({Blended("6", 30.0f, 0.0f), Blended("7", 35.0f, 0.0f), Blended("8", 40.0f, 0.0f),
                                Blended("9", 45.0f, 0.0f), Blended("10", 50.0f, 0.0f)});
    EXPECT_EQ(DrawScene(five), (std::vector<std::string>{"10", "9", "8", "7", "6"}));
    EXPECT_EQ(sorter->Capacity(), 5u);
}

TEST_F(SorterDraws, TheCopyKeepsBothFlagsAndTheTypeRecordNamesTheClass) {
    const NiRTTI* record = Sorter().GetRTTI();
    EXPECT_STREQ(record->GetName(), "KivAlphaAccumulator");
    EXPECT_EQ(record->GetBaseRTTI(), &NiBackToFrontAccumulator::ms_RTTI);

    for (const bool observe : {false, true}) {
        for (const bool closest : {false, true}) {
            KivAlphaAccumulatorPtr original = new KivAlphaAccumulator;
            EXPECT_TRUE(original->GetObserveNoSortHint());
            EXPECT_FALSE(original->GetSortByClosestPoint());
            original->SetObserveNoSortHint(observe);
            original->SetSortByClosestPoint(closest);
            const NiObjectPtr copy = original->Clone();
            ASSERT_TRUE(NiIsExactKindOf(KivAlphaAccumulator, copy));
            const auto* sorter = static_cast<const KivAlphaAccumulator*>(copy.Get());
            EXPECT_EQ(sorter->GetObserveNoSortHint(), observe);
            EXPECT_EQ(sorter->GetSortByClosestPoint(), closest);
        }
    }
}

}  // namespace
