/*
 * Cuts random pits and gapped walls out of a square field of hills, and measures and samples what
 * is built from such fields. The draws come from seeded generators, so their number and order
 * decide the outcome: one more draw shifts those after it. SectorAround works on bare triangles,
 * before there is a mesh; PointsOnLargestComponent follows links between cells, so the mesh must
 * be connected first.
 */
#include "tests/nav/ObstacleTerrain.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "nav/NavCell.h"

namespace navtest {

HeightField ObstacleTerrain(int quads, float size, uint32_t seed) {
    // The returned field's hole function reads this table after ObstacleTerrain has ended, so a
    // shared pointer holds it and that function captures the pointer by value.
    auto holes = std::make_shared<std::vector<bool>>(static_cast<size_t>(quads) * quads, false);
    // Cuts columns c0 to c1 - 1 and rows r0 to r1 - 1, clamped to the grid: with 230 quads, a pit
    // from column 228 to 236 cuts just 228 and 229.
    auto cut = [&](int c0, int r0, int c1, int r1) {
        for (int r = std::max(r0, 0); r < std::min(r1, quads); ++r)
            for (int c = std::max(c0, 0); c < std::min(c1, quads); ++c)
                (*holes)[static_cast<size_t>(r) * quads + c] = true;
    };
    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // Pits.
    for (int i = 0; i < quads / 6; ++i) {
        const int c = uniform(0, quads - 1), r = uniform(0, quads - 1);
        cut(c, r, c + uniform(2, 10), r + uniform(2, 10));
    }
    // Walls one quad thick, each with a gap of three quads.
    for (int i = 0; i < quads / 30; ++i) {
        const int length = uniform(quads / 4, quads * 2 / 3);
        const int at = uniform(0, quads - 1), from = uniform(0, quads - length);
        // The gap begins at least three quads before the wall's end, so gap + 3 never passes from
        // + length. Walls are drawn only from 30 quads up, where length is at least 7 and this
        // upper bound stays positive.
        const int gap = from + uniform(0, length - 3);
        if (i % 2 == 0) {
            cut(from, at, gap, at + 1);
            cut(gap + 3, at, from + length, at + 1);
        } else {
            cut(at, from, at + 1, gap);
            cut(at, gap + 3, at + 1, from + length);
        }
    }

    HeightField field;
    field.columns = quads;
    field.rows = quads;
    field.size = size;
    field.originX = -0.5f * static_cast<float>(quads) * size;
    field.originY = field.originX;
    field.height = Hills;
    field.hole = [holes, quads](int c, int r) { return (*holes)[static_cast<size_t>(r) * quads + c]; };
    return field;
}

GFX::Rect2D SectorAround(const std::vector<Triangle>& triangles) {
    NiPoint3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const Triangle& t : triangles) {
        for (const NiPoint3& p : {t.a, t.b, t.c}) {
            lo = NiPoint3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = NiPoint3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    const NiPoint3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const Triangle& t : triangles)
        for (const NiPoint3& p : {t.a, t.b, t.c})
            radius = std::max(radius, (p - centre).Length());
    return {centre.x - 2.0f * radius, centre.x + 2.0f * radius, centre.y - 2.0f * radius, centre.y + 2.0f * radius};
}

std::vector<NiPoint3> PointsOnLargestComponent(const NavMesh& mesh, size_t count, uint32_t seed) {
    const NavCellList& cells = mesh.GetCells();
    std::vector<int> component(cells.size(), -1);
    std::vector<uint32_t> largest, current, stack;
    for (size_t first = 0; first < cells.size(); ++first) {
        if (component[first] >= 0)
            continue;
        current.clear();
        stack.assign(1, static_cast<uint32_t>(first));
        component[first] = static_cast<int>(first);
        while (!stack.empty()) {
            const uint32_t id = stack.back();
            stack.pop_back();
            current.push_back(id);
            for (uint32_t e = 0; e < 3; ++e) {
                const NavCell* next = cells[id].Link(e);
                if (next && component[next->id] < 0) {
                    // Labelled when pushed, not when popped, so a cell enters the stack once even
                    // if two neighbours reach it.
                    component[next->id] = static_cast<int>(first);
                    stack.push_back(next->id);
                }
            }
        }
        if (current.size() > largest.size())
            largest.swap(current);
    }

    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<NiPoint3> points;
    points.reserve(count);
    while (points.size() < count && !largest.empty()) {
        const NavCell& cell = cells[largest[rng() % largest.size()]];
        float a = unit(rng), b = unit(rng);
        // Folds the far half of the unit square back into the triangle, keeping the draw uniform:
        // a = 0.8, b = 0.6 becomes 0.2, 0.4.
        if (a + b > 1.0f) {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        const NiPoint3 p0 = ToWorldOrder(cell.vertex[0]);
        const NiPoint3 p1 = ToWorldOrder(cell.vertex[1]);
        const NiPoint3 p2 = ToWorldOrder(cell.vertex[2]);
        // Drawn uniformly, then pulled toward the centroid to keep off the edges.
        const NiPoint3 centre = cell.GetCenter();
        points.push_back(centre + (p0 + (p1 - p0) * a + (p2 - p0) * b - centre) * 0.9f);
    }
    return points;
}

}  // namespace navtest
