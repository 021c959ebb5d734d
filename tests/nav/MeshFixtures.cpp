/*
 * Turns triangle lists into a filed and linked navigation mesh, and computes height-field terrains
 * that supply such lists. TestMesh adds the cells first, since both the filing in the database and
 * the linking work on the cells the mesh already holds.
 */
#include "tests/nav/MeshFixtures.h"

#include <cmath>

namespace navtest {

TestMesh::TestMesh(const std::vector<Triangle>& triangles, const GFX::Rect2D& sector) {
    mesh.SetDatabase(&db);
    db.AddSectorRect(sector, 800.0f, 800.0f);
    mesh.ReserveCells(triangles.size());
    for (const Triangle& t : triangles)
        mesh.AddCell(t.a, t.b, t.c);
    db.AddTriangles(false, mesh.GetCells());
    mesh.ConnectCells(0);
}

NiPoint3 HeightField::QuadCentre(int column, int row) const {
    const float x = X(column) + 0.5f * size;
    const float y = Y(row) + 0.5f * size;
    return NiPoint3(x, y, height(x, y));
}

std::vector<Triangle> HeightField::Triangles() const {
    std::vector<Triangle> out;
    out.reserve(static_cast<size_t>(columns) * rows * 2);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (hole(c, r))
                continue;
            const NiPoint3 v00 = Vertex(c, r);
            const NiPoint3 v10 = Vertex(c + 1, r);
            const NiPoint3 v11 = Vertex(c + 1, r + 1);
            const NiPoint3 v01 = Vertex(c, r + 1);
            out.push_back({v00, v10, v11});
            out.push_back({v00, v11, v01});
        }
    }
    return out;
}

float Hills(float x, float y) {
    return 120.0f * std::sin(x * 0.004f) * std::cos(y * 0.003f) + 40.0f * std::sin(y * 0.011f);
}

HeightField Comb(int walls) {
    HeightField f;
    f.columns = 2 * walls + 1;
    f.rows = 6;
    f.size = 40.0f;
    // Odd columns are walls: column 1 is cut in rows 0 to 4 and open at row 5, column 3 is cut in
    // rows 1 to 5 and open at row 0. Comb(2) thus has 5 columns.
    f.hole = [](int c, int r) {
        if (c % 2 == 0)
            return false;
        const bool openAtTop = (c / 2) % 2 == 0;
        return openAtTop ? r < 5 : r > 0;
    };
    return f;
}

}  // namespace navtest
