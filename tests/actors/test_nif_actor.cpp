// The static model actor in a world without an application: its models loaded at once or in the
// background, one texture (or a merged one) over the whole model, the embedded animations, the
// trail nodes, textures while the device is lost and after its reset, and the cull pass of tag
// markers, deferred actors and worn items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/GfxEffectNode.h"
#include "actors/GfxTrailEffect.h"
#include "app/core/AppFacts.h"
#include "files/ModelMgr.h"
#include "files/TextureRes.h"
#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "render/Camera.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/support/PointNear.h"

namespace {

using actortest::ActorTest;

// The texture file a geometry of the actor is drawn with, after the property pass.
std::string DrawnTexture(NifActor& actor, const char* geometry = "mesh") {
    auto* shape = NiDynamicCast(NiGeometry, actor.GetObjectByName(NiFixedString(geometry)));
    if (!shape || !shape->GetPropertyState())
        return "?";
    auto* texturing = static_cast<NiTexturingProperty*>(shape->GetPropertyState()->GetProperty(NiProperty::TEXTURING));
    auto* texture = texturing ? NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture()) : nullptr;
    return texture ? ToLowerString(texture->GetFilename()) : "";
}

class NifActorTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        for (const char* colour : {"red", "blue", "green"})
            folder_.WriteFile(std::string(colour) + ".png", restest::Png(4, 4, 255, 0, 0, 255));
        actortest::StaticModel textured;
        textured.texture = "green.png";
        textured.trailNodes = true;
        textured.spin = true;
        WriteStatic("box.nif", textured);
    }
    void TearDown() override {
        AppFacts::SetDeviceLost(false);
        ActorTest::TearDown();
    }
    std::string Lower(const std::string& relative) const { return ToLowerString(At(relative)); }
};

TEST_F(NifActorTest, AModelAlreadyLoadedIsPutOnAtOnceAndEachModelAddsAClone) {
    const NifActorPtr first = Make<NifActor>("first");
    first->SetModel(At("box.nif").c_str());
    EXPECT_TRUE(first->IsReady());
    ASSERT_EQ(first->GetChildCount(), 1u);
    EXPECT_NE(first->GetAt(0), cache_->GetNifRes(At("box.nif"))->GetRoot()) << "a clone";

    const NifActorPtr second = Make<NifActor>("second");
    second->SetModelAsync(At("box.nif").c_str());
    EXPECT_TRUE(second->IsReady()) << "on return";
    EXPECT_EQ(second->GetChildCount(), 1u);

    first->SetModel(At("box.nif").c_str());
    EXPECT_EQ(first->GetChildCount(), 2u) << "beside the first, not in its place";
    EXPECT_NE(first->GetAt(0), first->GetAt(1));
}

TEST_F(NifActorTest, WhatWaitsForTheModelRunsRightAfterItArrives) {
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModelAsync(At("box.nif").c_str());
    actor->PlayDefaultAnimation();
    actor->SetTexture(At("red.png").c_str());
    actor->InitializeTrailEffect("ribbon.png");
    ASSERT_EQ(actor->GetQueue().size(), 3u);

    ASSERT_TRUE(Pump([&] { return actor->IsReady(); }));
    EXPECT_TRUE(actor->GetQueue().empty());
    // The model's own animation plays on the actor's clock.
    const NiTimeController* spin = actor->GetObjectByName("body")->GetControllers();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->GetActive());
    actor->SetAnimTime(0.5f);
    actor->Update();
    EXPECT_TRUE(pettest::PointNear(actor->GetObjectByName("body")->GetWorldRotate() * NiPoint3::UNIT_X,
                                   {0.70710678f, 0.70710678f, 0}, 1e-3f));
    // One texture over everything: the mesh's own is gone, and so is the effect of its node.
    EXPECT_EQ(DrawnTexture(*actor), Lower("red.png"));
    EXPECT_EQ(actor->GetObjectByName("mesh")->GetProperty(NiProperty::TEXTURING), nullptr);
    EXPECT_TRUE(NiDynamicCast(NiNode, actor->GetObjectByName("body"))->GetEffectList().empty());
    // The trail's node hangs under the actor, its ribbon under the node.
    GfxEffectNode* trail = nullptr;
    for (unsigned int slot = 0; slot < actor->GetArrayCount(); ++slot)
        trail = trail ? trail : NiDynamicCast(GfxEffectNode, actor->GetAt(slot));
    ASSERT_NE(trail, nullptr);
    auto* ribbon = static_cast<GfxTrailEffect*>(trail->GetEffect());
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(ribbon->GetShape(), nullptr);
    EXPECT_EQ(ribbon->GetAttachedNode(), trail);

    // Stopping is at once, and not queued.
    actor->StopAnimations();
    EXPECT_FALSE(spin->GetActive());
    // Each trail call adds a further effect node; a model without the two nodes gets none.
    const unsigned int children = actor->GetChildCount();
    actor->InitializeTrailEffect("ribbon.png");
    EXPECT_EQ(actor->GetChildCount(), children + 1);
    WriteStatic("plain.nif");
    const NifActorPtr plain = Make<NifActor>();
    plain->SetModel(At("plain.nif").c_str());
    plain->InitializeTrailEffect("ribbon.png");
    EXPECT_EQ(plain->GetChildCount(), 1u);
}

TEST_F(NifActorTest, TexturesAreAppliedInTheOrderTheyArrive) {
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    EXPECT_EQ(DrawnTexture(*actor), "green.png") << "the model's own";

    // The background texture asked for first arrives after the one loaded at once, and covers it.
    actor->SetTextureAsync(At("blue.png").c_str());
    actor->SetTexture(At("red.png").c_str());
    EXPECT_EQ(DrawnTexture(*actor), Lower("red.png"));
    ASSERT_TRUE(Pump([&] { return cache_->GetTextureRes(RES_TEXTURE, At("blue.png"))->IsLoaded(); }));
    EXPECT_EQ(DrawnTexture(*actor), Lower("blue.png"));

    // A later background request replaces one still loading, which then applies nothing.
    actor->SetTextureAsync(At("pending.png").c_str());
    folder_.WriteFile("pending.png", restest::Png(4, 4, 1, 2, 3, 255));
    actor->SetTextureAsync(At("green.png").c_str());
    ASSERT_TRUE(Pump([&] { return cache_->GetTextureRes(RES_TEXTURE, At("green.png"))->IsLoaded(); }));
    ASSERT_TRUE(Pump([&] { return cache_->GetTextureRes(RES_TEXTURE, At("pending.png"))->IsLoaded(); }));
    EXPECT_EQ(DrawnTexture(*actor), Lower("green.png"));

    // A merged texture is one more texture over the whole model.
    actor->SetMergedTexture(At("red.png").c_str(), At("blue.png").c_str());
    EXPECT_EQ(actor->GetMergedTextureRes()->GetName(), ToLowerString(At("red.png") + "+" + At("blue.png")));
    auto* merged = static_cast<NiTexturingProperty*>(actor->GetProperty(NiProperty::TEXTURING));
    EXPECT_EQ(merged, actor->GetMergedTextureRes()->GetTexturingProperty());
}

TEST_F(NifActorTest, WhileTheDeviceIsLostTexturesWaitForItsReset) {
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    AppFacts::SetDeviceLost(true);
    actor->SetTexture(At("red.png").c_str());
    actor->SetMergedTexture(At("red.png").c_str(), At("blue.png").c_str());
    actor->SetTextureAsync(At("blue.png").c_str());
    EXPECT_EQ(actor->GetTextureRes()->GetName(), Lower("blue.png")) << "noted";
    EXPECT_FALSE(actor->GetTextureRes()->IsLoaded());
    EXPECT_FALSE(actor->GetTextureRes()->IsRequested()) << "nothing asked of the loading thread";
    EXPECT_FALSE(actor->GetMergedTextureRes()->IsLoaded());
    EXPECT_EQ(DrawnTexture(*actor), "green.png");

    AppFacts::SetDeviceLost(false);
    actor->OnDeviceReset();
    EXPECT_TRUE(actor->GetTextureRes()->IsLoaded());
    EXPECT_TRUE(actor->GetMergedTextureRes()->IsLoaded());
    // The texture, then the merged texture.
    EXPECT_EQ(actor->GetProperty(NiProperty::TEXTURING), actor->GetMergedTextureRes()->GetTexturingProperty());

    // An actor that is not ready keeps what it has.
    const NifActorPtr waiting = Make<NifActor>();
    waiting->SetTexture(At("red.png").c_str());
    waiting->OnDeviceReset();
    EXPECT_EQ(waiting->GetQueue().size(), 1u);
}

TEST_F(NifActorTest, TheClockAndATeleport) {
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    actor->TickByWorld(0.25f);
    actor->TickByWorld(0.5f);
    EXPECT_FLOAT_EQ(actor->GetAnimTime(), 0.75f);
    const NiPoint3 there(5.0f, 6.0f, 7.0f);
    actor->Teleport(&there);
    EXPECT_EQ(actor->GetWorldTranslate(), there);
    // Nothing of a walk: the static actor neither walks nor turns.
    EXPECT_FALSE(actor->WalkToScreenPoint(1, 1));
    EXPECT_FALSE(actor->LongWalkTo(1.0f, 1.0f));
    EXPECT_FALSE(actor->DefaultGenPath2(&there, &there, 1));
    actor->LookTo(&there);
    EXPECT_EQ(actor->GetRotate(), NiMatrix3::IDENTITY);
}

class NifActorCull : public NifActorTest {
protected:
    void SetUp() override {
        NifActorTest::SetUp();
        // A camera 1000 above the origin looking down: the world's texts project with it.
        camera_ = new Camera("MainCamera", nullptr, nullptr);
        const NiPoint3 eye(0.0f, 0.0f, 1000.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        camera_->SetPosition(&eye);
        camera_->LookAtUp(&target, &up);
        world_->Render(camera_);
    }
    void TearDown() override {
        camera_ = nullptr;
        NifActorTest::TearDown();
    }
    // Culls the actor as the world's draw would; the geometry found visible.
    size_t Cull(NifActor& actor) {
        NiVisibleArray visible;
        NiCullingProcess culler(&visible);
        culler.Process(camera_->GetNiCamera(), &actor);
        return visible.GetCount();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        const WorldTextQueue& queue = world_->GetScreenTexts();
        for (const WorldTextItem& item : queue)
            texts.push_back(std::string(queue.Text(item)) + (item.colour == 0xFFFFFFFF ? " white" : " other"));
        return texts;
    }

    CameraPtr camera_;
};

TEST_F(NifActorCull, TagMarkersShowWithTheirLabelOnlyWhileTheWorldShowsTags) {
    struct Case {
        int32_t type;
        const char* label;
    };
    const Case cases[] = {{TAG_NPC_GENERATION, "NPC:7 white"},
                          {TAG_PET_ENTER, "EnterPoint: white"},
                          {TAG_MAP_CHANGE, nullptr},
                          {TAG_ITEM_GENERATION, nullptr}};
    for (const Case& c : cases) {
        const NifActorPtr marker = Make<NifActor>();
        marker->SetModel(At("box.nif").c_str());
        marker->SetTagType(c.type);
        marker->SetTagId(7);
        world_->SetUserFlag(0);
        EXPECT_EQ(Cull(*marker), 0u) << c.type << ": not drawn at all";
        EXPECT_TRUE(Texts().empty()) << c.type;

        world_->SetUserFlag(1);
        EXPECT_EQ(Cull(*marker), 1u) << c.type;
        EXPECT_EQ(Texts(), c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{}) << c.type;
        world_->DrawTextBatch(nullptr, nullptr);
    }
    // Not a tag: drawn whatever the flag, without a label.
    const NifActorPtr plain = Make<NifActor>();
    plain->SetModel(At("box.nif").c_str());
    world_->SetUserFlag(0);
    EXPECT_EQ(Cull(*plain), 1u);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(NifActorCull, ADeferredActorRefusedByTheWorldIsCulledAndAWornOneWaitsForItsHolder) {
    // Outside a draw's first pass the world takes nothing to draw later: the actor is culled now.
    const NifActorPtr deferred = Make<NifActor>();
    deferred->SetModel(At("box.nif").c_str());
    deferred->SetDeferDraw();
    EXPECT_TRUE(deferred->GetDeferDraw());
    EXPECT_FALSE(world_->DeferDraw(deferred));
    EXPECT_EQ(Cull(*deferred), 1u);

    // Worn: culled with its children, but its holder's update is the one that places it.
    const NifActorPtr worn = Make<NifActor>();
    worn->SetModel(At("box.nif").c_str());
    worn->SetAttachedAsItem();
    worn->SetTranslate(NiPoint3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Cull(*worn), 1u);
    EXPECT_EQ(worn->GetWorldTranslate(), NiPoint3::ZERO);
    const NifActorPtr own = Make<NifActor>();
    own->SetModel(At("box.nif").c_str());
    own->SetTranslate(NiPoint3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(Cull(*own), 1u);
    EXPECT_EQ(own->GetWorldTranslate(), NiPoint3(0.0f, 0.0f, 10.0f)) << "updated when culled";

    // Without a world there is no second pass, and no tag is shown.
    const NifActorPtr homeless = new NifActor;
    homeless->SetModel(At("box.nif").c_str());
    homeless->SetDeferDraw();
    EXPECT_EQ(Cull(*homeless), 1u);
    homeless->SetTagType(TAG_NPC_GENERATION);
    EXPECT_EQ(Cull(*homeless), 0u);
}

}  // namespace
