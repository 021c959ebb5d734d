// A level as the game loads and plays it through the library's exports: the sample data folder that
// makedata writes, its configuration, level and tag points, a pet whose model loads on the loading
// thread, picked at its window point, a path across the ground, and the NPC tag list written back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/client/ClientLibrary.h"
#include "tools/makedata/SampleDataNames.h"

namespace {

using clienttest::ClientProgram;

class LevelClient : public ClientProgram {
protected:
    // The sample data in the client's work folder, and the library started on it.
    bool StartOnSampleData() {
        const std::string command = std::string("'") + MAKEDATA_PATH + "' '" + folder_.Root().string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0)
            return false;
        lib_.initSys();
        app_ = lib_.getSys();
        if (!app_)
            return false;
        app_->SetDataPath(sampledata::kDataPath);
        raster_ = app_->Init(window_, 0, 0);
        return raster_ != nullptr;
    }

    // Updates until the actor is ready, as a frame loop would; false after about five seconds.
    bool PumpUntilReady(IWorld* world, PetActor* actor) {
        for (int i = 0; i < 500 && !actor->IsReady(); ++i) {
            world->Update(0.01f);
            if (!actor->IsReady())
                app_->Sleep(10);
        }
        return actor->IsReady();
    }

    IRaster* raster_ = nullptr;
};

TEST_F(LevelClient, TheSampleLevelLoadsPlaysPicksFindsPathsAndSavesItsTags) {
    ASSERT_TRUE(StartOnSampleData());
    ICamera* camera = app_->CreateCamera("MainCamera", raster_);
    IWorld* world = app_->CreateWorld("town");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(world, nullptr);

    world->LoadWorldConfig(sampledata::kWorldConfigFile);
    world->LoadLevel(sampledata::kLevelFile);
    EXPECT_GT(world->GetModelCount(), 0u);
    int32_t nextNpc = -1, nextPetEnter = -1;
    world->LoadTagPoints(sampledata::kTagPointFile, &nextNpc, &nextPetEnter);
    EXPECT_EQ(nextNpc, 3);
    EXPECT_EQ(nextPetEnter, 2);
    PetActor* villager = world->FindActor("npc_villager");
    ASSERT_NE(villager, nullptr);
    EXPECT_EQ(villager->GetTagType(), TAG_NPC_GENERATION);
    EXPECT_NE(world->FindActor("pet_gate"), nullptr);
    // A map change tag makes no actor.
    EXPECT_EQ(world->FindActor("to_far_bank"), nullptr);

    // The pet stands on the ground by the gate, away from the tags, on a cell of the level's terrain.
    const float down[6] = {sampledata::kGateX, sampledata::kGateY, 10000.0f, 0.0f, 0.0f, -1.0f};
    float ground[3] = {};
    ASSERT_TRUE(world->PickTerrain(down, ground));
    const NiPoint3 from(ground[0], ground[1], ground[2]);
    ASSERT_GE(world->GetNavCellId(from.x, from.y, from.z), 0);
    PetActor* pet = world->CreateActor("pet", true, true, false);
    ASSERT_NE(pet, nullptr);
    std::string model = sampledata::kDataPath;
    model += sampledata::kPetModel;
    pet->SetModelAsync(model.c_str());
    ASSERT_TRUE(PumpUntilReady(world, pet));
    pet->SetPosition(&from);
    pet->PlayDefaultAnimation();
    world->Update(0.01f);
    world->UpdateScene();

    // Seen from above and aside, the middle of the pet's body is at a window point that picks it.
    const NiPoint3 eye(from.x + 300.0f, from.y - 300.0f, from.z + 250.0f);
    const NiPoint3 target(from.x, from.y - 15.0f, from.z + 80.0f);
    camera->SetPosition(&eye);
    camera->LookAt(&target);
    camera->Update(0.0f);
    float fx = 0.0f, fy = 0.0f;
    ASSERT_TRUE(camera->WorldToScreen(&target, &fx, &fy));
    const int32_t x = static_cast<int32_t>(fx * static_cast<float>(app_->GetWidth()));
    const int32_t y = static_cast<int32_t>((1.0f - fy) * static_cast<float>(app_->GetHeight()));
    EXPECT_EQ(world->PickActor(x, y), pet);
    EXPECT_EQ(world->PickActor(0, 0), nullptr);

    // A short walk to the guard's tag stays on the mesh and within the client's buffer.
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {-1150.0f, 1900.0f, 131.369f};
    PathPointList path{};
    ASSERT_TRUE(world->FindPath(start, end, &path));
    ASSERT_GE(path.count, 2u);
    EXPECT_LE(path.count, PathPointList::kMaxPoints);
    EXPECT_GE(path.points[0].cell, 0);
    EXPECT_GE(path.points[path.count - 1].cell, 0);

    // The NPC tag list: both NPC tags with their cells, no pet-enter tag, no plain actor.
    world->SaveTagPoints("saved_tags.xml");
    const std::string saved = folder_.ReadFile("saved_tags.xml");
    EXPECT_NE(saved.find("<Tag Name=\"npc_guard\" Id=\"2\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Tag Name=\"npc_villager\" Id=\"1\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Index=\"-1\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("pet_gate"), std::string::npos);
    EXPECT_EQ(saved.find("\"pet\""), std::string::npos);
}

}  // namespace
