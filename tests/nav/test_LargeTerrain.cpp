// Paths over a terrain of about 100,000 triangles with pits and walls.

#include <gtest/gtest.h>

#include <cmath>

#include "nav/NavMesh.h"
#include "nav/PathModel.h"
#include "nav/PathQueries.h"
#include "tests/nav/ObstacleTerrain.h"
#include "tests/nav/TerrainScene.h"

namespace {

using navtest::TestMesh;

float Length3(const PathPoint& a, const PathPoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(LargeTerrain, PathsBetweenRandomPointsAreWalkableLegs) {
    const navtest::HeightField field = navtest::ObstacleTerrain();
    const std::vector<navtest::Triangle> triangles = field.Triangles();
    ASSERT_GT(triangles.size(), 95000u);
    ASSERT_LT(triangles.size(), 106000u);
    TestMesh m(triangles, navtest::SectorAround(triangles));
    ASSERT_EQ(m.mesh.GetCellCount(), triangles.size());
    PathQueries q(&m.mesh);

    const std::vector<NiPoint3> points = navtest::PointsOnLargestComponent(m.mesh, 200, 11);
    int found = 0, straight = 0;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        const NiPoint3& a = points[i];
        const NiPoint3& b = points[i + 1];
        PathPointList list{};
        ASSERT_TRUE(q.FindPathPoints(a, b, list)) << i;
        ASSERT_LE(list.count, 32u);
        if (list.count == 0)
            continue;  // beyond the search's pop limit
        ++found;
        straight += list.count == 2;
        const PathPoint& first = list.points[0];
        const PathPoint& last = list.points[list.count - 1];
        EXPECT_FLOAT_EQ(first.x, a.x);
        EXPECT_FLOAT_EQ(first.y, a.y);
        EXPECT_NEAR(first.z, a.z, 0.05f);
        EXPECT_FLOAT_EQ(last.x, b.x);
        EXPECT_FLOAT_EQ(last.y, b.y);
        float total = 0.0f;
        for (uint32_t k = 0; k + 1 < list.count; ++k) {
            const PathPoint& p = list.points[k];
            const PathPoint& n = list.points[k + 1];
            EXPECT_NEAR(p.length, Length3(p, n), 1e-2f);
            total += p.length;
            // Each leg is a straight walk over linked cells.
            NiPoint3 target(n.x, n.y - 0.0001f, n.z);
            EXPECT_TRUE(m.mesh.WalkReachesCell(m.Cell(static_cast<uint32_t>(p.cell)), ToCellOrder({p.x, p.y, p.z}),
                                               m.Cell(static_cast<uint32_t>(n.cell)), ToCellOrder(target)))
                << i << " leg " << k;
        }
        EXPECT_GE(total * 1.0001f, (b - a).Length() * 0.99f);
    }
    // Many pairs lie within the pop limit of the search; some see each other.
    EXPECT_GT(found, 30);
    EXPECT_GT(straight, 3);
}

TEST(LargeTerrain, ThePathModelOverOneLargeShape) {
    // 180 x 180 quads: close to the most triangles one shape can count.
    const std::vector<navtest::Triangle> triangles = navtest::ObstacleTerrain(180).Triangles();
    NiNodePtr terrain = navtest::MakeTerrain({navtest::MakeShape(triangles)});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    ASSERT_EQ(model->GetNavMesh()->GetCellCount(), triangles.size());

    const std::vector<NiPoint3> points = navtest::PointsOnLargestComponent(*model->GetNavMesh(), 60, 5);
    int found = 0;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        PathPointList list{};
        ASSERT_TRUE(model->FindPathPoints(points[i], points[i + 1], list)) << i;
        found += list.count >= 2;
        // Every way point lies on the ground the picks find (the midpoint of a wall, or an end).
        for (uint32_t k = 0; k < list.count; ++k) {
            const PathPoint& p = list.points[k];
            EXPECT_NEAR(p.z, model->GetHeight(p.x, p.y), 0.05f) << i << " point " << k;
        }
    }
    EXPECT_GT(found, 10);
}

}  // namespace
