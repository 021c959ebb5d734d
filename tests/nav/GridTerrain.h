#pragma once
// A terrain over the long-range grid's whole bounds, as one triangle shape: hills, with walls and pits
// across grid borders, a cell split in two by a wall, a border without ground, and an island that
// nothing reaches.

#include <vector>

#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"
#include "nav/Rect2D.h"
#include "tests/nav/MeshFixtures.h"

namespace navtest {

// World (x, y) of a place in the grid, in cells: column 0 starts at the left edge, row 0 at the top.
NavVec2 GridPoint(float column, float row);

struct GridTerrain {
    HeightField field;
    std::vector<GFX::Rect2D> holes;  // quads whose centre lies in one are left out

    // The cell split in two: its row and column and the wall's x; the wall runs from the middle of
    // the cell above to the middle of the cell below.
    int splitRow = 5;
    int splitColumn = 5;
    float splitWallX = 0.0f;
    // The island's cell and centre; a moat all round keeps it apart from everything else.
    int islandRow = 2;
    int islandColumn = 7;
    NavVec2 island;
    // The right border of this cell has no ground at any of its samples.
    int bareRow = 8;
    int bareColumn = 6;
};

// quad is the side of the terrain's quads: 256 gives about 62,000 triangles, close to what one shape
// can hold.
GridTerrain MakeGridTerrain(float quad = 256.0f);

// A world for a grid: a path model over a terrain of one triangle shape, or none.
class GridWorld final : public PathModelSource {
public:
    GridWorld() : model_(new PathModel) {}
    explicit GridWorld(const std::vector<Triangle>& triangles) : GridWorld() { SetTerrain(triangles); }

    void SetTerrain(const std::vector<Triangle>& triangles);
    PathModel* GetPathModel() override { return model_; }

private:
    PathModelPtr model_;
};

}  // namespace navtest
