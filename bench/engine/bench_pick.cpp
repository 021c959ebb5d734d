// A ground pick straight down onto a 200 × 200-quad terrain (80,000 triangles in four tiles) inside
// a scene of 500 other objects, with the world's picker settings (every hit, sorted), against a
// brute-force test of every triangle of the scene along the same rays. Prints picks per second of
// each and their ratio.

#include <benchmark/benchmark.h>

#include "platform/engine/pick/NiPick.h"
#include "platform/engine/pick/NiTriangleBVH.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"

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
constexpr float kExtent = kTiles * kTileCells * kCellSize;

float Height(float x, float y) { return 4.0f * std::sin(x * 0.05f) * std::cos(y * 0.07f); }

NiTriShape* MakeTile(unsigned int tileX, unsigned int tileY) {
    unsigned int side = kTileCells + 1;
    unsigned short vertices = static_cast<unsigned short>(side * side);
    unsigned short triangles = static_cast<unsigned short>(2 * kTileCells * kTileCells);
    NiPoint3* vertex = NiAlloc<NiPoint3>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(3u * triangles);
    float originX = tileX * kTileCells * kCellSize, originY = tileY * kTileCells * kCellSize;
    for (unsigned int y = 0; y < side; ++y) {
        for (unsigned int x = 0; x < side; ++x) {
            float wx = originX + x * kCellSize, wy = originY + y * kCellSize;
            vertex[y * side + x] = NiPoint3(wx, wy, Height(wx, wy));
        }
    }
    unsigned short* out = list;
    for (unsigned int y = 0; y < kTileCells; ++y) {
        for (unsigned int x = 0; x < kTileCells; ++x) {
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
        root->Update(0.0f);
        for (int i = 0; i < 4096; ++i)
            rays.emplace_back(across(random), across(random), 2000.0f);
    }
};

Scene& GetScene() {
    static Scene* scene = new Scene;
    return *scene;
}

const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

void GroundPick(benchmark::State& state) {
    Scene& scene = GetScene();
    NiPick pick;
    pick.SetTarget(scene.root);
    // Build the trees before timing, as the first pick of a level would.
    pick.PickObjects(scene.rays[0], kDown);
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

// Every triangle of every shape along the ray, each shape's ray taken into its model space.
void BruteForce(benchmark::State& state) {
    Scene& scene = GetScene();
    size_t i = 0;
    benchmark::IterationCount hits = 0;
    std::vector<NiTriangleBVH::Hit> found;
    for (auto _ : state) {
        found.clear();
        const NiPoint3& origin = scene.rays[i];
        for (NiTriShape* shape : scene.shapes) {
            const NiTransform& world = shape->GetWorldTransform();
            float inverse = 1.0f / world.m_fScale;
            NiPoint3 o = world.m_Rotate.TransposeTimes(origin - world.m_Translate) * inverse;
            NiPoint3 d = world.m_Rotate.TransposeTimes(kDown) * inverse;
            NiTriangleBVH::RaycastAll(*shape->GetShapeData(), o, d, false, NiTriangleBVH::ALL, found);
        }
        hits += !found.empty();
        benchmark::DoNotOptimize(found.data());
        i = (i + 1) % scene.rays.size();
    }
    state.counters["picks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (hits < state.iterations() / 2)
        state.SkipWithError("the ground was missed");
}

BENCHMARK(GroundPick);
BENCHMARK(BruteForce);

// Prints the usual table, then the ratio of the two timings.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            m_kTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto pick = m_kTimes.find("GroundPick"), brute = m_kTimes.find("BruteForce");
        if (pick != m_kTimes.end() && brute != m_kTimes.end() && pick->second > 0.0) {
            double ratio = brute->second / pick->second;
            std::printf("ground pick vs brute force: %.0fx faster (target: at least 50x)\n", ratio);
        }
    }

private:
    std::map<std::string, double> m_kTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
