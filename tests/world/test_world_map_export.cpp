// A world's map export: the description of its main layer's tag points and the ".nav" file of its
// mesh, both read back after their description in docs/formats.md; where the ".nav" file goes and
// what it is named; failed writes; worlds without a mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/win/WinTestHooks.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/TerrainScene.h"
#include "tests/world/MapExportReader.h"

namespace {

using navtest::Triangle;
using worldtest::DescribedPoint;
using worldtest::DescriptionFile;
using worldtest::NavFileContents;
using worldtest::NavFileLink;

// A quad over (0, 0) to (10, 10) at height 0: cell 0 below the diagonal, cell 1 above it.
const std::vector<Triangle> kQuad = {
    {NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(10, 10, 0)},
    {NiPoint3(0, 0, 0), NiPoint3(10, 10, 0), NiPoint3(0, 10, 0)},
};

class MapExportTest : public actortest::ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        folder_.MakeFolder("maps");
    }
    void TearDown() override {
        WinTest::ClearWriteFaults();
        ActorTest::TearDown();
    }

    // A main-layer actor, not attached, with its tag type and id, at the position.
    PetActor* Tag(const char* name, int32_t type, int32_t id, float x, float y, float z) {
        PetActor* actor = world_->CreateActor(name, false, false, false);
        actor->SetTagType(type);
        actor->SetTagId(id);
        actor->SetPositionXYZ(x, y, z);
        return actor;
    }

    // A level whose "terrain" is one shape of the triangles (none for none), handed to a new path
    // model.
    void Terrain(const std::vector<Triangle>& triangles) {
        NiNodePtr level = new NiNode;
        std::vector<NiAVObject*> shapes;
        NiTriShapePtr shape = triangles.empty() ? nullptr : navtest::MakeShape(triangles);
        if (shape)
            shapes.push_back(shape);
        level->AttachChild(navtest::MakeTerrain(shapes));
        world_->GetWorldNode()->AttachChild(level);
        world_->SetupTerrain();
    }

    DescriptionFile Description(const std::string& relative) {
        DescriptionFile description;
        std::string error;
        EXPECT_TRUE(worldtest::ReadDescription(folder_.ReadFile(relative), description, error)) << error;
        return description;
    }

    NavFileContents Nav(const std::string& relative) {
        NavFileContents nav;
        std::string error;
        EXPECT_TRUE(worldtest::ReadNavFile(folder_.ReadFile(relative), nav, error)) << error;
        return nav;
    }

    // Every file under the folder, by relative name.
    std::set<std::string> Files() const {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Root())) {
            if (entry.is_regular_file())
                files.insert(std::filesystem::relative(entry.path(), folder_.Root()).generic_string());
        }
        return files;
    }
};

TEST_F(MapExportTest, TheDescriptionListsEachKindOfTagInNameOrderLineByLine) {
    Terrain(kQuad);
    // Created out of name order; the lists follow the names.
    Tag("c_npc", TAG_NPC_GENERATION, 13, 1234567.0f, 0.5f, -2.25f);
    Tag("a_npc", TAG_NPC_GENERATION, 12, 8.0f, 2.0f, 0.0f);
    Tag("b_change", TAG_MAP_CHANGE, -1, 2.0f, 8.0f, 0.0f);
    Tag("d_pet", TAG_PET_ENTER, 99, 0.0001f, 3.0f, 0.00001f);
    Tag("e_plain", TAG_NONE, 5, 1.0f, 1.0f, 0.0f);
    Tag("f_four", 4, 6, 1.0f, 1.0f, 0.0f);
    world_->CreateActor("g_untagged", true, false, false);

    ASSERT_TRUE(world_->ExportMapData("maps\\map01.txt"));

    // The position is the actor's own; the cell is the one under it, -1 far off the mesh.
    EXPECT_EQ(folder_.ReadFile("maps/map01.txt"),
              "map_id_ 0\r\n"
              "map_type_ 0\r\n"
              "big_map_ 0\r\n"
              "map_file_name_ map01.nav\r\n"
              "change_map_pos_list_ 1\r\n"
              "{\r\n"
              "type 4294967295\r\n"
              "{\r\n"
              "pos 2 8 0 1\r\n"
              "}\r\n"
              "}\r\n"
              "npc_gen_pos_list_ 2\r\n"
              "{\r\n"
              "type 12\r\n"
              "{\r\n"
              "pos 8 2 0 0\r\n"
              "}\r\n"
              "type 13\r\n"
              "{\r\n"
              "pos 1.23457e+006 0.5 -2.25 -1\r\n"
              "}\r\n"
              "}\r\n"
              "pet_enter_pos_list_ 1\r\n"
              "{\r\n"
              "pos 0.0001 3 1e-005 1\r\n"
              "}\r\n"
              "item_gen_pos_list_ 0\r\n"
              "{\r\n"
              "}\r\n");
    const DescriptionFile description = Description("maps/map01.txt");
    ASSERT_EQ(description.petEnter.size(), 1u);
    EXPECT_FALSE(description.petEnter[0].hasId);
}

TEST_F(MapExportTest, ItemPointsAndCellsMatchTheWorldsOwnSnap) {
    navtest::HeightField field;
    field.columns = 6;
    field.rows = 6;
    field.size = 25.0f;
    field.height = navtest::Hills;
    Terrain(field.Triangles());
    const NiPoint3 points[] = {NiPoint3(10, 10, 5), NiPoint3(140, 20, -3), NiPoint3(77, 120, 0)};
    Tag("item0", TAG_ITEM_GENERATION, 0, points[0].x, points[0].y, points[0].z);
    Tag("item1", TAG_ITEM_GENERATION, 1, points[1].x, points[1].y, points[1].z);
    Tag("item2", TAG_ITEM_GENERATION, 2, points[2].x, points[2].y, points[2].z);

    ASSERT_TRUE(world_->ExportMapData("maps\\items.txt"));
    const DescriptionFile description = Description("maps/items.txt");
    ASSERT_EQ(description.itemGen.size(), 3u);
    std::set<int32_t> cells;
    for (uint32_t i = 0; i < 3; ++i) {
        const DescribedPoint& item = description.itemGen[i];
        EXPECT_EQ(item.id, i);
        EXPECT_EQ(item.cell, world_->GetNavCellId(points[i].x, points[i].y, points[i].z));
        EXPECT_GE(item.cell, 0);
        cells.insert(item.cell);
    }
    EXPECT_EQ(cells.size(), 3u);
}

TEST_F(MapExportTest, TwoTrianglesSharingAnEdgeMakeOneLink) {
    // Distinct x, y and heights, so that the file's axis order shows.
    const NiPoint3 a(100, 200, 1), b(110, 200, 2), c(110, 210, 3), d(100, 210, 4);
    Terrain({{a, b, c}, {a, c, d}});
    // The export re-links the mesh first: a wall whose links were lost is still in the file.
    NavMesh* mesh = world_->GetPathModel()->GetNavMesh();
    mesh->GetCell(0)->SetLink(2, nullptr);
    mesh->GetCell(1)->SetLink(0, nullptr);
    ASSERT_TRUE(world_->ExportMapData("maps\\two.txt"));
    EXPECT_EQ(mesh->GetCell(0)->Link(2), mesh->GetCell(1));
    EXPECT_EQ(mesh->GetCell(1)->Link(0), mesh->GetCell(0));

    const std::string bytes = folder_.ReadFile("maps/two.nav");
    ASSERT_EQ(bytes.size(), 156u);
    // Cell 0's first vertex as (world y, world z, world x).
    float first[3];
    std::memcpy(first, bytes.data() + 64, sizeof first);
    EXPECT_EQ(first[0], 200.0f);
    EXPECT_EQ(first[1], 1.0f);
    EXPECT_EQ(first[2], 100.0f);

    const NavFileContents nav = Nav("maps/two.nav");
    ASSERT_EQ(nav.cells.size(), 2u);
    EXPECT_EQ(nav.cells[0][0], a);
    EXPECT_EQ(nav.cells[0][1], b);
    EXPECT_EQ(nav.cells[0][2], c);
    EXPECT_EQ(nav.cells[1][0], a);
    EXPECT_EQ(nav.cells[1][1], c);
    EXPECT_EQ(nav.cells[1][2], d);
    // The wall a-c: cell 0's edge 2 (c to a), cell 1's edge 0 (a to c).
    ASSERT_EQ(nav.links.size(), 1u);
    EXPECT_EQ(nav.links[0], (NavFileLink{0, 2, 1, 0}));
}

TEST_F(MapExportTest, CellsThatShareNoEdgeEndTheFileAtTheirCount) {
    // Apart, and touching at a corner only.
    Terrain({{NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), NiPoint3(10, 10, 0)},
             {NiPoint3(10, 10, 0), NiPoint3(20, 10, 0), NiPoint3(20, 20, 0)},
             {NiPoint3(50, 0, 0), NiPoint3(60, 0, 0), NiPoint3(60, 10, 0)}});
    ASSERT_TRUE(world_->ExportMapData("maps\\apart.txt"));
    EXPECT_EQ(folder_.ReadFile("maps/apart.nav").size(), 68u + 3 * 36);
    const NavFileContents nav = Nav("maps/apart.nav");
    EXPECT_EQ(nav.cells.size(), 3u);
    EXPECT_TRUE(nav.links.empty());
}

TEST_F(MapExportTest, ALoadedLevelsFileListsEveryWallItsMeshLinksOnce) {
    navtest::HeightField field;
    field.columns = 14;
    field.rows = 12;
    field.size = 30.0f;
    field.originX = -200.0f;
    field.height = navtest::Hills;
    field.hole = [](int column, int row) { return (column * 7 + row * 3) % 11 == 0; };
    NiNodePtr level = new NiNode;
    level->SetName("root");
    level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
    ASSERT_TRUE(restest::SaveNif(At("level.nif"), {level}));
    world_->LoadModel("level.nif");
    NavMesh* mesh = world_->GetPathModel()->GetNavMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->GetCellCount(), 250u);

    ASSERT_TRUE(world_->ExportMapData("maps\\level.txt"));
    const NavFileContents nav = Nav("maps/level.nav");
    ASSERT_EQ(nav.cells.size(), mesh->GetCellCount());
    for (uint32_t i = 0; i < nav.cells.size(); ++i) {
        for (uint32_t v = 0; v < 3; ++v)
            ASSERT_EQ(nav.cells[i][v], ToWorldOrder(mesh->GetCell(i)->vertex[v])) << "cell " << i;
    }

    // Every pair of cells that has a wall's two vertices, found from the file's own cells, is listed
    // once with the two edges on it, and each record is a link of the mesh.
    std::vector<NavFileLink> walls;
    for (int32_t i = 0; i < int32_t(nav.cells.size()); ++i) {
        for (int32_t j = i + 1; j < int32_t(nav.cells.size()); ++j) {
            for (int32_t e = 0; e < 3; ++e) {
                for (int32_t k = 0; k < 3; ++k) {
                    if (nav.cells[i][e] == nav.cells[j][(k + 1) % 3] && nav.cells[i][(e + 1) % 3] == nav.cells[j][k])
                        walls.push_back({i, e, j, k});
                }
            }
        }
    }
    // The file lists them by cell, then by that cell's edge.
    std::sort(walls.begin(), walls.end(),
              [](const NavFileLink& a, const NavFileLink& b) { return a.i != b.i ? a.i < b.i : a.iEdge < b.iEdge; });
    EXPECT_GT(walls.size(), nav.cells.size());
    EXPECT_EQ(nav.links, walls);
    for (const NavFileLink& link : nav.links) {
        EXPECT_EQ(mesh->GetCell(uint32_t(link.i))->Link(uint32_t(link.iEdge)), mesh->GetCell(uint32_t(link.j)));
        EXPECT_EQ(mesh->GetCell(uint32_t(link.j))->Link(uint32_t(link.jEdge)), mesh->GetCell(uint32_t(link.i)));
    }
}

TEST_F(MapExportTest, TheNavFileGoesBesideTheDescriptionUnderItsOwnName) {
    Terrain(kQuad);
    folder_.MakeFolder("my.maps");
    struct Case {
        std::string path;
        const char* description;  // relative to the folder
        const char* nav;
        const char* name;
    };
    const Case cases[] = {
        {"maps\\map01.txt", "maps/map01.txt", "maps/map01.nav", "map01.nav"},
        {"maps/map01", "maps/map01", "maps/map01.nav", "map01.nav"},
        {"my.maps/map01.txt", "my.maps/map01.txt", "my.maps/map01.nav", "map01.nav"},
        {".\\maps\\map01.txt", "maps/map01.txt", "maps/map01.nav", "map01.nav"},
        {"maps/../maps/x.y.txt", "maps/x.y.txt", "maps/x.y.nav", "x.y.nav"},
        {"map01.", "map01.", "map01.nav", "map01.nav"},
        {At("maps\\whole.txt"), "maps/whole.txt", "maps/whole.nav", "whole.nav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(world_->ExportMapData(c.path.c_str()));
        EXPECT_EQ(Files(), (std::set<std::string>{c.description, c.nav}));
        EXPECT_EQ(Description(c.description).navName, c.name);
        EXPECT_EQ(Nav(c.nav).cells.size(), 2u);
        folder_.Remove(c.description);
        folder_.Remove(c.nav);
    }

    // No name to give the file, or a name that does not fit: nothing is written.
    const std::string tooLong = "maps/" + std::string(508, 'n') + ".txt";
    for (const char* path : {static_cast<const char*>(nullptr), "", "maps/", "maps\\..", "...", tooLong.c_str()}) {
        SCOPED_TRACE(path ? path : "null");
        EXPECT_FALSE(world_->ExportMapData(path));
        EXPECT_TRUE(Files().empty());
    }
}

TEST_F(MapExportTest, AFileThatCannotBeWrittenFailsTheExport) {
    Terrain(kQuad);
    Tag("npc", TAG_NPC_GENERATION, 1, 2.0f, 8.0f, 0.0f);
    const std::string text = At("maps\\map01.txt"), nav = At("maps\\map01.nav");
    struct Case {
        const char* what;
        const std::string* file;
        WinTest::WriteFault fault;
    };
    const Case cases[] = {
        {"description not opened", &text, WinTest::WriteFault::kOpen},
        {"description not written", &text, WinTest::WriteFault::kWriteAndClose},
        {"nav not opened", &nav, WinTest::WriteFault::kOpen},
        {"nav not written", &nav, WinTest::WriteFault::kWriteAndClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WinTest::FailNextWrite(c.file->c_str(), c.fault));
        EXPECT_FALSE(world_->ExportMapData("maps\\map01.txt"));
        // The other file is written all the same.
        if (c.file == &nav)
            EXPECT_EQ(Description("maps/map01.txt").npcGen.size(), 1u);
        else
            EXPECT_EQ(Nav("maps/map01.nav").cells.size(), 2u);
    }
    EXPECT_TRUE(world_->ExportMapData("maps\\map01.txt"));
    EXPECT_FALSE(world_->ExportMapData("missing\\map01.txt"));
    EXPECT_FALSE(folder_.Exists("missing"));
}

TEST_F(MapExportTest, WithoutAMeshTheDescriptionAloneIsWrittenWithCellsOffTheMesh) {
    // The world has no path model yet: the export makes an empty one.
    Tag("change", TAG_MAP_CHANGE, 3, 2.0f, 8.0f, 0.0f);
    Tag("pet", TAG_PET_ENTER, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_TRUE(world_->ExportMapData("maps\\bare.txt"));
    EXPECT_EQ(Files(), (std::set<std::string>{"maps/bare.txt"}));
    const DescriptionFile description = Description("maps/bare.txt");
    EXPECT_EQ(description.navName, "bare.nav");
    ASSERT_EQ(description.changeMap.size(), 1u);
    EXPECT_EQ(description.changeMap[0].cell, -1);
    ASSERT_EQ(description.petEnter.size(), 1u);
    EXPECT_EQ(description.petEnter[0].cell, -1);
    ASSERT_NE(world_->GetPathModel(), nullptr);
    EXPECT_EQ(world_->GetPathModel()->GetNavMesh(), nullptr);
    EXPECT_FALSE(world_->WriteNavFile("maps\\bare.nav"));

    // A terrain without triangles is a mesh of no cells: a file of the header and no links.
    Terrain({});
    ASSERT_TRUE(world_->ExportMapData("maps\\empty.txt"));
    EXPECT_EQ(folder_.ReadFile("maps/empty.nav").size(), 68u);
    EXPECT_TRUE(Nav("maps/empty.nav").cells.empty());
    EXPECT_EQ(Description("maps/empty.txt").changeMap.at(0).cell, -1);
}

}  // namespace
