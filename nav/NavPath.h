#pragma once
// The way points one cell path search produces: start, the walls crossed, end.

#include <cstddef>
#include <vector>

#include "nav/NavVector.h"
#include "platform/engine/math/NiPoint3.h"

class NavCell;
class NavMesh;

class NavPath {
public:
    struct WayPointEntry {
        NiPoint3 position;  // world order
        NavCell* cell;
    };

    // Empties the list and records the two ends (given in cell order, kept in world order); the
    // start becomes the first way point.
    void Setup(NavMesh* mesh, const NavVec3& start, NavCell* startCell, const NavVec3& end, NavCell* endCell);
    // Appends a point given in cell order.
    void AppendWayPoint(const NavVec3& point, NavCell* cell);
    // Appends the recorded end point.
    void Close();
    void Clear() { wayPoints_.clear(); }

    // The last way point after from that a straight walk from from still reaches, testing the later
    // way points in order; Size() when from is the end.
    size_t FurthestVisibleWayPoint(size_t from) const;

    size_t Size() const { return wayPoints_.size(); }
    const WayPointEntry& At(size_t position) const { return wayPoints_[position]; }

private:
    NavMesh* mesh_ = nullptr;
    NiPoint3 startPoint_;
    NavCell* startCell_ = nullptr;
    NiPoint3 endPoint_;
    NavCell* endCell_ = nullptr;
    std::vector<WayPointEntry> wayPoints_;
};
