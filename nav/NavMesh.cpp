#include "nav/NavMesh.h"

#include <cmath>

#include "nav/WorldDB.h"

namespace {

// The vertical query under a point starts at this height and reaches this far.
constexpr float kProbeHeight = 1000.0f;
constexpr float kProbeRadius = 2000.0f;
constexpr float kFarAway = 3.4e38f;
// The closest-cell search widens its square by this step until the half-size reaches the limit.
constexpr float kNearestStep = 12.0f;
constexpr float kNearestLimit = 100.0f;
constexpr float kNearestBar = 999999.0f;

EdgeLine FlatSegment(const NavVec3& from, const NavVec3& to) { return EdgeLine({from.x, from.z}, {to.x, to.z}); }

}  // namespace

NavCell* NavMesh::AddCell(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2) {
    NavCell& cell = cells_.emplace_back(ToCellOrder(p0), ToCellOrder(p1), ToCellOrder(p2));
    cell.Init();
    cell.id = static_cast<uint32_t>(cells_.size() - 1);
    cell.passable = 1;
    return &cell;
}

void NavMesh::ClearCells() { NavCellList().swap(cells_); }

void NavMesh::ConnectCells(uint32_t mode) {
    linkMode_ = mode;
    if (!database_)
        return;
    for (NavCell& c : cells_) {
        const NavVec3* v = c.vertex;
        const GFX::Rect2D box{
            std::fmin(v[0].z, std::fmin(v[1].z, v[2].z)), std::fmax(v[0].z, std::fmax(v[1].z, v[2].z)),
            std::fmin(v[0].x, std::fmin(v[1].x, v[2].x)), std::fmax(v[0].x, std::fmax(v[1].x, v[2].x))};
        candidates_.clear();
        database_->QueryRect(static_cast<int>(linkMode_), box, candidates_);
        for (const uint32_t index : candidates_) {
            NavCell* k = GetCell(index);
            if (!k || k == &c)
                continue;
            if (!c.Link(0) && k->LinkSharedEdge(v[0], v[1], &c))
                c.SetLink(0, k);
            else if (!c.Link(1) && k->LinkSharedEdge(v[1], v[2], &c))
                c.SetLink(1, k);
            else if (!c.Link(2) && k->LinkSharedEdge(v[2], v[0], &c))
                c.SetLink(2, k);
        }
    }
}

NavCell* NavMesh::FindCellBelow(const NiPoint3& point, bool& found) {
    found = false;
    if (!database_)
        return nullptr;
    candidates_.clear();
    hits_.clear();
    if (!database_->QueryPoint(static_cast<int>(linkMode_), NiPoint3(point.x, point.y, kProbeHeight), kProbeRadius,
                               candidates_, hits_, true))
        return nullptr;

    const NavVec2 q{point.y, point.x};
    const NavVec3 p = ToCellOrder(point);
    NavCell* result = nullptr;
    bool containing = false;
    float bestDifference = 0.0f;
    float bestFallback = kFarAway;
    for (const uint32_t index : candidates_) {
        NavCell* k = GetCell(index);
        if (!k)
            continue;
        if (k->Contains2D(q)) {
            const float difference = std::fabs(k->HeightAt(q.x, q.y) - point.z);
            if (!containing || difference < bestDifference) {
                result = k;
                bestDifference = difference;
                containing = true;
            }
            continue;
        }
        if (containing)
            continue;
        // Not under the point: how close its border comes, along the line from its centroid.
        NavCell* next = nullptr;
        uint32_t wall = 0;
        NavVec2 crossing;
        const EdgeLine segment({k->centroid.x, k->centroid.z}, q);
        if (k->TracePath(segment, next, wall, &crossing) == NavCell::kLeaves) {
            const NavVec3 border{crossing.x, k->HeightAt(crossing.x, crossing.y), crossing.y};
            const float distance = Length(border - p);
            if (distance < bestFallback) {
                bestFallback = distance;
                result = k;
            }
        }
    }
    // Reported triangles that neither hold the point nor lead out toward it (a clockwise one, say)
    // give no cell to project into: the point counts as not found.
    found = result != nullptr;
    return result;
}

NiPoint3 NavMesh::LocatePoint(const NiPoint3& point, NavCell*& cell, bool& found) {
    cell = FindCellBelow(point, found);
    if (!found)
        return point;
    return cell->ProjectPoint(point);
}

bool NavMesh::FindCell(const NiPoint3& point, NiPoint3& projected, NavCell*& cell) {
    bool found = false;
    projected = LocatePoint(point, cell, found);
    return found;
}

NavCell* NavMesh::NearestCell(const NiPoint3& point, bool& found) {
    found = false;
    if (!database_)
        return nullptr;
    float r = 0.0f;
    for (;;) {
        candidates_.clear();
        if (database_->QueryRect(static_cast<int>(linkMode_), {point.x - r, point.x + r, point.y - r, point.y + r},
                                 candidates_))
            break;
        r += kNearestStep;
        if (r >= kNearestLimit)
            return nullptr;
    }
    found = true;
    NavCell* result = nullptr;
    float best = kNearestBar;
    for (const uint32_t index : candidates_) {
        NavCell* k = GetCell(index);
        if (!k)
            continue;
        const NiPoint3 d = k->GetCenter() - point;
        const float distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distanceSq < best) {
            best = distanceSq;
            result = k;
        }
    }
    return result;
}

NavMesh::WalkEnd NavMesh::WalkSegment(NavCell*& cell, const EdgeLine& segment, const NavCell* target) {
    NavCell* next = nullptr;
    uint32_t wall = 0;
    int r = cell->TracePath(segment, next, wall, nullptr);
    for (size_t steps = 0; r == NavCell::kLeaves; ++steps) {
        if (!next || !next->passable || steps >= WalkLimit())
            return WalkEnd::kBlocked;
        cell = next;
        if (next == target)
            return WalkEnd::kEnteredTarget;
        r = cell->TracePath(segment, next, wall, nullptr);
    }
    return r == NavCell::kEndsInside ? WalkEnd::kEndsInside : WalkEnd::kNoRelation;
}

bool NavMesh::HasClearLine(NavCell* startCell, const NavVec3& s, NavCell* endCell, const NavVec3& e) {
    if (!startCell)
        return false;
    NavCell* cell = startCell;
    return WalkSegment(cell, FlatSegment(s, e), nullptr) == WalkEnd::kEndsInside && cell == endCell;
}

bool NavMesh::WalkReachesCell(NavCell* fromCell, const NavVec3& f, NavCell* toCell, const NavVec3& t) {
    if (!fromCell)
        return false;
    NavCell* cell = fromCell;
    const WalkEnd end = WalkSegment(cell, FlatSegment(f, t), toCell);
    return end == WalkEnd::kEnteredTarget || end == WalkEnd::kEndsInside;
}

bool NavMesh::ClampMotionToMesh(const NiPoint3& s, NavCell* startCell, const NiPoint3& e, NiPoint3& reached,
                                NavCell*& reachedCell) {
    if (!startCell)
        return false;
    NavCell* cell = startCell;
    const WalkEnd end = WalkSegment(cell, FlatSegment(ToCellOrder(s), ToCellOrder(e)), nullptr);
    reachedCell = cell;
    reached = cell->ProjectPoint(e);
    return end != WalkEnd::kBlocked;
}
