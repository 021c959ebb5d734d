#include "nav/EdgeLine.h"

void EdgeLine::ComputeNormal() {
    const NavVec2 dir = Normalized(pointB - pointA);
    normal = {dir.y, -dir.x};
    normalReady = 1;
}

int EdgeLine::SideOf(const NavVec2& point, float epsilon) {
    if (!normalReady)
        ComputeNormal();
    const float d = Dot(point - pointA, normal);
    if (d > epsilon)
        return kRight;
    if (d < -epsilon)
        return kLeft;
    return kOnLine;
}

int EdgeLine::Crossing(const EdgeLine& other, NavVec2* crossing) const {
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
