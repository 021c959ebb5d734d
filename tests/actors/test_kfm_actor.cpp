// The animated actor's model, light, sequences and display, in a world without an application: what
// a new model replaces, the actor's own light, switching and restarting sequences, the texts and
// the torso anchor of the cull pass, the blob shadow, the "actor" element and device resets.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ShadowManager.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "render/Camera.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/support/PointNear.h"

namespace {

using actortest::ActorTest;
using actortest::kIdle;
using actortest::kReach;
using actortest::kTorsoOffset;
using actortest::kWalk;
using pettest::PointNear;

// A static actor that counts the device resets it is told of.
class CountingNif : public NifActor {
public:
    // Counts without calling the base method, so a count is exactly the number of calls made on
    // this object and nothing is passed on to its children.
    void OnDeviceReset() override { ++resets; }
    int resets = 0;
};
NiSmartPointer(CountingNif);

// Gives each test one actor, pet_, that starts without a model; tests call Load() themselves so
// that they can also look at the state before it.
class KfmActorTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        WritePet();
        pet_ = Make<KfmActor>("pet");
    }
    // Both references go before the base fixture is torn down. Left to the member destructors,
    // they would be released only after that.
    void TearDown() override {
        pet_ = nullptr;
        camera_ = nullptr;
        ActorTest::TearDown();
    }
    // Loads at once, so the manager must exist as soon as SetModel returns. A failed ASSERT here
    // leaves only this helper: the test itself runs on and would then dereference a null manager.
    void Load(const char* file = "pet\\pet.kfm") {
        pet_->SetModel(At(file).c_str());
        ASSERT_NE(pet_->GetActorManager(), nullptr);
    }
    // Valid only while a manager exists: after Load(), but not between SetModelAsync and the
    // arrival of the model.
    NiActorManager& Manager() { return *pet_->GetActorManager(); }
    // The local translation, so the result shows what the sequence wrote and does not depend on
    // where the actor stands.
    float SpineZ() { return pet_->GetObjectByName("Bip01 Spine")->GetTranslate().z; }
    // The cache's log lines about sequences.
    std::vector<std::string> SequenceErrors() const {
        std::vector<std::string> lines;
        for (const std::string& line : CacheLog())
            if (line.find("Error getting sequence") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // Culls the actor with a camera 2000 above it, which becomes the world's text camera.
    void Cull() {
        // The camera is made and rendered with on the first cull only; later culls of the same
        // test reuse it.
        if (!camera_) {
            camera_ = new Camera("MainCamera", nullptr, nullptr);
            // The view runs straight down z, so the up vector lies along y; one along z would be
            // parallel to the view and define no orientation.
            const NiPoint3 eye(0.0f, 0.0f, 2000.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
            camera_->SetPosition(&eye);
            camera_->LookAtUp(&target, &up);
            world_->Render(camera_);
        }
        // A new array for each call, so visibleCount_ holds the result of this pass alone and does
        // not add up over several culls.
        NiVisibleArray visible;
        NiCullingProcess culler(&visible);
        culler.Process(camera_->GetNiCamera(), pet_);
        visibleCount_ = visible.GetCount();
    }
    // The queued texts as "text colour shadow shadowColour", in hexadecimal colours.
    std::vector<std::string> Texts() const {
        // Only reads the queue. A test that culls again must first empty it with DrawTextBatch, or
        // the texts of both passes would be listed.
        std::vector<std::string> texts;
        const WorldTextQueue& queue = world_->GetScreenTexts();
        for (const WorldTextItem& item : queue) {
            char line[128];
            std::snprintf(line, sizeof line, "%s %08X %d %08X", queue.Text(item), item.colour, item.shadow,
                          item.shadowColour);
            texts.push_back(line);
        }
        return texts;
    }

    KfmActorPtr pet_;
    CameraPtr camera_;
    unsigned int visibleCount_ = 0;
};

TEST_F(KfmActorTest, ANewModelReplacesEverythingUnderTheActorButItsLight) {
    const float points[6] = {0, 0, 0, 1, 1, 1};
    const float colour[3] = {1, 0, 0};
    // The debug lines and a bare node give the load two children to clear away; neither may be
    // among the two counted below.
    pet_->SetDebugLines(points, 2, colour);
    pet_->AttachChild(new NiNode);
    Load();
    NiDirectionalLight* light = pet_->GetActorLight();
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->GetName(), "Light");
    EXPECT_EQ(pet_->GetChildCount(), 2u) << "the model's root and the light";
    EXPECT_EQ(pet_->GetAt(0), Manager().GetNIFRoot());
    // The actor works on a root of its own, not on the one the cache's resource holds, so changes
    // to this actor's nodes stay out of the shared model.
    EXPECT_NE(Manager().GetNIFRoot(), cache_->GetKfmRes(At("pet\\pet.kfm"))->GetActorManager()->GetNIFRoot());
    EXPECT_EQ(pet_->GetObjectByName("Debug_Lines"), nullptr);

    // Grey, straight down, lighting this actor only.
    EXPECT_EQ(light->GetAmbientColor(), NiColor(0.87f, 0.87f, 0.87f));
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(light->GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    // The world direction is derived from the node transforms, so it can be checked only after an
    // update.
    pet_->Update();
    EXPECT_TRUE(PointNear(light->GetWorldDirection(), {0, 0, -1}, 1e-5f));
    EXPECT_EQ(light->GetAffectedNodeList(), std::vector<NiNode*>{pet_.Get()});

    // A second model: the old one goes, the light stays the actor's, out of its children.
    const NiAVObjectPtr oldRoot = Manager().GetNIFRoot();
    // oldRoot is a counted reference: it keeps the first root alive past the reload, so that its
    // missing parent can be read.
    Load();
    EXPECT_EQ(pet_->GetActorLight(), light);
    EXPECT_EQ(oldRoot->GetParent(), nullptr);
    // One fewer than after the first load: the root is the only child now, while the light still
    // lists the actor as the node it affects.
    EXPECT_EQ(pet_->GetChildCount(), 1u);
    EXPECT_EQ(light->GetAffectedNodeList(), std::vector<NiNode*>{pet_.Get()});
    EXPECT_EQ(pet_->GetAnimTime(), 0.0f);
}

TEST_F(KfmActorTest, AsynchronousModelsDrawNothingUntilTheyArrive) {
    Load();
    // A clock other than 0 makes the reset by SetModelAsync visible.
    pet_->SetAnimTime(3.0f);
    pet_->SetModelAsync(At("pet\\empty.kfm").c_str());
    EXPECT_EQ(pet_->GetActorManager(), nullptr);
    EXPECT_EQ(pet_->GetAnimTime(), 0.0f);
    EXPECT_EQ(pet_->GetChildCount(), 2u) << "the old children stay until the new model arrives";
    // The old model's nodes are still attached here, so the count of 0 shows that the missing
    // manager, not an empty subtree, is what stops the drawing.
    Cull();
    EXPECT_EQ(visibleCount_, 0u);
    ASSERT_TRUE(Pump([&] { return pet_->IsReady(); }));
    ASSERT_NE(pet_->GetActorManager(), nullptr);
    Cull();
    EXPECT_EQ(visibleCount_, 1u) << "the skinned part";
}

TEST_F(KfmActorTest, SequencesSwitchAndAskingAgainRestarts) {
    Load();
    EXPECT_EQ(pet_->GetDefaultSequenceId(), kIdle);
    pet_->PlayAnimationByID(kWalk);
    EXPECT_EQ(Manager().GetTargetAnimation(), kWalk);
    // The update at 0 starts the sequence, so the one at 0.5 samples it half a second in, where
    // the spine stands at 45. At its start the height is 40, as the restart below shows.
    Manager().Update(0.0f);
    Manager().Update(0.5f);
    EXPECT_NEAR(SpineZ(), 45.0f, 1e-3f);

    // The same id again resets the manager: the sequence starts over at the next update.
    pet_->PlayAnimationByID(kWalk);
    EXPECT_EQ(Manager().GetCurAnimation(), NiActorManager::INVALID_SEQUENCE_ID);
    // The same manager time as before, 0.5, but the sequence now begins at this update, so the
    // spine reads 40 instead of 45.
    Manager().Update(0.5f);
    EXPECT_EQ(Manager().GetCurAnimation(), kWalk);
    EXPECT_NEAR(SpineZ(), 40.0f, 1e-3f);

    // Another id switches without a reset.
    pet_->PlayAnimationByID(kReach);
    // Right after the switch the old sequence is still current and only the target has changed;
    // the update to 0.6 completes the change.
    EXPECT_EQ(Manager().GetCurAnimation(), kWalk);
    EXPECT_EQ(Manager().GetTargetAnimation(), kReach);
    Manager().Update(0.6f);
    EXPECT_EQ(Manager().GetCurAnimation(), kReach);

    // An id the resource cannot give leaves the target; only the last id changes.
    pet_->PlayAnimationByID(3);
    EXPECT_EQ(Manager().GetTargetAnimation(), kReach);
    // The last id records what was asked for, not what plays, so it differs from the target after
    // a failed request. The single log line also shows that the earlier requests raised no error.
    EXPECT_EQ(pet_->GetLastSequenceId(), 3u);
    EXPECT_EQ(SequenceErrors(), std::vector<std::string>{"4 4 Error getting sequence 3 from " +
                                                         ToLowerString(At("pet\\pet.kfm")) + " failed\n"});

    // The default is the first id of the list.
    pet_->PlayDefaultAnimation();
    EXPECT_EQ(Manager().GetTargetAnimation(), kIdle);
    EXPECT_EQ(pet_->GetLastSequenceId(), kIdle);
}

TEST_F(KfmActorTest, AModelWithoutSequencesAsksForNoneAndTheFirstAskResets) {
    Load("pet\\empty.kfm");
    EXPECT_EQ(pet_->GetDefaultSequenceId(), KfmActor::kNoSequenceId);
    // Clears the target and moves the manager's time to 1, so that the last update time of 0
    // checked below can only come from a reset.
    Manager().SetTargetAnimation(NiActorManager::INVALID_SEQUENCE_ID);
    Manager().Update(1.0f);
    // The default is "none" here, and so is the last id of an actor that has played nothing. The
    // two match, so this first request counts as a repeat and resets the manager.
    pet_->PlayDefaultAnimation();
    EXPECT_EQ(pet_->GetLastSequenceId(), KfmActor::kNoSequenceId);
    EXPECT_EQ(Manager().GetLastUpdateTime(), 0.0f) << "reset: the last id starts as none";
    // The log prints the id as a signed number, which is why "none" appears as -1.
    EXPECT_EQ(SequenceErrors(), std::vector<std::string>{"4 4 Error getting sequence -1 from " +
                                                         ToLowerString(At("pet\\empty.kfm")) + " failed\n"});

    // A KF file that is missing gives its sequence to no one.
    const KfmActorPtr lost = Make<KfmActor>("lost");
    lost->SetModel(At("pet\\lost.kfm").c_str());
    // Compared with its value before the request, because the point is that the target stays
    // unchanged, whatever it was.
    const uint32_t before = lost->GetActorManager()->GetTargetAnimation();
    lost->PlayAnimationByID(kWalk);
    EXPECT_EQ(lost->GetActorManager()->GetTargetAnimation(), before);
    EXPECT_FALSE(lost->GetActorManager()->HasSequence(kWalk));
}

TEST_F(KfmActorTest, TheCullPassPlacesTheTextsOverTheTorso) {
    Load();
    pet_->SetPositionXYZ(100.0f, 200.0f, 30.0f);
    pet_->SetCaption("Rex", 500.0f, 0xFFFFFF00);
    pet_->SetSubCaption("owner", 700.0f, 0xFF00FF00);
    // Setting a text also switches it on; no ShowCaption call is needed first.
    EXPECT_TRUE(pet_->GetCaptionShown() && pet_->GetSubCaptionShown());
    EXPECT_EQ(pet_->GetSubCaptionColour(), 0xFF00FF00u) << "stored";
    Cull();
    EXPECT_EQ(visibleCount_, 1u);
    EXPECT_TRUE(pet_->HasTorsoAnchor());
    float x = 0.0f, y = 0.0f;
    pet_->GetTorsoAnchor(&x, &y);
    EXPECT_NEAR(x, 100.0f + kTorsoOffset.x, 1e-3f);
    EXPECT_NEAR(y, 200.0f + kTorsoOffset.y, 1e-3f);
    // The sub-caption is blue with a white shadow, whatever colour it was given.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Rex FFFFFF00 0 FF000000", "owner FF1B53E2 1 FFFFFFFF"}));
    // Empties the queue, so that the next cull's texts stand alone.
    world_->DrawTextBatch(nullptr, nullptr);

    pet_->ShowCaption(false);
    Cull();
    EXPECT_EQ(Texts(), std::vector<std::string>{"owner FF1B53E2 1 FFFFFFFF"});
    world_->DrawTextBatch(nullptr, nullptr);

    // Without "Box_torso" the texts stand over the actor's own position.
    pet_->GetObjectByName("Box_torso")->SetName("chest");
    // The name is looked up again during the cull, so a rename takes effect at once and the anchor
    // falls back to the actor's x and y.
    Cull();
    EXPECT_FALSE(pet_->HasTorsoAnchor());
    pet_->GetTorsoAnchor(&x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 200.0f);
    world_->DrawTextBatch(nullptr, nullptr);

    // Without a manager, nothing at all.
    pet_->SetModelAsync(At("pet\\empty.kfm").c_str());
    // SetModelAsync has already dropped the manager, so this cull queues neither text although the
    // sub-caption is still switched on.
    Cull();
    EXPECT_TRUE(Texts().empty());
}

TEST_F(KfmActorTest, TheBlobShadowFollowsTheTorso) {
    folder_.WriteFile("shadow.png", restest::Png(4, 4, 0, 0, 0, 255));
    ShadowManager shadows;
    const NiFixedString file(At("shadow.png").c_str());
    const NiPoint3 offset(0.0f, 0.0f, -100.0f), up(0.0f, 0.0f, 1.0f);
    const float size = 200.0f;
    ASSERT_EQ(shadows.Init(&file, &offset, &up, &size), 0u);

    Load();
    pet_->SetPositionXYZ(100.0f, 200.0f, 30.0f);
    pet_->SetShadowVisible(true);
    ASSERT_EQ(pet_->GetShadowIndex(), 0);
    EXPECT_TRUE(pet_->GetShadowWanted());
    const NiTriShape* quad = shadows.GetSlot(0)->GetQuad();
    ASSERT_NE(quad, nullptr);
    // Before any tick or cull the quad stands at the actor's own x and y, with z = 30 + 5 = 35.
    // Its scale is half the size given to Init: 200 / 2 = 100.
    EXPECT_TRUE(PointNear(quad->GetTranslate(), {100, 200, 35}));
    EXPECT_EQ(quad->GetScale(), 100.0f);
    pet_->SetShadowVisible(true);
    EXPECT_EQ(pet_->GetShadowIndex(), 0) << "one shadow";

    // Each tick and each cull place it under the torso, 5 above the feet.
    pet_->TickByWorld(0.1f);
    // Now x and y include the torso's offset, while z still comes from the feet: 30 + 5.
    EXPECT_TRUE(PointNear(quad->GetTranslate(), NiPoint3(100, 200, 35) + NiPoint3(kTorsoOffset.x, kTorsoOffset.y, 0)));
    pet_->SetPositionXYZ(0.0f, 0.0f, 0.0f);
    Cull();
    const NiPoint3 torso = pet_->GetObjectByName("Box_torso")->GetWorldTranslate();
    EXPECT_TRUE(PointNear(quad->GetTranslate(), NiPoint3(torso.x, torso.y, 5)));

    pet_->SetShadowVisible(false);
    EXPECT_EQ(pet_->GetShadowIndex(), -1);
    EXPECT_EQ(shadows.GetSlot(0), nullptr);

    // A destroyed actor takes its shadow along.
    pet_->SetShadowVisible(true);
    // The index is read while the actor still exists; afterwards it is the only way to name the
    // slot that must be empty.
    const uint32_t index = static_cast<uint32_t>(pet_->GetShadowIndex());
    ASSERT_NE(shadows.GetSlot(index), nullptr);
    pet_ = nullptr;
    EXPECT_EQ(shadows.GetSlot(index), nullptr);
}

TEST_F(KfmActorTest, ShadowsWithoutAManagerOrWithoutItsTexture) {
    Load();
    pet_->SetShadowVisible(true);
    EXPECT_EQ(pet_->GetShadowIndex(), -1) << "no manager, no shadow";
    // The wish is kept even though no slot could be had: wanted and index are separate states.
    EXPECT_TRUE(pet_->GetShadowWanted());

    // The shadow texture is missing: the shadows have no quad, and nothing minds.
    ShadowManager shadows;
    const NiFixedString file(At("shadow.bmp").c_str());
    const NiPoint3 offset(0.0f, 0.0f, -100.0f), up(0.0f, 0.0f, 1.0f);
    const float size = 200.0f;
    // Init reports 5 for the missing texture, yet the manager still hands out indices, as the next
    // request shows.
    ASSERT_EQ(shadows.Init(&file, &offset, &up, &size), 5u);
    pet_->SetShadowVisible(true);
    EXPECT_EQ(pet_->GetShadowIndex(), 0);
    for (int i = 0; i < 3; ++i)
        pet_->TickByWorld(0.1f);
    Cull();
    shadows.Render(camera_->GetNiCamera());
    pet_->SetShadowVisible(false);
    EXPECT_EQ(pet_->GetShadowIndex(), -1);
    // The actor keeps this index when the test ends: the local manager is destroyed first, and the
    // actor only later in TearDown.
    pet_->SetShadowVisible(true);
    EXPECT_EQ(pet_->GetShadowIndex(), 1) << "the next index of the manager's order";
}

TEST_F(KfmActorTest, TheFirstTickShowsTheFirstPose) {
    Load();
    pet_->PlayAnimationByID(kReach);
    // Choosing a sequence moves nothing by itself: the spine is still at y = 0. One tick brings it
    // to the pose at 200 and advances the actor's clock by the tick's length.
    EXPECT_NEAR(pet_->GetObjectByName("Bip01 Spine")->GetWorldTranslate().y, 0.0f, 1e-3f);
    pet_->TickByWorld(0.25f);
    EXPECT_NEAR(pet_->GetObjectByName("Bip01 Spine")->GetWorldTranslate().y, 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pet_->GetAnimTime(), 0.25f);
}

// The "actor" element after the common reading, whole and with each attribute taken out in turn.
TEST_F(KfmActorTest, TheActorElementSetsTheClockAndPlaysItsSequence) {
    struct Case {
        const char* name;
        const char* actor;
        float time;
        uint32_t lastId;
    };
    // The ids in the text are the numbers behind the constants: 5 is kWalk and 6 is kReach.
    // Without a usable animId the last id stays "none", so reading the element does not fall back
    // to the default sequence.
    const Case cases[] = {
        {"whole", "<actor playTime='0.5' animId='5'/>", 0.5f, kWalk},
        {"no playTime", "<actor animId='6'/>", 0.0f, kReach},
        {"no animId", "<actor playTime='0.5'/>", 0.5f, KfmActor::kNoSequenceId},
        {"animId below 0", "<actor playTime='0.5' animId='-1'/>", 0.5f, KfmActor::kNoSequenceId},
        {"no actor", "", 0.0f, KfmActor::kNoSequenceId},
    };
    for (const Case& c : cases) {
        const std::string xml = "<a><trans pos='1 2 3'/><model src='pet\\pet.kfm'/>" + std::string(c.actor) + "</a>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // A new actor for each case, since a clock or last id left from the case before would hide
        // a missing attribute.
        const KfmActorPtr actor = Make<KfmActor>();
        actor->LoadFromXml(document.RootElement());
        EXPECT_TRUE(PointNear(actor->GetWorldTranslate(), {1, 2, 3})) << c.name;
        ASSERT_NE(actor->GetActorManager(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(actor->GetAnimTime(), c.time) << c.name;
        EXPECT_EQ(actor->GetLastSequenceId(), c.lastId) << c.name;
    }
}

TEST_F(KfmActorTest, ADeviceResetReachesThePartsAndTheItemsUnderTheDummies) {
    const CountingNifPtr notReady = new CountingNif;
    // This child hangs on an actor without a model. The later load removes it from the actor, but
    // the local pointer keeps its counter readable.
    pet_->AttachChild(notReady);
    pet_->OnDeviceReset();
    EXPECT_EQ(notReady->resets, 0) << "an actor that is not ready does nothing";

    Load();
    NiNode* root = NiDynamicCast(NiNode, Manager().GetNIFRoot());
    ASSERT_NE(root, nullptr);
    const CountingNifPtr part = new CountingNif;
    // Parts are told of the reset only as direct children of the scene root, so this one counts,
    // and the one hung a level lower under "body_part" does not.
    root->AttachChild(part);
    const CountingNifPtr deep = new CountingNif;
    NiDynamicCast(NiNode, root->GetObjectByName("body_part"))->AttachChild(deep);
    std::vector<CountingNifPtr> items;
    for (const char* dummy : KfmActor::kDummyNames) {
        items.push_back(new CountingNif);
        // The name is what makes a child of a dummy an item for the reset; the unnamed one added
        // below is passed over.
        items.back()->SetName("item_root");
        NiDynamicCast(NiNode, pet_->GetObjectByName(dummy))->AttachChild(items.back());
    }
    const CountingNifPtr misnamed = new CountingNif;
    NiDynamicCast(NiNode, pet_->GetObjectByName("head_dummy"))->AttachChild(misnamed);

    pet_->OnDeviceReset();
    EXPECT_EQ(part->resets, 1);
    EXPECT_EQ(deep->resets, 0) << "only the scene root's own children";
    for (const CountingNifPtr& item : items)
        EXPECT_EQ(item->resets, 1);
    EXPECT_EQ(misnamed->resets, 0);
}

}  // namespace
