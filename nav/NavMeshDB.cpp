/*
 * Answers which navigation triangles lie over or under a point, or near a rectangle, from per-cell
 * index lists that AddTriangle fills. The queries skip a triangle whose stamp equals the shared
 * current generation and stamp the ones they visit, but do not start a generation themselves.
 * NewStamp therefore comes before each independent question, while several queries under one
 * generation add to the same result without repeats.
 */
#include "nav/NavMeshDB.h"

#include <cstring>

#include "nav/NavCell.h"
#include "platform/engine/math/NiRay.h"

namespace GFX {

// The count is fixed here, so the queries skip cells added to the list later until this is called
// again. Zero stamps mean unvisited, because a generation is never 0.
void NavMeshSharedData::SetTriangles(const NavCellList* list) {
    triangles = list;
    count = list ? static_cast<uint32_t>(list->size()) : 0;
    stamps = std::make_unique<uint32_t[]>(count);
}

uint32_t NavMeshSharedData::NewStamp() {
    ++current;
    // After 9999 the counter restarts at 1. Stamps left from the earlier generation 1 would then
    // read as visited, so all are cleared first.
    if (current > kLastGeneration) {
        current = 1;
        if (count)
            std::memset(stamps.get(), 0, sizeof(uint32_t) * count);
    }
    return current;
}

std::unique_ptr<GridDBCell> NavMeshDB::CreateCell() { return std::make_unique<NavMeshDBCell>(); }

void NavMeshDB::AddTriangle(uint32_t index, const NavVec2& p0, const NavVec2& p1, const NavVec2& p2) {
    std::vector<GridDBCell*> cells;
    GetCellsOverlappingTriangle(p0, p1, p2, cells, false);
    for (GridDBCell* cell : cells)
        static_cast<NavMeshDBCell*>(cell)->indices.push_back(index);
}

bool NavMeshDB::QueryPoint(const NiPoint3& point, float radius, std::vector<uint32_t>& indices,
                           std::vector<NiPoint3>& hits, bool downward) const {
    GridDBCell* found = nullptr;
    if (!shared_ || !GetCell(point.x, point.y, found))
        return !indices.empty();

    const NiPoint3 dir(0.0f, 0.0f, downward ? -1.0f : 1.0f);
    const float radiusSq = radius * radius;
    const NavCellList& triangles = *shared_->triangles;
    for (const uint32_t index : static_cast<NavMeshDBCell*>(found)->indices) {
        if (index >= shared_->count || shared_->stamps[index] == shared_->current)
            continue;
        // Stamped before the tests below, so a rejected triangle is not tested again in this
        // generation.
        shared_->stamps[index] = shared_->current;
        const NavCell& cell = triangles[index];
        if (!cell.passable)
            continue;
        float t = 0.0f, u = 0.0f, v = 0.0f;
        if (!NiRayIntersectTriangle(point, dir, ToWorldOrder(cell.vertex[0]), ToWorldOrder(cell.vertex[1]),
                                    ToWorldOrder(cell.vertex[2]), true, t, u, v))
            continue;
        const NiPoint3 hit = point + dir * t;
        if ((hit - point).SqrLength() <= radiusSq) {
            indices.push_back(index);
            hits.push_back(hit);
        }
    }
    return !indices.empty();
}

// Impassable triangles are reported too, and so are triangles that share a grid cell with the
// rectangle without touching it.
bool NavMeshDB::QueryRect(const Rect2D& rect, std::vector<uint32_t>& indices) const {
    if (!shared_)
        return !indices.empty();
    int c0, c1, r0, r1;
    CellRange(rect, c0, c1, r0, r1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            for (const uint32_t index : static_cast<NavMeshDBCell*>(CellAt(c, r))->indices) {
                if (index < shared_->count && shared_->stamps[index] != shared_->current) {
                    shared_->stamps[index] = shared_->current;
                    indices.push_back(index);
                }
            }
        }
    }
    return !indices.empty();
}

}  // namespace GFX
