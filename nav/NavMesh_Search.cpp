// The cell path search: A* from the end cell toward the start point, the same search limited to a
// rectangle, and the straight path to the border of the mesh.

#include "nav/NavMesh.h"
#include "nav/NavPath.h"

bool NavMesh::SearchPath(NavPath& path, const NiPoint3& start, NavCell* startCell, const NiPoint3& end,
                         NavCell* endCell, float /*width*/) {
    if (!startCell || !endCell)
        return false;
    const NavVec3 startPoint = ToCellOrder(start);
    const NavVec3 endPoint = ToCellOrder(end);
    if (HasClearLine(startCell, startPoint, endCell, endPoint)) {
        path.Setup(this, startPoint, startCell, endPoint, endCell);
        path.Close();
        return true;
    }

    // Searching from the end means each cell's entry wall leads toward the end, so the way points
    // come out in walking order.
    ++searchCounter_;
    openList_.SetCells(cells_.data(), cells_.size());
    openList_.Setup(searchCounter_, startPoint);
    endCell->Relax(openList_, nullptr, 0.0f);
    bool found = false;
    uint32_t pops = 0;
    while (!openList_.Empty() && !found) {
        if (pops >= kMaxPops)
            return false;
        ++pops;
        NavCell* best = openList_.PopBest().cell;
        // The next best cell is likely the next one taken: have it on its way meanwhile.
        if (!openList_.Empty())
            __builtin_prefetch(openList_.Best());
        if (best == startCell)
            found = true;
        else
            best->ExpandNeighbours(openList_);
    }
    if (!found)
        return false;

    path.Setup(this, startPoint, startCell, endPoint, endCell);
    NavCell* cell = startCell;
    // Where three cells share an edge an entry wall can be left from an earlier search; such a chain
    // may never meet the end cell, so it is cut off and counts as no route.
    for (size_t steps = 0; cell && cell != endCell; ++steps) {
        if (steps >= WalkLimit())
            break;
        const uint32_t wall = cell->entryWall;
        path.AppendWayPoint(cell->ProjectCellPoint(cell->WallMidpoint(wall)), cell);
        cell = cell->Link(wall);
    }
    if (cell != endCell) {
        path.Clear();
        return false;
    }
    path.Close();
    return true;
}

bool NavMesh::IsReachableInRect(const NiPoint3& start, NavCell* startCell, const NiPoint3& end, NavCell* endCell,
                                float minX, float maxX, float minY, float maxY, float /*width*/) {
    const NavVec3 startPoint = ToCellOrder(start);
    const NavVec3 endPoint = ToCellOrder(end);
    if (startCell && !startCell->TouchesRect(minX, maxX, minY, maxY))
        return false;
    if (endCell && !endCell->TouchesRect(minX, maxX, minY, maxY))
        return false;
    if (HasClearLine(startCell, startPoint, endCell, endPoint))
        return true;

    ++searchCounter_;
    openList_.SetCells(cells_.data(), cells_.size());
    openList_.Setup(searchCounter_, startPoint);
    if (endCell)
        endCell->Relax(openList_, nullptr, 0.0f);
    bool found = false;
    uint32_t pops = 0;
    for (;;) {
        if (openList_.Empty())
            return found;
        if (found)
            return true;
        if (pops >= kMaxPops)
            return false;
        ++pops;
        NavCell* best = openList_.PopBest().cell;
        if (!best->TouchesRect(minX, maxX, minY, maxY))
            continue;
        if (best == startCell)
            found = true;
        else
            best->ExpandNeighbours(openList_);
    }
}

bool NavMesh::BuildPathToBorder(NavPath& path, NiPoint3& reached, NavCell*& reachedCell, const NiPoint3& start,
                                NavCell* startCell, const NiPoint3& end) {
    if (!startCell)
        return false;
    const NavVec3 startPoint = ToCellOrder(start);
    const EdgeLine segment({startPoint.x, startPoint.z}, {end.y, end.x});
    NavCell* cell = startCell;
    NavCell* next = nullptr;
    uint32_t wall = 0;
    int trace = cell->TracePath(segment, next, wall, nullptr);
    for (size_t steps = 0; trace == NavCell::kLeaves && next && steps < WalkLimit(); ++steps) {
        cell = next;
        trace = cell->TracePath(segment, next, wall, nullptr);
    }
    reachedCell = cell;
    reached = cell->ProjectPoint(end);
    // Both way points are the reached point itself, in world order.
    const NavVec3 reachedPoint = ToCellOrder(reached);
    path.Setup(this, reachedPoint, startCell, reachedPoint, reachedCell);
    path.Close();
    return true;
}
