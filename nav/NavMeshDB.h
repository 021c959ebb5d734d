#pragma once
// The navigation grid of a sector: each grid cell lists the indices of the navigation triangles that
// overlap it. The visit stamps shared by every sector let a query report each triangle once.

#include <cstdint>
#include <memory>
#include <vector>

#include "nav/GridDB.h"
#include "nav/NavCellList.h"
#include "platform/engine/math/NiPoint3.h"

namespace GFX {

class NavMeshDBCell : public GridDBCell {
public:
    bool IsEmpty() const override { return indices.empty(); }

    std::vector<uint32_t> indices;  // in the order the triangles were added
};

// Shared by every sector of a WorldDB: the triangle list and one visit stamp per triangle.
class NavMeshSharedData {
public:
    static constexpr uint32_t kLastGeneration = 9999;

    // Remembers the list and gives every triangle a stamp of 0.
    void SetTriangles(const NavCellList* triangles);
    // Starts a new visit generation (1..9999; wrapping clears every stamp) and returns it.
    uint32_t NewStamp();

    const NavCellList* triangles = nullptr;
    std::unique_ptr<uint32_t[]> stamps;
    uint32_t count = 0;
    uint32_t current = 1;
};

class NavMeshDB : public GridDB {
public:
    std::unique_ptr<GridDBCell> CreateCell() override;

    void SetShared(NavMeshSharedData* shared) { shared_ = shared; }

    // Files the triangle under every grid cell it overlaps (world x, y).
    void AddTriangle(uint32_t index, const NavVec2& p0, const NavVec2& p1, const NavVec2& p2);
    // Passable triangles of the point's grid cell that a vertical ray from point (down when downward,
    // else up) meets within radius, each with its hit point; true when indices is not empty.
    bool QueryPoint(const NiPoint3& point, float radius, std::vector<uint32_t>& indices, std::vector<NiPoint3>& hits,
                    bool downward) const;
    // Triangles of the grid cells the rectangle overlaps; true when indices is not empty.
    bool QueryRect(const Rect2D& rect, std::vector<uint32_t>& indices) const;

private:
    NavMeshSharedData* shared_ = nullptr;
};

}  // namespace GFX
