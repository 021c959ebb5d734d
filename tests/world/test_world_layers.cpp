// A world's actor layers, tag actors, level models and sky without an application: names refused
// per layer, where each layer's actors hang, what destruction takes from which map, the toggle
// layer shown and hidden, the purge and refresh of tags, model slots under the world node, and the
// long-range grid that a later level leaves as it was first built.
// Without an application the data path is empty: names are read under the current directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/LongPathGrid.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/TerrainScene.h"
#include "tests/world/WorldFixtures.h"

namespace {

PetActorInternal* Internal(PetActor* handle) { return PetActorInternal::FromHandle(handle); }

class WorldLayersTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        for (const char* folder : {"npcs", "Models", "Data/Community/EditorRes"})
            folder_.MakeFolder(folder);
        WriteStatic("box.nif");
        // The animated model of every tag: a mesh under "bone", which its one sequence turns.
        ASSERT_TRUE(restest::SaveNif(At("npcs\\npc.nif"), {restest::MakeModel(8, "")}));
        ASSERT_TRUE(restest::SaveKf(At("npcs\\npc.kf"), {"idle"}));
        ASSERT_TRUE(restest::SaveKfm(At("npcs\\npc12.kfm"), "npc.nif", {{0, "npc.kf", 0}}));
        ASSERT_TRUE(restest::SaveKfm(At("npcs\\npc13.kfm"), "npc.nif", {{0, "npc.kf", 0}}));
    }

    // A main-layer tag actor of the type, with its parameter and the NPC type its model is for.
    PetActor* Tag(const char* name, int32_t type, int32_t param = -1, int32_t typeId = -1) {
        PetActor* actor = world_->CreateActor(name, true, true, false);
        actor->SetTagType(type);
        actor->SetTagParam(param);
        actor->SetTypeId(typeId);
        return actor;
    }

    std::vector<std::string> MainNames() {
        std::vector<std::string> names;
        for (const char* name : {"npc", "map", "pet", "item", "plain", "a", "b"}) {
            if (world_->FindActor(name))
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(WorldLayersTest, EachLayerRefusesASecondNameAndHangsItsActorsWhereTheySay) {
    PetActor* main = world_->CreateActor("A", false, true, false);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(world_->CreateActor("A", true, true, true), nullptr);
    EXPECT_EQ(world_->FindActor("A"), main);
    PetActor* toggle = world_->CreateToggleActor("A", true, true);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(world_->CreateToggleActor("A", false, false), nullptr);
    EXPECT_EQ(world_->FindToggleActor("A"), toggle);
    world_->CreateOverlayActor("A", At("box.nif").c_str());
    world_->CreateOverlayActor("A", At("other.nif").c_str());
    EXPECT_EQ(WorldTestAccess::Count(*world_, Layer::Overlay), 1u);
    ASSERT_EQ(world_->GetOverlayNode()->GetArrayCount(), 1u);
    auto* overlay = NiDynamicCast(NifActor, world_->GetOverlayNode()->GetAt(0));
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsReady());
    EXPECT_EQ(overlay->GetWorld(), static_cast<ActorWorld*>(world_));

    struct Case {
        const char* what;
        PetActor* actor;
        NiNode* parent;
        bool animated;
    };
    const Case cases[] = {
        {"main, attached", main, world_->GetActorNode(), false},
        {"main, in the sub-group", world_->CreateActor("grouped", true, true, true), world_->GetSubGroupNode(), true},
        {"main, not attached", world_->CreateActor("loose", true, false, false), nullptr, true},
        {"toggle, attached", toggle, world_->GetToggleNode(), true},
        {"toggle, not attached", world_->CreateToggleActor("loose", false, false), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.actor, nullptr);
        PetActorInternal* actor = Internal(c.actor);
        EXPECT_EQ(actor->GetParent(), c.parent);
        EXPECT_EQ(actor->GetWorld(), static_cast<ActorWorld*>(world_));
        EXPECT_EQ(NiIsKindOf(KfmActor, actor), c.animated);
        EXPECT_EQ(NiIsKindOf(NifActor, actor), !c.animated);
    }
    EXPECT_STREQ(Internal(main)->GetName(), "A");
    EXPECT_STREQ(Internal(world_->FindActor("grouped"))->GetName(), "grouped");

    // Null names make and find nothing.
    EXPECT_EQ(world_->CreateActor(nullptr, false, true, false), nullptr);
    EXPECT_EQ(world_->CreateToggleActor(nullptr, false, true), nullptr);
    world_->CreateOverlayActor(nullptr, At("box.nif").c_str());
    world_->CreateOverlayActor("B", nullptr);
    EXPECT_EQ(WorldTestAccess::Count(*world_, Layer::Overlay), 1u);
    EXPECT_EQ(world_->FindActor(nullptr), nullptr);
    EXPECT_EQ(world_->FindToggleActor(nullptr), nullptr);
}

TEST_F(WorldLayersTest, ActorsTakeTheFirstFreeSlotOfTheirNode) {
    NiNode* node = world_->GetActorNode();
    const unsigned int first = node->GetArrayCount();  // the sub-group node's slot
    world_->CreateActor("a", false, true, false);
    PetActor* b = world_->CreateActor("b", false, true, false);
    world_->CreateActor("c", false, true, false);
    world_->DestroyActor(b);
    EXPECT_EQ(node->GetAt(first + 1), nullptr);
    PetActor* d = world_->CreateActor("d", false, true, false);
    EXPECT_EQ(node->GetAt(first + 1), Internal(d));
    EXPECT_EQ(node->GetArrayCount(), first + 3);
}

TEST_F(WorldLayersTest, DestructionTakesOnlyTheActorItselfOutOfEitherMap) {
    // A main and a toggle actor of one name: destroying the main one leaves the other filed.
    PetActor* main = world_->CreateActor("A", false, true, false);
    PetActor* toggle = world_->CreateToggleActor("A", false, true);
    world_->SetCurrentActor(main);
    world_->DestroyActor(main);
    EXPECT_EQ(world_->FindActor("A"), nullptr);
    EXPECT_EQ(WorldTestAccess::CurrentActor(*world_), nullptr);
    EXPECT_EQ(world_->FindToggleActor("A"), toggle);
    EXPECT_EQ(Internal(toggle)->GetParent(), world_->GetToggleNode());
    const float before = toggle->GetAnimTime();
    world_->Update(0.5f);
    EXPECT_FLOAT_EQ(toggle->GetAnimTime(), before + 0.5f);

    // DestroyActor takes a toggle actor out of its layer too.
    world_->DestroyActor(toggle);
    EXPECT_EQ(world_->FindToggleActor("A"), nullptr);
    EXPECT_EQ(world_->GetToggleNode()->GetChildCount(), 0u);

    // DestroyToggleActor with a main actor detaches it but leaves both maps' entries.
    PetActor* again = world_->CreateActor("B", false, true, false);
    PetActor* toggleB = world_->CreateToggleActor("B", false, true);
    world_->DestroyToggleActor(again);
    EXPECT_EQ(world_->FindActor("B"), again);
    EXPECT_EQ(Internal(again)->GetParent(), nullptr);
    EXPECT_EQ(world_->FindToggleActor("B"), toggleB);

    // An actor of another world, and null, change nothing.
    WorldPtr other = new World("other");
    PetActor* stranger = other->CreateActor("C", false, true, false);
    PetActor* mine = world_->CreateActor("C", false, true, false);
    world_->DestroyActor(stranger);
    world_->DestroyToggleActor(stranger);
    world_->DestroyActor(nullptr);
    world_->DestroyToggleActor(nullptr);
    EXPECT_EQ(other->FindActor("C"), stranger);
    EXPECT_EQ(Internal(stranger)->GetParent(), other->GetActorNode());
    EXPECT_EQ(world_->FindActor("C"), mine);

    // By name: moved, then destroyed; null and missing names do nothing.
    world_->MoveActor("C", 1.0f, 2.0f, 3.0f);
    world_->MoveActor(nullptr, 9.0f, 9.0f, 9.0f);
    NiPoint3 position;
    EXPECT_EQ(*mine->GetPosition(&position), NiPoint3(1.0f, 2.0f, 3.0f));
    world_->DestroyActorByName("missing");
    world_->DestroyActorByName(nullptr);
    world_->DestroyActorByName("C");
    EXPECT_EQ(world_->FindActor("C"), nullptr);
}

TEST_F(WorldLayersTest, OverlayActorsMoveAndGoByName) {
    world_->CreateOverlayActor("cursor", At("box.nif").c_str());
    ASSERT_EQ(WorldTestAccess::Count(*world_, Layer::Overlay), 1u);
    auto* cursor = static_cast<PetActorInternal*>(world_->GetOverlayNode()->GetAt(0));
    world_->MoveOverlayActor("cursor", 4.0f, 5.0f, 6.0f);
    world_->MoveOverlayActor(nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(cursor->GetTranslate(), NiPoint3(4.0f, 5.0f, 6.0f));
    world_->DestroyOverlayActor(nullptr);
    world_->DestroyOverlayActor("missing");
    EXPECT_EQ(WorldTestAccess::Count(*world_, Layer::Overlay), 1u);
    world_->DestroyOverlayActor("cursor");
    EXPECT_EQ(WorldTestAccess::Count(*world_, Layer::Overlay), 0u);
    EXPECT_EQ(world_->GetOverlayNode()->GetChildCount(), 0u);
}

TEST_F(WorldLayersTest, TheToggleLayerIsShownOnceAndHiddenWithTheClouds) {
    auto* counter = new worldtest::UpdateCounter;
    NiNodePtr animated = new NiNode;
    animated->PrependController(counter);
    world_->GetWorldNode()->AttachChild(animated);
    NiNode* toggle = world_->GetToggleNode();

    EXPECT_TRUE(world_->ShowToggleGroup(1));
    EXPECT_EQ(toggle->GetParent(), world_->GetSceneRoot());
    EXPECT_TRUE(world_->GetCloudEffect()->GetSwitchState());
    EXPECT_EQ(counter->updates, 1);
    EXPECT_TRUE(world_->ShowToggleGroup(1));
    EXPECT_EQ(counter->updates, 1);
    EXPECT_EQ(world_->GetSceneRoot()->GetChildCount(), 3u);

    EXPECT_TRUE(world_->ShowToggleGroup(2));
    EXPECT_EQ(toggle->GetParent(), nullptr);
    EXPECT_FALSE(world_->GetCloudEffect()->GetSwitchState());
    EXPECT_EQ(counter->updates, 2);
    // Hiding again still updates the scene.
    EXPECT_TRUE(world_->ShowToggleGroup(0));
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(WorldLayersTest, ThePurgeTakesNpcAndPetEnterTagsOnly) {
    Tag("npc", TAG_NPC_GENERATION);
    Tag("map", TAG_MAP_CHANGE);
    Tag("pet", TAG_PET_ENTER);
    Tag("item", TAG_ITEM_GENERATION);
    Tag("plain", TAG_NONE);
    world_->PurgeTagActors();
    EXPECT_EQ(MainNames(), (std::vector<std::string>{"map", "item", "plain"}));
    EXPECT_EQ(world_->GetActorNode()->GetChildCount(), 4u);  // with the sub-group node
}

TEST_F(WorldLayersTest, TheRefreshRemakesOnlyNpcTagsWhoseModelIsForAnotherType) {
    folder_.WriteFile("npc/12.xml", R"(<npc><kfm src="npcs\npc12.kfm" /></npc>)");
    folder_.WriteFile("npc/14.xml", R"(<npc><kfm /></npc>)");
    // Made without a model; the refresh gives it its type's.
    PetActor* stale = Tag("stale", TAG_NPC_GENERATION, 12, -1);
    const NiPoint3 at(10.0f, 20.0f, 30.0f);
    stale->SetPosition(&at);
    stale->SetTagId(7);
    PetActor* current = Tag("current", TAG_NPC_GENERATION, 12, 12);
    PetActor* untyped = Tag("untyped", TAG_NPC_GENERATION, 0, 5);
    PetActor* petEnter = Tag("petEnter", TAG_PET_ENTER, 12, -1);
    PetActor* noFile = Tag("noFile", TAG_NPC_GENERATION, 13, -1);
    PetActor* noSource = Tag("noSource", TAG_NPC_GENERATION, 14, -1);

    world_->RefreshNpcTags();
    PetActor* remade = world_->FindActor("stale");
    ASSERT_NE(remade, nullptr);
    auto* actor = NiDynamicCast(KfmActor, Internal(remade));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetParent(), world_->GetActorNode());
    ASSERT_NE(actor->GetKfmRes(), nullptr);
    EXPECT_EQ(actor->GetKfmRes()->GetName(), "npcs\\npc12.kfm");
    EXPECT_TRUE(actor->IsReady());
    NiPoint3 position;
    EXPECT_EQ(*remade->GetPosition(&position), at);
    EXPECT_EQ(remade->GetTagType(), TAG_NPC_GENERATION);
    EXPECT_EQ(remade->GetTagId(), 7);
    EXPECT_EQ(remade->GetTagParam(), 12);
    EXPECT_EQ(remade->GetTypeId(), 12);
    EXPECT_EQ(actor->GetCaption(), "stale");
    EXPECT_FLOAT_EQ(actor->GetCaptionHeight(), 200.0f);
    EXPECT_EQ(actor->GetCaptionColour(), 0xFFFFFFFFu);
    // The others stay as they were.
    EXPECT_EQ(world_->FindActor("current"), current);
    EXPECT_EQ(world_->FindActor("untyped"), untyped);
    EXPECT_EQ(world_->FindActor("petEnter"), petEnter);
    EXPECT_EQ(world_->FindActor("noFile"), noFile);
    EXPECT_EQ(world_->FindActor("noSource"), noSource);
    EXPECT_EQ(noFile->GetTypeId(), -1);

    // Now up to date: a second refresh remakes nothing (a new actor would have the scale of 1).
    remade->SetScale(3.0f);
    world_->RefreshNpcTags();
    EXPECT_FLOAT_EQ(world_->FindActor("stale")->GetScale(), 3.0f);
}

TEST_F(WorldLayersTest, TagMarkersAreStaticActorsOfTheMarkerModel) {
    WriteStatic("Data/Community/EditorRes/npctag.nif");
    world_->CreateTagMarker("marker");
    world_->CreateTagMarker(nullptr);
    auto* marker = NiDynamicCast(NifActor, Internal(world_->FindActor("marker")));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetParent(), world_->GetActorNode());
    EXPECT_TRUE(marker->IsReady());
    // A second marker of the name is refused; its actor keeps its model.
    world_->CreateTagMarker("marker");
    EXPECT_EQ(Internal(world_->FindActor("marker")), marker);
}

TEST_F(WorldLayersTest, ModelsAndTheSkyFillSlotsUnderTheWorldNodeNamedAsGiven) {
    WriteStatic("Models/A.nif");
    WriteStatic("Models/B.nif");
    WriteStatic("Models/Sky.nif");
    world_->LoadModel("Models/A.nif");
    world_->LoadModel("Models/B.nif");
    world_->SetSkyModel("Models/Sky.nif");
    ASSERT_EQ(world_->GetModelCount(), 3u);
    EXPECT_STREQ(world_->GetModelName(0), "Models/A.nif");
    EXPECT_STREQ(world_->GetModelName(1), "Models/B.nif");
    EXPECT_STREQ(world_->GetModelName(2), "Models/Sky.nif");
    EXPECT_EQ(world_->GetModelName(3), nullptr);
    PetActorInternal* sky = WorldTestAccess::Sky(*world_);
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(world_->GetWorldNode()->GetAt(2), sky);
    EXPECT_TRUE(sky->IsReady());
    const float point[3] = {1.0f, 2.0f, 3.0f};
    world_->SetSkyPosition(point);
    EXPECT_EQ(sky->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));

    // A file that does not load, and null, change nothing.
    PathModel* pathModel = world_->GetPathModel();
    world_->LoadModel("Models/missing.nif");
    world_->LoadModel(nullptr);
    world_->SetSkyModel(nullptr);
    EXPECT_EQ(world_->GetModelCount(), 3u);
    EXPECT_EQ(world_->GetPathModel(), pathModel);

    // A middle slot empties; the last one goes.
    world_->RemoveModel(1);
    EXPECT_EQ(world_->GetModelCount(), 3u);
    EXPECT_EQ(world_->GetModelName(1), nullptr);
    world_->RemoveModel(2);
    EXPECT_EQ(world_->GetModelCount(), 2u);
    world_->RemoveModel(7);
    EXPECT_EQ(world_->GetModelCount(), 2u);
    // A new sky takes a new slot; the old sky's model stays where it was.
    world_->SetSkyModel("Models/Sky.nif");
    EXPECT_EQ(world_->GetModelCount(), 3u);
    EXPECT_STREQ(world_->GetModelName(2), "Models/Sky.nif");
}

TEST_F(WorldLayersTest, AModelsTerrainBecomesTheNewPathModel) {
    navtest::HeightField field;
    field.columns = 2;
    field.rows = 2;
    NiNodePtr level = new NiNode;
    level->SetName("root");
    level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
    level->AttachChild(restest::MakeMesh(2, ""));
    ASSERT_TRUE(restest::SaveNif(At("level.nif"), {level}));
    WriteStatic("plain.nif");

    PathModel* before = world_->GetPathModel();
    world_->LoadModel("level.nif");
    PathModel* after = world_->GetPathModel();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->GetNavMesh()->GetCellCount(), 8u);
    NiAVObject* model = world_->GetWorldNode()->GetAt(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetObjectByName("terrain"), nullptr);
    EXPECT_NE(model->GetObjectByName("mesh"), nullptr);
    world_->LoadModel("plain.nif");
    EXPECT_EQ(world_->GetPathModel(), after);
}

size_t NodeCount(LongPathGrid& grid) {
    size_t nodes = 0;
    for (size_t i = 0; i < grid.GetCellCount(); ++i)
        nodes += grid.GetCellAt(i).nodes.size();
    return nodes;
}

TEST_F(WorldLayersTest, TheLongRangeGridKeepsTheGroundOfItsFirstBuild) {
    // Ground across a column border and a row border of the grid.
    navtest::HeightField field;
    field.columns = 2;
    field.rows = 1;
    field.size = 6000.0f;
    field.originX = -25000.0f;
    field.originY = -3000.0f;
    NiNodePtr level = new NiNode;
    level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
    ASSERT_TRUE(restest::SaveNif(At("ground.nif"), {level}));

    // The first scene update builds the grid over the empty path model.
    world_->UpdateScene();
    LongPathGrid* grid = world_->GetLongPathGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(NodeCount(*grid), 0u);
    world_->LoadModel("ground.nif");
    world_->UpdateScene();
    EXPECT_EQ(world_->GetLongPathGrid(), grid);
    EXPECT_EQ(NodeCount(*grid), 0u);
    // Built now, the same world's grid would cross that ground.
    LongPathGrid fresh;
    fresh.Build(world_.Get());
    EXPECT_GT(NodeCount(fresh), 0u);
}

}  // namespace
