#pragma once
// One cell of the long-range grid: the nodes on its borders, grouped into components by whether the
// navigation mesh connects them inside the cell, and the search's arrival cost and heuristic, which
// the cell's nodes share. Positions are world (x, y), z up.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/core/SharedRecords.h"
#include "nav/NavVector.h"

class LongPathGrid;
class LongPathGridCell;
class PathModelSource;

// max(|a.x - b.x|, |a.y - b.y|).
float ChebyshevDistance2D(const NavVec2& a, const NavVec2& b);

// A node in the middle of a walkable stretch of a border. Every node exists twice, once in each cell
// the border separates, at the same position with the same ground point; each copy names the other
// as its twin.
struct LongPathNode {
    // The border of the holding cell the node lies on.
    enum Side : uint32_t { kUpper = 0, kLeft = 1, kRight = 2, kLower = 3 };
    static constexpr uint16_t kNone = 0xFFFF;

    float x = 0.0f;
    float y = 0.0f;
    uint32_t side = kRight;
    WayPoint ground{};                     // picked on the terrain and snapped onto the mesh
    LongPathGridCell* twinCell = nullptr;  // not owned; null until paired
    uint16_t twinIndex = kNone;            // the twin's place in twinCell's nodes
    int16_t component = 0;                 // union-find parent within the cell; a root is its own
    uint32_t searchNumber = 0;
    uint8_t open = 0;
    // Set by a search on a node through which the route leaves the cell: the node through which it
    // entered; kNone on the end cell's nodes that the end point reaches.
    uint16_t parent = kNone;
};

class LongPathGridCell {
public:
    // Appends a node on the right (lower) border: no twin, its own component, untouched by searches.
    void AddRightBorderNode(float x, float y, const WayPoint& ground);
    void AddLowerBorderNode(float x, float y, const WayPoint& ground);
    // Copies the upper neighbour's lower-border nodes (the left neighbour's right-border nodes) as
    // this cell's upper (left) ones and pairs each copy with its original.
    void TakeUpperNodes(LongPathGridCell& upper);
    void TakeLeftNodes(LongPathGridCell& left);

    // Groups the nodes into components: two nodes join when the mesh connects them near this cell
    // (width x height from its origin).
    void BuildLinks(PathModelSource* world, float width, float height);
    // The root of node i's component (i itself for a negative or invalid index); compresses paths.
    int16_t FindComponent(int i);
    // False unless both indices are valid.
    bool SameComponent(int a, int b);
    // Unites the components of a and b under the smaller root; nothing for an invalid index.
    void JoinComponents(int a, int b);

    // Whether the mesh connects the ground under a and b inside this cell's rectangle widened by
    // 1100 on each side; false without a world, where either pick misses, or for one point.
    bool WalkTest(PathModelSource* world, const NavVec2& a, const NavVec2& b, float width, float height) const;
    // The same toward node k; false for an invalid index.
    bool WalkTestToNode(PathModelSource* world, const NavVec2& point, int k, float width, float height) const;

    // Zero for an invalid index.
    NavVec2 GetNodePosition(int i) const;
    WayPoint GetNodeGroundPoint(int i) const;

    // Search steps; list is the grid whose open list the search uses.
    // The Manhattan distance between this cell's origin and goal's.
    float EstimateCost(const LongPathGridCell& goal) const;
    // Opens node k at cost, or lowers the cell's cost while k is open; false otherwise.
    bool RelaxNode(LongPathGrid& list, int k, float cost);
    // Opens the twins of the nodes that point reaches, at their distance from it.
    void SeedFromPoint(PathModelSource* world, LongPathGrid& list, const NavVec2& point, float width, float height);
    // Closes node k and offers the twins of the other nodes of its component; false when k does not
    // belong to the list's search.
    bool ExpandNode(LongPathGrid& list, int k);

    bool IsValidNode(int i) const { return i >= 0 && static_cast<size_t>(i) < nodes.size(); }

    std::vector<LongPathNode> nodes;
    float originX = 0.0f;  // the left edge
    float originY = 0.0f;  // the top edge
    float g = 0.0f;        // arrival cost of the search, shared by the cell's nodes
    float h = 0.0f;        // heuristic of the search, likewise

private:
    void AddNode(float x, float y, uint32_t side, const WayPoint& ground);
    void TakeNodes(LongPathGridCell& neighbour, uint32_t theirSide, uint32_t ourSide);
};
