#pragma once
// One triangular cell of the navigation mesh.
//
// Every vector of a cell is kept in cell order (world y, world z, world x): cell x is world y, cell y
// is the height, cell z is world x. The 2D geometry works in the plane (cell x, cell z). A triangle
// wound counter-clockwise seen from above has its interior on the right of each of its edge lines.
//
// The cells of a mesh live in one array, in id order, and a link is kept as the distance from the
// cell to its neighbour in that array: small cells, packed in the order the terrain gives them, keep
// a search's neighbours close in memory.

#include <cstdint>

#include "nav/EdgeLine.h"
#include "nav/NavVector.h"
#include "platform/engine/math/NiPoint3.h"

class NavHeap;

inline NavVec3 ToCellOrder(const NiPoint3& p) { return {p.y, p.z, p.x}; }
inline NiPoint3 ToWorldOrder(const NavVec3& c) { return NiPoint3(c.z, c.x, c.y); }

class NavCell {
public:
    // What a segment does in this cell (TracePath).
    enum TraceResult : int { kNoRelation = 0, kEndsInside = 1, kLeaves = 2 };

    // Vertices in cell order, in the order the terrain triangle gives them.
    NavCell(const NavVec3& p0, const NavVec3& p1, const NavVec3& p2);

    // Edge normals, plane, centroid and wall distances from the vertices.
    void Init();
    void ComputePlane(const NavVec3& p0, const NavVec3& p1, const NavVec3& p2);

    // The neighbour across edge e, or none. Both cells must lie in one array.
    NavCell* Link(uint32_t e) { return linkOffset_[e] ? this + linkOffset_[e] : nullptr; }
    const NavCell* Link(uint32_t e) const { return linkOffset_[e] ? this + linkOffset_[e] : nullptr; }
    void SetLink(uint32_t e, NavCell* cell) { linkOffset_[e] = cell ? static_cast<int32_t>(cell - this) : 0; }

    // Edge e, from vertex e to vertex (e + 1) mod 3 in the plane (cell x, cell z), with its normal.
    EdgeLine Edge(uint32_t e) const;
    // The midpoint of wall e (on edge e), cell order.
    NavVec3 WallMidpoint(uint32_t e) const { return (vertex[e] + vertex[(e + 1) % 3]) * 0.5f; }
    const NavVec3& PlanePoint() const { return vertex[0]; }
    // -(plane point . plane normal), computed when asked, which keeps a cell at 128 bytes.
    float PlaneDistance() const { return -Dot(PlanePoint(), planeNormal); }

    // The centroid in world order.
    NiPoint3 GetCenter() const;
    // Height of the plane at (x, z) in cell order; 0.0 on a vertical plane.
    float HeightAt(float x, float z) const;
    // On or right of all three edge lines.
    bool Contains2D(const NavVec2& point) const;
    // Follows segment P -> Q: kLeaves (through wall, into next, which may be none), kEndsInside when Q
    // lies strictly inside, else kNoRelation. crossing, when given, receives the exit point.
    int TracePath(const EdgeLine& segment, NavCell*& next, uint32_t& wall, NavVec2* crossing);
    // Moves a point that lies outside to 0.9 of the way from the centroid to the border (or to the
    // centroid); true when it moved.
    bool PullInside(NavVec2& point);
    bool PullInside(NavVec3& cellPoint);
    // The point brought inside the cell and onto its plane.
    NiPoint3 ProjectPoint(const NiPoint3& point);
    NavVec3 ProjectCellPoint(const NavVec3& cellPoint);
    // A vertex lies within the world rectangle widened by 1100.0 on every side.
    bool TouchesRect(float minX, float maxX, float minY, float maxY) const;
    // When this cell has the edge a-b (either direction, exact vertices), its link there becomes
    // caller and the answer is true. Vertices compare by value, so -0.0 and +0.0 are one vertex,
    // where equal bits would leave a seam along a zero coordinate.
    bool LinkSharedEdge(const NavVec3& a, const NavVec3& b, NavCell* caller);

    // Search operations (the cell path search).
    void EstimateCost(const NavVec3& goal);
    bool Relax(NavHeap& heap, NavCell* caller, float cost);
    bool ExpandNeighbours(NavHeap& heap);

    // What the search reads for every cell it offers comes first, in 56 bytes; the geometry follows.
    uint32_t searchNumber = 0;
    float arrivalCost = 0.0f;
    float heuristic = 0.0f;

private:
    int32_t linkOffset_[3] = {0, 0, 0};  // 0: no neighbour (a cell never links to itself)

public:
    float wallDistance[3] = {0.0f, 0.0f, 0.0f};
    NavVec3 centroid;
    uint8_t open = 0;
    uint8_t entryWall = 0;
    uint8_t passable = 0;
    uint32_t id = 0;

    NavVec3 vertex[3];
    NavVec3 planeNormal;
    // The normals of the edge lines, computed with the cell.
    NavVec2 edgeNormal[3];

private:
    // The wall whose link is caller becomes the entry wall; when caller is none of the links, the
    // entry wall keeps its value.
    void TakeEntryWall(const NavCell* caller);
};
