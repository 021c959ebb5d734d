// The long-range search's steps on one grid cell. The arrival cost and the heuristic belong to the
// cell, not to a node: opening a second node of a cell sets the cell's cost to that node's, and every
// later comparison and expansion in the cell uses the cost as it last was.

#include <cmath>

#include "nav/LongPathGrid.h"
#include "nav/LongPathGridCell.h"

float LongPathGridCell::EstimateCost(const LongPathGridCell& goal) const {
    return std::fabs(goal.originY - originY) + std::fabs(goal.originX - originX);
}

bool LongPathGridCell::RelaxNode(LongPathGrid& list, int k, float cost) {
    if (!IsValidNode(k))
        return false;
    LongPathNode& node = nodes[static_cast<size_t>(k)];
    if (node.searchNumber != list.GetOpenSearchNumber()) {
        node.searchNumber = list.GetOpenSearchNumber();
        node.open = 1;
        h = EstimateCost(*list.GetOpenGoal());
        g = cost;
        list.PushOpen(this, k);
        return true;
    }
    if (node.open && cost < g) {
        g = cost;
        list.AdjustOpen(this, k);
        return true;
    }
    return false;
}

void LongPathGridCell::SeedFromPoint(PathModelSource* world, LongPathGrid& list, const NavVec2& point, float width,
                                     float height) {
    for (size_t n = 0; n < nodes.size(); ++n) {
        const int i = static_cast<int>(n);
        if (!WalkTest(world, point, GetNodePosition(i), width, height))
            continue;
        LongPathNode& node = nodes[n];
        node.twinCell->RelaxNode(list, node.twinIndex, ChebyshevDistance2D(point, GetNodePosition(i)));
        node.parent = LongPathNode::kNone;
    }
}

bool LongPathGridCell::ExpandNode(LongPathGrid& list, int k) {
    if (!IsValidNode(k) || nodes[static_cast<size_t>(k)].searchNumber != list.GetOpenSearchNumber())
        return false;
    nodes[static_cast<size_t>(k)].open = 0;
    const NavVec2 from = GetNodePosition(k);
    for (size_t n = 0; n < nodes.size(); ++n) {
        const int j = static_cast<int>(n);
        if (j == k || !SameComponent(j, k))
            continue;
        const float cost = ChebyshevDistance2D(from, GetNodePosition(j)) + g;
        LongPathNode& exit = nodes[n];
        if (exit.twinCell->RelaxNode(list, exit.twinIndex, cost))
            exit.parent = static_cast<uint16_t>(k);
    }
    return true;
}
