/*
 * Builds the cell array, links neighbouring triangles, and finds cells for points and walks
 * segments across them. Cells are added first and ConnectCells then links them; the point queries
 * use the link mode it stored. The spatial database supplies candidate indices, and the exact
 * tests are done on the cells themselves. The walking methods share WalkSegment, which follows
 * links alone and needs no database, and differ in how they judge where the walk ended.
 */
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
// Compared with a squared distance, so a centre 1000 units away (1000000) is already too far.
constexpr float kNearestBar = 999999.0f;

// Drops the height: walks are decided in the plane of cell x and cell z.
EdgeLine FlatSegment(const NavVec3& from, const NavVec3& to) { return EdgeLine({from.x, from.z}, {to.x, to.z}); }

}  // namespace

NavCell* NavMesh::AddCell(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2) {
    // Growing the array may move the cells, so pointers returned by earlier calls can become
    // invalid. Links are offsets within the array and survive the move.
    NavCell& cell = cells_.emplace_back(ToCellOrder(p0), ToCellOrder(p1), ToCellOrder(p2));
    cell.Init();
    // The id has to equal the cell's position, because the open list turns an id back into a cell
    // by indexing the array.
    cell.id = static_cast<uint32_t>(cells_.size() - 1);
    cell.passable = 1;
    return &cell;
}

// Swapping with an empty list also gives up the storage, which clear() would keep. Pointers to
// cells are invalid afterwards.
void NavMesh::ClearCells() { NavCellList().swap(cells_); }

void NavMesh::ConnectCells(uint32_t mode) {
    linkMode_ = mode;
    if (!database_)
        return;
    for (NavCell& cell : cells_) {
        const NavVec3* corner = cell.vertex;
        // The box is in world order, min x, max x, min y, max y, so world x is read from cell z
        // and world y from cell x.
        const GFX::Rect2D box{std::fmin(corner[0].z, std::fmin(corner[1].z, corner[2].z)),
                              std::fmax(corner[0].z, std::fmax(corner[1].z, corner[2].z)),
                              std::fmin(corner[0].x, std::fmin(corner[1].x, corner[2].x)),
                              std::fmax(corner[0].x, std::fmax(corner[1].x, corner[2].x))};
        candidates_.clear();
        database_->QueryRect(static_cast<int>(linkMode_), box, candidates_);
        for (const uint32_t index : candidates_) {
            NavCell* other = GetCell(index);
            if (!other || other == &cell)
                continue;
            // LinkSharedEdge sets the neighbour's link and the next line sets this cell's, so both
            // sides are joined at once. When the loop reaches the neighbour later, that edge is
            // already linked and is skipped. The first candidate that matches an edge keeps it.
            if (!cell.Link(0) && other->LinkSharedEdge(corner[0], corner[1], &cell))
                cell.SetLink(0, other);
            else if (!cell.Link(1) && other->LinkSharedEdge(corner[1], corner[2], &cell))
                cell.SetLink(1, other);
            else if (!cell.Link(2) && other->LinkSharedEdge(corner[2], corner[0], &cell))
                cell.SetLink(2, other);
        }
    }
}

NavCell* NavMesh::FindCellBelow(const NiPoint3& point, bool& found) {
    found = false;
    if (!database_)
        return nullptr;
    candidates_.clear();
    hits_.clear();
    // The probe starts at the fixed kProbeHeight whatever point.z is; the point's own height only
    // serves to choose among the reported cells.
    if (!database_->QueryPoint(static_cast<int>(linkMode_), NiPoint3(point.x, point.y, kProbeHeight), kProbeRadius,
                               candidates_, hits_, true))
        return nullptr;

    const NavVec2 flat{point.y, point.x};
    const NavVec3 cellPoint = ToCellOrder(point);
    NavCell* result = nullptr;
    bool containing = false;
    float bestDifference = 0.0f;
    float bestFallback = kFarAway;
    for (const uint32_t index : candidates_) {
        NavCell* candidate = GetCell(index);
        if (!candidate)
            continue;
        if (candidate->Contains2D(flat)) {
            const float difference = std::fabs(candidate->HeightAt(flat.x, flat.y) - point.z);
            // Among cells that hold the point, the one nearest in height wins. With floors at 0
            // and 300 and the point at 250, the differences are 250 and 50, so the upper floor is
            // taken. The first such cell replaces any fallback found before it.
            if (!containing || difference < bestDifference) {
                result = candidate;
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
        const EdgeLine segment({candidate->centroid.x, candidate->centroid.z}, flat);
        if (candidate->TracePath(segment, next, wall, &crossing) == NavCell::kLeaves) {
            // crossing holds cell x and cell z in its x and y, hence the reordering. The height
            // comes from the candidate's plane, so the distance also counts how far the border
            // lies above or below the point.
            const NavVec3 border{crossing.x, candidate->HeightAt(crossing.x, crossing.y), crossing.y};
            const float distance = Length(border - cellPoint);
            if (distance < bestFallback) {
                bestFallback = distance;
                result = candidate;
            }
        }
    }
    // Reported triangles that neither hold the point nor lead out toward it (a clockwise one, say)
    // give no cell to project into: the point counts as not found.
    found = result != nullptr;
    return result;
}

NiPoint3 NavMesh::LocatePoint(const NiPoint3& point, NavCell*& cell, bool& found) {
    // A fallback cell does not hold the point, so the projection below may shift it sideways as
    // well as in height. Without a cell the point is returned unchanged and cell is null.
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
    float halfSize = 0.0f;
    for (;;) {
        candidates_.clear();
        if (database_->QueryRect(static_cast<int>(linkMode_),
                                 {point.x - halfSize, point.x + halfSize, point.y - halfSize, point.y + halfSize},
                                 candidates_))
            break;
        // The first query has half-size 0, a bare point, and the last has 96; the next step would
        // give 108, which reaches the limit and ends the search.
        halfSize += kNearestStep;
        if (halfSize >= kNearestLimit)
            return nullptr;
    }
    // Says only that the query reported something. The returned cell is still null when no
    // candidate's centre is nearer than the bar.
    found = true;
    NavCell* result = nullptr;
    float best = kNearestBar;
    for (const uint32_t index : candidates_) {
        NavCell* candidate = GetCell(index);
        if (!candidate)
            continue;
        const NiPoint3 offset = candidate->GetCenter() - point;
        const float distanceSq = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        if (distanceSq < best) {
            best = distanceSq;
            result = candidate;
        }
    }
    return result;
}

// cell is both input and output: it ends as the last cell entered, also when the walk is blocked.
// The start cell is never compared with target, only cells entered later.
NavMesh::WalkEnd NavMesh::WalkSegment(NavCell*& cell, const EdgeLine& segment, const NavCell* target) {
    NavCell* next = nullptr;
    uint32_t wall = 0;
    int trace = cell->TracePath(segment, next, wall, nullptr);
    for (size_t steps = 0; trace == NavCell::kLeaves; ++steps) {
        // The mesh border, an impassable neighbour and the step limit all count as blocked. This
        // comes before the target test, so an impassable target is not reached. The limit ends a
        // walk that would keep circling through links.
        if (!next || !next->passable || steps >= WalkLimit())
            return WalkEnd::kBlocked;
        cell = next;
        if (next == target)
            return WalkEnd::kEnteredTarget;
        trace = cell->TracePath(segment, next, wall, nullptr);
    }
    return trace == NavCell::kEndsInside ? WalkEnd::kEndsInside : WalkEnd::kNoRelation;
}

bool NavMesh::HasClearLine(NavCell* startCell, const NavVec3& start, NavCell* endCell, const NavVec3& end) {
    if (!startCell)
        return false;
    NavCell* cell = startCell;
    // The walk must also finish in endCell itself: on stacked floors it can end under the right x
    // and y but on another level.
    return WalkSegment(cell, FlatSegment(start, end), nullptr) == WalkEnd::kEndsInside && cell == endCell;
}

bool NavMesh::WalkReachesCell(NavCell* fromCell, const NavVec3& from, NavCell* toCell, const NavVec3& to) {
    if (!fromCell)
        return false;
    NavCell* cell = fromCell;
    const WalkEnd walk = WalkSegment(cell, FlatSegment(from, to), toCell);
    // Looser than HasClearLine: entering toCell is enough, wherever the segment ends, and so is
    // ending strictly inside a cell, even one other than toCell.
    return walk == WalkEnd::kEnteredTarget || walk == WalkEnd::kEndsInside;
}

bool NavMesh::ClampMotionToMesh(const NiPoint3& start, NavCell* startCell, const NiPoint3& end, NiPoint3& reached,
                                NavCell*& reachedCell) {
    if (!startCell)
        return false;
    NavCell* cell = startCell;
    const WalkEnd walk = WalkSegment(cell, FlatSegment(ToCellOrder(start), ToCellOrder(end)), nullptr);
    reachedCell = cell;
    // The end is projected into the last cell entered. After a blocked walk that lands 0.9 of the
    // way from that cell's centroid to its border, toward the end, and not on the line from start.
    // Both outputs are written even when the answer is false, except without a start cell.
    reached = cell->ProjectPoint(end);
    return walk != WalkEnd::kBlocked;
}
