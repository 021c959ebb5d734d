#pragma once
// The walkable ground of a level as triangular cells linked across their shared edges, and the
// geometric questions navigation asks of it. Points are world units, z up, unless a parameter says
// cell order (see NavCell.h).

#include <cstdint>
#include <vector>

#include "nav/NavCell.h"
#include "nav/NavCellList.h"
#include "nav/NavHeap.h"
#include "platform/engine/math/NiPoint3.h"

class NavPath;

namespace GFX {
class WorldDB;
}

class NavMesh {
public:
    // The pops one search may make.
    static constexpr uint32_t kMaxPops = 8000;

    NavMesh() = default;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    void SetDatabase(GFX::WorldDB* database) { database_ = database; }
    GFX::WorldDB* GetDatabase() const { return database_; }
    const NavCellList& GetCells() const { return cells_; }
    NavCell* GetCell(uint32_t id) { return id < cells_.size() ? &cells_[id] : nullptr; }
    const NavCell* GetCell(uint32_t id) const { return id < cells_.size() ? &cells_[id] : nullptr; }
    size_t GetCellCount() const { return cells_.size(); }
    uint32_t GetLinkMode() const { return linkMode_; }

    // A passable, unlinked cell with the next id over three world vertices, in their order. The
    // pointer holds until the next AddCell; the cells are linked once all are added.
    NavCell* AddCell(const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2);
    // Room for count cells, so that adding them keeps no spare capacity.
    void ReserveCells(size_t count) { cells_.reserve(count); }
    void ClearCells();
    // Links every cell to the cells that share an edge with it exactly (filling empty slots only).
    void ConnectCells(uint32_t mode);

    // The cell under point whose plane lies nearest its height (or, when none contains it, whose
    // border lies nearest); found is false when none qualifies.
    NavCell* FindCellBelow(const NiPoint3& point, bool& found);
    // The point brought into the cell below it, with that cell; found false leaves the point as is.
    NiPoint3 LocatePoint(const NiPoint3& point, NavCell*& cell, bool& found);
    bool FindCell(const NiPoint3& point, NiPoint3& projected, NavCell*& cell);
    // The cell whose centroid lies nearest point among the triangles filed within 96 units of it.
    NavCell* NearestCell(const NiPoint3& point, bool& found);

    // A straight walk start -> end (cell order) over passable linked cells ends inside endCell.
    bool HasClearLine(NavCell* startCell, const NavVec3& start, NavCell* endCell, const NavVec3& end);
    // A straight walk from -> to (cell order) enters toCell or ends inside the cell it reaches.
    bool WalkReachesCell(NavCell* fromCell, const NavVec3& from, NavCell* toCell, const NavVec3& to);
    // Follows the straight motion start -> end (world); reached is end projected into the last cell. False
    // when the motion leaves the mesh.
    bool ClampMotionToMesh(const NiPoint3& start, NavCell* startCell, const NiPoint3& end, NiPoint3& reached,
                           NavCell*& reachedCell);

    // The cell path search (see NavMesh_Search.cpp). width has no effect.
    bool SearchPath(NavPath& path, const NiPoint3& start, NavCell* startCell, const NiPoint3& end, NavCell* endCell,
                    float width);
    bool IsReachableInRect(const NiPoint3& start, NavCell* startCell, const NiPoint3& end, NavCell* endCell, float minX,
                           float maxX, float minY, float maxY, float width);
    bool BuildPathToBorder(NavPath& path, NiPoint3& reached, NavCell*& reachedCell, const NiPoint3& start,
                           NavCell* startCell, const NiPoint3& end);

private:
    enum class WalkEnd { kEndsInside, kNoRelation, kBlocked, kEnteredTarget };

    // Follows segment from cell over passable links while it leaves each cell, stopping early when it
    // steps into target; cell becomes the last cell reached.
    WalkEnd WalkSegment(NavCell*& cell, const EdgeLine& segment, const NavCell* target);

    // A walk crosses each cell at most once; where a segment runs along an edge or three cells share
    // one, the trace could pass between two cells for ever, so walks stop after this many steps.
    size_t WalkLimit() const { return cells_.size(); }

    uint32_t linkMode_ = 0;
    NavCellList cells_;
    uint32_t searchCounter_ = 0;
    NavHeap openList_;
    GFX::WorldDB* database_ = nullptr;
    std::vector<uint32_t> candidates_;
    std::vector<NiPoint3> hits_;
};
