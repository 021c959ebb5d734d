// The answers of the path queries on the large obstacle terrain, pinned bit for bit: snapped ends,
// reachability inside the pair's rectangle, and every way point of every route. Work on how the
// search is carried out must leave them all as they are.
//
// To record them anew (only when a change of results is intended):
//   NAV_PINNED_PATHS_WRITE=1 ./t_nav_test_PinnedPaths

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "nav/PathQueries.h"
#include "tests/nav/ObstacleTerrain.h"

namespace {

constexpr size_t kFarPairs = 200;
constexpr size_t kNearPairs = 400;
// Near pairs put the end within this many units of the start on each axis; it may land off the
// mesh, so the nearest-cell fallback of snapping is pinned too.
constexpr uint32_t kNearSpan = 2500;

std::string PinFile() { return std::string(NAV_TEST_DATA) + "/pinned_paths.txt"; }

void PutFloat(std::ostringstream& out, float f) {
    char text[32];
    std::snprintf(text, sizeof(text), " %a", static_cast<double>(f));
    out << text;
}

void PutWayPoint(std::ostringstream& out, const WayPoint& w) {
    PutFloat(out, w.x);
    PutFloat(out, w.y);
    PutFloat(out, w.z);
    out << ' ' << w.cell;
}

// The start and end of every pair: far ones drawn over the whole linked part, near ones around it.
std::vector<std::pair<NiPoint3, NiPoint3>> Pairs(const NavMesh& mesh) {
    const std::vector<NiPoint3> points = navtest::PointsOnLargestComponent(mesh, 2 * kFarPairs + kNearPairs, 31);
    std::vector<std::pair<NiPoint3, NiPoint3>> pairs;
    for (size_t i = 0; i < kFarPairs; ++i)
        pairs.emplace_back(points[2 * i], points[2 * i + 1]);
    std::mt19937 rng(97);
    const auto offset = [&] {
        return static_cast<float>(rng() % (2 * kNearSpan + 1)) - static_cast<float>(kNearSpan) + 0.25f;
    };
    for (size_t i = 2 * kFarPairs; i < points.size(); ++i) {
        const NiPoint3& a = points[i];
        const float dx = offset();
        const float dy = offset();
        pairs.emplace_back(a, NiPoint3(a.x + dx, a.y + dy, a.z));
    }
    return pairs;
}

std::string Answers(PathQueries& q, const NiPoint3& a, const NiPoint3& b) {
    std::ostringstream out;
    PutFloat(out, a.x);
    PutFloat(out, a.y);
    PutFloat(out, a.z);
    out << " ->";
    PutFloat(out, b.x);
    PutFloat(out, b.y);
    PutFloat(out, b.z);

    WayPoint s{}, e{};
    const bool snapA = q.SnapToMesh(s, a);
    const bool snapB = q.SnapToMesh(e, b);
    out << " | snap";
    if (snapA)
        PutWayPoint(out, s);
    else
        out << " -";
    if (snapB)
        PutWayPoint(out, e);
    else
        out << " -";

    out << " | reach "
        << q.IsReachableInRect(a, b, std::fmin(a.x, b.x), std::fmax(a.x, b.x), std::fmin(a.y, b.y),
                               std::fmax(a.y, b.y));
    if (snapA && snapB) {
        std::vector<WayPoint> ways;
        out << " | ways " << q.FindWayPoints(s, e, ways, PathQueries::kPathWidth) << ' ' << ways.size();
        for (const WayPoint& w : ways) {
            out << " ;";
            PutWayPoint(out, w);
        }
    }
    return out.str();
}

TEST(PinnedPaths, EveryAnswerOnTheObstacleTerrainIsAsRecorded) {
    const std::vector<navtest::Triangle> triangles = navtest::ObstacleTerrain().Triangles();
    navtest::TestMesh m(triangles, navtest::SectorAround(triangles));
    PathQueries q(&m.mesh);
    const std::vector<std::pair<NiPoint3, NiPoint3>> pairs = Pairs(m.mesh);
    ASSERT_EQ(pairs.size(), kFarPairs + kNearPairs);

    std::vector<std::string> lines;
    for (const auto& [a, b] : pairs)
        lines.push_back(Answers(q, a, b));

    if (std::getenv("NAV_PINNED_PATHS_WRITE")) {
        std::ofstream out(PinFile());
        for (const std::string& line : lines)
            out << line << '\n';
        ASSERT_TRUE(out.good()) << PinFile();
        GTEST_SKIP() << "recorded " << lines.size() << " pairs in " << PinFile();
    }

    std::ifstream in(PinFile());
    ASSERT_TRUE(in.good()) << PinFile();
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);)
        recorded.push_back(line);
    ASSERT_EQ(recorded.size(), lines.size());
    int differ = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == recorded[i])
            continue;
        // A few differences tell what moved; the count tells how much.
        if (++differ <= 5)
            ADD_FAILURE() << "pair " << i << "\nrecorded:" << recorded[i] << "\nnow:     " << lines[i];
    }
    EXPECT_EQ(differ, 0);

    // The record is worth pinning: routes found and refused, near and far, ends off the mesh.
    int routes = 0, turns = 0, none = 0;
    for (const std::string& line : recorded) {
        if (line.find(" | ways 1 0") != std::string::npos)
            ++none;
        else if (line.find(" | ways 1 2 ") != std::string::npos)
            ++routes;
        else if (line.find(" | ways 1 ") != std::string::npos)
            ++turns;
    }
    EXPECT_GT(routes, 50);
    EXPECT_GT(turns, 50);
    EXPECT_GT(none, 50);
}

}  // namespace
