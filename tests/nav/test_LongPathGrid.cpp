// The long-range grid: cells of a point, border scans, nodes and their twins, components, the search
// over a terrain that covers the whole grid, smoothing and the written route.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nav/LongPath.h"
#include "nav/LongPathGrid.h"
#include "nav/Path.h"
#include "nav/PathModel.h"
#include "tests/nav/GridTerrain.h"

namespace {

using navtest::GridPoint;
using navtest::GridWorld;
using navtest::Triangle;

constexpr float kWidth = (LongPathGrid::kMaxX - LongPathGrid::kMinX) / LongPathGrid::kColumns;
constexpr float kHeight = (LongPathGrid::kMaxY - LongPathGrid::kMinY) / LongPathGrid::kRows;

// Being linear, this height holds (up to rounding) all over a flat triangle and not just at its
// corners, so the tests can expect Plane(x, y) under a point anywhere in a rectangle. The slopes
// differ in x and y, which makes swapped coordinates show in z.
float Plane(float x, float y) { return 0.002f * x - 0.003f * y + 5.0f; }

// The two counter-clockwise triangles of a rectangle on the plane.
void AddRectangle(std::vector<Triangle>& out, float x0, float x1, float y0, float y1) {
    const NiPoint3 a(x0, y0, Plane(x0, y0)), b(x1, y0, Plane(x1, y0));
    const NiPoint3 c(x1, y1, Plane(x1, y1)), d(x0, y1, Plane(x0, y1));
    out.push_back({a, b, c});
    out.push_back({a, c, d});
}

// Adds the step to the running sum instead of multiplying it by i: the two round differently in
// float, and the scan cases with a tolerance of 0 compare exactly with the midpoint of these
// values.
std::vector<float> Samples(float first, float step) {
    std::vector<float> s(1, first);
    for (int i = 1; i < LongPathGrid::kSamples; ++i)
        s.push_back(s.back() + step);
    return s;
}

// A null cell gives the cell count, one past the last valid index. For a cell of this grid the
// pointer difference is its row-major index, row * 10 + column.
size_t CellIndex(LongPathGrid& grid, const LongPathGridCell* cell) {
    return cell ? static_cast<size_t>(cell - &grid.GetCellAt(0)) : grid.GetCellCount();
}

TEST(LongPathGridCells, APointsCellCountsRowsDownFromTheTopAndStaysInsideTheMap) {
    LongPathGrid unbuilt;
    EXPECT_EQ(unbuilt.GetCell({0.0f, 0.0f}), nullptr);

    LongPathGrid grid;
    grid.Build(nullptr);
    ASSERT_EQ(grid.GetCellCount(), 100u);
    EXPECT_FLOAT_EQ(grid.GetCellWidth(), 5064.649f);
    EXPECT_FLOAT_EQ(grid.GetCellHeight(), 3954.15f);
    const float row3 = GridPoint(0.0f, 3.5f).y;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        NavVec2 p;
        int cell;  // -1: none
    } cases[] = {
        {"the top left corner", {LongPathGrid::kMinX, LongPathGrid::kMaxY}, 0},
        {"just inside the lower right corner", {LongPathGrid::kMaxX - 1.0f, LongPathGrid::kMinY + 1.0f}, 99},
        {"row 3 column 7", GridPoint(7.5f, 3.5f), 37},
        {"row 3, 100 left of the map", {LongPathGrid::kMinX - 100.0f, row3}, 30},
        {"row 3, 100 right of the map", {LongPathGrid::kMaxX + 100.0f, row3}, -1},
        {"row 3, more than a cell left of the map", {LongPathGrid::kMinX - 6000.0f, row3}, -1},
        {"100 above the map in column 4", {GridPoint(4.5f, 0.0f).x, LongPathGrid::kMaxY + 100.0f}, 4},
        {"below the map", {0.0f, LongPathGrid::kMinY - 1.0f}, -1},
        {"far off", {1e30f, -1e30f}, -1},
        {"not a number", {nan, 0.0f}, -1},
    };
    // Points a little left of the map or above it still get the border cell: 100 to the left is
    // about -0.02 of a column and counts as column 0, while 6000 to the left is about -1.18 and
    // gives none. To the right and below there is no such margin.
    for (const auto& c : cases) {
        LongPathGridCell* cell = grid.GetCell(c.p);
        EXPECT_EQ(cell ? static_cast<int>(CellIndex(grid, cell)) : -1, c.cell) << c.name;
    }
    // Cell origins are their top left corners.
    EXPECT_FLOAT_EQ(grid.GetCellAt(37).originX, GridPoint(7.0f, 3.0f).x);
    EXPECT_FLOAT_EQ(grid.GetCellAt(37).originY, GridPoint(7.0f, 3.0f).y);
}

// Ground strips across the right or the lower border of cell 0, and the nodes their scan gives.
TEST(LongPathGridScans, ABorderGetsOneNodeInTheMiddleOfEachWalkableStretch) {
    const float x1 = LongPathGrid::kMinX + kWidth;   // cell 0's right border line
    const float y1 = LongPathGrid::kMaxY - kHeight;  // its lower border line
    // Ten samples, a tenth of the border apart, begin on its first corner and end one step short
    // of the other, 0.9 of the way along. Full ground thus puts the node at 0.45 of the border and
    // not at its middle.
    const std::vector<float> down = Samples(LongPathGrid::kMaxY, -static_cast<float>(kHeight / 10.0));
    const std::vector<float> across = Samples(LongPathGrid::kMinX, static_cast<float>(kWidth / 10.0));
    const float beforeTop = LongPathGrid::kMaxY + 200.0f, pastBottom = y1 - 200.0f;
    const float beforeLeft = LongPathGrid::kMinX - 200.0f, pastRight = x1 + 200.0f;
    // Bisection leaves a stretch's end within 0.01 of the true one; rounding at these coordinates
    // adds a few units of 0.001.
    constexpr float kEdge = 0.015f;
    // A stretch that still holds at the last sample ends there, whatever ground lies beyond, and
    // ground first met at the last sample gives no node. Ends between samples are searched for,
    // hence the tolerance; where just one end is searched, half of its error reaches the midpoint,
    // as in kEdge / 2.
    const struct {
        const char* name;
        bool lower;
        std::vector<std::pair<float, float>> stretches;  // walkable, along the border, from-to
        std::vector<float> nodes;                        // expected, along the border
        float tolerance;
    } cases[] = {
        {"all ten samples walkable", false, {{beforeTop, pastBottom}}, {(down[0] + down[9]) * 0.5f}, 0.0f},
        {"walkable only at the last sample", false, {{down[9] + 100.0f, down[9] - 100.0f}}, {}, 0.0f},
        {"a stretch beginning and ending between samples",
         false,
         {{down[2] - 123.4f, down[6] - 200.7f}},
         {(down[2] - 123.4f + down[6] - 200.7f) * 0.5f},
         kEdge},
        {"a stretch beginning between samples and running past the last",
         false,
         {{down[3] - 77.7f, pastBottom}},
         {(down[3] - 77.7f + down[9]) * 0.5f},
         kEdge / 2},
        {"two stretches, top first",
         false,
         {{beforeTop, down[3] - 10.0f}, {down[5] - 10.0f, down[8] - 10.0f}},
         {(down[0] + down[3] - 10.0f) * 0.5f, (down[5] - 10.0f + down[8] - 10.0f) * 0.5f},
         kEdge},
        {"lower border: all ten samples", true, {{beforeLeft, pastRight}}, {(across[0] + across[9]) * 0.5f}, 0.0f},
        {"lower border: only the last sample", true, {{across[9] - 100.0f, across[9] + 100.0f}}, {}, 0.0f},
        {"lower border: a stretch beginning between samples",
         true,
         {{across[4] + 301.3f, pastRight}},
         {(across[4] + 301.3f + across[9]) * 0.5f},
         kEdge / 2},
        {"lower border: two stretches, left first",
         true,
         {{beforeLeft, across[2] + 55.0f}, {across[6] + 250.0f, across[7] + 250.0f}},
         {(across[0] + across[2] + 55.0f) * 0.5f, (across[6] + across[7] + 500.0f) * 0.5f},
         kEdge},
    };
    for (const auto& c : cases) {
        std::vector<Triangle> strips;
        // The strip reaches 150 to both sides of the border line. Stretches on the right border
        // run from high y to low y, so the ends are sorted first; AddRectangle would otherwise
        // wind its triangles clockwise.
        for (const auto& [from, to] : c.stretches) {
            if (c.lower)
                AddRectangle(strips, std::fmin(from, to), std::fmax(from, to), y1 - 150.0f, y1 + 150.0f);
            else
                AddRectangle(strips, x1 - 150.0f, x1 + 150.0f, std::fmin(from, to), std::fmax(from, to));
        }
        GridWorld world(strips);
        LongPathGrid grid;
        grid.Build(&world);
        const LongPathGridCell& cell = grid.GetCellAt(0);
        ASSERT_EQ(cell.nodes.size(), c.nodes.size()) << c.name;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            const LongPathNode& node = cell.nodes[i];
            EXPECT_EQ(node.side, c.lower ? LongPathNode::kLower : LongPathNode::kRight) << c.name;
            EXPECT_EQ(c.lower ? node.y : node.x, c.lower ? y1 : x1) << c.name;
            EXPECT_NEAR(c.lower ? node.x : node.y, c.nodes[i], c.tolerance) << c.name << ", node " << i;
            // Its ground: the picked terrain point under it, on the mesh.
            EXPECT_FLOAT_EQ(node.ground.x, node.x) << c.name;
            EXPECT_FLOAT_EQ(node.ground.y, node.y) << c.name;
            EXPECT_NEAR(node.ground.z, Plane(node.x, node.y), 0.01f) << c.name;
            EXPECT_GE(node.ground.cell, 0) << c.name;
        }
    }
}

// The search's open list keeps (cell, node) entries in the tie order of the other searches' heap.
TEST(LongPathGridScans, TheOpenListFindsAndRaisesTheEntryOfACellsNode) {
    // Ground along the whole right border of cell 0 gives that cell a node there and cell 1 its
    // twin, so both cells have a node 0 to queue.
    std::vector<Triangle> strip;
    AddRectangle(strip, LongPathGrid::kMinX + kWidth - 150.0f, LongPathGrid::kMinX + kWidth + 150.0f,
                 LongPathGrid::kMaxY - kHeight, LongPathGrid::kMaxY);
    GridWorld world(strip);
    LongPathGrid grid;
    grid.Build(&world);
    LongPathGridCell& left = grid.GetCellAt(0);
    LongPathGridCell& right = grid.GetCellAt(1);
    ASSERT_FALSE(left.nodes.empty());
    ASSERT_FALSE(right.nodes.empty());

    grid.SetupOpenList(7, &left);
    // An entry's cost is the cell's g + h, so both are set before the push: left enters with 6 and
    // right with 7, which puts right behind it.
    left.g = 5.0f;
    left.h = 1.0f;
    grid.PushOpen(&left, 0);
    right.g = 4.0f;
    right.h = 3.0f;
    grid.PushOpen(&right, 0);
    EXPECT_EQ(grid.FindOpenEntry(&left, 0), 0u);
    EXPECT_EQ(grid.FindOpenEntry(&right, 0), 1u);
    // The entry carries its own cost, so a changed g has to be followed by AdjustOpen. Right's
    // cost falls from 7 to 1 + 3 = 4 and it overtakes left's 6.
    right.g = 1.0f;
    grid.AdjustOpen(&right, 0);
    LongPathGrid::OpenEntry best = grid.PopOpen();
    EXPECT_EQ(best.cell, &right);
    EXPECT_EQ(best.node, 0u);
    EXPECT_FLOAT_EQ(best.cost, 4.0f);
    EXPECT_EQ(grid.FindOpenEntry(&right, 0), 1u);  // gone: the list's size
    grid.AdjustOpen(&right, 0);                    // nothing to adjust
    best = grid.PopOpen();
    EXPECT_EQ(best.cell, &left);
    EXPECT_FLOAT_EQ(best.cost, 6.0f);
    EXPECT_TRUE(grid.IsOpenListEmpty());
}

TEST(LongPathGridCells, ComponentsJoinUnderTheSmallerRoot) {
    LongPathGridCell cell;
    for (int i = 0; i < 5; ++i)
        cell.AddRightBorderNode(static_cast<float>(i), 0.0f, WayPoint{});
    // Joining takes the whole component along, not just the named node: 4 already has root 3 when
    // it is joined with 1, so node 3 moves to root 1 too. The last step joins {1, 3, 4} with {0,
    // 2} and leaves the single root 0.
    const struct {
        int a, b;
        std::vector<int16_t> roots;  // of nodes 0..4 afterwards
    } steps[] = {
        {3, 4, {0, 1, 2, 3, 3}}, {4, 1, {0, 1, 2, 1, 1}},   // joined through node 3: root 1 is smaller than 3
        {2, 0, {0, 1, 0, 1, 1}}, {-1, 2, {0, 1, 0, 1, 1}},  // an invalid index changes nothing
        {0, 7, {0, 1, 0, 1, 1}}, {4, 2, {0, 0, 0, 0, 0}},
    };
    for (const auto& s : steps) {
        cell.JoinComponents(s.a, s.b);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cell.FindComponent(i), s.roots[static_cast<size_t>(i)]) << s.a << "-" << s.b << ", node " << i;
    }
    // An invalid index comes back as it is, so comparing two results isn't enough to tell a shared
    // component: -1 equals -1, yet SameComponent refuses it.
    EXPECT_EQ(cell.FindComponent(-3), -3);
    EXPECT_EQ(cell.FindComponent(9), 9);
    EXPECT_FALSE(cell.SameComponent(0, 9));
    EXPECT_FALSE(cell.SameComponent(-1, -1));
    // Five nodes make 4 the last valid index. Invalid ones read as x = 0 and ground cell 0 instead
    // of reaching outside the list.
    EXPECT_EQ(cell.GetNodePosition(5).x, 0.0f);
    EXPECT_EQ(cell.GetNodeGroundPoint(-1).cell, 0);
    EXPECT_FALSE(cell.WalkTestToNode(nullptr, {0.0f, 0.0f}, 0, 10.0f, 10.0f));
}

// Nodes 0 and 2 coincide, so no walk joins them directly (one point counts as not connected), but
// each reaches node 1.
TEST(LongPathGridCells, NodesThatMeetOnlyThroughAThirdFormOneComponent) {
    std::vector<Triangle> ground;
    AddRectangle(ground, 0.0f, 1000.0f, 0.0f, 1000.0f);
    GridWorld world(ground);
    LongPathGridCell cell;
    // The origin is the top left corner and the cell extends down from it, so with a height of
    // 1000 it covers y from 0 to 1000, the same square as the ground.
    cell.originX = 0.0f;
    cell.originY = 1000.0f;
    cell.AddRightBorderNode(100.0f, 500.0f, WayPoint{});
    cell.AddRightBorderNode(900.0f, 500.0f, WayPoint{});
    cell.AddRightBorderNode(100.0f, 500.0f, WayPoint{});
    // These three walks are the premise: 0-1 and 1-2 hold and 0-2 fails, so BuildLinks can put
    // node 2 with node 0 only by way of node 1.
    ASSERT_TRUE(cell.WalkTestToNode(&world, cell.GetNodePosition(0), 1, 1000.0f, 1000.0f));
    ASSERT_TRUE(cell.WalkTestToNode(&world, cell.GetNodePosition(1), 2, 1000.0f, 1000.0f));
    ASSERT_FALSE(cell.WalkTestToNode(&world, cell.GetNodePosition(0), 2, 1000.0f, 1000.0f));
    cell.BuildLinks(&world, 1000.0f, 1000.0f);
    EXPECT_EQ(cell.FindComponent(1), 0);
    EXPECT_EQ(cell.FindComponent(2), 0);
}

// One grid over the terrain that covers the whole map, built once for the tests below.
class LongPathGridTerrain : public ::testing::Test {
protected:
    // The grid is shared state: searches write to its cells and raise its counter, and a test may
    // run alone or after others. The tests therefore read the counter before a walk and compare
    // with that, not with a fixed number.
    static void SetUpTestSuite() {
        terrain_ = new navtest::GridTerrain(navtest::MakeGridTerrain());
        world_ = new GridWorld(terrain_->field.Triangles());
        grid_ = new LongPathGrid;
        grid_->Build(world_);
    }
    static void TearDownTestSuite() {
        // Freed in the reverse order of creation, since the grid keeps the pointer to the world it
        // was built from.
        delete grid_;
        delete world_;
        delete terrain_;
    }

    static LongPathGridCell& Cell(int row, int column) {
        return grid_->GetCellAt(static_cast<size_t>(row * LongPathGrid::kColumns + column));
    }
    static std::vector<int> NodesOnSide(const LongPathGridCell& cell, uint32_t side) {
        std::vector<int> found;
        for (size_t i = 0; i < cell.nodes.size(); ++i)
            if (cell.nodes[i].side == side)
                found.push_back(static_cast<int>(i));
        return found;
    }
    static NiPoint3 Ground(const NavVec2& p) {
        WayPoint w{};
        EXPECT_TRUE(grid_->GetGroundPoint(w, p.x, p.y));
        return NiPoint3(w.x, w.y, w.z);
    }

    static navtest::GridTerrain* terrain_;
    static GridWorld* world_;
    static LongPathGrid* grid_;
};

navtest::GridTerrain* LongPathGridTerrain::terrain_ = nullptr;
GridWorld* LongPathGridTerrain::world_ = nullptr;
LongPathGrid* LongPathGridTerrain::grid_ = nullptr;

TEST_F(LongPathGridTerrain, EveryNodeHasItsTwinAcrossTheBorderInTheCellsOrder) {
    size_t total = 0;
    for (int r = 0; r < LongPathGrid::kRows; ++r) {
        for (int c = 0; c < LongPathGrid::kColumns; ++c) {
            LongPathGridCell& cell = Cell(r, c);
            const std::string at = "cell " + std::to_string(r) + "," + std::to_string(c);
            total += cell.nodes.size();
            // Right border top to bottom, lower border left to right, then the copies of the upper
            // neighbour's lower nodes and of the left neighbour's right nodes.
            const uint32_t rank[] = {2, 3, 0, 1};  // by side: upper, left, right, lower
            for (size_t i = 0; i < cell.nodes.size(); ++i) {
                const LongPathNode& n = cell.nodes[i];
                if (i > 0) {
                    const LongPathNode& before = cell.nodes[i - 1];
                    // Ranks that never fall keep the nodes of one side together and put the sides
                    // in order. The strict comparisons below also rule out two neighbouring
                    // entries at one place on a side.
                    ASSERT_LE(rank[before.side], rank[n.side]) << at << " node " << i;
                    if (before.side == n.side && (n.side == LongPathNode::kRight || n.side == LongPathNode::kLeft)) {
                        EXPECT_LT(n.y, before.y) << at << " node " << i;
                    }
                    if (before.side == n.side && (n.side == LongPathNode::kLower || n.side == LongPathNode::kUpper)) {
                        EXPECT_GT(n.x, before.x) << at << " node " << i;
                    }
                }
                // On its border: the grid's outer borders have none.
                switch (n.side) {
                    case LongPathNode::kRight:
                        EXPECT_EQ(n.x, cell.originX + grid_->GetCellWidth()) << at;
                        break;
                    case LongPathNode::kLeft:
                        EXPECT_EQ(n.x, cell.originX) << at;
                        break;
                    case LongPathNode::kUpper:
                        EXPECT_EQ(n.y, cell.originY) << at;
                        break;
                    case LongPathNode::kLower:
                        EXPECT_EQ(n.y, cell.originY - grid_->GetCellHeight()) << at;
                        break;
                }
                // Nothing lies beyond the last column and the last row. A node on the outer left
                // or upper border would be caught below, where a twin cell must exist one step
                // away.
                EXPECT_FALSE(c == LongPathGrid::kColumns - 1 && n.side == LongPathNode::kRight) << at;
                EXPECT_FALSE(r == LongPathGrid::kRows - 1 && n.side == LongPathNode::kLower) << at;
                // The twin: across the border, at the same place with the same ground, naming this one.
                ASSERT_NE(n.twinCell, nullptr) << at << " node " << i;
                // These two checks are ASSERTs because the next line indexes the twin's node list,
                // which must not happen with a null cell or a bad index.
                ASSERT_TRUE(n.twinCell->IsValidNode(n.twinIndex)) << at << " node " << i;
                const LongPathNode& twin = n.twinCell->nodes[n.twinIndex];
                EXPECT_EQ(twin.twinCell, &cell) << at << " node " << i;
                EXPECT_EQ(twin.twinIndex, i) << at << " node " << i;
                EXPECT_EQ(twin.x, n.x);
                EXPECT_EQ(twin.y, n.y);
                EXPECT_EQ(twin.ground.cell, n.ground.cell);
                EXPECT_EQ(twin.ground.z, n.ground.z);
                const uint32_t opposite[] = {LongPathNode::kLower, LongPathNode::kRight, LongPathNode::kLeft,
                                             LongPathNode::kUpper};
                EXPECT_EQ(twin.side, opposite[n.side]) << at << " node " << i;
                // Steps in the row-major cell list: from cell (2, 3), index 23, the right
                // neighbour is 24 and the one below is 33.
                const int step = n.side == LongPathNode::kRight   ? 1
                                 : n.side == LongPathNode::kLeft  ? -1
                                 : n.side == LongPathNode::kLower ? 10
                                                                  : -10;
                EXPECT_EQ(static_cast<int>(CellIndex(*grid_, n.twinCell)), r * 10 + c + step) << at;
                // Its ground: the terrain point under it, on the mesh.
                EXPECT_NEAR(n.ground.x, n.x, 0.01f) << at << " node " << i;
                EXPECT_NEAR(n.ground.y, n.y, 0.01f) << at << " node " << i;
                EXPECT_NEAR(n.ground.z, world_->GetPathModel()->GetHeight(n.x, n.y), 0.05f) << at << " node " << i;
                EXPECT_GE(n.ground.cell, 0) << at;
            }
        }
    }
    // A crossing counts twice, once in either cell. The bound also keeps the test from passing on
    // a grid without nodes, where the loops above would check nothing.
    EXPECT_GT(total, 300u);
}

TEST_F(LongPathGridTerrain, ComponentsFollowWhatTheMeshConnectsInsideTheCell) {
    // The split cell: every node on the wall's side of a node shares its component, and no other.
    LongPathGridCell& split = Cell(terrain_->splitRow, terrain_->splitColumn);
    // The wall overshoots this cell above and below, so no way round it lies inside the cell, and
    // comparing a node's x with the wall's is enough to tell its component.
    const float wall = terrain_->splitWallX;
    int left = 0, right = 0;
    for (size_t i = 0; i < split.nodes.size(); ++i) {
        const bool west = split.nodes[i].x < wall;
        (west ? left : right) += 1;
        for (size_t j = 0; j < split.nodes.size(); ++j)
            EXPECT_EQ(split.SameComponent(static_cast<int>(i), static_cast<int>(j)), west == (split.nodes[j].x < wall))
                << i << " " << j;
    }
    // With three nodes on either side, both the pairs that must match and the pairs that must not
    // were really compared.
    EXPECT_GE(left, 3);
    EXPECT_GE(right, 3);

    // A wall across the border between (2,2) and (2,3): a stretch on each side of it, and the cells
    // connect them round the wall's ends.
    const std::vector<int> crossing = NodesOnSide(Cell(2, 2), LongPathNode::kRight);
    ASSERT_EQ(crossing.size(), 2u);
    EXPECT_TRUE(Cell(2, 2).SameComponent(crossing[0], crossing[1]));
    EXPECT_EQ(NodesOnSide(Cell(6, 7), LongPathNode::kLower).size(), 2u);

    // A border without ground at its samples has no node.
    EXPECT_TRUE(NodesOnSide(Cell(terrain_->bareRow, terrain_->bareColumn), LongPathNode::kRight).empty());
    EXPECT_TRUE(NodesOnSide(Cell(terrain_->bareRow, terrain_->bareColumn + 1), LongPathNode::kLeft).empty());

    // An open cell joins all its nodes.
    LongPathGridCell& open = Cell(1, 1);
    ASSERT_GE(open.nodes.size(), 4u);
    // A component's root is its smallest node, so a fully joined cell has root 0 throughout.
    for (size_t i = 0; i < open.nodes.size(); ++i)
        EXPECT_EQ(open.FindComponent(static_cast<int>(i)), 0) << i;
}

TEST_F(LongPathGridTerrain, AWalkInsideOneCellIsItsTwoGroundPoints) {
    const NavVec2 start = GridPoint(1.3f, 1.2f), end = GridPoint(1.7f, 1.8f);
    // Both places lie in cell (1, 1). The counter, unchanged at the end, shows that the walk test
    // settled the walk and no search ran.
    const uint32_t searches = grid_->GetSearchCounter();
    LongPath out;
    ASSERT_TRUE(grid_->FindPath(start.x, start.y, end.x, end.y, out));
    ASSERT_EQ(out.GetPointCount(), 2u);
    EXPECT_EQ(out.GetPoint(0), Ground(start));
    EXPECT_EQ(out.GetPoint(1), Ground(end));
    EXPECT_EQ(grid_->GetSearchCounter(), searches);
}

// Long walks: each leg between two of the long path's points is a path of the path model within
// its 32 points, and the legs run from the start's ground to the end's.
TEST_F(LongPathGridTerrain, ALongWalkIsALineOfLegsThePathModelPlans) {
    // The minimum counts show that a walk took its detour. Over the bare border the ends are just
    // 0.4 of a column apart, at columns 6.8 and 7.2, but the border between them has no node, so
    // the route has to go through other cells.
    const struct {
        const char* name;
        NavVec2 start, end;
        int atLeast;  // points of the long path
    } walks[] = {
        {"corner to corner", GridPoint(0.5f, 0.5f), GridPoint(9.5f, 9.5f), 20},
        {"the other diagonal", GridPoint(9.2f, 0.3f), GridPoint(0.4f, 9.6f), 20},
        {"across the row of the wall", GridPoint(0.5f, 2.2f), GridPoint(6.6f, 2.8f), 8},
        {"between the halves of the split cell", GridPoint(terrain_->splitColumn + 0.2f, terrain_->splitRow + 0.5f),
         GridPoint(terrain_->splitColumn + 0.8f, terrain_->splitRow + 0.5f), 4},
        {"over the bare border", GridPoint(terrain_->bareColumn + 0.8f, terrain_->bareRow + 0.5f),
         GridPoint(terrain_->bareColumn + 1.2f, terrain_->bareRow + 0.5f), 5},
        {"past the pits", GridPoint(2.5f, 7.5f), GridPoint(8.5f, 3.5f), 12},
    };
    PathModel* model = world_->GetPathModel();
    for (const auto& w : walks) {
        LongPath out;
        ASSERT_TRUE(grid_->FindPath(w.start.x, w.start.y, w.end.x, w.end.y, out)) << w.name;
        ASSERT_GE(out.GetPointCount(), static_cast<size_t>(w.atLeast)) << w.name;
        EXPECT_EQ(out.GetPoint(0), Ground(w.start)) << w.name;
        EXPECT_EQ(out.GetPoint(out.GetPointCount() - 1), Ground(w.end)) << w.name;
        for (size_t i = 0; i + 1 < out.GetPointCount(); ++i) {
            const NiPoint3 a = out.GetPoint(i), b = out.GetPoint(i + 1);
            Path leg;
            ASSERT_TRUE(model->FindPath(a, b, leg)) << w.name << ", leg " << i;
            // Two points of the long path can coincide, since WriteRoute repeats the last ground
            // point where it finds none. Such a leg needs no route, so its point count isn't
            // checked, though FindPath must still succeed.
            if (PointsNearlyEqual(a, b))
                continue;
            ASSERT_GE(leg.GetCount(), 2) << w.name << ", leg " << i << " has no route";
            const PathPoint& last = leg.GetPoint(leg.GetCount() - 1);
            EXPECT_NEAR(last.x, b.x, 0.01f) << w.name << ", leg " << i;
            EXPECT_NEAR(last.y, b.y, 0.01f) << w.name << ", leg " << i;
        }
    }
}

// The halves of the split cell meet only round the wall through other cells: the walk test fails
// and the search finds the way. Smoothing tests single points only, so the route's points may be
// drawn back into the cell across the wall; the legs go round it.
TEST_F(LongPathGridTerrain, TheSplitCellsHalvesMeetThroughASearch) {
    const NavVec2 west = GridPoint(terrain_->splitColumn + 0.2f, terrain_->splitRow + 0.5f);
    const NavVec2 east = GridPoint(terrain_->splitColumn + 0.8f, terrain_->splitRow + 0.5f);
    LongPathGridCell& split = Cell(terrain_->splitRow, terrain_->splitColumn);
    EXPECT_FALSE(split.WalkTest(world_, west, east, grid_->GetCellWidth(), grid_->GetCellHeight()));
    const uint32_t searches = grid_->GetSearchCounter();
    LongPath out;
    ASSERT_TRUE(grid_->FindPath(west.x, west.y, east.x, east.y, out));
    EXPECT_EQ(grid_->GetSearchCounter(), searches + 1);
    EXPECT_GE(out.GetPointCount(), 4u);
}

TEST_F(LongPathGridTerrain, WalksThatCannotBeFoundLeaveTheLongPathEmpty) {
    const NavVec2 island = terrain_->island;
    const NavVec2 far = GridPoint(1.5f, 8.5f);
    // A place in the island's own cell but near its corner, cut off by the moat. Start and end
    // then share a cell, and neither the walk inside it nor a search may succeed.
    const NavVec2 beside = GridPoint(terrain_->islandColumn + 0.1f, terrain_->islandRow + 0.1f);
    const float row3 = GridPoint(0.0f, 3.5f).y;
    const struct {
        const char* name;
        NavVec2 start, end;
    } walks[] = {
        {"from the island", island, far},
        {"to the island", far, island},
        {"from the island to its own cell", island, beside},
        {"from right of the map", {LongPathGrid::kMaxX + 100.0f, row3}, far},
        {"to below the map", far, {0.0f, LongPathGrid::kMinY - 10.0f}},
    };
    for (const auto& w : walks) {
        LongPath out;
        // A stale point goes in first, so a count of 0 afterwards proves that a failed walk clears
        // the path and doesn't just leave it alone.
        out.AddPoint(NiPoint3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(grid_->FindPath(w.start.x, w.start.y, w.end.x, w.end.y, out)) << w.name;
        EXPECT_EQ(out.GetPointCount(), 0u) << w.name;
    }
}

TEST_F(LongPathGridTerrain, ASearchIgnoresWhatTheSearchesBeforeItLeft) {
    // The first walk runs across the map from left to right, the second from top to bottom, so
    // both head through the middle. Costs or marks the second leaves in the cells must not bend
    // the third, which has to repeat the first point for point.
    const NavVec2 a = GridPoint(0.5f, 4.5f), b = GridPoint(9.5f, 5.5f);
    const NavVec2 c = GridPoint(4.5f, 0.5f), d = GridPoint(5.5f, 9.5f);
    LongPath first, other, again;
    ASSERT_TRUE(grid_->FindPath(a.x, a.y, b.x, b.y, first));
    ASSERT_TRUE(grid_->FindPath(c.x, c.y, d.x, d.y, other));
    ASSERT_TRUE(grid_->FindPath(a.x, a.y, b.x, b.y, again));
    ASSERT_EQ(again.GetPointCount(), first.GetPointCount());
    for (size_t i = 0; i < first.GetPointCount(); ++i)
        EXPECT_EQ(again.GetPoint(i), first.GetPoint(i)) << i;
}

TEST(LongPathGridBuild, AGridBuiltBeforeTheTerrainHasNoNodesAndFindsNoLongWalk) {
    GridWorld world;
    LongPathGrid grid;
    // There is no ground to scan yet, so no cell gets a node, and setting the terrain afterwards
    // adds none. A walk between two cells needs such nodes to pass through.
    grid.Build(&world);
    EXPECT_EQ(grid.GetWorld(), &world);
    world.SetTerrain(navtest::MakeGridTerrain(1024.0f).field.Triangles());
    for (size_t i = 0; i < grid.GetCellCount(); ++i)
        EXPECT_TRUE(grid.GetCellAt(i).nodes.empty()) << i;
    LongPath out;
    const NavVec2 a = GridPoint(0.5f, 0.5f), b = GridPoint(3.5f, 2.5f);
    EXPECT_FALSE(grid.FindPath(a.x, a.y, b.x, b.y, out));
    EXPECT_EQ(out.GetPointCount(), 0u);
    // Inside one cell the walk test asks the path model of the moment.
    const NavVec2 c = GridPoint(0.2f, 0.2f), d = GridPoint(0.8f, 0.7f);
    EXPECT_TRUE(grid.FindPath(c.x, c.y, d.x, d.y, out));
    EXPECT_EQ(out.GetPointCount(), 2u);
}

// Smoothing and writing over flat ground [-500, 2500] x [-2500, 2500] with a pit [800, 1200] x
// [-500, 500].
class LongPathGridRoute : public ::testing::Test {
protected:
    // Four rectangles frame the pit: two of full height left and right of it, two shorter ones
    // above and below. The world is made in the body because its triangles have to be listed
    // first; declared before the grid, it also outlives it.
    LongPathGridRoute() {
        std::vector<Triangle> ground;
        AddRectangle(ground, -500.0f, 800.0f, -2500.0f, 2500.0f);
        AddRectangle(ground, 1200.0f, 2500.0f, -2500.0f, 2500.0f);
        AddRectangle(ground, 800.0f, 1200.0f, 500.0f, 2500.0f);
        AddRectangle(ground, 800.0f, 1200.0f, -2500.0f, -500.0f);
        world_ = std::make_unique<GridWorld>(ground);
        grid_.Build(world_.get());
    }

    std::unique_ptr<GridWorld> world_;
    LongPathGrid grid_;
};

TEST_F(LongPathGridRoute, SmoothingPullsPointsTowardTheirNeighboursMidpointsAsFarAsTheGroundGoes) {
    using Route = std::vector<NavVec2>;
    // A point within 500 of its neighbours' midpoint stays: 1800 is 300 off 1500, while 2300 is
    // 800 off and moves. With the midpoint in the pit the pull is shortened: from (1000, 1600)
    // toward (1000, 0), three quarters of the way gives y = 400, still in the pit, and half of it
    // gives 800, on the ground.
    const struct {
        const char* name;
        Route route, smoothed;
    } cases[] = {
        {"two points", {{0, 0}, {2000, 1000}}, {{0, 0}, {2000, 1000}}},
        {"within 500 of the midpoint",
         {{0, 1500}, {1000, 1800}, {2000, 1500}},
         {{0, 1500}, {1000, 1800}, {2000, 1500}}},
        {"800 off a walkable midpoint",
         {{0, 1500}, {1000, 2300}, {2000, 1500}},
         {{0, 1500}, {1000, 1500}, {2000, 1500}}},
        {"a midpoint in the pit", {{0, 0}, {1000, 1600}, {2000, 0}}, {{0, 0}, {1000, 800}, {2000, 0}}},
        {"ends that do not move",
         {{-400, -2400}, {2400, -2400}, {2400, 2400}, {-400, 2400}},
         {{-400, -2400}, {37.5f, -750}, {-181.25f, 825}, {-400, 2400}}},
    };
    // The last case takes more than one pass. (2400, -2400) goes three quarters of the way to
    // (1000, 0), which is in the pit, and so to (1350, -600); the next point, measured against
    // that moved neighbour, goes to (475, 900). The second pass gives (37.5, -750) and (-181.25,
    // 825), both then within 500 of their midpoints.
    for (const auto& c : cases) {
        Route route = c.route;
        grid_.SmoothRoute(route);
        ASSERT_EQ(route.size(), c.smoothed.size()) << c.name;
        for (size_t i = 0; i < route.size(); ++i) {
            EXPECT_FLOAT_EQ(route[i].x, c.smoothed[i].x) << c.name << ", point " << i;
            EXPECT_FLOAT_EQ(route[i].y, c.smoothed[i].y) << c.name << ", point " << i;
        }
    }
}

TEST_F(LongPathGridRoute, AWrittenRouteRepeatsTheLastGroundPointWhereThereIsNone) {
    LongPath out;
    out.AddPoint(NiPoint3(9.0f, 9.0f, 9.0f));
    // (1000, 0) lies in the pit and comes up twice, first with nothing before it and then after a
    // place with ground. The first gives a zero point, the second repeats (100, 100), whose height
    // is 0.2 - 0.3 + 5 = 4.9. The route keeps its length, and the old point is gone.
    grid_.WriteRoute({{1000, 0}, {100, 100}, {1000, 0}, {1500, 1500}}, out);
    ASSERT_EQ(out.GetPointCount(), 4u);
    EXPECT_EQ(out.GetPoint(0), NiPoint3(0.0f, 0.0f, 0.0f));  // nothing before it to repeat
    EXPECT_FLOAT_EQ(out.GetPoint(1).x, 100.0f);
    EXPECT_FLOAT_EQ(out.GetPoint(1).y, 100.0f);
    EXPECT_NEAR(out.GetPoint(1).z, Plane(100.0f, 100.0f), 0.01f);
    EXPECT_EQ(out.GetPoint(2), out.GetPoint(1));
    EXPECT_NEAR(out.GetPoint(3).z, Plane(1500.0f, 1500.0f), 0.01f);
    EXPECT_EQ(out.GetIndex(), 0u);
}

}  // namespace
