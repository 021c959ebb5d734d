/*
 * Computes the unit normal, which points right of A to B.
 */
#include "nav/EdgeLine.h"

void EdgeLine::ComputeNormal() {
    const NavVec2 dir = Normalized(pointB - pointA);
    normal = {dir.y, -dir.x};
    normalReady = 1;
}
