/*
 * Computes the geometry of one triangular cell and answers point and segment questions about it.
 * Init derives the normals, plane, centroid and wall distances from the vertices and has to run
 * before the queries, which rely on them. TracePath is the core: a walk over the mesh uses it to
 * step from cell to cell, and PullInside runs it from the centroid to bring an outside point back
 * in. LinkSharedEdge sets the links that TracePath hands out as the next cell.
 */
#include "nav/NavCell.h"

namespace {

constexpr float kPullFactor = 0.9f;
constexpr float kTouchMargin = 1100.0f;

}  // namespace

NavCell::NavCell(const NavVec3& p0, const NavVec3& p1, const NavVec3& p2) : vertex{p0, p1, p2} {}

void NavCell::Init() {
    // Each edge's normal once, here, rather than on its first use: the same numbers either way.
    for (uint32_t e = 0; e < 3; ++e) {
        const NavVec3& a = vertex[e];
        const NavVec3& b = vertex[(e + 1) % 3];
        EdgeLine line({a.x, a.z}, {b.x, b.z});
        line.ComputeNormal();
        edgeNormal[e] = line.normal;
    }
    ComputePlane(vertex[0], vertex[1], vertex[2]);
    centroid = {(vertex[0].x + vertex[1].x + vertex[2].x) / 3.0f, (vertex[0].y + vertex[1].y + vertex[2].y) / 3.0f,
                (vertex[0].z + vertex[1].z + vertex[2].z) / 3.0f};
    // The wall midpoints are not kept: WallMidpoint gives the same numbers when asked.
    for (uint32_t e = 0; e < 3; ++e)
        wallDistance[e] = Length(WallMidpoint(e) - WallMidpoint((e + 1) % 3));
}

EdgeLine NavCell::Edge(uint32_t e) const {
    const NavVec3& a = vertex[e];
    const NavVec3& b = vertex[(e + 1) % 3];
    return EdgeLine({a.x, a.z}, {b.x, b.z}, edgeNormal[e]);
}

void NavCell::ComputePlane(const NavVec3& p0, const NavVec3& p1, const NavVec3& p2) {
    // The plane point is vertex 0 (PlanePoint), which p0 is, and PlaneDistance follows from it.
    planeNormal = Normalized(Cross(p1 - p0, p2 - p0));
}

NiPoint3 NavCell::GetCenter() const { return ToWorldOrder(centroid); }

float NavCell::HeightAt(float x, float z) const {
    if (planeNormal.y == 0.0f)
        return 0.0f;
    // Solves the plane equation for the height. With plane point (0, 10, 0) and normal (0.6, 0,
    // 0.8) read as x, z, y, PlaneDistance is -8, and at x = 4, z = 0 the height is -(2.4 - 8) /
    // 0.8 = 7. The sign of the normal cancels out.
    return -(planeNormal.x * x + planeNormal.z * z + PlaneDistance()) / planeNormal.y;
}

bool NavCell::Contains2D(const NavVec2& point) const {
    // A point exactly on an edge line is not rejected, so a point on a shared edge belongs to both
    // neighbours.
    for (uint32_t e = 0; e < 3; ++e)
        if (Edge(e).SideOf(point, 0.0f) == EdgeLine::kLeft)
            return false;
    return true;
}

int NavCell::TracePath(const EdgeLine& segment, NavCell*& next, uint32_t& wall, NavVec2* crossing) {
    int inside = 0;
    for (uint32_t e = 0; e < 3; ++e) {
        EdgeLine edge = Edge(e);
        if (edge.SideOf(segment.pointB, 0.0f) == EdgeLine::kRight) {
            ++inside;
            continue;
        }
        // An edge that already has the segment's start on its outer side cannot be the exit, so it
        // is passed over. next and wall are written only when an exit is found; callers must not
        // read them after another result.
        if (edge.SideOf(segment.pointA, 0.0f) != EdgeLine::kLeft) {
            const int r = segment.Crossing(edge, crossing);
            if (r == EdgeLine::kSegmentsCross || r == EdgeLine::kCrossesOther) {
                next = Link(e);
                wall = e;
                return kLeaves;
            }
        }
    }
    return inside == 3 ? kEndsInside : kNoRelation;
}

bool NavCell::PullInside(NavVec2& point) {
    const NavVec2 center{centroid.x, centroid.z};
    const EdgeLine segment(center, point);
    NavCell* next = nullptr;
    uint32_t wall = 0;
    NavVec2 crossing;
    switch (TracePath(segment, next, wall, &crossing)) {
        case kLeaves:
            point = center + (crossing - center) * kPullFactor;
            return true;
        case kNoRelation:
            point = center;
            return true;
        default:
            return false;
    }
}

bool NavCell::PullInside(NavVec3& cellPoint) {
    NavVec2 flat{cellPoint.x, cellPoint.z};
    const bool moved = PullInside(flat);
    cellPoint.x = flat.x;
    cellPoint.z = flat.y;
    return moved;
}

NiPoint3 NavCell::ProjectPoint(const NiPoint3& point) { return ToWorldOrder(ProjectCellPoint(ToCellOrder(point))); }

NavVec3 NavCell::ProjectCellPoint(const NavVec3& cellPoint) {
    NavVec3 p = cellPoint;
    // A point on the border passes this test and stays where it is. The height is taken
    // afterwards, because pulling the point in changes x and z but leaves y as it was.
    if (!Contains2D({p.x, p.z}))
        PullInside(p);
    p.y = HeightAt(p.x, p.z);
    return p;
}

bool NavCell::TouchesRect(float minX, float maxX, float minY, float maxY) const {
    for (const NavVec3& v : vertex) {
        const float worldX = v.z;
        const float worldY = v.x;
        if (worldX >= minX - kTouchMargin && worldX <= maxX + kTouchMargin && worldY >= minY - kTouchMargin &&
            worldY <= maxY + kTouchMargin)
            return true;
    }
    return false;
}

bool NavCell::LinkSharedEdge(const NavVec3& a, const NavVec3& b, NavCell* caller) {
    // For the vertex equal to a: the two vertices it may pair with and the edge each pair forms.
    struct Pairing {
        int other;
        int edge;
    };
    static constexpr Pairing kPairings[3][2] = {
        {{1, 0}, {2, 2}},
        {{0, 0}, {2, 1}},
        {{0, 2}, {1, 1}},
    };
    for (int i = 0; i < 3; ++i) {
        if (!(vertex[i] == a))
            continue;
        for (const Pairing& p : kPairings[i]) {
            // A neighbour wound the same way runs the shared edge backwards, so both directions
            // are in the table: a on vertex 2 and b on vertex 1 gives edge 1, just as a on 1 and b
            // on 2 does. Only this cell's link is set; the caller sets its own.
            if (vertex[p.other] == b) {
                SetLink(static_cast<uint32_t>(p.edge), caller);
                return true;
            }
        }
    }
    return false;
}
