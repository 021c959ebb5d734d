// The animated actor's items, with models written to disk and loaded on the loading thread that
// the world's updates pump: adornments hung under dummy nodes and skin items in place of a part,
// each leaving its world (and nothing else of that world) for the wearer's subtree; what waits in
// the wearer's queue, in order; replacing and removing; the binding of skins to the wearer's
// skeleton; and what is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/NiObjectTestHooks.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/actors/ItemFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/world/WorldFixtures.h"

namespace {

using actortest::ActorTest;
using itemtest::Outline;

class KfmItems : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        WritePet();
        WriteStatic("hat.nif");
        actortest::StaticModel cap;
        cap.half = 10.0f;
        WriteStatic("cap.nif", cap);
        ASSERT_TRUE(restest::SaveNif(At("vest.nif"), {itemtest::MakeSkinItem(false)}));
        ASSERT_TRUE(restest::SaveNif(At("tailed.nif"), {itemtest::MakeSkinItem(true)}));
    }

    // An actor the world makes and files in its main layer, its model loaded at once or asked for.
    PetActorInternal* Create(const char* name, bool animated, const std::string& file, bool async) {
        PetActorInternal* actor = PetActorInternal::FromHandle(world_->CreateActor(name, animated, true, false));
        if (!actor)
            return nullptr;
        if (async)
            actor->SetModelAsync(At(file).c_str());
        else
            actor->SetModel(At(file).c_str());
        return actor;
    }
    // The pet, or another actor of the same model through a description of its own.
    KfmActor* Pet(const char* name = "pet", bool async = false, const char* file = "pet\\pet.kfm") {
        return NiDynamicCast(KfmActor, Create(name, true, file, async));
    }
    NifActor* Item(const char* name, const char* file, bool async = false) {
        return NiDynamicCast(NifActor, Create(name, false, file, async));
    }
    static NiNode* Find(NiNode* node, const char* name) {
        return NiDynamicCast(NiNode, node->GetObjectByName(NiFixedString(name)));
    }
    static NiNode* Root(KfmActor* pet) { return NiDynamicCast(NiNode, pet->GetActorManager()->GetNIFRoot()); }
    std::string Scene() const { return Outline(world_->GetSceneRoot()); }
};

// Which of the two actors still loads when the wearer is asked to take the item.
struct Loading {
    bool wearer;
    bool item;
};

class KfmItemsLoading : public KfmItems, public ::testing::WithParamInterface<Loading> {};

TEST_P(KfmItemsLoading, ItemsWaitForBothActorsThenLeaveTheirWorldForTheWearer) {
    const Loading loading = GetParam();
    KfmActor* pet = Pet("pet", loading.wearer);
    NifActor* hat = Item("hat", "hat.nif", loading.item);
    NifActor* vest = Item("vest", "vest.nif", loading.item);
    ASSERT_TRUE(pet && hat && vest);
    const PetActorInternalPtr holdHat = hat;
    const PetActorInternalPtr holdVest = vest;

    pet->AddAdornment(hat, "brim", "head_dummy");
    pet->AddSkinItem(vest, "body_part");
    if (loading.wearer || loading.item) {
        ASSERT_EQ(pet->GetQueue().size(), 2u);
        EXPECT_EQ(pet->GetQueue()[0]->GetSource(), hat);
        EXPECT_EQ(pet->GetQueue()[1]->GetSource(), vest);
        EXPECT_EQ(hat->GetParent(), world_->GetActorNode()) << "nothing moves before both are ready";
        EXPECT_EQ(world_->FindActor("hat"), hat);
        ASSERT_TRUE(Pump([&] { return pet->GetQueue().empty(); }));
    }
    EXPECT_TRUE(hat->GetDependents().empty() && vest->GetDependents().empty());

    NiNode* head = Find(pet, "head_dummy");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(hat->GetParent(), head);
    EXPECT_STREQ(hat->GetName(), "item_root");
    EXPECT_EQ(Outline(hat), "item_root(brim(body(mesh,lamp)))") << "its model takes the part name";
    EXPECT_TRUE(hat->GetAttachedAsItem());

    EXPECT_EQ(vest->GetParent(), Root(pet));
    EXPECT_STREQ(vest->GetName(), "body_part");
    EXPECT_EQ(Root(pet)->GetAt(1), static_cast<NiAVObject*>(vest)) << "in the slot of the part it replaced";

    for (PetActorInternal* item : {static_cast<PetActorInternal*>(hat), static_cast<PetActorInternal*>(vest)})
        EXPECT_EQ(item->GetWorld(), static_cast<ActorWorld*>(world_)) << "the wearer's world";
    EXPECT_EQ(WorldTestAccess::Count(*world_, Layer::Main), 1u);
    EXPECT_EQ(world_->FindActor("hat"), nullptr);
    EXPECT_EQ(world_->FindActor("vest"), nullptr);
    EXPECT_EQ(world_->FindActor("pet"), pet);
}

INSTANTIATE_TEST_SUITE_P(Items, KfmItemsLoading,
                         ::testing::Values(Loading{false, false}, Loading{true, false}, Loading{false, true},
                                           Loading{true, true}),
                         [](const ::testing::TestParamInfo<Loading>& info) {
                             return std::string(info.param.wearer ? "WearerLoads" : "WearerReady") +
                                    (info.param.item ? "ItemLoads" : "ItemReady");
                         });

TEST_F(KfmItems, WhatIsQueuedOnTheWearerRunsInOrderOnceItsModelArrives) {
    KfmActor* pet = Pet("pet", true);
    const PetActorInternalPtr hat = Item("hat", "hat.nif");
    const PetActorInternalPtr cap = Item("cap", "cap.nif", true);
    pet->AddAdornment(hat, "brim", "head_dummy");
    pet->RemoveAdornmentFrom("head_dummy");
    pet->AddAdornment(cap, "peak", "head_dummy");
    pet->RemoveAdornment("body_part");
    pet->PlayAnimationByID(actortest::kWalk);
    ASSERT_EQ(pet->GetQueue().size(), 5u);
    EXPECT_EQ(pet->GetQueue()[1]->GetSource(), pet) << "removals wait on the wearer alone";

    ASSERT_TRUE(Pump([&] { return pet->GetQueue().empty(); }));
    EXPECT_EQ(Outline(Find(pet, "head_dummy")), "head_dummy(item_root(peak(body(mesh,lamp))))");
    EXPECT_EQ(hat->GetParent(), nullptr) << "hung, then taken off";
    EXPECT_EQ(world_->FindActor("hat"), nullptr);
    EXPECT_EQ(Find(pet, "body_part"), nullptr);
    EXPECT_EQ(pet->GetActorManager()->GetTargetAnimation(), actortest::kWalk);
}

// Another actor of the same description loading it at once does not put this actor's model on:
// what it is asked meanwhile waits for its own.
TEST_F(KfmItems, AWearerWaitsForItsOwnModelWhenAnotherLoadedTheDescriptionAtOnce) {
    KfmActor* pet = Pet("pet", true);
    KfmActor* twin = Pet("twin");
    ASSERT_TRUE(twin->IsReady());
    ASSERT_EQ(pet->GetActorManager(), nullptr);
    EXPECT_FALSE(pet->IsReady());
    const PetActorInternalPtr hat = Item("hat", "hat.nif");
    pet->AddAdornment(hat, "brim", "head_dummy");
    pet->PlayAnimationByID(actortest::kWalk);
    EXPECT_EQ(pet->GetQueue().size(), 2u);

    ASSERT_TRUE(Pump([&] { return pet->GetQueue().empty(); }));
    EXPECT_TRUE(pet->IsReady());
    EXPECT_EQ(hat->GetParent(), Find(pet, "head_dummy"));
    EXPECT_EQ(pet->GetActorManager()->GetTargetAnimation(), actortest::kWalk);
}

TEST_F(KfmItems, ANewAdornmentReplacesTheOneAtItsDummyAndRemovalsTakeThemOff) {
    KfmActor* pet = Pet();
    std::vector<std::string> ticks;
    worldtest::RecordingActor* first = new worldtest::RecordingActor(&ticks);
    first->SetWorld(world_);
    WorldTestAccess::File(*world_, Layer::Main, first, "first");
    first->SetModel(At("hat.nif").c_str());
    PetActorInternal* cap = Item("cap", "cap.nif");
    const PetActorInternalPtr holdCap = cap;
    const unsigned int items = NiObjectTestGetLiveCount(&NifActor::ms_RTTI);
    world_->Update(1.0f / 60.0f);
    EXPECT_EQ(ticks, std::vector<std::string>{"tick first"});

    pet->AddAdornment(first, "brim", "head_dummy");
    ASSERT_EQ(first->GetParent(), Find(pet, "head_dummy"));
    ticks.clear();
    world_->Update(1.0f / 60.0f);
    EXPECT_TRUE(ticks.empty()) << "worn, it is no longer the world's to tick";
    EXPECT_EQ(NiObjectTestGetLiveCount(&NifActor::ms_RTTI), items) << "the dummy holds it";

    pet->AddAdornment(cap, "peak", "head_dummy");
    EXPECT_EQ(NiObjectTestGetLiveCount(&NifActor::ms_RTTI), items - 1) << "the first had no other holder";
    EXPECT_EQ(Outline(Find(pet, "head_dummy")), "head_dummy(item_root(peak(body(mesh,lamp))))");

    // The same item moves from one dummy to another.
    pet->AddAdornment(cap, "peak", "lhand_dummy");
    EXPECT_EQ(Outline(Find(pet, "head_dummy")), "head_dummy");
    EXPECT_EQ(cap->GetParent(), Find(pet, "lhand_dummy"));

    pet->RemoveAdornmentFrom("lhand_dummy");
    EXPECT_EQ(cap->GetParent(), nullptr);
    EXPECT_EQ(cap->GetRefCount(), 1u) << "only the test holds it now";
    const std::string after = Scene();
    pet->RemoveAdornmentFrom("lhand_dummy");
    pet->RemoveAdornmentFrom("tail_dummy");
    EXPECT_EQ(Scene(), after) << "nothing there: nothing happens";

    // A named node goes with its subtree; a name the model lacks, or the wearer's own, does nothing.
    pet->RemoveAdornment("Box_torso");
    EXPECT_EQ(Find(pet, "Box_torso"), nullptr);
    pet->RemoveAdornment("body_part");
    EXPECT_EQ(
        Outline(Root(pet)),
        "root(Bip01(Bip01 Spine(-,head_dummy,body_dummy,nose_dummy,lhand_dummy,rhand_dummy,mouth_dummy)),-,skin)");
    const std::string without = Scene();
    pet->RemoveAdornment("body_part");
    pet->RemoveAdornment("pet");
    EXPECT_EQ(Scene(), without);
    EXPECT_EQ(pet->GetParent(), world_->GetActorNode());
}

TEST_F(KfmItems, ASkinItemTakesThePartsPlaceAndHiddenStateAndBindsToTheWearersBones) {
    KfmActor* pet = Pet();
    pet->ShowChild("body_part", false);
    NifActor* vest = Item("vest", "vest.nif");
    const PetActorInternalPtr hold = vest;
    pet->AddSkinItem(vest, "body_part");

    NiNode* root = Root(pet);
    EXPECT_EQ(root->GetAt(1), static_cast<NiAVObject*>(vest));
    EXPECT_TRUE(vest->GetAppCulled()) << "the part was hidden";
    EXPECT_FALSE(vest->GetAttachedAsItem()) << "only adornments are driven by their holder";
    NiGeometry* geometry = NiDynamicCast(NiGeometry, vest->GetObjectByName(NiFixedString("vest")));
    ASSERT_NE(geometry, nullptr);
    const NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(geometry);
    EXPECT_EQ(skin->GetRootParent(), static_cast<NiAVObject*>(root));
    EXPECT_EQ(skin->GetBone(0), root->GetObjectByName(NiFixedString("Bip01 Spine")));
    EXPECT_NE(skin->GetBone(0), vest->GetObjectByName(NiFixedString("Bip01 Spine")));
}

// A part the model lacks: the item joins the wearer. Its tail needs a bone the wearer has not got,
// so that geometry keeps the item's own skeleton while the vest beside it is bound.
TEST_F(KfmItems, ASkinItemForAMissingPartJoinsTheWearerAndKeepsBonesTheWearerLacks) {
    KfmActor* pet = Pet();
    NifActor* coat = Item("coat", "tailed.nif");
    const PetActorInternalPtr hold = coat;
    NiAVObject* ownSpine = coat->GetObjectByName(NiFixedString("Bip01 Spine"));
    NiAVObject* ownTail = coat->GetObjectByName(NiFixedString("Bip01 Tail"));
    pet->AddSkinItem(coat, "coat");

    EXPECT_EQ(coat->GetParent(), pet);
    EXPECT_STREQ(coat->GetName(), "coat");
    NiNode* root = Root(pet);
    const auto SkinOf = [&](const char* name) {
        return NiSkinInstance::GetSkinInstance(NiDynamicCast(NiGeometry, coat->GetObjectByName(NiFixedString(name))));
    };
    EXPECT_EQ(SkinOf("vest")->GetBone(0), root->GetObjectByName(NiFixedString("Bip01 Spine")));
    const NiSkinInstance* tail = SkinOf("tail");
    EXPECT_EQ(tail->GetBone(0), ownSpine);
    EXPECT_EQ(tail->GetBone(1), ownTail);
    EXPECT_NE(tail->GetRootParent(), static_cast<NiAVObject*>(root));
}

TEST_F(KfmItems, RebindingAnswersFalseOnlyForWhatItCannotBind) {
    KfmActor* pet = Pet();
    NiNode* root = Root(pet);
    const NiNodePtr item = itemtest::MakeSkinItem(true);
    NiAVObject* vest = item->GetObjectByName(NiFixedString("vest"));
    NiAVObject* tail = item->GetObjectByName(NiFixedString("tail"));
    const NiTriShapePtr bare = actortest::MakeQuad(0, 0, 0, 1, 0xFFFFFFFF);
    NiNodePtr empty = new NiNode;
    EXPECT_FALSE(KfmActor::RebindSkinRecursive(nullptr, item));
    EXPECT_FALSE(KfmActor::RebindSkinRecursive(root, nullptr));
    EXPECT_FALSE(KfmActor::RebindSkinRecursive(root, bare)) << "a geometry without a skin";
    EXPECT_FALSE(KfmActor::RebindSkinRecursive(root, tail)) << "a bone the model lacks";
    EXPECT_FALSE(KfmActor::RebindSkinRecursive(empty, vest)) << "no root parent of that name";
    EXPECT_TRUE(KfmActor::RebindSkinRecursive(root, vest));
    EXPECT_TRUE(KfmActor::RebindSkinRecursive(root, item)) << "a node, whatever its children answer";
    EXPECT_TRUE(KfmActor::RebindSkinRecursive(root, pet->GetActorLight())) << "neither node nor geometry";
}

// Skins do not hold the nodes they deform by: a node that a skin outside it still uses stays, while
// the skin's own subtree may go.
TEST_F(KfmItems, NodesThatSkinsDeformByAreNotRemoved) {
    KfmActor* pet = Pet();
    NifActor* vest = Item("vest", "vest.nif");
    pet->AddSkinItem(vest, "body_part");
    const std::string before = Scene();
    pet->RemoveAdornment("Bip01 Spine");
    pet->RemoveAdornment("Bip01");
    EXPECT_EQ(Scene(), before);
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    for (const char* name : {"skin", "vest"}) {
        const NiGeometry* geometry = NiDynamicCast(NiGeometry, pet->GetObjectByName(NiFixedString(name)));
        ASSERT_NE(geometry, nullptr) << name;
        EXPECT_TRUE(NiSkinInstance::GetDeformedVertices(*geometry, positions, normals)) << name;
    }

    pet->RemoveAdornment("body_part");
    EXPECT_EQ(pet->GetObjectByName(NiFixedString("vest")), nullptr) << "the skin item goes with its skin";
}

// An item bound to one wearer's bones goes to another only where its skins find bones that will
// live as long as they do; otherwise it stays with the first.
TEST_F(KfmItems, ABoundSkinItemStaysWithItsWearerWhenAnotherCannotKeepItsBones) {
    WriteStatic("pet\\box.nif");
    ASSERT_TRUE(restest::SaveKfm(At("pet\\box.kfm"), "box.nif", {}));
    KfmActor* pet = Pet();
    KfmActor* box = Pet("box", false, "pet\\box.kfm");
    KfmActor* other = Pet("other");
    ASSERT_TRUE(pet->IsReady() && box->IsReady() && other->IsReady());
    NifActor* vest = Item("vest", "vest.nif");
    pet->AddSkinItem(vest, "body_part");
    ASSERT_EQ(vest->GetParent(), Root(pet));
    const std::string before = Scene();

    box->AddSkinItem(vest, "coat");
    other->AddAdornment(vest, "vest", "head_dummy");
    EXPECT_EQ(Scene(), before);
    EXPECT_EQ(vest->GetParent(), Root(pet));

    // Bones the new wearer has are taken over.
    other->AddSkinItem(vest, "body_part");
    ASSERT_EQ(vest->GetParent(), Root(other));
    const NiGeometry* geometry = NiDynamicCast(NiGeometry, vest->GetObjectByName(NiFixedString("vest")));
    EXPECT_EQ(NiSkinInstance::GetSkinInstance(geometry)->GetBone(0),
              Root(other)->GetObjectByName(NiFixedString("Bip01 Spine")));
    world_->DestroyActor(PetActorInternal::ToHandle(pet));
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    EXPECT_TRUE(NiSkinInstance::GetDeformedVertices(*geometry, positions, normals));
}

// The world lets go of the item itself, not of other actors that share its name, then or later.
TEST_F(KfmItems, AnItemLeavingItsWorldTakesNoActorOfTheSameNameAlong) {
    KfmActor* pet = Pet();
    NifActor* hat = Item("hat", "hat.nif");
    const PetActorInternalPtr hold = hat;
    PetActor* toggle = world_->CreateToggleActor("hat", false, true);
    PetActor* stranger = world_->CreateActor(KfmActor::kItemRootName, false, true, false);
    ASSERT_TRUE(toggle && stranger);

    pet->AddAdornment(hat, "brim", "head_dummy");
    EXPECT_EQ(world_->FindToggleActor("hat"), toggle);
    // Worn already, the hat is "item_root" when it leaves the world again for another dummy.
    pet->AddAdornment(hat, "brim", "rhand_dummy");
    EXPECT_EQ(hat->GetParent(), Find(pet, "rhand_dummy"));
    EXPECT_EQ(world_->FindActor(KfmActor::kItemRootName), stranger);
    EXPECT_EQ(PetActorInternal::FromHandle(stranger)->GetParent(), world_->GetActorNode());
}

// Items that cannot be worn, or have nowhere to go, stay where they are.
TEST_F(KfmItems, RefusedItemsStayInTheirWorld) {
    KfmActor* pet = Pet();
    KfmActor* rider = Pet("rider");
    NifActor* hat = Item("hat", "hat.nif");
    // The rider wears the pet: the pet now hangs under the rider.
    pet->AddAdornment(rider, "saddle", "body_dummy");
    ASSERT_EQ(rider->GetParent(), Find(pet, "body_dummy"));
    const std::string before = Scene();

    pet->AddAdornment(hat, "brim", "tail_dummy");
    pet->AddAdornment(hat, "brim", "pet");
    pet->AddAdornment(pet, "self", "head_dummy");
    rider->AddAdornment(pet, "holder", "head_dummy");
    rider->AddSkinItem(pet, "body_part");
    pet->AddSkinItem(pet, "body_part");
    pet->AddAdornment(hat, nullptr, "head_dummy");
    pet->AddAdornment(hat, "brim", nullptr);
    pet->AddSkinItem(hat, nullptr);
    pet->AddAdornment(nullptr, "brim", "head_dummy");
    pet->AddSkinItem(nullptr, "body_part");
    EXPECT_EQ(Scene(), before);
    EXPECT_EQ(world_->FindActor("hat"), hat);
    EXPECT_STREQ(hat->GetName(), "hat");
    EXPECT_FALSE(hat->GetAttachedAsItem());
    EXPECT_TRUE(pet->GetQueue().empty() && rider->GetQueue().empty());
}

// A refusal is checked again when the command runs: by then the wearer may hang under the item.
TEST_F(KfmItems, AQueuedItemThatBecameTheWearersHolderIsRefused) {
    KfmActor* pet = Pet("pet", true);
    KfmActor* rider = Pet("rider", false, "pet\\empty.kfm");
    pet->AddAdornment(rider, "saddle", "body_dummy");
    rider->AddAdornment(pet, "holder", "head_dummy");
    ASSERT_EQ(pet->GetQueue().size(), 1u);
    ASSERT_EQ(rider->GetQueue().size(), 1u);
    // The pet's finish runs its own queue first: it takes the rider, and the rider's command then
    // finds its item above it.
    ASSERT_TRUE(Pump([&] { return pet->GetQueue().empty() && rider->GetQueue().empty(); }));
    EXPECT_EQ(rider->GetParent(), Find(pet, "body_dummy"));
    EXPECT_EQ(pet->GetParent(), world_->GetActorNode());
    EXPECT_EQ(Outline(Find(rider, "head_dummy")), "head_dummy");
}

}  // namespace
