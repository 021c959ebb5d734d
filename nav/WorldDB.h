#pragma once
// The spatial database of a path model: sectors of the ground plane, each with a navigation grid
// and a scene grid of 800-unit cells, and the visit stamps their queries share.

#include <cstdint>
#include <memory>
#include <vector>

#include "nav/NavCellList.h"
#include "nav/NavMeshDB.h"
#include "nav/Rect2D.h"
#include "nav/SceneDB.h"
#include "platform/engine/math/NiPoint3.h"

class NiAVObject;

namespace GFX {

class WorldSector {
public:
    // Both grids cover rect exactly.
    void Init(const Rect2D& rect, NavMeshSharedData* navShared, SceneDBSharedData* sceneShared);

    Rect2D rect;
    NavMeshDB navDB;
    SceneDB sceneDB;
    float navCellSize = 0.0f;
    float sceneCellSize = 0.0f;
};

class WorldDB {
public:
    // Visit-generation modes of the queries.
    static constexpr int kNewGeneration = 0;
    static constexpr int kSameGeneration = 2;

    WorldDB();

    // One sector over node's world bound, two radii on each side of its centre; false for no node,
    // a bound that is not finite or a grid larger than GridDB::kMaxCells.
    bool AddSector(NiAVObject* node);
    void AddSectorRect(const Rect2D& rect, float navCellSize, float sceneCellSize);
    // Files every triangle of the list in the sectors it overlaps; then, unless keepList, the list
    // becomes the shared triangle list (and gets its stamps).
    void AddTriangles(bool keepList, const NavCellList& triangles);
    // Index of the first sector whose rectangle holds (x, y) strictly inside; -1 when none does.
    int FindSector(float x, float y) const;
    // The point query of the sector holding point (modes 0 and 2 only); see NavMeshDB::QueryPoint.
    bool QueryPoint(int mode, const NiPoint3& point, float radius, std::vector<uint32_t>& indices,
                    std::vector<NiPoint3>& hits, bool downward);
    // The rectangle query of every sector the rectangle overlaps, appended in sector order.
    bool QueryRect(int mode, const Rect2D& rect, std::vector<uint32_t>& indices);

    size_t GetSectorCount() const { return sectors_.size(); }
    const WorldSector& GetSector(size_t i) const { return *sectors_[i]; }
    NavMeshSharedData& GetNavShared() { return *navShared_; }

private:
    std::vector<std::unique_ptr<WorldSector>> sectors_;
    std::unique_ptr<SceneDBSharedData> sceneShared_;
    std::unique_ptr<NavMeshSharedData> navShared_;
    float navCellSize_ = 800.0f;
    float sceneCellSize_ = 800.0f;
};

}  // namespace GFX
