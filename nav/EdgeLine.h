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
