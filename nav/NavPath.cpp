/*
 * Collects the way points of a search in world order and finds how far ahead a straight walk can
 * go. A path is filled by Setup, then AppendWayPoint for each crossing, then Close, which adds the
 * end recorded by Setup.
 */
#include "nav/NavPath.h"

#include "nav/NavCell.h"
#include "nav/NavMesh.h"

void NavPath::Setup(NavMesh* mesh, const NavVec3& start, NavCell* startCell, const NavVec3& end, NavCell* endCell) {
    wayPoints_.clear();
    mesh_ = mesh;
    startPoint_ = ToWorldOrder(start);
    startCell_ = startCell;
    endPoint_ = ToWorldOrder(end);
    endCell_ = endCell;
    wayPoints_.push_back({startPoint_, startCell_});
}

void NavPath::AppendWayPoint(const NavVec3& point, NavCell* cell) { wayPoints_.push_back({ToWorldOrder(point), cell}); }

void NavPath::Close() { wayPoints_.push_back({endPoint_, endCell_}); }

size_t NavPath::FurthestVisibleWayPoint(size_t from) const {
    const size_t end = wayPoints_.size();
    if (from >= end)
        return end;
    size_t visible = from + 1;
    if (visible == end)
        return end;

    const WayPointEntry& origin = wayPoints_[from];
    const NavVec3 originPoint = ToCellOrder(origin.position);
    // The next way point counts as reached without a walk. The first failure ends the scan: from
    // 0, if 2 is reached and 3 is not, the answer is 2, whatever holds for 4.
    for (size_t test = visible + 1; test < end; ++test) {
        // Walks aim 0.0001 below the test point in world y.
        NiPoint3 target = wayPoints_[test].position;
        target.y = target.y - 0.0001f;
        if (!mesh_->WalkReachesCell(origin.cell, originPoint, wayPoints_[test].cell, ToCellOrder(target)))
            return visible;
        visible = test;
    }
    return visible;
}
