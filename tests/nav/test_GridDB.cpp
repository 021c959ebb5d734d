// The spatial grids: table sizes, cell lookups, triangle rasterisation, sectors and visit stamps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "nav/NavCell.h"
#include "nav/NavMeshDB.h"
#include "nav/WorldDB.h"
#include "tests/nav/MeshFixtures.h"

namespace {

using GFX::NavMeshDB;
using GFX::Rect2D;

// The (column, row) of every cell in a list.
std::vector<std::pair<int, int>> Positions(const NavMeshDB& grid, const std::vector<GFX::GridDBCell*>& cells) {
    // Keeps the list's order and repeats, so comparing the result with a literal checks both as
    // well as the cells themselves.
    std::vector<std::pair<int, int>> out;
    for (GFX::GridDBCell* cell : cells)
        for (int c = 0; c < grid.GetColumns(); ++c)
            for (int r = 0; r < grid.GetRows(); ++r)
                if (grid.CellAt(c, r) == cell)
                    out.emplace_back(c, r);
    return out;
}

using Cells = std::vector<std::pair<int, int>>;

TEST(GridDB, TableSizeIsTheCeilingOfTheSpan) {
    struct Case {
        float width;
        int columns;
    };
    // 1600 / 800 is exactly 2 columns, while the extra 0.5 needs a third. A width of 0 gives no
    // column, though the height still gives one row.
    for (const Case& c : {Case{1600.0f, 2}, Case{1600.5f, 3}, Case{800.0f, 1}, Case{0.0f, 0}}) {
        NavMeshDB grid;
        grid.SetBounds({0.0f, c.width, 0.0f, 800.0f}, 800.0f);
        EXPECT_EQ(grid.GetColumns(), c.columns) << c.width;
        EXPECT_EQ(grid.GetRows(), 1);
    }
}

TEST(GridDB, GetCellIsHalfOpenAndClampsTheLastCell) {
    NavMeshDB grid;
    grid.SetBounds({-1000.0f, 1400.0f, 0.0f, 1600.0f}, 800.0f);
    GFX::GridDBCell* cell = nullptr;
    // Three columns of 800 cover -1000 to 1400. The upper end 1400 belongs to none of them, and
    // the inner border point x = -200, y = 800 belongs to the cell on its higher side, (1, 1).
    EXPECT_FALSE(grid.GetCell(1400.0f, 10.0f, cell));
    ASSERT_TRUE(grid.GetCell(-1000.0f, 10.0f, cell));
    EXPECT_EQ(cell, grid.CellAt(0, 0));
    ASSERT_TRUE(grid.GetCell(-200.0f, 800.0f, cell));
    EXPECT_EQ(cell, grid.CellAt(1, 1));

    // Just below maxX the scaled offset rounds up to the column count.
    const float hair = std::nextafter(1400.0f, 0.0f);
    // Proves the premise first: the offset comes out as column 3 although the last column is 2, so
    // without the clamp the lookup would leave the table.
    ASSERT_EQ(std::floor((hair + 1000.0f) * (1.0f / 800.0f)), 3.0f);
    ASSERT_TRUE(grid.GetCell(hair, 10.0f, cell));
    EXPECT_EQ(cell, grid.CellAt(2, 0));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(grid.GetCell(nan, 10.0f, cell));
    EXPECT_FALSE(grid.GetCell(1e30f, nan, cell));
}

TEST(GridDB, GetCellsInRectClampsAndTouchingCounts) {
    struct Case {
        const char* what;
        Rect2D sector;
        Rect2D query;
        Cells expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A touching bound is judged by the cell it falls in: 1600 / 800 would be column 2, which a
    // width of 1600 lacks, but a width of 1700 has three columns and 1700 / 800 = 2.125 lands in
    // the last.
    const Case cases[] = {
        {"inside", {0, 1600, 0, 1600}, {100, 900, 100, 200}, {{0, 0}, {1, 0}}},
        {"touches min x from outside", {0, 1600, 0, 1600}, {-50, 0, 900, 1000}, {{0, 1}}},
        {"touches max x, whole cells", {0, 1600, 0, 1600}, {1600, 1700, 100, 200}, {}},
        {"touches max x, part cell", {0, 1700, 0, 1600}, {1700, 1800, 100, 200}, {{2, 0}}},
        {"covers all", {0, 1600, 0, 800}, {-inf, inf, -inf, inf}, {{0, 0}, {1, 0}}},
        {"not a number", {0, 1600, 0, 800}, {nan, nan, 0, 10}, {}},
        {"huge", {0, 1600, 0, 800}, {1e30f, 2e30f, 0, 10}, {}},
    };
    for (const Case& c : cases) {
        NavMeshDB grid;
        grid.SetBounds(c.sector, 800.0f);
        std::vector<GFX::GridDBCell*> cells;
        EXPECT_EQ(grid.GetCellsInRect(c.query, cells), !c.expected.empty()) << c.what;
        EXPECT_EQ(Positions(grid, cells), c.expected) << c.what;
    }
}

TEST(GridDB, TriangleRasterisationKeepsCellsItsAreaReaches) {
    NavMeshDB grid;
    grid.SetBounds({0, 2400, 0, 2400}, 800.0f);
    struct Case {
        const char* what;
        NavVec2 p0, p1, p2;
        Cells expected;
    };
    // Across the corner, the long edge from (700, 700) to (900, 850) passes x = 800 at y = 775,
    // below the corner, so cell (0, 1), which starts at y = 800, is left out. The bounding box
    // alone would have kept it.
    const Case cases[] = {
        {"inside one cell", {100, 100}, {300, 100}, {200, 300}, {{0, 0}}},
        // Counter-clockwise around the corner (800, 800); its bounding box is four cells but the cell
        // above-left lies beyond the long edge.
        {"across a corner", {700, 700}, {900, 700}, {900, 850}, {{0, 0}, {1, 0}, {1, 1}}},
        // The long edge runs through the corner: the closed square above-left touches it.
        {"edge through a corner", {700, 700}, {900, 700}, {900, 900}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"zero-length edge separates nothing", {700, 700}, {700, 700}, {900, 900}, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"outside the grid", {-500, -500}, {-400, -500}, {-400, -400}, {}},
    };
    for (const Case& c : cases) {
        std::vector<GFX::GridDBCell*> cells;
        EXPECT_EQ(grid.GetCellsOverlappingTriangle(c.p0, c.p1, c.p2, cells, false), !c.expected.empty()) << c.what;
        EXPECT_EQ(Positions(grid, cells), c.expected) << c.what;
    }

    // skipEmpty leaves out cells that hold nothing yet.
    grid.AddTriangle(7, {100, 100}, {300, 100}, {200, 300});
    std::vector<GFX::GridDBCell*> cells;
    grid.GetCellsOverlappingTriangle({900, 900}, {1000, 900}, {1000, 1000}, cells, true);
    EXPECT_TRUE(cells.empty());
    grid.GetCellsOverlappingTriangle({700, 700}, {900, 700}, {900, 850}, cells, true);
    EXPECT_EQ(Positions(grid, cells), (Cells{{0, 0}}));
}

TEST(GridDB, AbsurdBoundsBuildNoTable) {
    for (const float width : {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        NavMeshDB grid;
        grid.SetBounds({0.0f, width, 0.0f, 800.0f}, 800.0f);
        // The product is 0 when either count is, so the check doesn't depend on which one an
        // unusable width empties. The lookups must then fail instead of reading a table.
        EXPECT_EQ(grid.GetColumns() * grid.GetRows(), 0) << width;
        GFX::GridDBCell* cell = nullptr;
        EXPECT_FALSE(grid.GetCell(10.0f, 10.0f, cell));
        std::vector<GFX::GridDBCell*> cells;
        EXPECT_FALSE(grid.GetCellsInRect({0, 10, 0, 10}, cells));
    }
}

TEST(WorldDB, FindSectorIsStrictWhileTheGridIsHalfOpen) {
    GFX::WorldDB db;
    db.AddSectorRect({0, 1600, 0, 1600}, 800.0f, 800.0f);
    db.AddSectorRect({1000, 3000, 0, 1600}, 800.0f, 800.0f);
    // x = 0 lies on the sector's edge, which FindSector counts as outside. The sector's own grid
    // takes the same point, since its lower bounds are inclusive.
    EXPECT_EQ(db.FindSector(0.0f, 10.0f), -1);
    GFX::GridDBCell* cell = nullptr;
    EXPECT_TRUE(db.GetSector(0).navDB.GetCell(0.0f, 10.0f, cell));
    EXPECT_EQ(db.FindSector(1200.0f, 10.0f), 0);  // the first of two overlapping sectors
    EXPECT_EQ(db.FindSector(2000.0f, 10.0f), 1);
    EXPECT_EQ(db.FindSector(5000.0f, 10.0f), -1);
    EXPECT_FALSE(db.AddSector(nullptr));
    EXPECT_EQ(db.GetSectorCount(), 2u);
}

// Two quads of two triangles each, filed in a database of one sector.
class TwoQuads : public ::testing::Test {
protected:
    // The quads span x from 0 to 20 and y from 0 to 10 at height 0. Triangles 0 and 1 make quad 0,
    // triangles 2 and 3 make quad 1; the tests below name them by these numbers.
    TwoQuads() : mesh_(Field().Triangles(), {-800, 800, -800, 800}) {}

    static navtest::HeightField Field() {
        navtest::HeightField f;
        f.columns = 2;
        f.size = 10.0f;
        return f;
    }

    navtest::TestMesh mesh_;
};

TEST_F(TwoQuads, TrianglesSpanningSectorsAreFiledInEach) {
    GFX::WorldDB db;
    db.AddSectorRect({-800, 5, -800, 800}, 800.0f, 800.0f);
    db.AddSectorRect({5, 800, -800, 800}, 800.0f, 800.0f);
    db.AddTriangles(false, mesh_.mesh.GetCells());
    std::vector<uint32_t> left, right;
    db.QueryRect(0, {-800, 4, -800, 800}, left);
    db.QueryRect(0, {6, 800, -800, 800}, right);
    EXPECT_EQ(left, (std::vector<uint32_t>{0, 1}));         // quad 0 lies up to x = 10
    EXPECT_EQ(right, (std::vector<uint32_t>{0, 1, 2, 3}));  // quad 0 touches x >= 5 too
    // The count is shared by the sectors, so a triangle filed in two of them still counts once.
    EXPECT_EQ(db.GetNavShared().count, 4u);
}

TEST_F(TwoQuads, VisitGenerationsReportEachTriangleOnce) {
    std::vector<uint32_t> found;
    const Rect2D all{-100, 100, -100, 100};
    // Mode 0 starts a new generation, so the second query reports the same four triangles again: 4
    // + 4 = 8.
    mesh_.db.QueryRect(0, all, found);
    mesh_.db.QueryRect(0, all, found);
    EXPECT_EQ(found.size(), 8u);

    found.clear();
    mesh_.db.QueryRect(0, all, found);
    mesh_.db.QueryRect(2, all, found);
    mesh_.db.QueryRect(1, all, found);  // any non-zero mode keeps the generation
    EXPECT_EQ(found.size(), 4u);

    std::vector<NiPoint3> hits;
    found.clear();
    // The queries above already stamped the triangles in the current generation, so mode 1 finds
    // nothing here; mode 0 starts a new one and finds the triangle under the point.
    EXPECT_FALSE(mesh_.db.QueryPoint(1, NiPoint3(5, 2, 5), 100.0f, found, hits, true));
    EXPECT_TRUE(mesh_.db.QueryPoint(0, NiPoint3(5, 2, 5), 100.0f, found, hits, true));
    found.clear();
    EXPECT_FALSE(mesh_.db.QueryPoint(2, NiPoint3(5, 2, 5), 100.0f, found, hits, true));
}

TEST_F(TwoQuads, PointQueryRadiusAndDirection) {
    // (3, 1) lies in triangle 0 of quad 0 only.
    struct Case {
        float z;
        float radius;
        bool downward;
        bool hit;
    };
    const Case cases[] = {
        {5.0f, 5.0f, true, true},    // exactly at the radius
        {5.0f, 4.99f, true, false},  // just beyond it
        {5.0f, 5.0f, false, false},  // looking up from above
        {-5.0f, 5.0f, false, true},  // looking up from below
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> found;
        std::vector<NiPoint3> hits;
        EXPECT_EQ(mesh_.db.QueryPoint(0, NiPoint3(3, 1, c.z), c.radius, found, hits, c.downward), c.hit) << c.z;
        if (c.hit) {
            ASSERT_EQ(found, (std::vector<uint32_t>{0}));
            EXPECT_FLOAT_EQ(hits[0].z, 0.0f);
        }
    }

    // An impassable triangle is left out, and stamped all the same.
    mesh_.Cell(0)->passable = 0;
    std::vector<uint32_t> found;
    std::vector<NiPoint3> hits;
    EXPECT_FALSE(mesh_.db.QueryPoint(0, NiPoint3(3, 1, 5), 10.0f, found, hits, true));
    EXPECT_EQ(mesh_.db.GetNavShared().stamps[0], mesh_.db.GetNavShared().current);
}

TEST_F(TwoQuads, StampsWrapAfterTheLastGeneration) {
    GFX::NavMeshSharedData& shared = mesh_.db.GetNavShared();
    shared.current = 1;
    std::vector<uint32_t> found;
    mesh_.db.QueryRect(0, {-100, 100, -100, 100}, found);  // generation 2 stamps all four
    uint32_t g = 0;
    // Generation 2 plus 9997 new ones gives 9999, the last. The next wraps to 1 and must clear the
    // stamps: the 2s left by the query would otherwise make the triangles look visited once the
    // count came back to 2.
    for (int i = 0; i < 9997; ++i)
        g = shared.NewStamp();
    EXPECT_EQ(g, 9999u);
    EXPECT_EQ(shared.stamps[0], 2u);
    EXPECT_EQ(shared.NewStamp(), 1u);
    for (uint32_t i = 0; i < shared.count; ++i)
        EXPECT_EQ(shared.stamps[i], 0u);
    found.clear();
    // Mode 2 keeps generation 1, which no cleared stamp equals, so all four are reported.
    mesh_.db.QueryRect(2, {-100, 100, -100, 100}, found);
    EXPECT_EQ(found.size(), 4u);
}

}  // namespace
