// Long walks over a terrain that covers the long-range grid's whole bounds (one triangle shape of
// about 62,000 triangles: hills, walls, pits, a split cell, an island). Ours is a long walk as an
// actor plans it: the grid's route (LongPathGrid::FindPath) and one path-model path per leg between
// its points (PathModel::FindPath). The peer is Detour on the same triangles over the whole distance:
// findNearestPoly for both ends, findPath with a pool of 65535 nodes, findStraightPath. The walks run
// between points of the mesh's largest linked part at least three grid cells apart; for each walk the
// two run back to back in an order drawn anew every round, and each walk's time is the median of
// three rounds. Then the grid's build against the path model's SetTerrain on the same terrain,
// interleaved.

#include <benchmark/benchmark.h>

#include <DetourCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/MedianRatio.h"
#include "bench/nav/DetourMesh.h"
#include "nav/LongPath.h"
#include "nav/LongPathGrid.h"
#include "nav/Path.h"
#include "nav/PathModel.h"
#include "tests/nav/GridTerrain.h"
#include "tests/nav/ObstacleTerrain.h"
#include "tests/nav/TerrainScene.h"

namespace {

// Read while Scene is being built, both as the cap on walks and to size the pool of points, so
// main must parse --walks before it constructs the Scene.
size_t g_walkCount = 1000;  // --walks=N runs fewer
constexpr int kRounds = 3;
constexpr int kMinCellsApart = 3;
constexpr int kTileQuads = 100;
// A corridor of more than 8192 polygons is cut off before the goal polygon, and DetourWalk then
// counts the walk as not found.
constexpr int kMaxDetourPolys = 8192;
constexpr int kMaxStraight = 1024;

using Clock = std::chrono::steady_clock;

// Everything the walks and the build benchmarks share. Members are initialised in the order of
// their declaration, and each needs earlier ones: triangles come from terrain, world from
// triangles, detour from terrain and triangles. Reordering the fields would read members that are
// not built yet.
struct Scene {
    Scene()
        : terrain(navtest::MakeGridTerrain()),
          triangles(terrain.field.Triangles()),
          world(triangles),
          detour(navbench::BuildDetourMesh(terrain.field, triangles, kTileQuads)) {
        grid.Build(&world);
        // Dropping the mesh when its query cannot be made lets main test one pointer for both
        // failures.
        if (detour && !navbench::InitDetourQuery(*detour, 65535))
            detour.reset();
        for (size_t i = 0; i < grid.GetCellCount(); ++i)
            nodes += grid.GetCellAt(i).nodes.size();

        // Pairs of points whose cells lie at least three rows or columns apart.
        const std::vector<NiPoint3> points =
            navtest::PointsOnLargestComponent(*world.GetPathModel()->GetNavMesh(), 8 * g_walkCount, 2025);
        // The cell's index, from its distance in memory to cell 0, which relies on the grid
        // keeping its cells in one array; -1 for a point that has no cell.
        const auto cellOf = [&](const NiPoint3& p) {
            const LongPathGridCell* cell = grid.GetCell({p.x, p.y});
            return cell ? static_cast<int>(cell - &grid.GetCellAt(0)) : -1;
        };
        // Neighbouring points form a pair and no entry is used twice, so 8 * g_walkCount points
        // offer up to four candidates per walk wanted. If too few pass the distance test, walks
        // ends up shorter than g_walkCount.
        for (size_t i = 0; i + 1 < points.size() && walks.size() < g_walkCount; i += 2) {
            const int a = cellOf(points[i]), b = cellOf(points[i + 1]);
            if (a < 0 || b < 0)
                continue;
            // Indices run row by row. With 10 columns, for example, cells 12 and 47 would be (row
            // 1, column 2) and (row 4, column 7): 3 rows and 5 columns apart.
            const int rows = std::abs(a / LongPathGrid::kColumns - b / LongPathGrid::kColumns);
            const int columns = std::abs(a % LongPathGrid::kColumns - b % LongPathGrid::kColumns);
            // The larger of the two distances decides: 3 rows and 0 columns qualify, 2 rows and 2
            // columns do not.
            if (std::max(rows, columns) >= kMinCellsApart)
                walks.emplace_back(points[i], points[i + 1]);
        }
    }

    navtest::GridTerrain terrain;
    std::vector<navtest::Triangle> triangles;
    navtest::GridWorld world;
    LongPathGrid grid;
    std::unique_ptr<navbench::Detour> detour;
    size_t nodes = 0;
    std::vector<std::pair<NiPoint3, NiPoint3>> walks;
};

// What a walk gave: its length over the ground, 0 when it was not found whole.
struct Outcome {
    float length = 0.0f;
    size_t points = 0;  // of the long path, or of the straight path
    // The part of the walk's time spent on the grid's route; stays 0 for Detour.
    double gridSeconds = 0.0;
};

// Length is gathered in a local and stored only after the last leg, so any early return leaves
// o.length at 0, which PrintWalks reads as not found.
Outcome OurWalk(Scene& s, const NiPoint3& a, const NiPoint3& b) {
    Outcome o;
    const auto start = Clock::now();
    LongPath route;
    const bool found = s.grid.FindPath(a.x, a.y, b.x, b.y, route);
    // Taken before the result is tested, so that failed route searches count in the grid's time
    // too.
    o.gridSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!found)
        return o;
    o.points = route.GetPointCount();
    PathModel* model = s.world.GetPathModel();
    Path leg;
    float length = 0.0f;
    for (size_t i = 0; i + 1 < route.GetPointCount(); ++i) {
        const NiPoint3& from = route.GetPoint(i);
        const NiPoint3& to = route.GetPoint(i + 1);
        if (!model->FindPath(from, to, leg))
            return o;  // more than 32 points
        // An empty leg is a failure only when its ends differ; two route points that nearly
        // coincide add nothing and the walk goes on.
        if (leg.GetCount() == 0) {
            if (PointsNearlyEqual(from, to))
                continue;
            return o;  // no route for this leg
        }
        // Each point carries the length of the stretch to the next one, so the last point's is
        // left out: a leg of 3 points adds those of points 0 and 1.
        for (int32_t k = 0; k + 1 < leg.GetCount(); ++k)
            length += leg.GetPoint(k).length;
    }
    o.length = length;
    return o;
}

Outcome DetourWalk(Scene& s, const NiPoint3& a, const NiPoint3& b) {
    Outcome o;
    navbench::Detour& d = *s.detour;
    // Half-sizes of the search box in Detour's axes: 2 units sideways, 400 up and down, so the
    // snap stays close to the point in plan while tolerating a large difference in height.
    const float extents[3] = {2.0f, 400.0f, 2.0f};
    float pa[3], pb[3], na[3], nb[3];
    navbench::ToDetour(a, pa);
    navbench::ToDetour(b, pb);
    dtPolyRef ra = 0, rb = 0;
    d.query->findNearestPoly(pa, extents, &d.filter, &ra, na);
    d.query->findNearestPoly(pb, extents, &d.filter, &rb, nb);
    // findNearestPoly can succeed without finding a polygon and then leaves the reference 0, so
    // the references are tested and not the status.
    if (!ra || !rb)
        return o;
    // Static, as are the buffers below, to keep them off the stack; the calls share them, so this
    // function must not run on two threads at once.
    static dtPolyRef path[kMaxDetourPolys];
    int count = 0;
    dtStatus status = d.query->findPath(ra, rb, na, nb, &d.filter, path, &count, kMaxDetourPolys);
    // A search that cannot reach the goal still reports success, with a path to the nearest
    // polygon it reached. The partial flag and the check of the last polygon catch this, as well
    // as a path cut off by the buffer.
    if (dtStatusFailed(status) || count == 0 || path[count - 1] != rb || dtStatusDetail(status, DT_PARTIAL_RESULT))
        return o;
    static float straight[kMaxStraight * 3];
    static unsigned char flags[kMaxStraight];
    static dtPolyRef refs[kMaxStraight];
    int n = 0;
    status = d.query->findStraightPath(na, nb, path, count, straight, flags, refs, &n, kMaxStraight);
    // DT_BUFFER_TOO_SMALL comes along with a success status, so it needs a test of its own.
    if (dtStatusFailed(status) || n < 2 || (status & DT_BUFFER_TOO_SMALL))
        return o;
    float length = 0.0f;
    for (int i = 0; i + 1 < n; ++i)
        length += dtVdist(&straight[i * 3], &straight[(i + 1) * 3]);
    o.length = length;
    o.points = static_cast<size_t>(n);
    return o;
}

// The values index kWalks, the arrays of WalkResult and the slots of times; a new variant goes
// before kVariants and at the same place in kWalks.
enum Variant { kOurs, kDetour, kVariants };
using Walk = Outcome (*)(Scene&, const NiPoint3&, const NiPoint3&);
const Walk kWalks[kVariants] = {OurWalk, DetourWalk};

// The outcome is that of the last round; the times are medians over all rounds.
struct WalkResult {
    Outcome outcome[kVariants];
    double seconds[kVariants] = {};
    double gridSeconds = 0.0;
};

std::vector<WalkResult> RunWalks(Scene& s) {
    std::vector<WalkResult> results(s.walks.size());
    // Walk k's times for variant v are at k * kVariants + v: walk 5 under Detour is slot 5 * 2 + 1
    // = 11.
    std::vector<std::array<double, kRounds>> times(s.walks.size() * kVariants), gridTimes(s.walks.size());
    std::mt19937 rng(9);
    std::array<int, kVariants> order = {kOurs, kDetour};
    // Rounds are the outer loop, so a walk's three timings lie far apart and a passing slowdown
    // tends to spoil one of them, which the median discards.
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < s.walks.size(); ++k) {
            std::shuffle(order.begin(), order.end(), rng);
            for (const int v : order) {
                const auto start = Clock::now();
                const Outcome o = kWalks[v](s, s.walks[k].first, s.walks[k].second);
                times[k * kVariants + v][round] = std::chrono::duration<double>(Clock::now() - start).count();
                results[k].outcome[v] = o;
                if (v == kOurs)
                    gridTimes[k][round] = o.gridSeconds;
            }
        }
    }
    // Reorders the array in place, so the rounds can't be told apart afterwards; {5, 9, 4} gives
    // 5.
    const auto median = [](std::array<double, kRounds>& t) {
        std::nth_element(t.begin(), t.begin() + kRounds / 2, t.end());
        return t[kRounds / 2];
    };
    for (size_t k = 0; k < s.walks.size(); ++k) {
        for (int v = 0; v < kVariants; ++v)
            results[k].seconds[v] = median(times[k * kVariants + v]);
        // A median of its own, possibly from another round than the whole walk's median.
        results[k].gridSeconds = median(gridTimes[k]);
    }
    return results;
}

void PrintWalks(const Scene& s, const std::vector<WalkResult>& results) {
    size_t found[kVariants] = {}, both = 0;
    double total[kVariants] = {}, bothSeconds[kVariants] = {}, bothLength[kVariants] = {}, grid = 0.0;
    double points[kVariants] = {};
    for (const WalkResult& r : results) {
        for (int v = 0; v < kVariants; ++v) {
            found[v] += r.outcome[v].length > 0.0f;
            // Walks that were not found count here too, since a failed search also costs time; the
            // sums below take only walks that both find, so that lengths are comparable.
            total[v] += r.seconds[v];
        }
        grid += r.gridSeconds;
        if (r.outcome[kOurs].length > 0.0f && r.outcome[kDetour].length > 0.0f) {
            ++both;
            for (int v = 0; v < kVariants; ++v) {
                bothSeconds[v] += r.seconds[v];
                bothLength[v] += r.outcome[v].length;
                points[v] += static_cast<double>(r.outcome[v].points);
            }
        }
    }
    const double n = static_cast<double>(results.size());
    // With no walk found by both, dividing by 1 makes the averages per walk print as 0.
    const double b = both > 0 ? static_cast<double>(both) : 1.0;
    std::printf(
        "\nterrain: %zu triangles over the grid's bounds; grid: %zu nodes; %zu walks between points at least %d "
        "cells apart; each walk's time is the median of %d interleaved rounds\n",
        s.triangles.size(), s.nodes, results.size(), kMinCellsApart, kRounds);
    std::printf("walks found: ours %zu (%.1f%%), Detour %zu (%.1f%%), both %zu\n", found[kOurs],
                100.0 * static_cast<double>(found[kOurs]) / n, found[kDetour],
                100.0 * static_cast<double>(found[kDetour]) / n, both);
    // A ratio of sums, not a mean of ratios, so slow walks weigh more.
    std::printf("time per walk (all): ours %.1f us (of which the grid's route %.1f us), Detour %.1f us, ratio %.3f\n",
                total[kOurs] / n * 1e6, grid / n * 1e6, total[kDetour] / n * 1e6, total[kOurs] / total[kDetour]);
    std::printf(
        "walks both find: ours %.1f us, Detour %.1f us, time ratio %.3f; length ratio %.3f; points per walk: ours "
        "%.1f (long path), Detour %.1f (straight path)\n",
        bothSeconds[kOurs] / b * 1e6, bothSeconds[kDetour] / b * 1e6, bothSeconds[kOurs] / bothSeconds[kDetour],
        bothLength[kOurs] / bothLength[kDetour], points[kOurs] / b, points[kDetour] / b);
    std::printf("target: time ratio (all) <= 2.0\n\n");
}

// Benchmark functions receive only their State, so main hands them the scene through this pointer
// and must set it before running them.
Scene* g_scene = nullptr;

void GridBuild(benchmark::State& state) {
    for (auto _ : state) {
        // Made inside the loop, so its construction and destruction are timed along with Build.
        LongPathGrid grid;
        grid.Build(&g_scene->world);
        benchmark::DoNotOptimize(grid.GetCellAt(0).nodes.size());
    }
}

void PathModelSetTerrain(benchmark::State& state) {
    for (auto _ : state) {
        // Only SetTerrain is to be measured, so the engine shape and the empty model are made with
        // the clock stopped, afresh for every iteration.
        state.PauseTiming();
        NiNodePtr terrain = navtest::MakeTerrain({navtest::MakeShape(g_scene->triangles)});
        PathModelPtr model = new PathModel;
        state.ResumeTiming();
        model->SetTerrain(terrain);
        benchmark::DoNotOptimize(model->GetNavMesh()->GetCellCount());
    }
}

// One build per repetition gives nine separate samples for the median. main looks both results up
// by function name, so renaming a function means changing the strings there.
BENCHMARK(GridBuild)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);
BENCHMARK(PathModelSetTerrain)->Iterations(1)->Repetitions(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    // Takes out this program's own option and leaves the rest, program name included, for the
    // benchmark runner; --walks=200 sets 200, and text that is not a number gives 0.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--walks=", 8) == 0)
            g_walkCount = std::strtoull(argv[i] + 8, nullptr, 10);
        else
            args.push_back(argv[i]);
    }
    Scene scene;
    if (!scene.detour) {
        std::fprintf(stderr, "bench_longgrid: the Detour mesh could not be built\n");
        return 1;
    }
    g_scene = &scene;
    PrintWalks(scene, RunWalks(scene));
    int count = static_cast<int>(args.size());
    const std::map<std::string, double> ms = petbench::RunInterleavedMedians(count, args.data());
    // 0 when the benchmark did not run, for instance because a filter on the command line left it
    // out.
    const auto median = [&](const char* name) {
        const auto it = ms.find(name);
        return it == ms.end() ? 0.0 : it->second;
    };
    std::printf("\ngrid build %.1f ms against the path model's SetTerrain %.1f ms: ratio %.3f (target <= 10)\n",
                median("GridBuild"), median("PathModelSetTerrain"),
                petbench::MedianRatio(ms, "GridBuild", "PathModelSetTerrain"));
    return 0;
}
