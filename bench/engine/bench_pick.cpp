// A ground pick straight down onto a 200 × 200-quad terrain (80,000 triangles in four tiles) inside
// a scene of 500 other objects, with the world's picker settings (every hit, sorted), against a
// brute force that skips every shape whose world bound the ray misses and tests every triangle of
// the others, along the same rays, interleaved. The trees the picker searches are built before the
// picks are timed; their build is timed on its own, and the summary says how many picks pay for it.

#include "bench/MedianRatio.h"

#include <benchmark/benchmark.h>

#include "platform/engine/pick/NiPick.h"
#include "platform/engine/pick/NiTriangleBVH.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kTiles = 2;        // per side
constexpr unsigned int kTileCells = 100;  // quads per tile side
constexpr float kCellSize = 2.0f;
constexpr unsigned int kObjects = 500;
// 2 * 100 * 2 = 400 units along each side of the terrain.
constexpr float kExtent = kTiles * kTileCells * kCellSize;

float Height(float x, float y) { return 4.0f * std::sin(x * 0.05f) * std::cos(y * 0.07f); }

NiTriShape* MakeTile(unsigned int tileX, unsigned int tileY) {
    unsigned int side = kTileCells + 1;
    // 101 * 101 = 10201 vertices, which 16-bit indices can address. More than 255 cells a side
    // would overflow them.
    unsigned short vertices = static_cast<unsigned short>(side * side);
    unsigned short triangles = static_cast<unsigned short>(2 * kTileCells * kTileCells);
    NiPoint3* vertex = NiAlloc<NiPoint3>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(3u * triangles);
    float originX = tileX * kTileCells * kCellSize, originY = tileY * kTileCells * kCellSize;
    for (unsigned int y = 0; y < side; ++y) {
        for (unsigned int x = 0; x < side; ++x) {
            // World positions go straight into the vertices and the tile keeps its default
            // transform. The last column of tile 0 and the first of tile 1 both lie at x = 200, so
            // the surface has no gap.
            float wx = originX + x * kCellSize, wy = originY + y * kCellSize;
            vertex[y * side + x] = NiPoint3(wx, wy, Height(wx, wy));
        }
    }
    unsigned short* out = list;
    for (unsigned int y = 0; y < kTileCells; ++y) {
        for (unsigned int x = 0; x < kTileCells; ++x) {
            // a and b are neighbours in one row, c and d the same columns in the next: cell (0, 1)
            // has a = 101, b = 102, c = 202, d = 203. The order a, b, d and a, d, c makes both
            // triangles face up, towards the rays.
            unsigned short a = static_cast<unsigned short>(y * side + x), b = static_cast<unsigned short>(a + 1);
            unsigned short c = static_cast<unsigned short>(a + side), d = static_cast<unsigned short>(c + 1);
            for (unsigned short index : {a, b, d, a, d, c})
                *out++ = index;
        }
    }
    NiTriShape* tile = new NiTriShape(vertices, vertex, nullptr, nullptr, nullptr, 0, triangles, list);
    tile->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    return tile;
}

// A unit box of 12 triangles facing outwards.
NiTriShape* MakeBox() {
    NiPoint3* vertex = NiAlloc<NiPoint3>(8);
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (1, -1, 1). Edges are 2
    // units long, and a box's scale is therefore its half size.
    for (int i = 0; i < 8; ++i)
        vertex[i] = NiPoint3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const unsigned short faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* list = NiAlloc<unsigned short>(36);
    for (int i = 0; i < 36; ++i)
        list[i] = faces[i];
    return new NiTriShape(8, vertex, nullptr, nullptr, nullptr, 0, 12, list);
}

struct Scene {
    NiNodePtr root = new NiNode;
    // Plain pointers in a flat list for the brute-force loop; the tree under root keeps the shapes
    // alive.
    std::vector<NiTriShape*> shapes;
    std::vector<NiPoint3> rays;  // origins; every ray points along −z

    Scene() {
        NiNode* terrain = new NiNode;
        terrain->SetName("terrain");
        root->AttachChild(terrain);
        for (unsigned int ty = 0; ty < kTiles; ++ty) {
            for (unsigned int tx = 0; tx < kTiles; ++tx) {
                NiTriShape* tile = MakeTile(tx, ty);
                terrain->AttachChild(tile);
                shapes.push_back(tile);
            }
        }
        // A fixed seed gives the same boxes and rays on each run, so results can be compared
        // between runs.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> across(0.0f, kExtent), lift(5.0f, 40.0f), size(0.5f, 3.0f);
        NiNode* props = new NiNode;
        root->AttachChild(props);
        for (unsigned int i = 0; i < kObjects; ++i) {
            NiTriShape* box = MakeBox();
            box->SetTranslate(across(random), across(random), lift(random));
            box->SetScale(size(random));
            props->AttachChild(box);
            shapes.push_back(box);
        }
        // Computes the world transforms that BruteForce reads, so it has to follow the last
        // SetTranslate and SetScale.
        root->Update(0.0f);
        // Origins lie over the terrain at a height of 2000, far above the highest possible box top
        // at 40 + 3 = 43.
        for (int i = 0; i < 4096; ++i)
            rays.emplace_back(across(random), across(random), 2000.0f);
    }
};

Scene& GetScene() {
    // Built once and deliberately left undeleted, so neither benchmark pays for it twice and no
    // scene teardown happens during static destruction.
    static Scene* scene = new Scene;
    return *scene;
}

const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// The shapes the picker searches through a tree: those of at least 32 triangles (the picker's own
// threshold) whose data is not volatile. Here, the four terrain tiles.
std::vector<NiTriBasedGeomData*> TreeShapes(const Scene& scene) {
    std::vector<NiTriBasedGeomData*> out;
    for (NiTriShape* shape : scene.shapes) {
        NiTriBasedGeomData* data = shape->GetTriData();
        if (data->GetActiveTriangleCount() >= 32 && data->GetConsistency() != NiGeometryData::VOLATILE)
            out.push_back(data);
    }
    return out;
}

void BuildTrees() {
    for (NiTriBasedGeomData* data : TreeShapes(GetScene()))
        data->GetPickTree();
}

void GroundPick(benchmark::State& state) {
    Scene& scene = GetScene();
    BuildTrees();
    NiPick pick;
    pick.SetTarget(scene.root);
    size_t i = 0;
    benchmark::IterationCount hits = 0;
    for (auto _ : state) {
        hits += pick.PickObjects(scene.rays[i], kDown);
        i = (i + 1) % scene.rays.size();
    }
    state.counters["picks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (hits < state.iterations() / 2)
        state.SkipWithError("the ground was missed");
}

// The same hits as the pick's, found without trees: every shape whose world bound the ray meets has
// each of its triangles tested, the ray taken into the shape's model space; then sorted by distance.
unsigned int SphereCulledPick(const Scene& scene, const NiPoint3& origin, std::vector<NiTriangleBVH::Hit>& found,
                              std::vector<float>& distances) {
    distances.clear();
    for (NiTriShape* shape : scene.shapes) {
        float entry;
        if (!shape->GetWorldBound().IntersectRay(origin, kDown, entry))
            continue;
        const NiTransform& world = shape->GetWorldTransform();
        const float inverse = 1.0f / world.m_fScale;
        const NiPoint3 o = world.m_Rotate.TransposeTimes(origin - world.m_Translate) * inverse;
        const NiPoint3 d = world.m_Rotate.TransposeTimes(kDown) * inverse;
        found.clear();
        NiTriangleBVH::RaycastAll(*shape->GetTriData(), o, d, false, NiTriangleBVH::ALL, found);
        for (const NiTriangleBVH::Hit& hit : found)
            distances.push_back(hit.t);
    }
    std::sort(distances.begin(), distances.end());
    return static_cast<unsigned int>(distances.size());
}

void SphereCulledBruteForce(benchmark::State& state) {
    Scene& scene = GetScene();
    size_t i = 0;
    benchmark::IterationCount hits = 0;
    std::vector<NiTriangleBVH::Hit> found;
    std::vector<float> distances;
    for (auto _ : state) {
        hits += SphereCulledPick(scene, scene.rays[i], found, distances) > 0;
        benchmark::DoNotOptimize(distances.data());
        i = (i + 1) % scene.rays.size();
    }
    state.counters["picks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (hits < state.iterations() / 2)
        state.SkipWithError("the ground was missed");
}

// Every tree the picker searches in this scene, built again (the data marked changed, as a moved
// vertex would), as the first pick after a load does.
void TreeBuild(benchmark::State& state) {
    const std::vector<NiTriBasedGeomData*> shapes = TreeShapes(GetScene());
    for (auto _ : state) {
        for (NiTriBasedGeomData* data : shapes) {
            data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
            benchmark::DoNotOptimize(data->GetPickTree());
        }
    }
}

// The pick's hits against the brute force's, ray by ray: the same count and the same distances.
bool SameHits(Scene& scene) {
    NiPick pick;
    pick.SetTarget(scene.root);
    std::vector<NiTriangleBVH::Hit> found;
    std::vector<float> distances;
    for (const NiPoint3& origin : scene.rays) {
        pick.PickObjects(origin, kDown);
        const unsigned int count = SphereCulledPick(scene, origin, found, distances);
        if (pick.GetResults().GetSize() != count)
            return false;
        for (unsigned int k = 0; k < count; ++k) {
            if (std::fabs(pick.GetResults().GetAt(k)->GetDistance() - distances[k]) > 1e-3f)
                return false;
        }
    }
    return true;
}

BENCHMARK(GroundPick)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(9);
BENCHMARK(SphereCulledBruteForce)->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(9);
BENCHMARK(TreeBuild)->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
    if (!SameHits(GetScene())) {
        std::fprintf(stderr, "bench_pick: the pick and the brute force disagree\n");
        return 1;
    }
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
    const double pick = petbench::MedianOf(medians, "GroundPick");
    const double brute = petbench::MedianOf(medians, "SphereCulledBruteForce");
    const double build = petbench::MedianOf(medians, "TreeBuild");
    std::printf(
        "ground pick (medians): %.2f us, sphere-culled brute force %.1f us: %.0fx faster (target: at least "
        "100x)\n",
        pick, brute, brute / pick);
    std::printf("building the %zu trees: %.2f ms, repaid after %.0f picks (each saves %.1f us)\n",
                TreeShapes(GetScene()).size(), build, build * 1e3 / (brute - pick), brute - pick);
    return 0;
}
