// A world's XML files in a running application, read from and written to a temporary data folder
// ("data\\"): the level file with its models and sky, the world configuration's light and main
// camera, the tag-point file with the NPC description files it names, and the NPC tag list.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/scene/NiLight.h"
#include "platform/win/WinTestHooks.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldApp.h"
#include "tests/world/WorldFixtures.h"

namespace {

using pettest::PointNear;
using worldtest::UpdateCounter;

PetActorInternal* Internal(PetActor* handle) { return PetActorInternal::FromHandle(handle); }

// Whether an animated actor's model came from the description; the cache keys its resources by
// their whole path, lower-cased.
bool HasModel(PetActor* actor, const std::string& tail) {
    // An actor that is no KfmActor, or one without a model resource, answers false, so a failed
    // load shows up as a plain mismatch in the test.
    auto* animated = NiDynamicCast(KfmActor, Internal(actor));
    if (!animated || !animated->GetKfmRes())
        return false;
    // Only the end is compared, because the key starts with the temporary folder's own path. The
    // size check comes first: without it the unsigned subtraction would wrap for a name shorter
    // than the tail.
    const std::string& name = animated->GetKfmRes()->GetName();
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

NiPoint3 PositionOf(PetActor* actor) {
    NiPoint3 position;
    actor->GetPosition(&position);
    return position;
}

// Fills the data folder with three static models, the pet model in two folders and two NPC
// descriptions, and hangs an update counter under the actor node. The counter tells a test whether
// a load got as far as updating the scene, and that it did so once rather than once for each
// element.
class WorldFilesTest : public worldtest::WorldApp {
protected:
    void SetUp() override {
        WorldApp::SetUp();
        for (const char* name : {"A.nif", "b.nif", "sky.nif"}) {
            actortest::StaticModel model;
            model.half = 10.0f;
            ASSERT_TRUE(restest::SaveNif(Data(name), {actortest::MakeStaticModel(model)}));
        }
        // The NPC model, and the editor's tag model under the name the client gives it.
        actortest::WritePetFiles(folder_, "data\\npcs\\");
        actortest::WritePetFiles(folder_, "data\\EditorRes\\");
        folder_.WriteFile("data/EditorRes/NpcTagKfm.kfm", folder_.ReadFile("data/EditorRes/pet.kfm"));
        // Description 12 names its model in a kfm element, while 14 holds a model element, which
        // the loader does not accept as one. There is no 13, so the tags can cover a good file, a
        // file without a usable model and a missing file.
        folder_.WriteFile("data/npc/12.xml", R"(<npc><kfm src="npcs\pet.kfm" /></npc>)");
        folder_.WriteFile("data/npc/14.xml", R"(<npc><model src="npcs\pet.kfm" /></npc>)");

        counter_ = new UpdateCounter;
        // The controller runs when its node is updated, so each scene update that reaches the
        // actor node adds one to the count.
        counted_ = new NiNode;
        counted_->PrependController(counter_);
        world_->GetActorNode()->AttachChild(counted_);
    }

    std::string Data(const std::string& name) const { return folder_.WindowsPath("data\\" + name); }
    std::string Text(const char* relative) const { return folder_.ReadFile(relative); }
    int SceneUpdates() const { return counter_->updates; }

    // Both tails are in lower case, whatever the files are called on disk, because HasModel
    // compares them with lower-cased keys. The leading backslash makes the first folder match as a
    // whole name.
    static std::string Editor() { return "\\data\\editorres\\npctagkfm.kfm"; }
    static std::string Npc() { return "\\data\\npcs\\pet.kfm"; }

    // A level model of 2 x 2 quads of 40 whose "terrain" becomes the path model.
    void WriteTerrainLevel(const char* name) {
        // Each quad gives two triangles, so the path model gets 2 * 2 * 2 = 8 cells, the count the
        // configuration test expects.
        navtest::HeightField field;
        field.columns = 2;
        field.rows = 2;
        field.size = 40.0f;
        NiNodePtr level = new NiNode;
        level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
        ASSERT_TRUE(restest::SaveNif(Data(name), {level}));
    }

    // Owned by counted_, so it stays valid as long as that node does.
    UpdateCounter* counter_ = nullptr;
    // A counted reference: the node and its controller outlive a ResetScene and can be attached
    // again afterwards.
    NiNodePtr counted_;
};

// The models are taken from the first Model element onwards, whatever the later siblings are
// called. Other stands before it and is passed over, Anything stands after it and loads b.nif; had
// Other been loaded, b.nif would be model 0. Before lies outside WorldModels and does not count.
// The Model without a file and the one whose file is missing take no slot, so the sky follows as
// model 2.
TEST_F(WorldFilesTest, ALevelLoadsEveryModelElementAndTheSkyAndSavesThemAllAsModels) {
    folder_.WriteFile("data/level.xml", R"(<Level>
    <Before file="b.nif" />
    <WorldModels>
        <Other file="b.nif" />
        <Model file="A.nif" />
        <Anything file="b.nif" />
        <Model />
        <Model file="missing.nif" />
    </WorldModels>
    <SkyModel file="sky.nif" />
</Level>)");
    world_->LoadLevel("Level.xml");
    ASSERT_EQ(world_->GetModelCount(), 3u);
    EXPECT_STREQ(world_->GetModelName(0), "A.nif");
    EXPECT_STREQ(world_->GetModelName(1), "b.nif");
    EXPECT_STREQ(world_->GetModelName(2), "sky.nif");
    // One update for the whole level, not one per model.
    EXPECT_EQ(SceneUpdates(), 1);

    // Lights under the world node are no models.
    world_->GetWorldNode()->AttachChild(new NiDirectionalLight);
    // The sky is written as a plain Model like the others, so a saved level no longer tells which
    // model was the sky.
    world_->SaveLevel("Saved.xml");
    EXPECT_EQ(Text("data/saved.xml"), R"(<NewLevel>
    <WorldModels>
        <Model file="A.nif" />
        <Model file="b.nif" />
        <Model file="sky.nif" />
    </WorldModels>
</NewLevel>
)");

    // Read back, the sky comes as a level model; an empty slot is left out.
    world_->RemoveModel(1);
    // Removing model 1 leaves a hole between A.nif and sky.nif. The save writes the two that
    // remain, and reading them back closes the gap: sky.nif moves from index 2 to 1.
    world_->SaveLevel("again.xml");
    world_->ResetScene();
    world_->LoadLevel("again.xml");
    ASSERT_EQ(world_->GetModelCount(), 2u);
    EXPECT_STREQ(world_->GetModelName(1), "sky.nif");
    // The reset kept the former sky, out of the scene.
    ASSERT_NE(WorldTestAccess::Sky(*world_), nullptr);
    // The file just loaded has no SkyModel element, so this is still the sky of the first load,
    // now detached from the world node.
    EXPECT_NE(WorldTestAccess::Sky(*world_)->GetParent(), world_->GetWorldNode());
}

TEST_F(WorldFilesTest, ALevelThatDoesNotReadChangesNothing) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        uint32_t models;
        // Scene updates the load has to cause. A document without a root element, or one that does
        // not parse, causes none; with a root the update runs even when no model was found.
        int updates;
    };
    // In the malformed case WorldModels is never closed, and the valid Model inside it must not be
    // loaded either: nothing is applied from a document that fails to parse.
    const Case cases[] = {
        {"no file", nullptr, 0, 0},
        {"an empty file", "", 0, 0},
        {"malformed", "<Level><WorldModels><Model file=\"A.nif\" /></Level>", 0, 0},
        {"a comment only", "<!-- nothing -->", 0, 0},
        {"no WorldModels", "<Level><Model file=\"A.nif\" /></Level>", 0, 1},
        {"no Model in WorldModels", "<Level><WorldModels><Other file=\"A.nif\" /></WorldModels></Level>", 0, 1},
        {"only a sky", "<Level><SkyModel file=\"sky.nif\" /></Level>", 1, 1},
        {"a sky without a file", "<Level><SkyModel /></Level>", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset clears the models of the case before, so each count starts from zero. The
        // counter's node is attached again after it, and the count is zeroed last, so that just
        // the updates of the load are seen.
        world_->ResetScene();
        world_->GetActorNode()->AttachChild(counted_);
        counter_->updates = 0;
        // Without this the file of an earlier case would still be there for a case whose text is
        // null.
        folder_.Remove("data/case.xml");
        if (c.text)
            folder_.WriteFile("data/case.xml", c.text);
        world_->LoadLevel("case.xml");
        EXPECT_EQ(world_->GetModelCount(), c.models);
        EXPECT_EQ(counter_->updates, c.updates);
    }
    // Nothing is expected of these three calls but that they return: null names, and a folder that
    // does not exist.
    world_->LoadLevel(nullptr);
    world_->SaveLevel(nullptr);
    world_->SaveLevel("missing folder\\level.xml");
}

TEST_F(WorldFilesTest, TheConfigurationSetsTheMainLightAndCameraAndDropsTheNavigationMesh) {
    WriteTerrainLevel("ground.nif");
    world_->LoadModel("ground.nif");
    // Dereferenced just here, before the configuration is loaded. Afterwards only the address is
    // compared, because the load puts another path model in its place.
    PathModel* level = world_->GetPathModel();
    ASSERT_EQ(level->GetNavMesh()->GetCellCount(), 8u);

    // The light element is spelled ligth in these files, and that is the name the loader reads.
    // Its dir attribute is a quaternion in the order x, y, z, w: z = w = 0.70710678 are the sine
    // and cosine of 45 degrees, half of a 90 degree turn about z, which takes +x to +y.
    folder_.WriteFile("data/world.xml", R"(<Config>
    <world fog="0" />
    <ligth ambColor="0.2 0.3 0.4" diffColor="1 0.5 0.25" dir="0 0 0.70710678 0.70710678" />
    <camera>
        <proj asp="1.5" fov="60" near="2" far="900" />
        <trans pos="1 2 3" />
    </camera>
</Config>)");
    world_->LoadWorldConfig("World.xml");
    EXPECT_NE(world_->GetPathModel(), level);
    EXPECT_EQ(world_->GetPathModel()->GetNavMesh(), nullptr);
    // Without a navigation mesh the lookup answers -1, the same value as for a point that lies in
    // no cell.
    EXPECT_EQ(world_->GetNavCellId(20.0f, 20.0f, 0.0f), -1);

    float colour[3];
    world_->GetAmbientColor(colour);
    EXPECT_TRUE(PointNear(NiPoint3(colour[0], colour[1], colour[2]), NiPoint3(0.2f, 0.3f, 0.4f)));
    world_->GetDiffuseColor(colour);
    EXPECT_TRUE(PointNear(NiPoint3(colour[0], colour[1], colour[2]), NiPoint3(1.0f, 0.5f, 0.25f)));
    // A quarter turn about z from +x.
    float direction[3];
    world_->GetLightDirection(direction);
    EXPECT_TRUE(PointNear(NiPoint3(direction[0], direction[1], direction[2]), NiPoint3(0.0f, 1.0f, 0.0f), 1e-5f));

    const ProjectionParams projection = camera_->GetProjection();
    EXPECT_FLOAT_EQ(projection.aspect, 1.5f);
    EXPECT_FLOAT_EQ(projection.fov, 60.0f);
    EXPECT_FLOAT_EQ(projection.nearPlane, 2.0f);
    EXPECT_FLOAT_EQ(projection.farPlane, 900.0f);
    EXPECT_EQ(camera_->GetPosition(), NiPoint3(1.0f, 2.0f, 3.0f));
}

TEST_F(WorldFilesTest, AConfigurationAppliesWhatItHolds) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        NiPoint3 ambient;
        NiPoint3 diffuse;
        NiPoint3 direction;
        NiPoint3 cameraAt;
    };
    // The state each case starts from, and also the expected result for whatever a file leaves out
    // or fails to give.
    const NiPoint3 ambient(0.1f, 0.1f, 0.1f), diffuse(0.6f, 0.6f, 0.6f), x(1.0f, 0.0f, 0.0f), eye(0.0f, 0.0f, 500.0f);
    // A colour needs three numbers. With "0.5 0.5" the two that were read are not kept: the whole
    // colour becomes zero, whereas an attribute that is absent leaves the colour as it was.
    const Case cases[] = {
        {"no file", nullptr, ambient, diffuse, x, eye},
        {"malformed", "<Config><ligth ambColor=\"1 1 1\"></Config>", ambient, diffuse, x, eye},
        {"no root element", "<?xml version=\"1.0\" ?>", ambient, diffuse, x, eye},
        {"two numbers make black", "<C><ligth ambColor=\"0.5 0.5\" /></C>", NiPoint3::ZERO, diffuse, x, eye},
        {"the identity rotation", "<C><ligth dir=\"0 0 0 1\" /></C>", ambient, diffuse, x, eye},
        {"no ambient colour", "<C><ligth diffColor=\"1 1 1\" /></C>", ambient, NiPoint3(1, 1, 1), x, eye},
        {"no diffuse colour, no direction", "<C><ligth ambColor=\"1 0 0\" /></C>", NiPoint3(1, 0, 0), diffuse, x, eye},
        {"an empty light", "<C><ligth /></C>", ambient, diffuse, x, eye},
        {"the camera alone", "<C><camera><trans pos=\"7 8 9\" /></camera></C>", ambient, diffuse, x, NiPoint3(7, 8, 9)},
        {"an empty camera", "<C><camera /></C>", ambient, diffuse, x, eye},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back before each load, since a configuration changes just what it names and the
        // values of one case would otherwise carry over into the next.
        world_->SetAmbientColor(ambient.x, ambient.y, ambient.z);
        world_->SetDiffuseColor(diffuse.x, diffuse.y, diffuse.z);
        world_->SetLightDirection(1.0f, 0.0f, 0.0f);
        camera_->SetPosition(&eye);
        folder_.Remove("data/case.xml");
        if (c.text)
            folder_.WriteFile("data/case.xml", c.text);
        PathModel* before = world_->GetPathModel();
        world_->LoadWorldConfig("case.xml");
        // Holds for every case, the missing and malformed files included: the path model is
        // replaced whether or not the file can be read.
        EXPECT_NE(world_->GetPathModel(), before);
        float out[3];
        world_->GetAmbientColor(out);
        EXPECT_TRUE(PointNear(NiPoint3(out[0], out[1], out[2]), c.ambient));
        world_->GetDiffuseColor(out);
        EXPECT_TRUE(PointNear(NiPoint3(out[0], out[1], out[2]), c.diffuse));
        world_->GetLightDirection(out);
        EXPECT_TRUE(PointNear(NiPoint3(out[0], out[1], out[2]), c.direction, 1e-5f));
        EXPECT_TRUE(PointNear(camera_->GetPosition(), c.cameraAt));
    }

    // Without a camera of that name the light still applies.
    app_->DestroyCamera(camera_);
    // The camera element comes first in the file, so finding no camera for it must not end the
    // reading before the light.
    folder_.WriteFile("data/case.xml", "<C><camera><trans pos=\"7 8 9\" /></camera><ligth ambColor=\"0 1 0\" /></C>");
    world_->LoadWorldConfig("case.xml");
    float out[3];
    world_->GetAmbientColor(out);
    EXPECT_TRUE(PointNear(NiPoint3(out[0], out[1], out[2]), NiPoint3(0, 1, 0)));
    // A null name is turned away before the path model is touched, unlike the name of a missing
    // file.
    PathModel* kept = world_->GetPathModel();
    world_->LoadWorldConfig(nullptr);
    EXPECT_EQ(world_->GetPathModel(), kept);
}

TEST_F(WorldFilesTest, TagPointsMakeAnimatedTagsAndReportTheNextFreeIds) {
    // Walked from the first Tag on, so the element called Sibling counts as a tag too. For type 0
    // the text of res picks the description file, while its leading digits give the parameter:
    // "12abc" yields 12 but finds no file of that name. Type 2 ignores res, so pet0 keeps -1 and
    // the editor's model.
    folder_.WriteFile("tags.xml", R"(<Map>
    <TagPoints>
        <Tag Name="npc3" Type="0" Id="3" PosX="1.5" PosY="2" PosZ="3" res="12" />
        <Tag Name="npc7" Type="0" Id="7" PosX="4" PosY="5" PosZ="6" res="-1" />
        <Tag Name="pet0" Type="2" Id="0" PosX="7" PosY="8" PosZ="9" res="12" />
        <Tag Name="map" Type="1" Id="20" />
        <Tag Name="item" Type="3" Id="30" />
        <Tag Name="npc3" Type="0" Id="40" res="12" />
        <Sibling Name="pet4" Type="2" Id="4" />
        <Tag Type="0" Id="50" res="12" />
        <Tag Name="untyped" Id="60" res="12" />
        <Tag Name="missingNpc" Type="0" res="13" />
        <Tag Name="noKfm" Type="0" Id="1" res="14" />
        <Tag Name="noRes" Type="0" Id="2" PosX="x" PosY="1e1" PosZ="2.5m" />
        <Tag Name="suffix" Type="0" Id="5abc" res="12abc" />
    </TagPoints>
</Map>)");
    // Starts at -9, a value the load would not report, so that an output left unwritten is
    // noticed.
    int32_t nextNpc = -9, nextPet = -9;
    world_->LoadTagPoints(folder_.WindowsPath("tags.xml").c_str(), &nextNpc, &nextPet);
    // One past the greatest id among the tags that were made: 7 + 1 for type 0 and 4 + 1 for type
    // 2. The 40 of the second npc3, the 50 without a name, the 60 without a type and the ids of
    // types 1 and 3 do not count.
    EXPECT_EQ(nextNpc, 8);
    EXPECT_EQ(nextPet, 5);
    EXPECT_EQ(SceneUpdates(), 1);

    // What a tag has to look like once loaded. The model is the tail of its resource key, and
    // param is expected both as the tag's parameter and as the actor's type id.
    struct Expected {
        const char* name;
        std::string model;
        int32_t type, id, param;
        NiPoint3 position;
    };
    // Unreadable numbers do not reject a tag. For noRes "x" gives 0, "1e1" gives 10 and "2.5m"
    // gives 2.5. A missing Id counts as 0 and a missing res as -1, while missingNpc keeps its 13
    // although no such description exists.
    const Expected expected[] = {
        {"npc3", Npc(), 0, 3, 12, NiPoint3(1.5f, 2.0f, 3.0f)},
        {"npc7", Editor(), 0, 7, -1, NiPoint3(4.0f, 5.0f, 6.0f)},
        {"pet0", Editor(), 2, 0, -1, NiPoint3(7.0f, 8.0f, 9.0f)},
        {"pet4", Editor(), 2, 4, -1, NiPoint3::ZERO},
        {"missingNpc", Editor(), 0, 0, 13, NiPoint3::ZERO},
        {"noKfm", Editor(), 0, 1, 14, NiPoint3::ZERO},
        {"noRes", Editor(), 0, 2, -1, NiPoint3(0.0f, 10.0f, 2.5f)},
        {"suffix", Editor(), 0, 5, 12, NiPoint3::ZERO},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        PetActor* actor = world_->FindActor(e.name);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(Internal(actor)->GetParent(), world_->GetActorNode());
        EXPECT_TRUE(HasModel(actor, e.model));
        EXPECT_TRUE(actor->IsReady());
        EXPECT_EQ(actor->GetTagType(), e.type);
        EXPECT_EQ(actor->GetTagId(), e.id);
        EXPECT_EQ(actor->GetTagParam(), e.param);
        EXPECT_EQ(actor->GetTypeId(), e.param);
        EXPECT_EQ(PositionOf(actor), e.position);
        auto* animated = static_cast<KfmActor*>(Internal(actor));
        EXPECT_EQ(animated->GetCaption(), e.name);
        EXPECT_FLOAT_EQ(animated->GetCaptionHeight(), 200.0f);
        EXPECT_EQ(animated->GetCaptionColour(), 0xFFFFFFFFu);
        // The first sequence of the model plays.
        EXPECT_EQ(animated->GetLastSequenceId(), actortest::kIdle);
    }
    EXPECT_EQ(world_->FindActor("map"), nullptr);
    EXPECT_EQ(world_->FindActor("item"), nullptr);
    EXPECT_EQ(world_->FindActor("untyped"), nullptr);
    // The first tag of a name wins; the later one with id 40 neither replaces it nor changes it.
    EXPECT_EQ(world_->FindActor("npc3")->GetTagId(), 3);

    // The purge takes them all again.
    world_->PurgeTagActors();
    // The counter's node is one of the two children left: it is no tag actor, so the purge passes
    // it by.
    EXPECT_EQ(world_->GetActorNode()->GetChildCount(), 2u);
}

TEST_F(WorldFilesTest, TagPointsThatDoNotReadMakeNothing) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
    };
    // In the third case the Tag stands directly under the root, where it is not looked for.
    const Case cases[] = {
        {"no file", nullptr},
        {"malformed", "<Map><TagPoints><Tag Name=\"a\" Type=\"0\" Id=\"3\"></TagPoints></Map>"},
        {"no TagPoints", "<Map><Tag Name=\"a\" Type=\"0\" Id=\"3\" /></Map>"},
        {"no tags", "<Map><TagPoints /></Map>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        counter_->updates = 0;
        folder_.Remove("case.xml");
        if (c.text)
            folder_.WriteFile("case.xml", c.text);
        int32_t nextNpc = -9, nextPet = -9;
        world_->LoadTagPoints(folder_.WindowsPath("case.xml").c_str(), &nextNpc, &nextPet);
        // Both outputs are set to 0 even when the file is missing or malformed, replacing the -9.
        EXPECT_EQ(nextNpc, 0);
        EXPECT_EQ(nextPet, 0);
        EXPECT_EQ(world_->FindActor("a"), nullptr);
        // An empty TagPoints element is enough to reach the scene update; without that element the
        // load ends before it.
        EXPECT_EQ(counter_->updates, std::string(c.what) == "no tags" ? 1 : 0);
    }
    // Null outputs are not written; a null file touches nothing.
    folder_.WriteFile("case.xml", "<Map><TagPoints><Tag Name=\"a\" Type=\"2\" Id=\"3\" /></TagPoints></Map>");
    world_->LoadTagPoints(folder_.WindowsPath("case.xml").c_str(), nullptr, nullptr);
    EXPECT_NE(world_->FindActor("a"), nullptr);
    int32_t untouched = -9;
    // Both outputs point at the same variable, which is enough to show that neither is written. A
    // missing file differs: it sets them to 0.
    world_->LoadTagPoints(nullptr, &untouched, &untouched);
    EXPECT_EQ(untouched, -9);

    // Negative ids count as none; the greatest id has no id past it.
    folder_.WriteFile("case.xml",
                      "<Map><TagPoints><Tag Name=\"b\" Type=\"0\" Id=\"-5\" />"
                      "<Tag Name=\"c\" Type=\"2\" Id=\"2147483647\" /></TagPoints></Map>");
    int32_t nextNpc = -9, nextPet = -9;
    world_->LoadTagPoints(folder_.WindowsPath("case.xml").c_str(), &nextNpc, &nextPet);
    // With -5 as the only NPC id the answer is 0, not -4. For pets 2147483647 + 1 would overflow
    // int32_t, so the greatest id itself is reported.
    EXPECT_EQ(nextNpc, 0);
    EXPECT_EQ(nextPet, 2147483647);
}

TEST_F(WorldFilesTest, AnNpcFileIsNamedOnlyByAPlainTokenThatFits) {
    // What the tag would get if its text could reach outside the npc folder.
    folder_.WriteFile("data/x.xml", R"(<npc><kfm src="npcs\pet.kfm" /></npc>)");
    folder_.WriteFile("data/npc/ok-name_1.xml", R"(<npc><kfm src="npcs\pet.kfm" /></npc>)");
    // Made of allowed characters, so its length alone is what rules it out.
    const std::string longName(1100, 'a');
    folder_.WriteFile("tags.xml",
                      "<Map><TagPoints>"
                      "<Tag Name=\"up\" Type=\"0\" Id=\"1\" res=\"../x\" />"
                      "<Tag Name=\"rooted\" Type=\"0\" Id=\"2\" res=\"\\x\" />"
                      "<Tag Name=\"empty\" Type=\"0\" Id=\"3\" res=\"\" />"
                      "<Tag Name=\"long\" Type=\"0\" Id=\"4\" res=\"" +
                          longName +
                          "\" />"
                          "<Tag Name=\"plain\" Type=\"0\" Id=\"5\" res=\"ok-name_1\" />"
                          "<Tag Name=\"again\" Type=\"0\" Id=\"6\" res=\"ok-name_1\" />"
                          "</TagPoints></Map>");
    // Recording covers the load alone, so files opened while the test prepares its folder do not
    // appear in the list.
    WinTest::RecordFileOpens(true);
    world_->LoadTagPoints(folder_.WindowsPath("tags.xml").c_str(), nullptr, nullptr);
    WinTest::RecordFileOpens(false);
    const std::vector<WinTest::FileOpenCall> opens = WinTest::RecordedFileOpens();
    // The record is shared beyond this test, so it is emptied once copied.
    WinTest::ClearRecordedFileOpens();

    for (const char* name : {"up", "rooted", "empty", "long"}) {
        SCOPED_TRACE(name);
        PetActor* actor = world_->FindActor(name);
        ASSERT_NE(actor, nullptr);
        EXPECT_TRUE(HasModel(actor, Editor()));
        // A res that is present but has no leading number gives 0, whereas a tag without the
        // attribute gets -1.
        EXPECT_EQ(actor->GetTagParam(), 0);
        EXPECT_EQ(actor->GetTypeId(), 0);
    }
    for (const char* name : {"plain", "again"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(world_->FindActor(name), nullptr);
        EXPECT_TRUE(HasModel(world_->FindActor(name), Npc()));
    }
    // The XML files opened: the tag file and the one NPC file, once for both its tags.
    std::vector<std::string> xml;
    for (const WinTest::FileOpenCall& open : opens) {
        // The length test keeps the subtraction from wrapping on short paths. Model files opened
        // by the same load are left out.
        if (open.hostPath.size() > 4 && open.hostPath.compare(open.hostPath.size() - 4, 4, ".xml") == 0)
            xml.push_back(open.hostPath);
    }
    // The refused names show up nowhere in the list: they are rejected before an open is tried,
    // not after a failed one.
    EXPECT_EQ(xml, (std::vector<std::string>{folder_.HostPath("tags.xml").string(),
                                             folder_.HostPath("data/npc/ok-name_1.xml").string()}));
}

// Two NPC tags are written; the pet tag and the actor without a tag type are left out. The list is
// saved twice from the same actors, before and after a navigation mesh exists, so that the cell
// index is what changes.
TEST_F(WorldFilesTest, TheNpcTagListWritesNpcTagsWithTheirCells) {
    PetActor* far = world_->CreateActor("far", false, false, false);
    far->SetTagType(TAG_NPC_GENERATION);
    far->SetTagId(3);
    far->SetTypeId(12);
    far->SetPositionXYZ(1234567.0f, -28087.648f, 0.0f);
    PetActor* near = world_->CreateActor("Near", false, false, false);
    near->SetTagType(TAG_NPC_GENERATION);
    near->SetTagId(11);
    near->SetPositionXYZ(20.0f, 60.0f, 0.5f);
    PetActor* pet = world_->CreateActor("pet", false, false, false);
    pet->SetTagType(TAG_PET_ENTER);
    world_->CreateActor("plain", false, false, false);

    // On an empty mesh nothing snaps.
    world_->SaveTagPoints(folder_.WindowsPath("Empty.xml").c_str());
    // Entries come in name order, not creation order, and capitals sort first: "Near" precedes
    // "far". Positions keep six significant digits, so -28087.648 becomes -28087.6 and 1234567
    // becomes 1.23457e+006 with a three-digit exponent. A type id that was not set is written as
    // -1.
    EXPECT_EQ(Text("Empty.xml"), R"(<NewLevel>
    <TagPoints>
        <Tag Name="Near" Id="11" PosX="20" PosY="60" PosZ="0.5" Index="-1" TypeId="-1" />
        <Tag Name="far" Id="3" PosX="1.23457e+006" PosY="-28087.6" PosZ="0" Index="-1" TypeId="12" />
    </TagPoints>
</NewLevel>
)");

    WriteTerrainLevel("ground.nif");
    world_->LoadModel("ground.nif");
    // Asked with the actor's own position, so the saved index can be checked without assuming how
    // the mesh numbers its cells.
    const int32_t nearCell = world_->GetNavCellId(20.0f, 60.0f, 0.5f);
    ASSERT_GE(nearCell, 0);
    world_->SaveTagPoints(folder_.WindowsPath("Cells.xml").c_str());
    const std::string text = Text("Cells.xml");
    // The position is written as before although a cell was found: the lookup adds the index and
    // does not move the tag.
    EXPECT_NE(text.find("<Tag Name=\"Near\" Id=\"11\" PosX=\"20\" PosY=\"60\" PosZ=\"0.5\" Index=\"" +
                        std::to_string(nearCell) + "\" TypeId=\"-1\" />"),
              std::string::npos);
    // The actor called far lies well outside the 80 x 80 terrain, so it keeps -1 even with a mesh
    // loaded.
    EXPECT_NE(text.find("Index=\"-1\" TypeId=\"12\""), std::string::npos);

    world_->SaveTagPoints(nullptr);
    world_->SaveTagPoints(folder_.WindowsPath("missing folder\\tags.xml").c_str());
}

}  // namespace
