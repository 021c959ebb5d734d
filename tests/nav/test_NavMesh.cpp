// Navigation cells and the mesh: geometry, links, the cell under and nearest to a point, and the
// straight walks.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nav/NavMesh.h"
#include "tests/nav/MeshFixtures.h"

namespace {

using navtest::HeightField;
using navtest::TestMesh;
using navtest::Triangle;

NavCell MakeCell(const NiPoint3& a, const NiPoint3& b, const NiPoint3& c) {
    NavCell cell(ToCellOrder(a), ToCellOrder(b), ToCellOrder(c));
    cell.Init();
    return cell;
}

// World (x, y) as a point of the cell plane.
NavVec2 Flat(float x, float y) { return {y, x}; }

TEST(NavCell, KeepsVectorsInCellOrder) {
    const NavCell cell = MakeCell({10, 20, 30}, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(cell.vertex[0].x, 20.0f);
    EXPECT_EQ(cell.vertex[0].y, 30.0f);
    EXPECT_EQ(cell.vertex[0].z, 10.0f);

    const NiPoint3 centre = MakeCell({0, 0, 0}, {3, 0, 0}, {0, 3, 0}).GetCenter();
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
}

TEST(NavCell, PlaneHeightOnASlopeAndOnAWall) {
    // z = 0.5 x + 2
    const NavCell slope = MakeCell({0, 0, 2}, {10, 0, 7}, {0, 10, 2});
    EXPECT_FLOAT_EQ(slope.HeightAt(3.0f, 4.0f), 4.0f);  // world (4, 3)
    EXPECT_NEAR(Length(slope.planeNormal), 1.0f, 1e-6f);

    const NavCell wall = MakeCell({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    EXPECT_EQ(wall.HeightAt(1.0f, 1.0f), 0.0f);
    const NavCell degenerate = MakeCell({1, 1, 1}, {1, 1, 1}, {2, 2, 2});
    EXPECT_EQ(Length(degenerate.planeNormal), 0.0f);
}

TEST(NavCell, ContainmentFollowsTheWinding) {
    NavCell ccw = MakeCell({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    NavCell cw = MakeCell({0, 0, 0}, {0, 10, 0}, {10, 0, 0});
    EXPECT_TRUE(ccw.Contains2D(Flat(2, 2)));
    EXPECT_FALSE(ccw.Contains2D(Flat(8, 8)));
    for (const NavVec2& p : {Flat(2, 2), Flat(1, 1), Flat(0.5f, 8)})
        EXPECT_FALSE(cw.Contains2D(p));

    // On an edge: contained, but a trace ending there does not end inside; it leaves through it.
    EXPECT_TRUE(ccw.Contains2D(Flat(5, 0)));
    NavCell* next = nullptr;
    uint32_t wall = 7;
    EXPECT_EQ(ccw.TracePath(EdgeLine(Flat(2, 2), Flat(5, 0)), next, wall, nullptr), NavCell::kLeaves);
    EXPECT_EQ(wall, 0u);
    EXPECT_EQ(ccw.TracePath(EdgeLine(Flat(2, 2), Flat(3, 3)), next, wall, nullptr), NavCell::kEndsInside);
    EXPECT_EQ(ccw.TracePath(EdgeLine(Flat(2, 2), Flat(2, -5)), next, wall, nullptr), NavCell::kLeaves);
    EXPECT_EQ(wall, 0u);
}

TEST(EdgeLine, CrossingKinds) {
    struct Case {
        NavVec2 c, d;
        int result;
    };
    const Case cases[] = {
        {{0.5f, -1}, {0.5f, 1}, EdgeLine::kSegmentsCross},
        {{2, -1}, {2, 1}, EdgeLine::kCrossesOther},
        {{0.5f, 1}, {0.5f, 2}, EdgeLine::kOtherCrosses},
        {{0, 1}, {1, 1}, EdgeLine::kParallel},
        {{2, 0}, {3, 0}, EdgeLine::kCollinear},
        {{3, 1}, {3, 2}, EdgeLine::kCrossOutside},
    };
    const EdgeLine line({0, 0}, {1, 0});
    for (const Case& c : cases) {
        NavVec2 at{-7, -7};
        EXPECT_EQ(line.Crossing(EdgeLine(c.c, c.d), &at), c.result) << c.c.x << "," << c.c.y;
        if (c.result == EdgeLine::kSegmentsCross) {
            EXPECT_FLOAT_EQ(at.x, 0.5f);
            EXPECT_FLOAT_EQ(at.y, 0.0f);
        }
        if (c.result == EdgeLine::kParallel || c.result == EdgeLine::kCollinear) {
            EXPECT_EQ(at.x, -7.0f);
        }
    }
}

TEST(NavCell, PullInsideAndProject) {
    // Centroid at world (2, 2); the border toward world (2, -10) lies at world y = 0.
    NavCell cell = MakeCell({0, 0, 0}, {6, 0, 0}, {0, 6, 0});
    NavVec2 outside = Flat(2, -10);
    EXPECT_TRUE(cell.PullInside(outside));
    EXPECT_FLOAT_EQ(outside.x, 2.0f + 0.9f * (0.0f - 2.0f));  // world y
    EXPECT_FLOAT_EQ(outside.y, 2.0f);                         // world x

    NavVec2 inside = Flat(1, 1);
    EXPECT_FALSE(cell.PullInside(inside));
    EXPECT_EQ(inside.x, 1.0f);

    NavCell slope = MakeCell({0, 0, 2}, {10, 0, 7}, {0, 10, 2});
    const NiPoint3 projected = slope.ProjectPoint(NiPoint3(4, 3, 50));
    EXPECT_FLOAT_EQ(projected.x, 4.0f);
    EXPECT_FLOAT_EQ(projected.y, 3.0f);
    EXPECT_FLOAT_EQ(projected.z, 4.0f);
}

TEST(NavCell, TouchesRectWidensByEleventHundred) {
    const NavCell cell = MakeCell({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    EXPECT_TRUE(cell.TouchesRect(1100.0f, 1200.0f, 0.0f, 5.0f));
    EXPECT_FALSE(cell.TouchesRect(1110.5f, 1200.0f, 0.0f, 5.0f));
    EXPECT_TRUE(cell.TouchesRect(-2000.0f, -1100.0f, -1100.0f, -1090.0f));
    EXPECT_FALSE(cell.TouchesRect(-2000.0f, -1100.5f, 0.0f, 5.0f));
    // Only vertices count: a rectangle well inside a huge triangle does not touch it.
    const NavCell huge = MakeCell({-10000, -10000, 0}, {10000, -10000, 0}, {0, 10000, 0});
    EXPECT_FALSE(huge.TouchesRect(0, 1, 0, 1));
}

TEST(NavMesh, CellsAndLinksOfAHandMadeMesh) {
    // Two quads side by side: triangles 0, 1 (quad 0) and 2, 3 (quad 1).
    HeightField field;
    field.columns = 2;
    TestMesh m(field.Triangles());
    ASSERT_EQ(m.mesh.GetCellCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.Cell(i)->id, i);
        EXPECT_EQ(m.Cell(i)->passable, 1);
    }
    // In a quad, the lower triangle's diagonal (edge 2) meets the upper one's edge 0; quad 0's lower
    // triangle shares its right side (edge 1) with quad 1's upper triangle (edge 2).
    EXPECT_EQ(m.Cell(0)->Link(2), m.Cell(1));
    EXPECT_EQ(m.Cell(1)->Link(0), m.Cell(0));
    EXPECT_EQ(m.Cell(0)->Link(1), m.Cell(3));
    EXPECT_EQ(m.Cell(3)->Link(2), m.Cell(0));
    EXPECT_EQ(m.Cell(0)->Link(0), nullptr);
    EXPECT_EQ(m.Cell(1)->Link(1), nullptr);
    EXPECT_EQ(m.Cell(2)->Link(1), nullptr);

    // Relinking a consistent mesh changes nothing.
    NavCell* before[4][3];
    for (uint32_t i = 0; i < 4; ++i)
        for (int e = 0; e < 3; ++e)
            before[i][e] = m.Cell(i)->Link(e);
    m.mesh.ConnectCells(0);
    for (uint32_t i = 0; i < 4; ++i)
        for (int e = 0; e < 3; ++e)
            EXPECT_EQ(m.Cell(i)->Link(e), before[i][e]);
}

TEST(NavMesh, LinksNeedBitEqualVertices) {
    const float nudged = std::nextafter(10.0f, 11.0f);
    TestMesh m({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{0, 0, 0}, {nudged, 10, 0}, {0, 10, 0}}});
    EXPECT_EQ(m.Cell(0)->Link(2), nullptr);
    EXPECT_EQ(m.Cell(1)->Link(0), nullptr);
    // A departure from linking by equal bits, on purpose: -0.0 and +0.0 count as one vertex, since
    // splitting the mesh along a seam through a zero coordinate would be a plainly wrong result.
    TestMesh signedZero({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {{-0.0f, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
    EXPECT_EQ(signedZero.Cell(0)->Link(2), signedZero.Cell(1));
}

TEST(NavMesh, AThirdCellOnOneEdgeOverwritesTheNeighboursLink) {
    TestMesh m({{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}},
                {{10, 0, 0}, {0, 0, 0}, {5, -10, 0}},
                {{0, 0, 0}, {10, 0, 0}, {5, 10, 8}}});
    EXPECT_EQ(m.Cell(0)->Link(0), m.Cell(2));  // taken over by the later request
    EXPECT_EQ(m.Cell(1)->Link(0), m.Cell(0));  // one-sided now
    EXPECT_EQ(m.Cell(2)->Link(0), m.Cell(0));
}

// Cells at ground level, and a shelf over part of them at height 50.
class StackedMesh : public ::testing::Test {
protected:
    StackedMesh() : m_(Triangles()) {}

    static std::vector<Triangle> Triangles() {
        HeightField ground;
        ground.columns = 4;
        ground.rows = 4;
        HeightField shelf = ground;
        shelf.columns = 2;
        shelf.height = [](float, float) { return 50.0f; };
        std::vector<Triangle> all = ground.Triangles();
        for (const Triangle& t : shelf.Triangles())
            all.push_back(t);
        return all;
    }

    TestMesh m_;
};

TEST_F(StackedMesh, TheCellBelowIsTheOneNearestInHeight) {
    bool found = false;
    NavCell* low = m_.mesh.FindCellBelow(NiPoint3(3, 1, 10), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(low->id, 0u);
    NavCell* high = m_.mesh.FindCellBelow(NiPoint3(3, 1, 45), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(high->id, 32u);

    NavCell* cell = nullptr;
    const NiPoint3 onShelf = m_.mesh.LocatePoint(NiPoint3(3, 1, 70), cell, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(cell->id, 32u);
    EXPECT_FLOAT_EQ(onShelf.z, 50.0f);

    // Beside the mesh: nothing below; the nearest cell is the one with the closest centroid.
    EXPECT_EQ(m_.mesh.FindCellBelow(NiPoint3(-50, 5, 0), found), nullptr);
    EXPECT_FALSE(found);
    NavCell* nearest = m_.mesh.NearestCell(NiPoint3(-50, 5, 0), found);
    ASSERT_TRUE(found);
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->id, 1u);  // quad (0, 0), upper triangle
}

TEST_F(StackedMesh, NearestCellGivesUpAfterNineSquares) {
    bool found = true;
    // The grid cells within 96 units of this point hold no triangle.
    EXPECT_EQ(m_.mesh.NearestCell(NiPoint3(-1700, -1700, 0), found), nullptr);
    EXPECT_FALSE(found);
}

TEST(NavMesh, AClockwiseTriangleUnderThePointIsNotFound) {
    TestMesh m({{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}});
    bool found = true;
    NavCell* cell = nullptr;
    const NiPoint3 p(2, 2, 5);
    const NiPoint3 located = m.mesh.LocatePoint(p, cell, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(located.z, 5.0f);
    NiPoint3 projected;
    EXPECT_FALSE(m.mesh.FindCell(p, projected, cell));
}

// A strip of 6 quads with a hole at quad 3 of a 6 x 2 field: row 0 is cut, row 1 goes round.
class HoledMesh : public ::testing::Test {
protected:
    HoledMesh() : m_(Field().Triangles()) {}

    static HeightField Field() {
        HeightField f;
        f.columns = 6;
        f.rows = 2;
        f.hole = [](int c, int r) { return c == 3 && r == 0; };
        return f;
    }

    NavCell* Below(float x, float y) {
        bool found = false;
        NavCell* cell = m_.mesh.FindCellBelow(NiPoint3(x, y, 0), found);
        EXPECT_TRUE(found) << x << "," << y;
        return cell;
    }

    TestMesh m_;
};

TEST_F(HoledMesh, StraightWalks) {
    const NavVec3 a = ToCellOrder(NiPoint3(3, 1, 0));
    const NavVec3 b = ToCellOrder(NiPoint3(25, 4, 0));
    const NavVec3 c = ToCellOrder(NiPoint3(55, 4, 0));
    const NavVec3 high = ToCellOrder(NiPoint3(3, 15, 0));
    const NavVec3 highFar = ToCellOrder(NiPoint3(56, 15, 0));
    NavCell* ca = Below(3, 1);
    NavCell* cb = Below(25, 4);
    NavCell* cc = Below(55, 4);

    EXPECT_TRUE(m_.mesh.HasClearLine(ca, a, ca, a));
    EXPECT_TRUE(m_.mesh.HasClearLine(ca, a, cb, b));
    EXPECT_FALSE(m_.mesh.HasClearLine(ca, a, cc, c));  // across the hole
    EXPECT_FALSE(m_.mesh.HasClearLine(ca, a, cc, b));  // ends in another cell
    EXPECT_TRUE(m_.mesh.HasClearLine(Below(3, 15), high, Below(56, 15), highFar));

    EXPECT_TRUE(m_.mesh.WalkReachesCell(ca, a, cb, b));
    EXPECT_TRUE(m_.mesh.WalkReachesCell(ca, a, Below(15, 4), b));  // passes through it
    EXPECT_FALSE(m_.mesh.WalkReachesCell(ca, a, cc, c));

    NiPoint3 reached;
    NavCell* reachedCell = nullptr;
    EXPECT_TRUE(m_.mesh.ClampMotionToMesh(NiPoint3(3, 1, 0), ca, NiPoint3(25, 4, 0), reached, reachedCell));
    EXPECT_EQ(reachedCell, cb);
    EXPECT_FLOAT_EQ(reached.x, 25.0f);
    EXPECT_FALSE(m_.mesh.ClampMotionToMesh(NiPoint3(3, 1, 0), ca, NiPoint3(55, 4, 0), reached, reachedCell));
    EXPECT_EQ(reachedCell, Below(29, 1));  // the last cell before the hole
    EXPECT_LE(reached.x, 30.0f);
    EXPECT_GT(reached.x, 20.0f);
}

TEST(NavMesh, WalksAlongASharedEdgeOfThreeCellsEnd) {
    // Three cells on the edge (0,0)-(10,0): every walk from a point on it must come back.
    TestMesh m({{{0, 0, 0}, {10, 0, 0}, {5, 10, 0}},
                {{10, 0, 0}, {0, 0, 0}, {5, -10, 0}},
                {{0, 0, 0}, {10, 0, 0}, {5, 10, 8}}});
    const NiPoint3 starts[] = {{5, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    const NiPoint3 ends[] = {{5, 5, 0}, {5, -5, 0}, {8, 0, 0}, {20, 0, 0}, {5, 30, 0}, {-3, 0, 0}};
    for (uint32_t s = 0; s < 3; ++s) {
        for (const NiPoint3& from : starts) {
            for (const NiPoint3& to : ends) {
                for (uint32_t e = 0; e < 3; ++e) {
                    m.mesh.HasClearLine(m.Cell(s), ToCellOrder(from), m.Cell(e), ToCellOrder(to));
                    m.mesh.WalkReachesCell(m.Cell(s), ToCellOrder(from), m.Cell(e), ToCellOrder(to));
                }
                NiPoint3 reached;
                NavCell* cell = nullptr;
                m.mesh.ClampMotionToMesh(from, m.Cell(s), to, reached, cell);
                EXPECT_NE(cell, nullptr);
            }
        }
    }
}

}  // namespace
