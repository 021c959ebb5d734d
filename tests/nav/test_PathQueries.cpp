// Snapping, reachability and paths of at most 32 points over a navigation mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "nav/NavMesh.h"
#include "nav/Path.h"
#include "nav/PathQueries.h"
#include "tests/nav/MeshFixtures.h"

namespace {

using navtest::Comb;
using navtest::HeightField;
using navtest::TestMesh;

// Checks the path queries on small generated terrains whose answers can be worked out by hand.
// Points are first snapped to a cell, way points are then searched between two snapped points, and
// the finished route lands either in a Path or in a client's fixed list. The tests keep three
// outcomes apart: a refusal (false), a valid answer with no points (true, count 0) and a route.
// Each query object is given the address of its mesh, so the mesh is created first and outlives
// it.
float Distance(const PathPoint& a, const PathPoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A client buffer pre-filled with a pattern, with a canary behind it.
struct ClientBuffer {
    // The body runs after the members are constructed, so the pattern replaces whatever they set,
    // padding included.
    ClientBuffer() { std::memset(this, 0xA5, sizeof(*this)); }
    // Scans the object byte by byte, list and canary alike, so a write past the end of the list is
    // noticed as well as one inside it.
    bool Untouched() const {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(this);
        for (size_t i = 0; i < sizeof(*this); ++i)
            if (bytes[i] != 0xA5)
                return false;
        return true;
    }
    PathPointList list;
    unsigned char canary[16];
};

class FlatField : public ::testing::Test {
protected:
    // The terrain covers only 0 to 100 on both axes, while the rectangle reaches out to 1000. That
    // leaves room for points that lie inside the rectangle but far from any ground.
    FlatField() : m_(Field().Triangles(), {-1000, 1000, -1000, 1000}), q_(&m_.mesh) {}

    static HeightField Field() {
        HeightField f;
        f.columns = 10;
        f.rows = 10;
        // The ground rises along x, so a snapped height can be told from the height passed in: x =
        // 17 gives 4.25 and x = 96 gives 24.
        f.height = [](float x, float) { return 0.25f * x; };
        return f;
    }

    TestMesh m_;
    PathQueries q_;
};

TEST_F(FlatField, SnapsOntoTheCellBelowOrTheNearestCentroid) {
    WayPoint w{};
    ASSERT_TRUE(q_.SnapToMesh(w, NiPoint3(17, 3, 40)));
    // Each quad holds two cells, so the lower triangle of quad 1 is cell 2 * 1 = 2.
    EXPECT_EQ(w.cell, 2);  // quad (1, 0), lower triangle
    EXPECT_FLOAT_EQ(w.x, 17.0f);
    EXPECT_FLOAT_EQ(w.y, 3.0f);
    EXPECT_FLOAT_EQ(w.z, 4.25f);

    ASSERT_TRUE(q_.SnapToMesh(w, NiPoint3(-50, 3, 0)));
    const NiPoint3 centre = m_.Cell(static_cast<uint32_t>(w.cell))->GetCenter();
    // There is no ground below x = -50, so the point moves to the centre of the chosen cell
    // instead of keeping its own x and y.
    EXPECT_EQ(w.x, centre.x);
    EXPECT_EQ(w.y, centre.y);
    EXPECT_LT(w.x, 10.0f);  // a cell of the first column

    const WayPoint before = w;
    EXPECT_FALSE(q_.SnapToMesh(w, NiPoint3(-900, -900, 0)));  // nothing filed near it
    EXPECT_EQ(w.cell, before.cell);
    // A query object built without a mesh answers false.
    EXPECT_FALSE(PathQueries().SnapToMesh(w, NiPoint3(5, 5, 0)));
}

TEST_F(FlatField, PathsBetweenNearAndSamePoints) {
    Path path;
    const NiPoint3 a(17, 3, 0), b(17.0005f, 3.0005f, 0.0005f);
    // The points lie about 0.0007 apart once snapped. FindPath treats that as already there and
    // succeeds with no points, while FindPathPoints below still writes both ends.
    EXPECT_TRUE(q_.FindPath(a, b, path));
    EXPECT_EQ(path.GetCount(), 0);

    ClientBuffer buffer;
    ASSERT_TRUE(q_.FindPathPoints(a, b, buffer.list));
    ASSERT_EQ(buffer.list.count, 2u);
    EXPECT_NEAR(buffer.list.points[0].length, 0.0f, 0.002f);
    EXPECT_EQ(buffer.list.points[0].cell, 2);
    uint32_t pattern;
    std::memset(&pattern, 0xA5, sizeof(pattern));
    uint32_t lastLength;
    // Copied out as raw bits, so the check is for the untouched pattern itself and not for a float
    // value close to it.
    std::memcpy(&lastLength, &buffer.list.points[1].length, sizeof(lastLength));
    EXPECT_EQ(lastLength, pattern);  // the last length is left as the buffer held it

    // In one cell: the two snapped points, the first measuring the segment.
    ASSERT_TRUE(q_.FindPath(NiPoint3(16, 3, 9), NiPoint3(18, 4, 9), path));
    ASSERT_EQ(path.GetCount(), 2);
    EXPECT_EQ(path.GetPoint(0).cell, path.GetPoint(1).cell);
    EXPECT_FLOAT_EQ(path.GetPoint(0).z, 4.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(1).z, 4.5f);
    // The length includes the climb: 2 along x, 1 along y and 0.5 in height give sqrt(5.25), about
    // 2.29.
    EXPECT_NEAR(path.GetPoint(0).length, std::sqrt(4.0f + 1.0f + 0.25f), 1e-4f);
}

TEST_F(FlatField, StraightPathWhenTheLineOfSightIsFree) {
    ClientBuffer buffer;
    ASSERT_TRUE(q_.FindPathPoints(NiPoint3(2, 3, 0), NiPoint3(96, 91, 0), buffer.list));
    // The line crosses many cells, yet only the two ends are kept because nothing forces a turn.
    ASSERT_EQ(buffer.list.count, 2u);
    EXPECT_FLOAT_EQ(buffer.list.points[1].x, 96.0f);
    EXPECT_FLOAT_EQ(buffer.list.points[1].z, 24.0f);
    EXPECT_NEAR(buffer.list.points[0].length, Distance(buffer.list.points[0], buffer.list.points[1]), 1e-4f);
}

TEST(PathQueries, PathAroundAWallKeepsOnlyTheTurns) {
    HeightField field = Comb(1);
    TestMesh m(field.Triangles());
    PathQueries q(&m.mesh);
    Path path;
    ASSERT_TRUE(q.FindPath(field.QuadCentre(0, 0), field.QuadCentre(2, 0), path));
    // Three points are the least that can hold a turn between the two ends.
    ASSERT_GE(path.GetCount(), 3);
    ASSERT_LE(path.GetCount(), 6);
    // Every leg is a straight walk the mesh allows, and the route passes the wall's open top row.
    bool overTheTop = false;
    // Stops one short of the end, because each length measures the leg to the next point and the
    // last point has none.
    for (int i = 0; i + 1 < path.GetCount(); ++i) {
        const PathPoint& p = path.GetPoint(i);
        const PathPoint& n = path.GetPoint(i + 1);
        NavCell* from = m.Cell(static_cast<uint32_t>(p.cell));
        NavCell* to = m.Cell(static_cast<uint32_t>(n.cell));
        EXPECT_TRUE(m.mesh.WalkReachesCell(from, ToCellOrder({p.x, p.y, p.z}), to, ToCellOrder({n.x, n.y, n.z}))) << i;
        overTheTop = overTheTop || p.y >= 200.0f;
        // Only x and y are measured, which equals the full length as long as both points share a
        // height.
        EXPECT_NEAR(p.length, std::hypot(n.x - p.x, n.y - p.y), 1e-3f);
    }
    EXPECT_TRUE(overTheTop);
}

TEST(PathQueries, MoreThanThirtyTwoWayPointsAreRefused) {
    HeightField field = Comb(17);
    TestMesh m(field.Triangles());
    PathQueries q(&m.mesh);
    const NiPoint3 start = field.QuadCentre(0, 0);
    const NiPoint3 end = field.QuadCentre(34, 0);

    WayPoint s{}, e{};
    ASSERT_TRUE(q.SnapToMesh(s, start));
    ASSERT_TRUE(q.SnapToMesh(e, end));
    std::vector<WayPoint> ways;
    // The search itself succeeds with more than 32 points, so the refusals below come from the
    // limit and not from a missing route.
    ASSERT_TRUE(q.FindWayPoints(s, e, ways, PathQueries::kPathWidth));
    ASSERT_GT(ways.size(), 32u);

    Path path;
    // Starts with three points, so a count of 0 afterwards shows that the refusal emptied the
    // path. The client's list, in contrast, must keep every byte.
    path.Resize(3);
    EXPECT_FALSE(q.FindPath(start, end, path));
    EXPECT_EQ(path.GetCount(), 0);
    ClientBuffer buffer;
    EXPECT_FALSE(q.FindPathPoints(start, end, buffer.list));
    EXPECT_TRUE(buffer.Untouched());

    // Fewer walls fit.
    HeightField fewer = Comb(3);
    TestMesh small(fewer.Triangles());
    PathQueries qs(&small.mesh);
    ASSERT_TRUE(qs.FindPathPoints(fewer.QuadCentre(0, 0), fewer.QuadCentre(6, 0), buffer.list));
    EXPECT_GT(buffer.list.count, 2u);
    EXPECT_LE(buffer.list.count, 32u);
}

TEST(PathQueries, ThirtyTwoWayPointsFitAndThirtyThreeDoNot) {
    HeightField field = Comb(16);
    TestMesh m(field.Triangles());
    PathQueries q(&m.mesh);
    struct Case {
        int endColumn;
        size_t ways;
        bool answer;
        uint32_t count;
    };
    // Both ends lie on the same comb. Column 30 needs exactly 32 way points and column 32 needs
    // 33, one too many.
    for (const Case& c : {Case{30, 32, true, 32}, Case{32, 33, false, 0}}) {
        const NiPoint3 start = field.QuadCentre(0, 0);
        const NiPoint3 end = field.QuadCentre(c.endColumn, 0);
        WayPoint s{}, e{};
        ASSERT_TRUE(q.SnapToMesh(s, start));
        ASSERT_TRUE(q.SnapToMesh(e, end));
        std::vector<WayPoint> ways;
        ASSERT_TRUE(q.FindWayPoints(s, e, ways, PathQueries::kPathWidth));
        // Pins the setup: if routes came out with other counts, the checks below would no longer
        // sit on the limit.
        ASSERT_EQ(ways.size(), c.ways);

        Path path;
        EXPECT_EQ(q.FindPath(start, end, path), c.answer) << c.ways;
        EXPECT_EQ(path.GetCount(), static_cast<int32_t>(c.count)) << c.ways;
        ClientBuffer buffer;
        EXPECT_EQ(q.FindPathPoints(start, end, buffer.list), c.answer) << c.ways;
        if (c.answer) {
            EXPECT_EQ(buffer.list.count, c.count);
            // Index 31 is the last slot of a full list, so the final way point must arrive there
            // unchanged.
            EXPECT_EQ(buffer.list.points[31].x, ways[31].x);
        } else {
            EXPECT_TRUE(buffer.Untouched());
        }
    }
}

TEST(PathQueries, ViaPathsJoinTheirLegsAtTheViaPoint) {
    HeightField field;
    field.columns = 20;
    field.rows = 3;
    field.size = 10.0f;
    TestMesh m(field.Triangles(), {-1000, 1000, -1000, 1000});
    PathQueries q(&m.mesh);
    // The via point belongs to both legs but is stored once, so two legs of two points give 2 + 2
    // - 1 = 3.
    const NiPoint3 start(5, 5, 0), via(105, 25, 0), end(195, 5, 0), off(-900, -900, 0);

    struct Case {
        const char* what;
        NiPoint3 start, via, end;
        bool answer;
        int count;
        float lastX;
    };
    const Case cases[] = {
        {"both legs", start, via, end, true, 3, 195.0f},
        // A missing leg leaves the other whole: its last point is the end, or the via point.
        {"start off the mesh", off, via, end, true, 2, 195.0f},
        {"end off the mesh", start, via, off, true, 2, 105.0f},
        {"via off the mesh", start, off, end, true, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Path path;
        // Missing legs do not make the answer false, not even when both are missing and the path
        // is empty.
        EXPECT_EQ(q.FindPathVia(c.start, c.via, c.end, path), c.answer) << c.what;
        ASSERT_EQ(path.GetCount(), c.count) << c.what;
        if (c.count > 0) {
            EXPECT_FLOAT_EQ(path.GetPoint(c.count - 1).x, c.lastX) << c.what;
        }
    }

    // Two legs of more than 16 points each cannot be joined within 32.
    HeightField comb = Comb(10);
    TestMesh combMesh(comb.Triangles());
    PathQueries qc(&combMesh.mesh);
    Path leg;
    ASSERT_TRUE(qc.FindPath(comb.QuadCentre(0, 0), comb.QuadCentre(20, 0), leg));
    // One leg fits on its own. The way back is about as long, and even 17 + 17 - 1 = 33 points
    // would pass the limit.
    ASSERT_GT(leg.GetCount(), 16);
    ASSERT_LE(leg.GetCount(), 32);
    Path joined;
    EXPECT_FALSE(qc.FindPathVia(comb.QuadCentre(0, 0), comb.QuadCentre(20, 0), comb.QuadCentre(0, 1), joined));
    EXPECT_EQ(joined.GetCount(), 0);
}

TEST(PathQueries, NoPathIntoAHole) {
    // A terrain with a hole of 2400 x 2400 units, and an island ringed by a moat.
    HeightField field;
    field.columns = 60;
    field.rows = 60;
    field.size = 100.0f;
    field.originX = -3000.0f;
    field.originY = -3000.0f;
    field.hole = [](int c, int r) {
        // Quads 6 to 29 make the pit, 24 quads of 100 units. The moat is three quads wide around
        // an island of 4 x 4 quads.
        const bool pit = c >= 6 && c < 30 && r >= 6 && r < 30;
        const bool moat = c >= 40 && c < 50 && r >= 40 && r < 50 && !(c >= 43 && c < 47 && r >= 43 && r < 47);
        return pit || moat;
    };
    TestMesh m(field.Triangles(), {-3000, 3000, -3000, 3000});
    PathQueries q(&m.mesh);
    const NiPoint3 start = field.QuadCentre(2, 2);
    // The first target has no ground beneath it; the second has ground that no walk from the start
    // can reach.
    for (const NiPoint3& into : {field.QuadCentre(18, 18), field.QuadCentre(45, 45)}) {
        ClientBuffer buffer;
        ASSERT_TRUE(q.FindPathPoints(start, into, buffer.list));
        // The zero is written by the call, since the buffer starts out filled with the pattern.
        EXPECT_EQ(buffer.list.count, 0u);
        Path path;
        EXPECT_TRUE(q.FindPath(start, into, path));
        EXPECT_EQ(path.GetCount(), 0);
    }
    // The same start reaches the far side of the pit.
    ClientBuffer buffer;
    ASSERT_TRUE(q.FindPathPoints(start, field.QuadCentre(35, 35), buffer.list));
    // The direct line to this target runs through the pit, so the route needs at least one turn.
    EXPECT_GE(buffer.list.count, 3u);
}

TEST(PathQueries, ReachabilityNeedsTwoDistinctPointsOnTheMesh) {
    HeightField field;
    field.columns = 8;
    field.rows = 8;
    field.size = 50.0f;
    TestMesh m(field.Triangles(), {-2000, 2000, -2000, 2000});
    PathQueries q(&m.mesh);
    const NiPoint3 a(20, 20, 0), b(380, 370, 0), off(-1800, -1800, 0);
    // The rectangle covers the whole 400 x 400 terrain, so the refusals below come from the points
    // or the absent mesh, not from the bounds.
    EXPECT_TRUE(q.IsReachableInRect(a, b, 0, 400, 0, 400));
    EXPECT_FALSE(q.IsReachableInRect(a, a, 0, 400, 0, 400));
    EXPECT_FALSE(q.IsReachableInRect(off, NiPoint3(1800, 1800, 0), 0, 400, 0, 400));
    EXPECT_FALSE(q.IsReachableInRect(a, off, 0, 400, 0, 400));
    EXPECT_FALSE(PathQueries().IsReachableInRect(a, b, 0, 400, 0, 400));
}

TEST(PathQueries, WayPointsToAnEndOffTheMeshStopAtTheReachedPoint) {
    // Ground above the vertical probe: nothing is found below a point, everything snaps by nearness.
    HeightField field;
    field.columns = 4;
    field.size = 10.0f;
    field.height = [](float, float) { return 1500.0f; };
    TestMesh m(field.Triangles());
    PathQueries q(&m.mesh);
    WayPoint start{};
    ASSERT_TRUE(q.SnapToMesh(start, NiPoint3(3, 2, 1500)));
    // Cell -1 marks an end that was not snapped, and its height of 0 is far below the ground.
    const WayPoint end{36.0f, 4.0f, 0.0f, -1};
    std::vector<WayPoint> ways;
    ASSERT_TRUE(q.FindWayPoints(start, end, ways, PathQueries::kPathWidth));
    ASSERT_EQ(ways.size(), 2u);
    for (const WayPoint& w : ways) {
        // Both way points carry the end's x and y with the ground's height of 1500. The first
        // differs only in keeping the start's cell.
        EXPECT_FLOAT_EQ(w.x, 36.0f);
        EXPECT_FLOAT_EQ(w.y, 4.0f);
        EXPECT_FLOAT_EQ(w.z, 1500.0f);
    }
    EXPECT_EQ(ways[0].cell, start.cell);
    EXPECT_EQ(ways[1].cell, 6);  // quad 3, lower triangle

    // An unsnapped end is accepted, but an unsnapped start is refused.
    EXPECT_FALSE(q.FindWayPoints(WayPoint{0, 0, 0, -1}, end, ways, PathQueries::kPathWidth));
    EXPECT_FALSE(PathQueries().FindWayPoints(start, end, ways, PathQueries::kPathWidth));
}

TEST(PathQueries, NoConnectionGivesAnEmptyList) {
    HeightField field;
    field.columns = 5;
    // Column 2 is missing in every row, which cuts the ground at x = 5 off from the ground at x =
    // 45.
    field.hole = [](int c, int) { return c == 2; };
    TestMesh m(field.Triangles());
    PathQueries q(&m.mesh);
    WayPoint s{}, e{};
    ASSERT_TRUE(q.SnapToMesh(s, NiPoint3(5, 5, 0)));
    ASSERT_TRUE(q.SnapToMesh(e, NiPoint3(45, 5, 0)));
    std::vector<WayPoint> ways;
    // Finding no connection is an answer and not a failure: the call returns true and leaves the
    // list empty.
    EXPECT_TRUE(q.FindWayPoints(s, e, ways, PathQueries::kPathWidth));
    EXPECT_TRUE(ways.empty());
}

}  // namespace
