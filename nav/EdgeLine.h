#pragma once
// A directed line A -> B in a navigation cell's plane, with its normal computed on first use.

#include <cstdint>

#include "nav/NavVector.h"

class EdgeLine {
public:
    // Which side of the line a point lies on.
    enum Side : int { kOnLine = 0, kLeft = 1, kRight = 2 };

    // How two lines meet (this line A -> B against another C -> D).
    enum CrossResult : int {
        kCollinear = 0,      // both on one line
        kCrossOutside = 1,   // the lines cross outside both segments
        kSegmentsCross = 2,  // the segments cross
        kCrossesOther = 3,   // this line, extended, crosses the other segment
        kOtherCrosses = 4,   // the other line, extended, crosses this segment
        kParallel = 5,
    };

    EdgeLine() = default;
    EdgeLine(const NavVec2& a, const NavVec2& b) : pointA(a), pointB(b) {}
    // A line whose normal is already known.
    EdgeLine(const NavVec2& a, const NavVec2& b, const NavVec2& n) : pointA(a), pointB(b), normal(n), normalReady(1) {}

    // normal = (dir.y, -dir.x) with dir the normalised B - A; a zero-length line gets a zero normal.
    void ComputeNormal();

    // kRight when (point - A) . normal > epsilon, kLeft below -epsilon, else kOnLine.
    int SideOf(const NavVec2& point, float epsilon);

    // Crosses this line with other; writes the crossing point (A + t(B - A)) when crossing is given
    // and the lines are not parallel or collinear.
    int Crossing(const EdgeLine& other, NavVec2* crossing) const;

    NavVec2 pointA;
    NavVec2 pointB;
    NavVec2 normal;
    uint32_t normalReady = 0;
};

// The walks call these for every edge of every cell they cross: inline.

inline int EdgeLine::SideOf(const NavVec2& point, float epsilon) {
    if (!normalReady)
        ComputeNormal();
    const float d = Dot(point - pointA, normal);
    if (d > epsilon)
        return kRight;
    if (d < -epsilon)
        return kLeft;
    return kOnLine;
}

inline int EdgeLine::Crossing(const EdgeLine& other, NavVec2* crossing) const {
    const NavVec2& a = pointA;
    const NavVec2& b = pointB;
    const NavVec2& c = other.pointA;
    const NavVec2& d = other.pointB;

    const float num = (a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y);
    const float den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (den == 0.0f)
        return num == 0.0f ? kCollinear : kParallel;

    const float t = num / den;
    const float u = ((a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y)) / den;
    if (crossing)
        *crossing = a + (b - a) * t;

    const bool onThis = t >= 0.0f && t <= 1.0f;
    const bool onOther = u >= 0.0f && u <= 1.0f;
    if (onThis && onOther)
        return kSegmentsCross;
    if (onOther)
        return kCrossesOther;
    if (onThis)
        return kOtherCrosses;
    return kCrossOutside;
}
