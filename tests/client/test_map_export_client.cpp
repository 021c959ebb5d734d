// A map export as a client program makes it: the sample town's ground loaded through the library,
// tag actors placed on it, and both files read back after docs/formats.md.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "tests/client/ClientLibrary.h"
#include "tests/world/MapExportReader.h"
#include "tools/makedata/SampleDataNames.h"

namespace {

using clienttest::ClientProgram;

// On or inside the triangle, in the ground plane.
bool Covers(const std::array<NiPoint3, 3>& cell, float x, float y) {
    int negative = 0, positive = 0;
    for (int v = 0; v < 3; ++v) {
        const NiPoint3& a = cell[v];
        const NiPoint3& b = cell[(v + 1) % 3];
        const float side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        negative += side < 0.0f;
        positive += side > 0.0f;
    }
    return negative == 0 || positive == 0;
}

TEST_F(ClientProgram, ATownsExportDescribesItsTagsAndItsWholeMesh) {
    // The sample data in the client's current directory, where the library mounts its packs.
    const std::string command = std::string("'") + MAKEDATA_PATH + "' '" + folder_.Root().string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_NE(Start(), nullptr);
    app_->SetDataPath(sampledata::kDataPath);
    IWorld* world = app_->CreateWorld("town");
    ASSERT_NE(world, nullptr);
    world->LoadModel("model\\town\\ground.nif");
    const int32_t gateCell = world->GetNavCellId(sampledata::kGateX, sampledata::kGateY, 0.0f);
    const int32_t bankCell = world->GetNavCellId(sampledata::kFarBankX, sampledata::kFarBankY, 0.0f);
    ASSERT_GE(gateCell, 0);
    ASSERT_GE(bankCell, 0);

    const auto tag = [world](const char* name, int32_t type, int32_t id, float x, float y) {
        PetActor* actor = world->CreateActor(name, false, false, false);
        actor->SetTagType(type);
        actor->SetTagId(id);
        actor->SetPositionXYZ(x, y, 0.0f);
    };
    tag("gate", 2, 0, sampledata::kGateX, sampledata::kGateY);
    tag("bank", 1, 7, sampledata::kFarBankX, sampledata::kFarBankY);
    tag("lost", 0, -1, 90000.0f, 90000.0f);
    world->CreateActor("house", false, false, false);
    folder_.MakeFolder("maps");
    ASSERT_TRUE(world->ExportMapData("maps\\town.txt"));

    // The lines as written, the cells those of the world's own snap.
    const auto ending = [](const char* text, int32_t cell) {
        std::string line = text;
        line += std::to_string(cell);
        return line;
    };
    const std::string lines[] = {
        "map_id_ 0",
        "map_type_ 0",
        "big_map_ 0",
        "map_file_name_ town.nav",
        "change_map_pos_list_ 1",
        "{",
        "type 7",
        "{",
        ending("pos 3200 -800 0 ", bankCell),
        "}",
        "}",
        "npc_gen_pos_list_ 1",
        "{",
        "type 4294967295",
        "{",
        "pos 90000 90000 0 -1",
        "}",
        "}",
        "pet_enter_pos_list_ 1",
        "{",
        ending("pos -1300 1500 0 ", gateCell),
        "}",
        "item_gen_pos_list_ 0",
        "{",
        "}",
    };
    std::string expected;
    for (const std::string& line : lines) {
        expected += line;
        expected += "\r\n";
    }
    EXPECT_EQ(folder_.ReadFile("maps/town.txt"), expected);

    // The cells the description names are the ".nav" file's cells under the tags; every link
    // record joins two cells along one wall, walked the other way round.
    worldtest::NavFileContents nav;
    std::string error;
    ASSERT_TRUE(worldtest::ReadNavFile(folder_.ReadFile("maps/town.nav"), nav, error)) << error;
    ASSERT_GT(nav.cells.size(), size_t(gateCell));
    ASSERT_GT(nav.cells.size(), size_t(bankCell));
    EXPECT_TRUE(Covers(nav.cells[size_t(gateCell)], sampledata::kGateX, sampledata::kGateY));
    EXPECT_TRUE(Covers(nav.cells[size_t(bankCell)], sampledata::kFarBankX, sampledata::kFarBankY));
    EXPECT_GT(nav.links.size(), nav.cells.size());
    for (const worldtest::NavFileLink& link : nav.links) {
        const auto& a = nav.cells[size_t(link.i)];
        const auto& b = nav.cells[size_t(link.j)];
        EXPECT_EQ(a[size_t(link.iEdge)], b[size_t(link.jEdge + 1) % 3]) << link;
        EXPECT_EQ(a[size_t(link.iEdge + 1) % 3], b[size_t(link.jEdge)]) << link;
    }
}

}  // namespace
