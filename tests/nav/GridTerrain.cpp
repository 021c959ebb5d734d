#include "tests/nav/GridTerrain.h"

#include <cmath>
#include <memory>

#include "tests/nav/TerrainScene.h"

namespace navtest {

NavVec2 GridPoint(float column, float row) {
    const float width = (LongPathGrid::kMaxX - LongPathGrid::kMinX) / LongPathGrid::kColumns;
    const float height = (LongPathGrid::kMaxY - LongPathGrid::kMinY) / LongPathGrid::kRows;
    return {LongPathGrid::kMinX + column * width, LongPathGrid::kMaxY - row * height};
}

namespace {

// The rectangle between two grid places, whichever corners they are.
GFX::Rect2D Between(float column0, float row0, float column1, float row1) {
    const NavVec2 a = GridPoint(column0, row0), b = GridPoint(column1, row1);
    return {std::fmin(a.x, b.x), std::fmax(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.y, b.y)};
}

GFX::Rect2D Around(const NavVec2& centre, float halfX, float halfY) {
    return {centre.x - halfX, centre.x + halfX, centre.y - halfY, centre.y + halfY};
}

}  // namespace

GridTerrain MakeGridTerrain(float quad) {
    GridTerrain t;
    std::vector<GFX::Rect2D>& holes = t.holes;

    // The split cell's wall reaches 0.45 of a cell into the cells above and below: past the 1100
    // units around the cell within which its walk tests search, so its halves meet only elsewhere.
    t.splitWallX = GridPoint(t.splitColumn + 0.5f, 0.0f).x;
    holes.push_back({t.splitWallX - 300.0f, t.splitWallX + 300.0f, GridPoint(0, t.splitRow + 1.45f).y,
                     GridPoint(0, t.splitRow - 0.45f).y});
    // Walls across a vertical and a horizontal border: each border gets a stretch on both sides.
    holes.push_back(Around(GridPoint(3.15f, 2.5f), 0.55f * 5064.649f, 250.0f));
    holes.push_back(Around(GridPoint(7.5f, 7.05f), 250.0f, 0.35f * 3954.15f));
    // Pits over a corner of four cells and across a lower border.
    holes.push_back(Around(GridPoint(3.0f, 8.0f), 750.0f, 750.0f));
    holes.push_back(Between(8.3f, 3.9f, 8.7f, 4.15f));
    // A trench along the bare border from before its first sample to past its last.
    const float bareX = GridPoint(t.bareColumn + 1.0f, 0.0f).x;
    holes.push_back(
        {bareX - 300.0f, bareX + 300.0f, GridPoint(0, t.bareRow + 0.95f).y, GridPoint(0, t.bareRow - 0.05f).y});
    // The island: a moat 600 wide round a square of 1600.
    t.island = GridPoint(t.islandColumn + 0.5f, t.islandRow + 0.5f);
    const float outer = 1400.0f, inner = 800.0f;
    holes.push_back(Around({t.island.x, t.island.y + 0.5f * (outer + inner)}, outer, 0.5f * (outer - inner)));
    holes.push_back(Around({t.island.x, t.island.y - 0.5f * (outer + inner)}, outer, 0.5f * (outer - inner)));
    holes.push_back(Around({t.island.x + 0.5f * (outer + inner), t.island.y}, 0.5f * (outer - inner), inner));
    holes.push_back(Around({t.island.x - 0.5f * (outer + inner), t.island.y}, 0.5f * (outer - inner), inner));

    // One quad beyond the bounds on every side, so that the border lines at the edges have ground.
    HeightField& f = t.field;
    f.size = quad;
    f.originX = LongPathGrid::kMinX - quad;
    f.originY = LongPathGrid::kMinY - quad;
    f.columns = static_cast<int>(std::ceil((LongPathGrid::kMaxX - LongPathGrid::kMinX) / quad)) + 2;
    f.rows = static_cast<int>(std::ceil((LongPathGrid::kMaxY - LongPathGrid::kMinY) / quad)) + 2;
    f.height = Hills;
    auto holeRects = std::make_shared<std::vector<GFX::Rect2D>>(holes);
    const float originX = f.originX, originY = f.originY;
    f.hole = [holeRects, originX, originY, quad](int c, int r) {
        const float x = originX + (static_cast<float>(c) + 0.5f) * quad;
        const float y = originY + (static_cast<float>(r) + 0.5f) * quad;
        for (const GFX::Rect2D& h : *holeRects)
            if (x >= h.minX && x <= h.maxX && y >= h.minY && y <= h.maxY)
                return true;
        return false;
    };
    return t;
}

void GridWorld::SetTerrain(const std::vector<Triangle>& triangles) {
    model_->SetTerrain(MakeTerrain({MakeShape(triangles)}));
}

}  // namespace navtest
