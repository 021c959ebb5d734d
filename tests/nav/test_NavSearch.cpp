// The cell path search: the open list's order, routes over the mesh, the pop limit, reachability
// inside a rectangle and the straight path to the border.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/NavHeap.h"
#include "nav/NavMesh.h"
#include "nav/NavPath.h"
#include "tests/nav/MeshFixtures.h"

namespace {

using navtest::HeightField;
using navtest::TestMesh;

TEST(NavHeap, TiesFavourTheRightChildAndNeverPassAnEqualParent) {
    std::vector<NavCell> cells(5, NavCell({}, {}, {}));
    const float costs[] = {1, 2, 2, 3, 3};
    NavHeap heap;
    heap.SetCells(cells.data(), cells.size());
    heap.Setup(1, {});
    for (int i = 0; i < 5; ++i) {
        cells[i].id = static_cast<uint32_t>(i);
        cells[i].arrivalCost = costs[i];
        heap.AddCell(&cells[i]);
    }
    std::string order;
    while (!heap.Empty())
        order += std::to_string(heap.PopBest().cell->id);
    EXPECT_EQ(order, "02134");

    for (int i = 0; i < 5; ++i)
        heap.AddCell(&cells[i]);
    cells[4].arrivalCost = 0.5f;
    heap.AdjustCell(&cells[4]);
    EXPECT_EQ(heap.FindEntry(&cells[4]), 0u);
    EXPECT_EQ(heap.PopBest().cell, &cells[4]);
    EXPECT_EQ(heap.FindEntry(&cells[4]), heap.Size());
    heap.AdjustCell(&cells[4]);  // no longer listed: nothing happens
    EXPECT_EQ(heap.Size(), 4u);
}

TEST(NavCell, StepCostsFollowTheDifferenceOfWallNumbers) {
    // A right triangle with distinct wall distances, linked on all three walls; linked cells share
    // one array.
    std::vector<NavCell> cells(4, NavCell({}, {}, {}));
    NavCell& centre = cells[0];
    centre = NavCell(ToCellOrder({0, 0, 0}), ToCellOrder({8, 0, 0}), ToCellOrder({0, 6, 0}));
    centre.Init();
    NavCell* around = &cells[1];
    for (uint32_t i = 0; i < 3; ++i) {
        around[i].id = i + 1;
        around[i].passable = 1;
        centre.SetLink(i, &around[i]);
        around[i].SetLink(0, &centre);
    }
    NavHeap heap;
    heap.SetCells(cells.data(), cells.size());
    heap.Setup(1, {});
    centre.Relax(heap, nullptr, 0.0f);  // the seed: entered through no wall
    centre.ExpandNeighbours(heap);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(around[i].arrivalCost, centre.wallDistance[i]) << i;
        EXPECT_EQ(around[i].entryWall, 0u);
    }

    heap.Setup(2, {});
    centre.searchNumber = 2;
    centre.open = 1;
    centre.entryWall = 1;
    centre.arrivalCost = 10.0f;
    centre.ExpandNeighbours(heap);
    EXPECT_FLOAT_EQ(around[0].arrivalCost, 10.0f + centre.wallDistance[1]);
    EXPECT_FLOAT_EQ(around[1].arrivalCost, 10.0f + centre.wallDistance[0]);
    EXPECT_FLOAT_EQ(around[2].arrivalCost, 10.0f + centre.wallDistance[1]);
    EXPECT_FALSE(centre.Relax(heap, &around[0], 1.0f));  // closed now
}

struct Route {
    bool found = false;
    std::vector<NavPath::WayPointEntry> points;
};

Route Search(TestMesh& m, const NiPoint3& s, const NiPoint3& e) {
    bool found = false;
    NavCell* sc = m.mesh.FindCellBelow(s, found);
    EXPECT_TRUE(found);
    NavCell* ec = m.mesh.FindCellBelow(e, found);
    EXPECT_TRUE(found);
    NavPath path;
    Route route;
    route.found = m.mesh.SearchPath(path, s, sc, e, ec, 40.0f);
    for (size_t i = 0; i < path.Size(); ++i)
        route.points.push_back(path.At(i));
    return route;
}

TEST(NavMesh, StraightPathWhenTheLineOfSightIsFree) {
    HeightField field;
    field.columns = 3;
    field.rows = 2;
    TestMesh m(field.Triangles());
    for (const NiPoint3& end : {NiPoint3(3, 2, 0), NiPoint3(7, 3, 0), NiPoint3(26, 14, 0)}) {
        const Route route = Search(m, NiPoint3(2, 1, 0), end);
        ASSERT_TRUE(route.found);
        ASSERT_EQ(route.points.size(), 2u);
        EXPECT_EQ(route.points[1].position.x, end.x);
        EXPECT_EQ(route.points[1].position.y, end.y);
    }
}

TEST(NavMesh, PathAroundAWallRunsThroughWallMidpointsTowardTheEnd) {
    // A 5 x 3 field with a wall at column 2 except its top row.
    HeightField field;
    field.columns = 5;
    field.rows = 3;
    field.hole = [](int c, int r) { return c == 2 && r < 2; };
    TestMesh m(field.Triangles());
    const Route route = Search(m, NiPoint3(5, 5, 0), NiPoint3(45, 5, 0));
    ASSERT_TRUE(route.found);
    ASSERT_GT(route.points.size(), 3u);
    EXPECT_EQ(route.points.front().position.x, 5.0f);
    EXPECT_EQ(route.points.back().position.x, 45.0f);
    for (size_t i = 1; i + 1 < route.points.size(); ++i) {
        const NavPath::WayPointEntry& w = route.points[i];
        NavCell* cell = w.cell;
        // The way point is the midpoint of the cell's wall toward the next way point's cell.
        const NavVec3 mid = cell->WallMidpoint(cell->entryWall);
        EXPECT_FLOAT_EQ(w.position.x, mid.z) << i;
        EXPECT_FLOAT_EQ(w.position.y, mid.x) << i;
        EXPECT_EQ(cell->Link(cell->entryWall), route.points[i + 1].cell) << i;
        // Nothing crosses the wall: the route climbs into the top row to get past column 2.
        if (w.position.x > 20.0f && w.position.x < 30.0f) {
            EXPECT_GE(w.position.y, 20.0f) << i;
        }
    }
}

TEST(NavMesh, NoPathToACellThatIsNotConnected) {
    HeightField field;
    field.columns = 5;
    field.hole = [](int c, int) { return c == 2; };
    TestMesh m(field.Triangles());
    const Route route = Search(m, NiPoint3(5, 5, 0), NiPoint3(45, 5, 0));
    EXPECT_FALSE(route.found);
    EXPECT_TRUE(route.points.empty());
}

// A strip of unit quads whose first cell, the upper triangle of quad 0, has one neighbour: a search
// seeded there pops the strip's cells one by one.
void ExpectPopsToReach(int quads, bool reachable) {
    HeightField field;
    field.columns = quads;
    field.size = 1.0f;
    TestMesh m(field.Triangles(), {-10.0f, static_cast<float>(quads) + 10.0f, -10.0f, 10.0f});
    NavCell* last = m.Cell(static_cast<uint32_t>(m.mesh.GetCellCount() - 1));
    NavCell* first = m.Cell(1);
    // The end lies on the first cell's left border, so no line of sight holds and the search runs.
    const NiPoint3 e(0.0f, 0.5f, 0.0f);
    const NiPoint3 s = last->GetCenter();
    NavPath path;
    EXPECT_EQ(m.mesh.SearchPath(path, s, last, e, first, 40.0f), reachable) << quads << " quads";
}

TEST(NavMesh, TheSearchStopsAfterEightThousandPops) {
    // 4000 quads: the start is the 8000th cell from the end; one more quad puts it beyond the limit.
    ExpectPopsToReach(4000, true);
    ExpectPopsToReach(4001, false);
}

TEST(NavMesh, AChainOfStaleEntryWallsEndsWithoutARoute) {
    // Three cells on the edge (0,0)-(10,0): cell 1's link points to cell 0, but cell 0's points to 2.
    TestMesh m({{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}},
                {{10, 0, 0}, {0, 0, 0}, {5, -10, 0}},
                {{0, 0, 0}, {10, 0, 0}, {5, 10, 8}}});
    NavPath path;
    EXPECT_FALSE(m.mesh.SearchPath(path, NiPoint3(5, 3, 0), m.Cell(0), NiPoint3(5, -3, 0), m.Cell(1), 40.0f));
    EXPECT_EQ(path.Size(), 0u);
}

TEST(NavMesh, ReachabilityInsideARectangle) {
    // A U: two arms joined by the top row, 40 quads of 100 units wide.
    HeightField field;
    field.columns = 40;
    field.rows = 3;
    field.size = 100.0f;
    field.hole = [](int c, int r) { return r < 2 && c > 0 && c < 39; };
    TestMesh m(field.Triangles(), {-1000, 5000, -1000, 1400});
    bool found = false;
    const NiPoint3 a(50, 50, 0), b(3950, 50, 0), near(50, 150, 0);
    NavCell* ca = m.mesh.FindCellBelow(a, found);
    NavCell* cb = m.mesh.FindCellBelow(b, found);
    NavCell* cn = m.mesh.FindCellBelow(near, found);

    // A rectangle over the whole U: reachable round the top row.
    EXPECT_TRUE(m.mesh.IsReachableInRect(a, ca, b, cb, 0, 4000, 0, 300, 40.0f));
    // Line of sight inside a small rectangle.
    EXPECT_TRUE(m.mesh.IsReachableInRect(a, ca, near, cn, 0, 100, 0, 200, 40.0f));
    // The arms' lower cells lie within 1100 of this rectangle but the top row does not: its cells are
    // dropped and the search runs dry.
    EXPECT_FALSE(m.mesh.IsReachableInRect(a, ca, b, cb, 0, 4000, -2000, -1000, 40.0f));
    // A start cell far from the rectangle fails at once.
    EXPECT_FALSE(m.mesh.IsReachableInRect(a, ca, b, cb, 2200, 2300, 0, 100, 40.0f));
}

TEST(NavPath, PruningLowersTheTestPointAcrossTheWallItLiesOn) {
    // One column of two quads of 10 units: cell 1 (upper triangle of quad 0) lies below the wall
    // y = 10, cell 2 (lower triangle of quad 1) above it. A way point on that wall labelled with cell
    // 2, as the search labels a wall's midpoint with the cell before it.
    HeightField field;
    field.rows = 2;
    TestMesh m(field.Triangles());
    NavCell* above = m.Cell(2);
    const NiPoint3 origin(8, 12, 0), middle(7, 11, 0), onWall(5, 10, 0);

    // Aimed at the wall itself, the walk crosses into cell 1 and stops there on its border: not
    // reached. Lowered by 0.0001 in y, the point lies inside cell 1 and the walk ends there.
    EXPECT_FALSE(m.mesh.WalkReachesCell(above, ToCellOrder(origin), above, ToCellOrder(onWall)));
    const NiPoint3 lowered(onWall.x, onWall.y - 0.0001f, onWall.z);
    EXPECT_TRUE(m.mesh.WalkReachesCell(above, ToCellOrder(origin), above, ToCellOrder(lowered)));

    // So the pruning, which lowers the point it tests, sees the way point on the wall.
    NavPath path;
    path.Setup(&m.mesh, ToCellOrder(origin), above, ToCellOrder(onWall), above);
    path.AppendWayPoint(ToCellOrder(middle), above);
    path.Close();
    ASSERT_EQ(path.Size(), 3u);
    EXPECT_EQ(path.FurthestVisibleWayPoint(0), 2u);
}

TEST(NavMesh, PathToTheBorderStopsAtTheLastCell) {
    HeightField field;
    field.columns = 3;
    TestMesh m(field.Triangles());
    bool found = false;
    const NiPoint3 s(2, 5, 0);
    NavCell* sc = m.mesh.FindCellBelow(s, found);
    NavPath path;
    NiPoint3 reached;
    NavCell* reachedCell = nullptr;
    ASSERT_TRUE(m.mesh.BuildPathToBorder(path, reached, reachedCell, s, sc, NiPoint3(80, 5, 0)));
    ASSERT_EQ(path.Size(), 2u);
    EXPECT_GT(reached.x, 20.0f);
    EXPECT_LT(reached.x, 30.0f);
    // Both way points are the reached point, in world order.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(path.At(i).position.x, reached.x);
        EXPECT_EQ(path.At(i).position.y, reached.y);
        EXPECT_EQ(path.At(i).position.z, reached.z);
    }
    EXPECT_EQ(path.At(0).cell, sc);
    EXPECT_EQ(path.At(1).cell, reachedCell);
}

}  // namespace
