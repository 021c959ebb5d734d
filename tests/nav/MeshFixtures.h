#pragma once
// Navigation meshes built straight from triangle lists, and height-field terrains as triangles.

#include <functional>
#include <memory>
#include <vector>

#include "nav/NavMesh.h"
#include "nav/WorldDB.h"

namespace navtest {

struct Triangle {
    NiPoint3 a, b, c;
};

// A mesh over one sector, filled, filed and linked the way the path model does it.
class TestMesh {
public:
    explicit TestMesh(const std::vector<Triangle>& triangles, const GFX::Rect2D& sector = {-4000, 4000, -4000, 4000});

    NavCell* Cell(uint32_t id) { return mesh.GetCell(id); }

    GFX::WorldDB db;
    NavMesh mesh;
};

// A grid of square quads in world (x, y), two counter-clockwise triangles per quad sharing the
// diagonal from the quad's low corner to its high corner. Quads for which hole(column, row) is true
// are left out.
struct HeightField {
    int columns = 1;
    int rows = 1;
    float size = 10.0f;  // side of a quad
    float originX = 0.0f;
    float originY = 0.0f;
    std::function<float(float x, float y)> height = [](float, float) { return 0.0f; };
    std::function<bool(int column, int row)> hole = [](int, int) { return false; };

    float X(int column) const { return originX + static_cast<float>(column) * size; }
    float Y(int row) const { return originY + static_cast<float>(row) * size; }
    NiPoint3 Vertex(int column, int row) const { return NiPoint3(X(column), Y(row), height(X(column), Y(row))); }
    // The centre of quad (column, row) at its height.
    NiPoint3 QuadCentre(int column, int row) const;
    std::vector<Triangle> Triangles() const;
};

// Hills: a smooth height function of a few hundred units.
float Hills(float x, float y);

// A comb of walls over quads of 40 units, six rows high, each wall open at alternate ends: a walk
// from the left column to the right one bends round every wall.
HeightField Comb(int walls);

}  // namespace navtest
