// Path queries on a terrain of about 100,000 triangles with pits and walls: the path model's query
// (snap both ends, line of sight, cell search of at most 8000 pops, way-point reduction, the client's
// buffer of at most 32 points) against Detour on a mesh of the same triangles, one polygon each, at
// the same budget: findNearestPoly for both ends, a sliced findPath stopped after exactly 8000
// iterations, findStraightPath; once as it is and once with a raycast tried first, as our query tries
// the straight line first. The variants run back to back for each pair, in an order drawn anew for
// every pair and round, and each pair's time is the median of its rounds. Also the memory of both
// meshes, the peak resident memory of ours, and the time to build ours.

#include <benchmark/benchmark.h>

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/nav/DetourMesh.h"
#include "nav/NavMesh.h"
#include "nav/PathModel.h"
#include "nav/PathQueries.h"
#include "tests/nav/ObstacleTerrain.h"
#include "tests/nav/TerrainScene.h"

// Every allocation of the program is counted, so that the memory a mesh keeps can be read off.
namespace {
std::atomic<size_t> g_liveBytes{0};

// Out of line, so that the compiler does not pair a new-expression with free() and warn.
[[gnu::noinline]] void* CountedAlloc(size_t size) {
    void* p = std::malloc(size);
    if (p)
        g_liveBytes += malloc_usable_size(p);
    return p;
}

[[gnu::noinline]] void* CountedAlignedAlloc(size_t size, std::align_val_t alignment) {
    const size_t align = static_cast<size_t>(alignment);
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p)
        g_liveBytes += malloc_usable_size(p);
    return p;
}

[[gnu::noinline]] void CountedFree(void* p) {
    if (!p)
        return;
    g_liveBytes -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(size_t size) {
    if (void* p = CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, std::align_val_t alignment) {
    if (void* p = CountedAlignedAlloc(size, alignment))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

namespace {

using navbench::Detour;
using navbench::ToDetour;

size_t g_pairCount = 10000;  // --pairs=N runs fewer
constexpr int kRounds = 3;
constexpr int kQuads = 230;
constexpr float kQuadSize = 64.0f;
constexpr int kTilesPerSide = 2;  // a Detour tile indexes at most 65535 vertices and polygons
constexpr int kMaxDetourPolys = 4096;
constexpr int kMaxStraight = 32;
constexpr int kSearchBudget = static_cast<int>(NavMesh::kMaxPops);
const float kDistanceBounds[] = {500.0f, 1000.0f, 2000.0f, 3000.0f, FLT_MAX};

void* DetourAlloc(size_t size, dtAllocHint) { return CountedAlloc(size); }

// Resident memory figures of this process, in kB (VmRSS, VmHWM).
size_t StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::strtoull(line.c_str() + std::strlen(key) + 1, nullptr, 10);
    return 0;
}

// Starts a new peak of resident memory at the present size.
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Detour's mesh over the triangles in 2 x 2 tiles and its query; meshBytes receives what the mesh
// and its tiles keep, the query (made afterwards) not included.
std::unique_ptr<Detour> BuildDetour(const navtest::HeightField& field, const std::vector<navtest::Triangle>& triangles,
                                    size_t& meshBytes) {
    const size_t before = g_liveBytes;
    std::unique_ptr<Detour> d = navbench::BuildDetourMesh(field, triangles, field.columns / kTilesPerSide);
    meshBytes = g_liveBytes - before;
    if (!d || !navbench::InitDetourQuery(*d, 65535))
        return nullptr;
    return d;
}

// Our mesh, Detour's mesh and the pairs, with what each mesh keeps in memory.
struct Scene {
    Scene() : field(navtest::ObstacleTerrain(kQuads, kQuadSize)), triangles(field.Triangles()) {
        const size_t before = g_liveBytes;
        ResetPeakResident();
        const size_t residentBefore = StatusKb("VmRSS:");
        ours = std::make_unique<navtest::TestMesh>(triangles, navtest::SectorAround(triangles));
        oursPeakKb = StatusKb("VmHWM:") - residentBefore;
        oursBytes = g_liveBytes - before;
        queries.SetMesh(&ours->mesh);

        const size_t detourBefore = g_liveBytes;
        detour = BuildDetour(field, triangles, detourBytes);
        detourQueryBytes = g_liveBytes - detourBefore - detourBytes;

        const std::vector<NiPoint3> points = navtest::PointsOnLargestComponent(ours->mesh, 2 * g_pairCount, 2024);
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            pairs.emplace_back(points[i], points[i + 1]);
    }

    navtest::HeightField field;
    std::vector<navtest::Triangle> triangles;
    std::unique_ptr<navtest::TestMesh> ours;
    PathQueries queries;
    std::unique_ptr<Detour> detour;
    std::vector<std::pair<NiPoint3, NiPoint3>> pairs;
    size_t oursBytes = 0;
    size_t oursPeakKb = 0;
    size_t detourBytes = 0;
    size_t detourQueryBytes = 0;
    size_t searchBytes = 0;
};

// What a query gave: the path length, 0 when there is no route within the budget, -1 when it is
// refused for needing more than 32 points.
float OurQuery(Scene& s, const NiPoint3& a, const NiPoint3& b) {
    PathPointList list;
    if (!s.queries.FindPathPoints(a, b, list))
        return -1.0f;
    if (list.count < 2)
        return 0.0f;
    float length = 0.0f;
    for (uint32_t i = 0; i + 1 < list.count; ++i)
        length += list.points[i].length;
    return length;
}

template <bool kRaycastFirst>
float DetourQuery(Scene& s, const NiPoint3& a, const NiPoint3& b) {
    Detour& d = *s.detour;
    const float extents[3] = {2.0f, 400.0f, 2.0f};
    float pa[3], pb[3], na[3], nb[3];
    ToDetour(a, pa);
    ToDetour(b, pb);
    dtPolyRef ra = 0, rb = 0;
    d.query->findNearestPoly(pa, extents, &d.filter, &ra, na);
    d.query->findNearestPoly(pb, extents, &d.filter, &rb, nb);
    if (!ra || !rb)
        return 0.0f;

    dtPolyRef path[kMaxDetourPolys];
    if (kRaycastFirst) {
        dtRaycastHit hit{};
        hit.path = path;
        hit.maxPath = kMaxDetourPolys;
        const dtStatus status = d.query->raycast(ra, na, nb, &d.filter, 0, &hit);
        if (dtStatusSucceed(status) && hit.t == FLT_MAX && hit.pathCount > 0 && path[hit.pathCount - 1] == rb)
            return dtVdist(na, nb);
    }

    int iterations = 0;
    dtStatus status = d.query->initSlicedFindPath(ra, rb, na, nb, &d.filter);
    if (dtStatusFailed(status))
        return 0.0f;
    status = d.query->updateSlicedFindPath(kSearchBudget, &iterations);
    if (!dtStatusSucceed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT))
        return 0.0f;  // still searching after the budget, or no route
    int count = 0;
    status = d.query->finalizeSlicedFindPath(path, &count, kMaxDetourPolys);
    if (dtStatusFailed(status) || count == 0 || path[count - 1] != rb || dtStatusDetail(status, DT_PARTIAL_RESULT))
        return 0.0f;

    float straight[kMaxStraight * 3];
    unsigned char flags[kMaxStraight];
    dtPolyRef refs[kMaxStraight];
    int n = 0;
    status = d.query->findStraightPath(na, nb, path, count, straight, flags, refs, &n, kMaxStraight);
    if (dtStatusFailed(status) || n < 2)
        return 0.0f;
    if (status & DT_BUFFER_TOO_SMALL)
        return -1.0f;
    float length = 0.0f;
    for (int i = 0; i + 1 < n; ++i)
        length += dtVdist(&straight[i * 3], &straight[(i + 1) * 3]);
    return length;
}

using Clock = std::chrono::steady_clock;
using Query = float (*)(Scene&, const NiPoint3&, const NiPoint3&);

enum Variant { kOurs, kDetour, kDetourRay, kVariants };
const Query kQueries[kVariants] = {OurQuery, DetourQuery<false>, DetourQuery<true>};

// One pair's outcome per variant: the length (as the query gives it) and the median time.
struct PairResult {
    float length[kVariants] = {};
    double seconds[kVariants] = {};
};

std::vector<PairResult> RunPairs(Scene& s) {
    std::vector<PairResult> results(s.pairs.size());
    std::vector<std::array<double, kRounds>> times(s.pairs.size() * kVariants);
    std::mt19937 rng(5);
    std::array<int, kVariants> order = {kOurs, kDetour, kDetourRay};
    // What the queries leave allocated: the open list and other search state (Detour's query allocates
    // nothing after its set-up).
    const size_t before = g_liveBytes;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < s.pairs.size(); ++k) {
            std::shuffle(order.begin(), order.end(), rng);
            for (const int v : order) {
                const auto start = Clock::now();
                const float length = kQueries[v](s, s.pairs[k].first, s.pairs[k].second);
                times[k * kVariants + v][round] = std::chrono::duration<double>(Clock::now() - start).count();
                results[k].length[v] = length;
            }
        }
    }
    s.searchBytes = g_liveBytes - before;
    for (size_t k = 0; k < s.pairs.size(); ++k) {
        for (int v = 0; v < kVariants; ++v) {
            std::array<double, kRounds>& t = times[k * kVariants + v];
            std::nth_element(t.begin(), t.begin() + kRounds / 2, t.end());
            results[k].seconds[v] = t[kRounds / 2];
        }
    }
    return results;
}

// Sums over the pairs that ours and one Detour variant both find.
struct BothFound {
    size_t pairs = 0;
    double seconds[2] = {};
    double length[2] = {};

    void Add(const PairResult& r, int peer) {
        if (!(r.length[kOurs] > 0.0f && r.length[peer] > 0.0f))
            return;
        ++pairs;
        seconds[0] += r.seconds[kOurs];
        seconds[1] += r.seconds[peer];
        length[0] += r.length[kOurs];
        length[1] += r.length[peer];
    }
};

void PrintPairs(const Scene& s, const std::vector<PairResult>& results) {
    std::printf(
        "\nterrain: %zu triangles; %zu pairs on its largest linked part; each pair's time is the median of "
        "%d interleaved rounds; budget %d pops (Detour: updateSlicedFindPath iterations)\n",
        s.triangles.size(), s.pairs.size(), kRounds, kSearchBudget);
    std::printf("time and length ratios are ours / Detour's; +ray: Detour with a raycast first\n\n");
    std::printf("%-7s %6s | %-22s | %-24s | %-15s | %-22s | %-22s\n", "", "", "paths found", "us per query (all)",
                "time ratio (all)", "both found, with +ray", "both found, with Detour");
    std::printf("%-7s %6s | %6s %7s %7s | %7s %7s %8s | %7s %7s | %6s %7s %7s | %6s %7s %7s\n", "dist.", "pairs",
                "ours", "Detour", "+ray", "ours", "Detour", "+ray", "Detour", "+ray", "pairs", "time", "length",
                "pairs", "time", "length");
    for (const float bound : kDistanceBounds) {
        size_t pairs = 0, found[kVariants] = {};
        double total[kVariants] = {};
        BothFound withRay, withPlain;
        for (size_t k = 0; k < results.size(); ++k) {
            if (!((s.pairs[k].second - s.pairs[k].first).Length() < bound))
                continue;
            const PairResult& r = results[k];
            ++pairs;
            for (int v = 0; v < kVariants; ++v) {
                found[v] += r.length[v] > 0.0f;
                total[v] += r.seconds[v];
            }
            withRay.Add(r, kDetourRay);
            withPlain.Add(r, kDetour);
        }
        if (pairs == 0)
            continue;
        char label[16];
        if (bound == FLT_MAX)
            std::snprintf(label, sizeof(label), "all");
        else
            std::snprintf(label, sizeof(label), "< %.0f", bound);
        const double n = static_cast<double>(pairs);
        const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
        std::printf(
            "%-7s %6zu | %6zu %7zu %7zu | %7.1f %7.1f %8.1f | %7.3f %7.3f | %6zu %7.3f %7.3f | %6zu %7.3f %7.3f\n",
            label, pairs, found[kOurs], found[kDetour], found[kDetourRay], total[kOurs] / n * 1e6,
            total[kDetour] / n * 1e6, total[kDetourRay] / n * 1e6, ratio(total[kOurs], total[kDetour]),
            ratio(total[kOurs], total[kDetourRay]), withRay.pairs, ratio(withRay.seconds[0], withRay.seconds[1]),
            ratio(withRay.length[0], withRay.length[1]), withPlain.pairs,
            ratio(withPlain.seconds[0], withPlain.seconds[1]), ratio(withPlain.length[0], withPlain.length[1]));
    }
    // Pairs that neither finds: both searches spent the whole budget of pops, so the ratio is that of
    // the cost of one pop (with the ends' snapping and the failed straight line around it).
    double spent[2] = {};
    size_t neither = 0;
    for (const PairResult& r : results) {
        if (r.length[kOurs] == 0.0f && r.length[kDetour] == 0.0f && r.length[kDetourRay] == 0.0f) {
            ++neither;
            spent[0] += r.seconds[kOurs];
            spent[1] += r.seconds[kDetourRay];
        }
    }
    if (neither > 0)
        std::printf("pairs neither finds within the budget: %zu, ours %.1f us, +ray %.1f us, time ratio %.3f\n",
                    neither, spent[0] / static_cast<double>(neither) * 1e6,
                    spent[1] / static_cast<double>(neither) * 1e6, spent[0] / spent[1]);
    size_t refused[kVariants] = {};
    for (const PairResult& r : results)
        for (int v = 0; v < kVariants; ++v)
            refused[v] += r.length[v] < 0.0f;
    std::printf(
        "refused for more than 32 points: ours %zu, Detour %zu, +ray %zu; the others not found have no route "
        "within the budget\n",
        refused[kOurs], refused[kDetour], refused[kDetourRay]);
    std::printf("target: time ratio with +ray on the pairs both find (all) <= 1.0\n");
}

// Snapping both ends of a pair, ours (the cell below each point, through the database's grid) against
// Detour's findNearestPoly, interleaved the same way: what a short query costs before any search.
void PrintSnapping(Scene& s) {
    const size_t pairs = std::min<size_t>(s.pairs.size(), 2000);
    double total[2] = {};
    const float extents[3] = {2.0f, 400.0f, 2.0f};
    for (size_t k = 0; k < pairs; ++k) {
        double seconds[2][kRounds];
        for (int round = 0; round < kRounds; ++round) {
            for (int turn = 0; turn < 2; ++turn) {
                const bool ours = (turn + round + static_cast<int>(k)) % 2 == 0;
                const auto start = Clock::now();
                if (ours) {
                    WayPoint a{}, b{};
                    s.queries.SnapToMesh(a, s.pairs[k].first);
                    s.queries.SnapToMesh(b, s.pairs[k].second);
                    benchmark::DoNotOptimize(a.cell + b.cell);
                } else {
                    float pa[3], pb[3], na[3], nb[3];
                    ToDetour(s.pairs[k].first, pa);
                    ToDetour(s.pairs[k].second, pb);
                    dtPolyRef ra = 0, rb = 0;
                    s.detour->query->findNearestPoly(pa, extents, &s.detour->filter, &ra, na);
                    s.detour->query->findNearestPoly(pb, extents, &s.detour->filter, &rb, nb);
                    benchmark::DoNotOptimize(ra + rb);
                }
                seconds[ours ? 0 : 1][round] = std::chrono::duration<double>(Clock::now() - start).count();
            }
        }
        for (int v = 0; v < 2; ++v) {
            std::nth_element(seconds[v], seconds[v] + kRounds / 2, seconds[v] + kRounds);
            total[v] += seconds[v][kRounds / 2];
        }
    }
    std::printf("snapping both ends (%zu pairs): ours %.1f us, Detour findNearestPoly %.1f us, time ratio %.3f\n",
                pairs, total[0] / static_cast<double>(pairs) * 1e6, total[1] / static_cast<double>(pairs) * 1e6,
                total[0] / total[1]);
}

void PrintMemory(const Scene& s) {
    const double triangles = static_cast<double>(s.triangles.size());
    const auto perTriangle = [&](size_t bytes) { return static_cast<double>(bytes) / triangles; };
    std::printf(
        "\nmemory per triangle: path model mesh, grid and links %.1f bytes (target <= 150), %.1f with the "
        "search state the queries left; Detour tiles and mesh %.1f bytes, %.1f with its query and its "
        "65535-node pool\n",
        perTriangle(s.oursBytes), perTriangle(s.oursBytes + s.searchBytes), perTriangle(s.detourBytes),
        perTriangle(s.detourBytes + s.detourQueryBytes));
    std::printf("peak resident memory of the path model's mesh build: %.1f kB per 1,000 navigation triangles\n",
                static_cast<double>(s.oursPeakKb) / (triangles / 1000.0));
}

Scene* g_scene = nullptr;

void MeshBuild(benchmark::State& state) {
    Scene& s = *g_scene;
    const GFX::Rect2D sector = navtest::SectorAround(s.triangles);
    for (auto _ : state) {
        navtest::TestMesh mesh(s.triangles, sector);
        benchmark::DoNotOptimize(mesh.mesh.GetCellCount());
    }
    state.counters["triangles"] = static_cast<double>(s.triangles.size());
}

// The whole level set-up through the engine scene. A triangle shape counts its triangles in 16
// bits and the mesh keeps the last shape's, so this terrain is the largest one shape can carry.
void PathModelSetTerrain(benchmark::State& state) {
    const std::vector<navtest::Triangle> triangles = navtest::ObstacleTerrain(180, kQuadSize).Triangles();
    for (auto _ : state) {
        state.PauseTiming();
        NiNodePtr terrain = navtest::MakeTerrain({navtest::MakeShape(triangles)});
        PathModelPtr model = new PathModel;
        state.ResumeTiming();
        model->SetTerrain(terrain);
        benchmark::DoNotOptimize(model->GetNavMesh()->GetCellCount());
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}

BENCHMARK(MeshBuild)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PathModelSetTerrain)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            g_pairCount = std::strtoull(argv[i] + 8, nullptr, 10);
    dtAllocSetCustom(DetourAlloc, CountedFree);
    Scene scene;
    if (!scene.detour) {
        std::fprintf(stderr, "bench_nav: the Detour mesh could not be built\n");
        return 1;
    }
    g_scene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    PrintPairs(scene, RunPairs(scene));
    PrintSnapping(scene);
    PrintMemory(scene);
    benchmark::Shutdown();
    return 0;
}
