// Path queries on a terrain of about 100,000 triangles with pits and walls: the path model's query
// (snap both ends, cell search, way-point reduction, the client's buffer of at most 32 points)
// against Detour's findNearestPoly + findPath + findStraightPath on a Detour mesh made of the same
// triangles, one polygon each. Also the time to build our mesh from those triangles.

#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nav/NavMesh.h"
#include "nav/PathModel.h"
#include "nav/PathQueries.h"
#include "tests/nav/ObstacleTerrain.h"
#include "tests/nav/TerrainScene.h"

namespace {

constexpr size_t kQueries = 10000;
constexpr int kQuads = 230;
constexpr float kQuadSize = 64.0f;
constexpr int kTilesPerSide = 2;  // a Detour tile indexes at most 65535 vertices and polygons
constexpr float kDetourCell = 1.0f;
constexpr float kDetourHeightCell = 0.01f;
constexpr int kMaxDetourPolys = 4096;
constexpr int kMaxStraight = 32;

// Detour works y-up: world (x, y, z) is Detour (x, z, y).
void ToDetour(const NiPoint3& p, float* out) {
    out[0] = p.x;
    out[1] = p.z;
    out[2] = p.y;
}

struct Detour {
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};

// One tile of quads [c0, c0 + n) x [r0, r0 + n) as Detour polygons, one per triangle. Edges on the
// tile's border are portals to the neighbouring tile.
bool AddDetourTile(Detour& d, const navtest::HeightField& field, int tx, int ty, int n, float minHeight,
                   float maxHeight) {
    const int c0 = tx * n, r0 = ty * n;
    std::map<std::pair<int, int>, unsigned short> vertexIndex;
    std::vector<unsigned short> verts, polys;
    auto vertex = [&](int c, int r) {
        const auto key = std::make_pair(c, r);
        auto it = vertexIndex.find(key);
        if (it != vertexIndex.end())
            return it->second;
        const NiPoint3 p = field.Vertex(c, r);
        const auto index = static_cast<unsigned short>(verts.size() / 3);
        verts.push_back(static_cast<unsigned short>(std::lround((p.x - field.X(c0)) / kDetourCell)));
        verts.push_back(static_cast<unsigned short>(std::lround((p.z - minHeight) / kDetourHeightCell)));
        verts.push_back(static_cast<unsigned short>(std::lround((p.y - field.Y(r0)) / kDetourCell)));
        vertexIndex.emplace(key, index);
        return index;
    };

    // Each triangle as corner (column, row) pairs. The terrain's triangles run counter-clockwise
    // seen from world z; Detour's axes (x, height, world y) mirror that, so the order is reversed.
    struct Corner {
        int c, r;
    };
    std::vector<std::array<Corner, 3>> triangles;
    for (int r = r0; r < r0 + n; ++r) {
        for (int c = c0; c < c0 + n; ++c) {
            if (field.hole(c, r))
                continue;
            triangles.push_back({Corner{c, r}, Corner{c + 1, r + 1}, Corner{c + 1, r}});
            triangles.push_back({Corner{c, r}, Corner{c, r + 1}, Corner{c + 1, r + 1}});
        }
    }
    std::map<std::pair<int, int>, std::pair<size_t, int>> edges;  // (vertex, vertex) -> (polygon, edge)
    for (const auto& t : triangles) {
        const size_t p = polys.size() / 6;
        for (int j = 0; j < 3; ++j)
            polys.push_back(vertex(t[j].c, t[j].r));
        for (int j = 0; j < 3; ++j)
            polys.push_back(0xffff);
        for (int j = 0; j < 3; ++j) {
            const unsigned short a = polys[p * 6 + j], b = polys[p * 6 + (j + 1) % 3];
            auto other = edges.find({b, a});
            if (other != edges.end()) {
                polys[p * 6 + 3 + j] = static_cast<unsigned short>(other->second.first);
                polys[other->second.first * 6 + 3 + other->second.second] = static_cast<unsigned short>(p);
            } else {
                edges[{a, b}] = {p, j};
            }
        }
    }
    // Unmatched edges along the tile's sides become portals (0 x-, 1 z+, 2 x+, 3 z-).
    for (size_t p = 0; p < triangles.size(); ++p) {
        for (int j = 0; j < 3; ++j) {
            if (polys[p * 6 + 3 + j] != 0xffff)
                continue;
            const Corner a = triangles[p][j], b = triangles[p][(j + 1) % 3];
            if (a.c == c0 && b.c == c0)
                polys[p * 6 + 3 + j] = 0x8000 | 0;
            else if (a.r == r0 + n && b.r == r0 + n)
                polys[p * 6 + 3 + j] = 0x8000 | 1;
            else if (a.c == c0 + n && b.c == c0 + n)
                polys[p * 6 + 3 + j] = 0x8000 | 2;
            else if (a.r == r0 && b.r == r0)
                polys[p * 6 + 3 + j] = 0x8000 | 3;
        }
    }
    if (triangles.empty())
        return true;

    std::vector<unsigned short> flags(triangles.size(), 1);
    std::vector<unsigned char> areas(triangles.size(), 0);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(triangles.size());
    params.nvp = 3;
    params.tileX = tx;
    params.tileY = ty;
    params.bmin[0] = field.X(c0);
    params.bmin[1] = minHeight;
    params.bmin[2] = field.Y(r0);
    params.bmax[0] = field.X(c0 + n);
    params.bmax[1] = maxHeight;
    params.bmax[2] = field.Y(r0 + n);
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 1.0f;
    params.cs = kDetourCell;
    params.ch = kDetourHeightCell;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return false;
    return dtStatusSucceed(d.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr));
}

std::unique_ptr<Detour> BuildDetour(const navtest::HeightField& field,
                                    const std::vector<navtest::Triangle>& triangles) {
    float minHeight = 1e30f, maxHeight = -1e30f;
    for (const navtest::Triangle& t : triangles) {
        for (const NiPoint3& p : {t.a, t.b, t.c}) {
            minHeight = std::fmin(minHeight, p.z);
            maxHeight = std::fmax(maxHeight, p.z);
        }
    }
    auto d = std::make_unique<Detour>();
    const int n = field.columns / kTilesPerSide;
    dtNavMeshParams params{};
    params.orig[0] = field.X(0);
    params.orig[1] = minHeight;
    params.orig[2] = field.Y(0);
    params.tileWidth = static_cast<float>(n) * field.size;
    params.tileHeight = params.tileWidth;
    params.maxTiles = kTilesPerSide * kTilesPerSide;
    params.maxPolys = 1 << 16;
    d->mesh = dtAllocNavMesh();
    if (!d->mesh || dtStatusFailed(d->mesh->init(&params)))
        return nullptr;
    for (int ty = 0; ty < kTilesPerSide; ++ty)
        for (int tx = 0; tx < kTilesPerSide; ++tx)
            if (!AddDetourTile(*d, field, tx, ty, n, minHeight, maxHeight))
                return nullptr;
    d->query = dtAllocNavMeshQuery();
    if (!d->query || dtStatusFailed(d->query->init(d->mesh, 65535)))
        return nullptr;
    return d;
}

struct Scene {
    Scene()
        : field(navtest::ObstacleTerrain(kQuads, kQuadSize)),
          triangles(field.Triangles()),
          ours(std::make_unique<navtest::TestMesh>(triangles, navtest::SectorAround(triangles))),
          queries(&ours->mesh),
          detour(BuildDetour(field, triangles)) {
        const std::vector<NiPoint3> points = navtest::PointsOnLargestComponent(ours->mesh, 2 * kQueries, 2024);
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            pairs.emplace_back(points[i], points[i + 1]);
    }

    navtest::HeightField field;
    std::vector<navtest::Triangle> triangles;
    std::unique_ptr<navtest::TestMesh> ours;
    PathQueries queries;
    std::unique_ptr<Detour> detour;
    std::vector<std::pair<NiPoint3, NiPoint3>> pairs;
};

Scene& GetScene() {
    static Scene scene;
    return scene;
}

// Our query: the length of the path found, 0 when there is no route, -1 when it is refused for
// needing more than 32 points.
float OurPathQuery(Scene& s, const NiPoint3& a, const NiPoint3& b, uint32_t& points) {
    PathPointList list;
    points = 0;
    if (!s.queries.FindPathPoints(a, b, list))
        return -1.0f;
    if (list.count < 2)
        return 0.0f;
    points = list.count;
    float length = 0.0f;
    for (uint32_t i = 0; i + 1 < list.count; ++i)
        length += list.points[i].length;
    return length;
}

// Detour's query: the length of the straight path, 0 when there is none or it ends short of b.
float DetourPathQuery(Scene& s, const NiPoint3& a, const NiPoint3& b, uint32_t& points) {
    Detour& d = *s.detour;
    const float extents[3] = {2.0f, 400.0f, 2.0f};
    float pa[3], pb[3], na[3], nb[3];
    ToDetour(a, pa);
    ToDetour(b, pb);
    dtPolyRef ra = 0, rb = 0;
    points = 0;
    d.query->findNearestPoly(pa, extents, &d.filter, &ra, na);
    d.query->findNearestPoly(pb, extents, &d.filter, &rb, nb);
    if (!ra || !rb)
        return 0.0f;
    dtPolyRef path[kMaxDetourPolys];
    int count = 0;
    d.query->findPath(ra, rb, na, nb, &d.filter, path, &count, kMaxDetourPolys);
    if (count == 0 || path[count - 1] != rb)
        return 0.0f;
    float straight[kMaxStraight * 3];
    unsigned char flags[kMaxStraight];
    dtPolyRef refs[kMaxStraight];
    int n = 0;
    const dtStatus status = d.query->findStraightPath(na, nb, path, count, straight, flags, refs, &n, kMaxStraight);
    if (dtStatusFailed(status) || n < 2 || (status & DT_BUFFER_TOO_SMALL))
        return 0.0f;
    points = static_cast<uint32_t>(n);
    float length = 0.0f;
    for (int i = 0; i + 1 < n; ++i)
        length += dtVdist(&straight[i * 3], &straight[(i + 1) * 3]);
    return length;
}

using Clock = std::chrono::steady_clock;

// What each query of the timed runs gave: the path length (0 for none) and its own time.
struct Outcome {
    float length = 0.0f;
    double seconds = 0.0;
};
std::vector<Outcome> g_ours, g_detour;

template <float (*Query)(Scene&, const NiPoint3&, const NiPoint3&, uint32_t&)>
void RunQueries(benchmark::State& state, std::vector<Outcome>& outcomes) {
    Scene& s = GetScene();
    outcomes.assign(s.pairs.size(), Outcome{});
    size_t i = 0;
    uint32_t points = 0;
    for (auto _ : state) {
        const size_t k = i++ % s.pairs.size();
        const auto start = Clock::now();
        const float length = Query(s, s.pairs[k].first, s.pairs[k].second, points);
        outcomes[k] = {length, std::chrono::duration<double>(Clock::now() - start).count()};
    }
}

void PathModelQuery(benchmark::State& state) { RunQueries<OurPathQuery>(state, g_ours); }
void DetourQuery(benchmark::State& state) { RunQueries<DetourPathQuery>(state, g_detour); }

void MeshBuild(benchmark::State& state) {
    Scene& s = GetScene();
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

BENCHMARK(PathModelQuery)->Iterations(kQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetourQuery)->Iterations(kQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshBuild)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PathModelSetTerrain)->Iterations(3)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Success counts and path lengths of the timed runs.
void PrintSummary(const SummaryReporter& reporter) {
    Scene& s = GetScene();
    size_t ours = 0, oursRefused = 0, detour = 0, both = 0;
    double oursLength = 0.0, detourLength = 0.0, oursBothTime = 0.0, detourBothTime = 0.0;
    for (size_t k = 0; k < g_ours.size() && k < g_detour.size(); ++k) {
        const Outcome& o = g_ours[k];
        const Outcome& d = g_detour[k];
        ours += o.length > 0.0f;
        oursRefused += o.length < 0.0f;
        detour += d.length > 0.0f;
        if (o.length > 0.0f && d.length > 0.0f) {
            ++both;
            oursLength += o.length;
            detourLength += d.length;
            oursBothTime += o.seconds;
            detourBothTime += d.seconds;
        }
    }
    const auto time = [&](const char* name) {
        auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() ? 0.0 : it->second * 1e6;
    };
    const double o = time("PathModelQuery/iterations:10000");
    const double d = time("DetourQuery/iterations:10000");
    std::printf("\nterrain: %zu triangles, %zu query pairs on its largest linked part\n", s.triangles.size(),
                s.pairs.size());
    std::printf(
        "path model query: %.2f us per query, path found for %zu of %zu, %zu refused for more than 32 "
        "way points, the rest: no route within the search's 8000 pops\n",
        o, ours, s.pairs.size(), oursRefused);
    std::printf(
        "Detour query:     %.2f us per query, path found for %zu of %zu (the rest: more than 32 straight-path "
        "points or a partial path)\n",
        d, detour, s.pairs.size());
    std::printf("time ratio (path model / Detour): %.3f (target <= 1.0)\n", d > 0.0 ? o / d : 0.0);
    if (both > 0) {
        std::printf(
            "over the %zu pairs both found: path model %.2f us, Detour %.2f us per query, time ratio %.3f, "
            "path length ratio (path model / Detour) %.3f\n",
            both, oursBothTime / both * 1e6, detourBothTime / both * 1e6, oursBothTime / detourBothTime,
            oursLength / detourLength);
    }
    std::printf("mesh build (cells, grid, links) for that terrain: %.1f ms\n", time("MeshBuild/iterations:3") / 1000.0);
    std::printf("path model SetTerrain on one shape of 180 x 180 quads: %.1f ms\n",
                time("PathModelSetTerrain/iterations:3") / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!GetScene().detour) {
        std::fprintf(stderr, "bench_nav: the Detour mesh could not be built\n");
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
