#include "nav/WorldDB.h"

#include <cmath>

#include "nav/NavCell.h"
#include "platform/engine/scene/NiAVObject.h"

namespace GFX {

void WorldSector::Init(const Rect2D& r, NavMeshSharedData* navShared, SceneDBSharedData* sceneShared) {
    rect = r;
    navDB.SetBounds(rect, navCellSize);
    navDB.SetShared(navShared);
    sceneDB.SetBounds(rect, sceneCellSize);
    sceneDB.SetShared(sceneShared);
}

WorldDB::WorldDB()
    : sceneShared_(std::make_unique<SceneDBSharedData>()), navShared_(std::make_unique<NavMeshSharedData>()) {}

bool WorldDB::AddSector(NiAVObject* node) {
    if (!node)
        return false;
    const NiBound& bound = node->GetWorldBound();
    const NiPoint3 c = bound.GetCenter();
    const float r = bound.GetRadius();
    const Rect2D rect{c.x - 2.0f * r, c.x + 2.0f * r, c.y - 2.0f * r, c.y + 2.0f * r};

    // A bound read from level data must not size a table beyond reason; a bound that is not finite
    // gives a span that is not finite, which TableSize reports as -1.
    const int64_t navCells = GridDB::TableSize(rect, navCellSize_);
    const int64_t sceneCells = GridDB::TableSize(rect, sceneCellSize_);
    if (navCells < 0 || navCells > GridDB::kMaxCells || sceneCells < 0 || sceneCells > GridDB::kMaxCells)
        return false;

    AddSectorRect(rect, navCellSize_, sceneCellSize_);
    return true;
}

void WorldDB::AddSectorRect(const Rect2D& rect, float navCellSize, float sceneCellSize) {
    auto sector = std::make_unique<WorldSector>();
    sector->navCellSize = navCellSize;
    sector->sceneCellSize = sceneCellSize;
    sector->Init(rect, navShared_.get(), sceneShared_.get());
    sectors_.push_back(std::move(sector));
}

void WorldDB::AddTriangles(bool keepList, const NavCellList& triangles) {
    for (size_t i = 0; i < triangles.size(); ++i) {
        const NavCell& cell = triangles[i];
        const NavVec2 p0{cell.vertex[0].z, cell.vertex[0].x};
        const NavVec2 p1{cell.vertex[1].z, cell.vertex[1].x};
        const NavVec2 p2{cell.vertex[2].z, cell.vertex[2].x};
        const Rect2D box{std::fmin(p0.x, std::fmin(p1.x, p2.x)), std::fmax(p0.x, std::fmax(p1.x, p2.x)),
                         std::fmin(p0.y, std::fmin(p1.y, p2.y)), std::fmax(p0.y, std::fmax(p1.y, p2.y))};
        for (const auto& sector : sectors_)
            if (Overlaps(sector->navDB.GetRect(), box))
                sector->navDB.AddTriangle(static_cast<uint32_t>(i), p0, p1, p2);
    }
    if (!keepList)
        navShared_->SetTriangles(&triangles);
}

int WorldDB::FindSector(float x, float y) const {
    for (size_t i = 0; i < sectors_.size(); ++i) {
        const Rect2D& r = sectors_[i]->rect;
        if (r.minX < x && x < r.maxX && r.minY < y && y < r.maxY)
            return static_cast<int>(i);
    }
    return -1;
}

bool WorldDB::QueryPoint(int mode, const NiPoint3& point, float radius, std::vector<uint32_t>& indices,
                         std::vector<NiPoint3>& hits, bool downward) {
    const int s = FindSector(point.x, point.y);
    if (s < 0)
        return false;
    if (mode == kNewGeneration)
        navShared_->NewStamp();
    if (mode != kNewGeneration && mode != kSameGeneration)
        return false;
    return sectors_[s]->navDB.QueryPoint(point, radius, indices, hits, downward);
}

bool WorldDB::QueryRect(int mode, const Rect2D& rect, std::vector<uint32_t>& indices) {
    if (mode == kNewGeneration)
        navShared_->NewStamp();
    for (const auto& sector : sectors_)
        if (Overlaps(sector->navDB.GetRect(), rect))
            sector->navDB.QueryRect(rect, indices);
    return !indices.empty();
}

}  // namespace GFX
