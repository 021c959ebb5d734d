#include "nav/PathQueries.h"

#include <cmath>

#include "nav/NavMesh.h"
#include "nav/NavPath.h"
#include "nav/Path.h"

namespace {

NiPoint3 PositionOf(const WayPoint& w) { return NiPoint3(w.x, w.y, w.z); }

WayPoint MakeWayPoint(const NiPoint3& p, const NavCell* cell) {
    return WayPoint{p.x, p.y, p.z, static_cast<int32_t>(cell->id)};
}

}  // namespace

bool PathQueries::HasCells() const { return mesh_ && mesh_->GetCellCount() > 0; }

bool PathQueries::SnapToMesh(WayPoint& w, const NiPoint3& p) {
    if (!HasCells())
        return false;
    NiPoint3 projected;
    NavCell* cell = nullptr;
    if (mesh_->FindCell(p, projected, cell)) {
        w = MakeWayPoint(projected, cell);
        return true;
    }
    bool found = false;
    const NavCell* nearest = mesh_->NearestCell(p, found);
    if (!nearest)
        return false;
    w = MakeWayPoint(nearest->GetCenter(), nearest);
    return true;
}

bool PathQueries::SearchInRect(const WayPoint& start, const WayPoint& end, float minX, float maxX, float minY,
                               float maxY, float width) {
    if (!HasCells() || start.cell < 0 || end.cell < 0)
        return false;
    return mesh_->IsReachableInRect(PositionOf(start), mesh_->GetCell(static_cast<uint32_t>(start.cell)),
                                    PositionOf(end), mesh_->GetCell(static_cast<uint32_t>(end.cell)), minX, maxX, minY,
                                    maxY, width);
}

bool PathQueries::IsReachableInRect(const NiPoint3& a, const NiPoint3& b, float minX, float maxX, float minY,
                                    float maxY) {
    if (PointsNearlyEqual(a, b))
        return false;
    // A point that does not snap has no ground to walk on: it reaches nothing.
    WayPoint snappedA{}, snappedB{};
    if (!SnapToMesh(snappedA, a) || !SnapToMesh(snappedB, b))
        return false;
    return SearchInRect(snappedA, snappedB, minX, maxX, minY, maxY, kPathWidth);
}

bool PathQueries::FindWayPoints(const WayPoint& start, const WayPoint& end, std::vector<WayPoint>& ways, float width) {
    if (!HasCells() || start.cell < 0)
        return false;
    NavCell* startCell = mesh_->GetCell(static_cast<uint32_t>(start.cell));
    if (!startCell)
        return false;
    const NiPoint3 from = PositionOf(start);
    const NiPoint3 to = PositionOf(end);

    NavPath path;
    if (end.cell >= 0) {
        mesh_->SearchPath(path, from, startCell, to, mesh_->GetCell(static_cast<uint32_t>(end.cell)), width);
    } else {
        NiPoint3 reached;
        NavCell* reachedCell = nullptr;
        if (mesh_->ClampMotionToMesh(from, startCell, to, reached, reachedCell)) {
            NiPoint3 below;
            NavCell* belowCell = nullptr;
            if (!mesh_->FindCell(to, below, belowCell) ||
                !mesh_->SearchPath(path, from, startCell, below, belowCell, width))
                mesh_->BuildPathToBorder(path, reached, reachedCell, from, startCell, to);
        }
    }

    for (size_t i = 0; i < path.Size(); i = path.FurthestVisibleWayPoint(i))
        ways.push_back(MakeWayPoint(path.At(i).position, path.At(i).cell));
    return true;
}

bool PathQueries::WayPointsBetween(const NiPoint3& start, const NiPoint3& end, std::vector<WayPoint>& ways) {
    ways.clear();
    WayPoint snappedStart{}, snappedEnd{};
    if (SnapToMesh(snappedStart, start) && SnapToMesh(snappedEnd, end))
        return FindWayPoints(snappedStart, snappedEnd, ways, kPathWidth);
    return true;
}

bool PathQueries::FindPath(const NiPoint3& start, const NiPoint3& end, Path& path) {
    path.Clear();
    if (PointsNearlyEqual(start, end))
        return true;
    if (!WayPointsBetween(start, end, ways_))
        return false;
    if (ways_.size() > static_cast<size_t>(Path::kMaxPoints))
        return false;
    path.Resize(static_cast<int32_t>(ways_.size()));
    for (size_t i = 0; i < ways_.size(); ++i)
        path.SetPoint(static_cast<int32_t>(i), PositionOf(ways_[i]), ways_[i].cell, 0.0f);
    return true;
}

bool PathQueries::FindPathVia(const NiPoint3& start, const NiPoint3& via, const NiPoint3& end, Path& path) {
    path.Clear();
    if (PointsNearlyEqual(start, end))
        return true;
    std::vector<WayPoint>& first = ways_;
    std::vector<WayPoint>& second = secondLeg_;
    WayPointsBetween(start, via, first);
    if (first.size() > static_cast<size_t>(Path::kMaxPoints))
        return false;
    WayPointsBetween(via, end, second);
    if (second.size() > static_cast<size_t>(Path::kMaxPoints))
        return false;

    // The via point ends the first leg and starts the second; it counts once only when both legs
    // exist, else the leg that exists is kept whole.
    const size_t fromFirst = second.empty() ? first.size() : (first.empty() ? 0 : first.size() - 1);
    const size_t total = fromFirst + second.size();
    if (total > static_cast<size_t>(Path::kMaxPoints))
        return false;
    path.Resize(static_cast<int32_t>(total));
    for (size_t i = 0; i < fromFirst; ++i)
        path.SetPoint(static_cast<int32_t>(i), PositionOf(first[i]), first[i].cell, 0.0f);
    for (size_t k = 0; k < second.size(); ++k)
        path.SetPoint(static_cast<int32_t>(fromFirst + k), PositionOf(second[k]), second[k].cell, 0.0f);
    return true;
}

bool PathQueries::FindPathPoints(const NiPoint3& start, const NiPoint3& end, PathPointList& list) {
    if (!WayPointsBetween(start, end, ways_))
        return false;
    if (ways_.size() > PathPointList::kMaxPoints)
        return false;
    list.count = static_cast<uint32_t>(ways_.size());
    for (size_t i = 0; i < ways_.size(); ++i) {
        PathPoint& point = list.points[i];
        point.x = ways_[i].x;
        point.y = ways_[i].y;
        point.z = ways_[i].z;
        point.cell = ways_[i].cell;
        if (i > 0) {
            PathPoint& before = list.points[i - 1];
            const float dx = point.x - before.x;
            const float dy = point.y - before.y;
            const float dz = point.z - before.z;
            before.length = std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    return true;
}
