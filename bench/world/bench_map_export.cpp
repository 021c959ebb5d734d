// A map export on a navigation mesh of 60,000 cells: World::ExportMapData (the description of 100
// tags, each snapped onto the mesh, then the mesh re-linked and its ".nav" file written) against
// NavMesh::ConnectCells(0) alone on the same mesh, the export's own first step; repetitions
// interleaved at random. Target: at most 1.5 times the re-linking. The files go to a temporary
// folder (the page cache, not the disk, at these sizes).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/MedianRatio.h"
#include "platform/engine/core/NiInit.h"
#include "platform/win/WinTestHooks.h"
#include "tests/nav/MeshFixtures.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/TempDataFolder.h"
#include "world/World.h"

namespace {

// 200 x 150 quads of 20 units over hills: 60,000 cells in one shape of 30,351 vertices.
constexpr int kColumns = 200;
constexpr int kRows = 150;
constexpr float kQuad = 20.0f;
constexpr int kTags = 100;

struct ExportScene {
    pettest::TempDataFolder folder;
    WorldPtr world;
    std::string path;

    void Start() {
        NiInit();
        world = new World("export");
        navtest::HeightField field;
        field.columns = kColumns;
        field.rows = kRows;
        field.size = kQuad;
        field.height = navtest::Hills;
        NiNodePtr level = new NiNode;
        level->AttachChild(navtest::MakeTerrain({navtest::MakeShape(field.Triangles())}));
        world->GetWorldNode()->AttachChild(level);
        world->SetupTerrain();
        // Tags of the four kinds spread over the map, a few off it.
        for (int i = 0; i < kTags; ++i) {
            std::string name = "tag";
            name += std::to_string(i);
            PetActor* tag = world->CreateActor(name.c_str(), false, false, false);
            tag->SetTagType(i % 4);
            tag->SetTagId(i);
            tag->SetPositionXYZ(float(i * 37 % 4200) - 100.0f, float(i * 53 % 3100) - 50.0f, 0.0f);
        }
        path = folder.WindowsPath("map.txt");
    }
    void Stop() {
        world = nullptr;
        NiShutdown();
    }
    NavMesh& Mesh() const { return *world->GetPathModel()->GetNavMesh(); }
};

ExportScene g_scene;

void BM_ExportMapData(benchmark::State& state) {
    for (auto _ : state) {
        if (!g_scene.world->ExportMapData(g_scene.path.c_str())) {
            state.SkipWithError("the export failed");
            return;
        }
    }
}
BENCHMARK(BM_ExportMapData)->Unit(benchmark::kMillisecond)->Repetitions(15);

void BM_ConnectCells(benchmark::State& state) {
    NavMesh& mesh = g_scene.Mesh();
    for (auto _ : state) {
        mesh.ConnectCells(0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConnectCells)->Unit(benchmark::kMillisecond)->Repetitions(15);

}  // namespace

int main(int argc, char** argv) {
    g_scene.Start();
    const size_t cells = g_scene.Mesh().GetCellCount();
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
    const double exported = petbench::MedianOf(medians, "BM_ExportMapData");
    const double linked = petbench::MedianOf(medians, "BM_ConnectCells");
    const std::string nav = g_scene.folder.ReadFile("map.nav");
    std::printf(
        "Map export of %zu cells and %d tags (medians): ExportMapData %.2f ms, ConnectCells(0) %.2f ms, export / "
        "re-linking %.3f (target at most 1.5); the .nav file %zu bytes\n",
        cells, kTags, exported, linked, petbench::MedianRatio(medians, "BM_ExportMapData", "BM_ConnectCells"),
        nav.size());
    g_scene.Stop();
    return 0;
}
