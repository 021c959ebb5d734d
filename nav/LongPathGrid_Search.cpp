// The long-range search: an A* over border nodes from the end point's cell toward the start's, the
// chain of crossings it finds, smoothed, and its ground points.

#include <cmath>

#include "nav/LongPath.h"
#include "nav/LongPathGrid.h"

namespace {

NavVec2 Midpoint(const NavVec2& a, const NavVec2& b) {
    return {static_cast<float>((a.x + b.x) * 0.5), static_cast<float>((a.y + b.y) * 0.5)};
}

// Within the smoothing threshold on each axis.
bool WithinThreshold(const NavVec2& a, const NavVec2& b) {
    return std::fabs(a.x - b.x) <= 500.0 && std::fabs(a.y - b.y) <= 500.0;
}

}  // namespace

// When both points share a cell and can walk to each other inside it, the answer is just their two
// ground points; otherwise a search over border nodes runs. out is cleared before anything can
// fail, so a point without a cell, an exhausted open list or too many pops leaves it empty.
bool LongPathGrid::FindPath(float startX, float startY, float endX, float endY, LongPath& out) {
    const NavVec2 start{startX, startY};
    const NavVec2 end{endX, endY};
    LongPathGridCell* startCell = GetCell(start);
    LongPathGridCell* endCell = GetCell(end);
    route_.clear();
    out.Clear();
    if (!startCell || !endCell)
        return false;

    if (startCell == endCell && startCell->WalkTest(world_, start, end, cellWidth_, cellHeight_)) {
        WayPoint ground{};
        GetGroundPoint(ground, start.x, start.y);
        out.AddPoint(NiPoint3(ground.x, ground.y, ground.z));
        GetGroundPoint(ground, end.x, end.y);
        out.AddPoint(NiPoint3(ground.x, ground.y, ground.z));
        return true;
    }

    // The heuristic measures toward the start cell: the search runs from the end, so that following
    // the parents from the start yields the crossings in walking order.
    ++searchCounter_;
    // Has to precede the seeding, because RelaxNode reads the search number and the goal from this
    // list. The raised number makes nodes marked by earlier searches count as untouched, so none
    // of them needs resetting.
    SetupOpenList(searchCounter_, startCell);
    endCell->SeedFromPoint(world_, *this, end, cellWidth_, cellHeight_);

    bool found = false;
    int entryNode = LongPathNode::kNone;
    uint32_t pops = 0;
    for (;;) {
        if (IsOpenListEmpty() || found)
            break;
        if (pops >= kMaxPops)
            return false;
        ++pops;
        const OpenEntry best = PopOpen();
        // Reaching the start cell is not enough, since its nodes may lie in separate components. A
        // node the start cannot walk to is expanded like any other and the search goes on.
        if (best.cell == startCell && startCell->WalkTestToNode(world_, start, best.node, cellWidth_, cellHeight_)) {
            found = true;
            entryNode = best.node;
        } else {
            best.cell->ExpandNode(*this, best.node);
        }
    }
    if (!found)
        return false;

    route_.push_back(start);
    LongPathGridCell* cell = startCell;
    int k = entryNode;
    while (cell && cell->IsValidNode(k)) {
        const LongPathNode& node = cell->nodes[static_cast<size_t>(k)];
        route_.push_back({node.x, node.y});
        LongPathGridCell* next = node.twinCell;
        // The step goes through the twin, whose parent names the node where the search entered
        // that next cell. With cells S, M and E, the route takes the S-M crossing from S, then the
        // M-E crossing from M; the twin in E has parent kNone, which is no valid index and ends
        // the loop.
        k = next && next->IsValidNode(node.twinIndex) ? next->nodes[node.twinIndex].parent : LongPathNode::kNone;
        cell = next;
    }
    route_.push_back(end);

    SmoothRoute(route_);
    WriteRoute(route_, out);
    return true;
}

void LongPathGrid::SmoothRoute(std::vector<NavVec2>& route) const {
    const size_t n = route.size();
    if (n < 3)
        return;
    // Moving a point changes the midpoints its neighbours are measured against, so earlier points
    // are looked at again: 7 goes back to 5, while 4 or less goes back to 1. Index 0, the start,
    // is never moved.
    const auto stepBack = [](size_t i) { return i > 4 ? i - 2 : size_t{1}; };
    size_t i = 1;
    while (i + 1 < n) {
        NavVec2 p = route[i];
        NavVec2 m = Midpoint(route[i - 1], route[i + 1]);
        if (IsWalkable(m.x, m.y)) {
            if (WithinThreshold(p, m)) {
                ++i;
            } else {
                route[i] = m;
                i = stepBack(i);
            }
            continue;
        }
        // The midpoint has no ground: move the point only as far toward it as the ground goes.
        bool moved = false;
        // Bisects between p, the last accepted position, and m, which has no ground. With p at 0
        // and m at 1600 on one axis, a walkable 800 becomes p, an unwalkable 1200 becomes m, and
        // the gap of 400 ends the loop with the point at 800.
        while (!WithinThreshold(p, m)) {
            const NavVec2 q = Midpoint(p, m);
            if (IsWalkable(q.x, q.y)) {
                p = q;
                moved = true;
            } else {
                m = q;
            }
        }
        if (moved) {
            route[i] = p;
            i = stepBack(i);
        } else {
            ++i;
        }
    }
}

void LongPathGrid::WriteRoute(const std::vector<NavVec2>& route, LongPath& out) const {
    out.Clear();
    WayPoint ground{};
    for (const NavVec2& p : route) {
        GetGroundPoint(ground, p.x, p.y);
        out.AddPoint(NiPoint3(ground.x, ground.y, ground.z));
    }
}

void LongPathGrid::SetupOpenList(uint32_t searchNumber, LongPathGridCell* goal) {
    openSearchNumber_ = searchNumber;
    openGoal_ = goal;
    open_.Clear();
}

uint32_t LongPathGrid::OpenIndex(const LongPathGridCell* cell, int node) const {
    // Flattens (cell, node) into one heap index. If a cell's nodes start at 4, its node 2 gets 6;
    // PopOpen undoes this with cellOfIndex_ and 6 - 4 = 2. The cell must be an element of cells_,
    // as the subtraction relies on it.
    return firstIndex_[static_cast<size_t>(cell - cells_.data())] + static_cast<uint32_t>(node);
}

// The key is built from the cell's g and h, so RelaxNode has to store both before it calls this.
void LongPathGrid::PushOpen(LongPathGridCell* cell, int node) { open_.Push(OpenIndex(cell, node), cell->g + cell->h); }

size_t LongPathGrid::FindOpenEntry(const LongPathGridCell* cell, int node) const {
    return open_.Find(OpenIndex(cell, node));
}

void LongPathGrid::AdjustOpen(LongPathGridCell* cell, int node) {
    const size_t position = FindOpenEntry(cell, node);
    // A position equal to the size means the node is not listed, and then nothing changes.
    if (position != open_.Size())
        open_.Lower(position, cell->g + cell->h);
}

LongPathGrid::OpenEntry LongPathGrid::PopOpen() {
    const CostHeap::Entry best = open_.Pop();
    const size_t c = cellOfIndex_[best.index];
    return {&cells_[c], best.cost, static_cast<uint16_t>(best.index - firstIndex_[c])};
}
