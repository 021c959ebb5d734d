/*
 * Collects the border nodes of one grid cell and groups those that can be walked between without
 * leaving it. A cell first gets nodes on its own right and lower borders, then copies of those its
 * upper and left neighbours put on the shared borders, and BuildLinks merges them last; a node
 * added later would stay a group of its own. Groups are a union-find held in each node's
 * component. Twin nodes refer to each other by cell pointer and index, so cells and nodes must
 * keep their places once paired.
 */
#include "nav/LongPathGridCell.h"

#include <cmath>

#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"

float ChebyshevDistance2D(const NavVec2& a, const NavVec2& b) {
    const float dx = std::fabs(a.x - b.x);
    const float dy = std::fabs(a.y - b.y);
    return dx > dy ? dx : dy;
}

void LongPathGridCell::AddNode(float x, float y, uint32_t side, const WayPoint& ground) {
    LongPathNode node;
    node.x = x;
    node.y = y;
    node.side = side;
    node.ground = ground;
    // A new node is its own root: its component equals its index.
    node.component = static_cast<int16_t>(nodes.size());
    nodes.push_back(node);
}

void LongPathGridCell::AddRightBorderNode(float x, float y, const WayPoint& ground) {
    AddNode(x, y, LongPathNode::kRight, ground);
}

void LongPathGridCell::AddLowerBorderNode(float x, float y, const WayPoint& ground) {
    AddNode(x, y, LongPathNode::kLower, ground);
}

void LongPathGridCell::TakeNodes(LongPathGridCell& neighbour, uint32_t theirSide, uint32_t ourSide) {
    for (size_t i = 0; i < neighbour.nodes.size(); ++i) {
        LongPathNode& theirs = neighbour.nodes[i];
        if (theirs.side != theirSide)
            continue;
        // Taken before the push, so it is the slot the copy will occupy and the index its twin
        // must record.
        const auto k = static_cast<uint16_t>(nodes.size());
        LongPathNode copy = theirs;
        copy.side = ourSide;
        copy.twinCell = &neighbour;
        copy.twinIndex = static_cast<uint16_t>(i);
        copy.component = static_cast<int16_t>(k);
        theirs.twinCell = this;
        theirs.twinIndex = k;
        nodes.push_back(copy);
    }
}

void LongPathGridCell::TakeUpperNodes(LongPathGridCell& upper) {
    TakeNodes(upper, LongPathNode::kLower, LongPathNode::kUpper);
}

void LongPathGridCell::TakeLeftNodes(LongPathGridCell& left) {
    TakeNodes(left, LongPathNode::kRight, LongPathNode::kLeft);
}

void LongPathGridCell::BuildLinks(PathModelSource* world, float width, float height) {
    // Every pair not yet in one component is tried, not only pairs of roots: a node joined to
    // another is still tried against later nodes, so that two nodes that reach each other only
    // through it end up in one component.
    const int count = static_cast<int>(nodes.size());
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            // The component check comes first because it can spare two picks and a reachability
            // query.
            if (!SameComponent(i, j) && WalkTest(world, GetNodePosition(i), GetNodePosition(j), width, height))
                JoinComponents(i, j);
        }
    }
}

// Follows components to the root and repoints each node passed straight at it: with 5 -> 2 -> 0,
// looking up 5 leaves it pointing at 0. The recursion ends because JoinComponents links a higher
// root to a lower one, so chains only descend.
int16_t LongPathGridCell::FindComponent(int i) {
    if (i < 0 || !IsValidNode(i) || nodes[static_cast<size_t>(i)].component == i)
        return static_cast<int16_t>(i);
    LongPathNode& node = nodes[static_cast<size_t>(i)];
    node.component = FindComponent(node.component);
    return node.component;
}

bool LongPathGridCell::SameComponent(int a, int b) {
    if (!IsValidNode(a) || !IsValidNode(b))
        return false;
    return FindComponent(a) == FindComponent(b);
}

void LongPathGridCell::JoinComponents(int a, int b) {
    if (!IsValidNode(a) || !IsValidNode(b))
        return;
    const int16_t ra = FindComponent(a);
    const int16_t rb = FindComponent(b);
    // The lower root survives: joining roots 1 and 4 sets node 4's component to 1. With equal
    // roots, the else branch just rewrites the root's own index.
    if (ra < rb)
        nodes[static_cast<size_t>(rb)].component = ra;
    else
        nodes[static_cast<size_t>(ra)].component = rb;
}

bool LongPathGridCell::WalkTest(PathModelSource* world, const NavVec2& a, const NavVec2& b, float width,
                                float height) const {
    if (!world)
        return false;
    NiPoint3 hitA, hitB;
    if (!LongPathGrid::PickDown(world, a.x, a.y, hitA) || !LongPathGrid::PickDown(world, b.x, b.y, hitB))
        return false;
    // Not null here, since PickDown succeeds only when the world has a model.
    PathModel* model = world->GetPathModel();
    // The origin is the cell's upper left corner, so its y range runs down from originY.
    return model->IsReachableInRect(hitA, hitB, originX, originX + width, originY - height, originY);
}

bool LongPathGridCell::WalkTestToNode(PathModelSource* world, const NavVec2& point, int k, float width,
                                      float height) const {
    // Checked first, because GetNodePosition would answer a bad index with a default position that
    // could still be picked.
    if (!IsValidNode(k))
        return false;
    return WalkTest(world, point, GetNodePosition(k), width, height);
}

NavVec2 LongPathGridCell::GetNodePosition(int i) const {
    if (!IsValidNode(i))
        return {};
    const LongPathNode& node = nodes[static_cast<size_t>(i)];
    return {node.x, node.y};
}

WayPoint LongPathGridCell::GetNodeGroundPoint(int i) const {
    if (!IsValidNode(i))
        return WayPoint{};
    return nodes[static_cast<size_t>(i)].ground;
}
