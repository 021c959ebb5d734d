// The path model over engine terrains: building the mesh from the "terrain" node, ground heights
// and picks, and its answers without terrain.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav/Path.h"
#include "nav/PathModel.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "tests/nav/TerrainScene.h"

namespace {

using navtest::HeightField;
using navtest::MakeShape;
using navtest::MakeTerrain;
using navtest::Triangle;

// z = 0.3 x + 0.1 y + 5 over [0, 100] x [0, 100].
HeightField Slope() {
    HeightField f;
    f.columns = 10;
    f.rows = 10;
    f.height = [](float x, float y) { return 0.3f * x + 0.1f * y + 5.0f; };
    return f;
}

TEST(PathModel, BuildsOneCellPerTriangleInWorldSpace) {
    const HeightField field = Slope();
    NiTriShapePtr shape = MakeShape(field.Triangles());
    shape->SetTranslate(1000.0f, -500.0f, 20.0f);
    shape->SetScale(2.0f);
    NiMatrix3 turn;
    turn.MakeZRotation(0.5f);
    shape->SetRotate(turn);
    shape->GetShapeData()->SetConsistency(NiGeometryData::STATIC);
    NiNodePtr terrain = MakeTerrain({shape});

    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    ASSERT_NE(model->GetNavMesh(), nullptr);
    ASSERT_EQ(model->GetNavMesh()->GetCellCount(), 200u);

    const NiTransform& world = shape->GetWorldTransform();
    const Triangle first = field.Triangles()[0];
    const NavCell* cell = model->GetNavMesh()->GetCell(0);
    const NiPoint3 expected = world * first.b;
    const NiPoint3 got = ToWorldOrder(cell->vertex[1]);
    EXPECT_FLOAT_EQ(got.x, expected.x);
    EXPECT_FLOAT_EQ(got.y, expected.y);
    EXPECT_FLOAT_EQ(got.z, expected.z);
    // Linked like the hand-made mesh: the diagonal of every quad, and the quads to each other.
    EXPECT_EQ(cell->Link(2), model->GetNavMesh()->GetCell(1));
    EXPECT_EQ(cell->Link(1), model->GetNavMesh()->GetCell(3));

    // The terrain is marked for the navigation view.
    auto* wireframe = static_cast<NiWireframeProperty*>(terrain->GetProperty(NiWireframeProperty::TYPE));
    ASSERT_NE(wireframe, nullptr);
    EXPECT_TRUE(wireframe->GetWireframe());
    auto* material = static_cast<NiMaterialProperty*>(shape->GetProperty(NiMaterialProperty::TYPE));
    EXPECT_EQ(material->GetEmittance().r, 1.0f);
    EXPECT_EQ(material->GetEmittance().b, 1.0f);
    EXPECT_EQ(material->GetRevisionID(), 1u);
    auto* vertexColor = static_cast<NiVertexColorProperty*>(shape->GetProperty(NiVertexColorProperty::TYPE));
    ASSERT_NE(vertexColor, nullptr);
    EXPECT_EQ(vertexColor->GetFlags(), 8);
    EXPECT_EQ(shape->GetShapeData()->GetConsistency(), NiGeometryData::MUTABLE);
    // The database's sector spans twice the terrain's bounding radius around its centre.
    const NiBound& bound = terrain->GetWorldBound();
    const GFX::Rect2D& sector = model->GetNavMesh()->GetDatabase()->GetSector(0).rect;
    EXPECT_FLOAT_EQ(sector.minX, bound.GetCenter().x - 2.0f * bound.GetRadius());
    EXPECT_FLOAT_EQ(sector.maxY, bound.GetCenter().y + 2.0f * bound.GetRadius());
}

TEST(PathModel, TheLastShapeOfTheWalkMakesTheMesh) {
    HeightField a = Slope(), b = Slope(), c = Slope();
    b.columns = 3;
    b.originX = 200.0f;
    c.columns = 5;
    c.originX = 400.0f;
    NiTriShapePtr hidden = MakeShape(c.Triangles());
    hidden->SetAppCulled(true);
    NiNodePtr inner = new NiNode;
    inner->AttachChild(MakeShape(b.Triangles()));
    NiNodePtr terrain = MakeTerrain({MakeShape(a.Triangles()), inner, hidden});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    EXPECT_EQ(model->GetNavMesh()->GetCellCount(), 60u);  // b's cells; the app-culled shape is skipped
}

TEST(PathModel, BrokenShapesLoseOnlyTheirBadParts) {
    // A shape without material still walks; a triangle with an index past the vertices, or two
    // equal corners, is left out; a collinear one with distinct corners stays.
    std::vector<Triangle> triangles = Slope().Triangles();
    triangles.resize(4);
    triangles.push_back({{0, 0, 0}, {0, 0, 0}, {5, 5, 0}});
    triangles.push_back({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    NiTriShapePtr shape = MakeShape(triangles, false);
    shape->GetTriList()[3 * 1 + 2] = 60000;
    NiNodePtr terrain = MakeTerrain({shape});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    EXPECT_EQ(model->GetNavMesh()->GetCellCount(), 4u);
}

TEST(PathModel, ALastShapeWithoutTrianglesLeavesNoCells) {
    // Every triangle shape empties the mesh before adding its own, one with no triangles or no data
    // too, so nothing of the first shape stays.
    NiTriShapePtr none = new NiTriShape(0, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
    none->GetShapeData()->SetConsistency(NiGeometryData::STATIC);
    for (NiTriShape* last : {none.Get(), new NiTriShape}) {
        NiNodePtr terrain = MakeTerrain({MakeShape(Slope().Triangles()), last});
        PathModelPtr model = new PathModel;
        model->SetTerrain(terrain);
        EXPECT_EQ(model->GetNavMesh()->GetCellCount(), 0u);
        WayPoint w{};
        EXPECT_FALSE(model->SnapToMesh(w, NiPoint3(31.0f, 42.0f, 0.0f)));
    }
    EXPECT_EQ(none->GetShapeData()->GetConsistency(), NiGeometryData::MUTABLE);
}

TEST(PathModel, HeightsAndPicksOnSlopes) {
    HeightField field = Slope();
    field.hole = [](int c, int r) { return c == 5 && r == 5; };
    HeightField shelf;
    shelf.columns = 2;
    shelf.rows = 2;
    shelf.height = [](float, float) { return 80.0f; };
    HeightField high;
    high.originX = 300.0f;
    high.height = [](float, float) { return 2500.0f; };
    // The shelf comes after the slope in the walk, so the nearest hit is not the first one met.
    NiNodePtr terrain =
        MakeTerrain({MakeShape(field.Triangles()), MakeShape(high.Triangles()), MakeShape(shelf.Triangles())});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);

    struct Case {
        float x, y, height;
    };
    const Case cases[] = {
        {31.0f, 42.0f, 0.3f * 31.0f + 0.1f * 42.0f + 5.0f},
        {87.5f, 3.25f, 0.3f * 87.5f + 0.1f * 3.25f + 5.0f},
        {55.0f, 55.0f, 0.0f},  // over the hole
        {-10.0f, 5.0f, 0.0f},  // beside the terrain
        {305.0f, 5.0f, 0.0f},  // ground above the pick's start
        {5.0f, 5.0f, 80.0f},   // the shelf above the slope
    };
    for (const Case& c : cases)
        EXPECT_NEAR(model->GetHeight(c.x, c.y), c.height, 1e-3f) << c.x << "," << c.y;

    // An oblique ray meets the slope where the plane says.
    NiPoint3 hit(7, 7, 7);
    const PickRay down{50.0f, 60.0f, 500.0f, 0.02f, -0.04f, -1.0f};
    ASSERT_TRUE(model->PickRay(down, hit));
    EXPECT_NEAR(hit.z, 0.3f * hit.x + 0.1f * hit.y + 5.0f, 1e-3f);
    EXPECT_NEAR(hit.x - 50.0f, -(hit.y - 60.0f) * 0.5f, 1e-3f);
    const PickRay up{50.0f, 60.0f, 500.0f, 0.0f, 0.0f, 1.0f};
    hit = NiPoint3(7, 7, 7);
    EXPECT_FALSE(model->PickRay(up, hit));
    EXPECT_EQ(hit.x, 7.0f);

    // The height and the snap agree on a slope.
    PathModelPtr slopeOnly = new PathModel;
    slopeOnly->SetTerrain(MakeTerrain({MakeShape(field.Triangles())}));
    WayPoint w{};
    ASSERT_TRUE(slopeOnly->SnapToMesh(w, NiPoint3(31.0f, 42.0f, 400.0f)));
    EXPECT_NEAR(w.z, slopeOnly->GetHeight(31.0f, 42.0f), 1e-3f);
}

TEST(PathModel, WithoutTerrainNothingIsFound) {
    PathModelPtr model = new PathModel;
    EXPECT_EQ(model->GetNavMesh(), nullptr);
    EXPECT_EQ(model->GetHeight(1.0f, 2.0f), 0.0f);
    NiPoint3 hit(3, 3, 3);
    EXPECT_FALSE(model->PickRay(PickRay{0, 0, 100, 0, 0, -1}, hit));
    EXPECT_EQ(hit.x, 3.0f);
    WayPoint w{1, 2, 3, 4};
    EXPECT_FALSE(model->SnapToMesh(w, NiPoint3(0, 0, 0)));
    EXPECT_EQ(w.cell, 4);
    Path path;
    EXPECT_TRUE(model->FindPath(NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), path));
    EXPECT_EQ(path.GetCount(), 0);
    PathPointList list{};
    list.count = 9;
    EXPECT_TRUE(model->FindPathPoints(NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), list));
    EXPECT_EQ(list.count, 0u);
    EXPECT_FALSE(model->IsReachableInRect(NiPoint3(0, 0, 0), NiPoint3(10, 0, 0), 0, 10, 0, 10));
    model->SetTerrain(nullptr);
    EXPECT_EQ(model->GetNavMesh(), nullptr);
}

TEST(PathModel, AbsurdBoundsAndCoordinatesAreRefusedCleanly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A vertex far out makes the bound too large for a grid: no sector, nothing snaps. A vertex that
    // is not a number leaves the bound of the others.
    struct Case {
        float far;
        size_t sectors;
        bool snaps;
    };
    for (const Case& c : {Case{1e30f, 0, false}, Case{nan, 1, true}}) {
        std::vector<Triangle> triangles = Slope().Triangles();
        triangles.push_back({{c.far, 0, 0}, {c.far, 10, 0}, {0, c.far, 0}});
        NiNodePtr terrain = MakeTerrain({MakeShape(triangles)});
        PathModelPtr model = new PathModel;
        model->SetTerrain(terrain);
        EXPECT_EQ(model->GetNavMesh()->GetDatabase()->GetSectorCount(), c.sectors) << c.far;
        WayPoint w{};
        EXPECT_EQ(model->SnapToMesh(w, NiPoint3(10, 10, 0)), c.snaps) << c.far;
    }

    // Two triangles 1.15 million units across, a level file of a few hundred bytes: their grids
    // would take gigabytes, so the terrain gets no sector and nothing snaps, as for a bound too large
    // for a grid.
    const float across = 1.15e6f;
    NiNodePtr vast = MakeTerrain({MakeShape(
        {{{0, 0, 0}, {across, 0, 0}, {across, across, 0}}, {{0, 0, 0}, {across, across, 0}, {0, across, 0}}})});
    PathModelPtr vastModel = new PathModel;
    vastModel->SetTerrain(vast);
    EXPECT_EQ(vastModel->GetNavMesh()->GetCellCount(), 2u);
    EXPECT_EQ(vastModel->GetNavMesh()->GetDatabase()->GetSectorCount(), 0u);
    WayPoint inside{};
    EXPECT_FALSE(vastModel->SnapToMesh(inside, NiPoint3(1000, 500, 0)));

    NiNodePtr terrain = MakeTerrain({MakeShape(Slope().Triangles())});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    WayPoint w{};
    EXPECT_FALSE(model->SnapToMesh(w, NiPoint3(1e30f, nan, 0)));
    EXPECT_FALSE(model->SnapToMesh(w, NiPoint3(-1e30f, 1e30f, 0)));
    // Whatever the pick makes of such a point, it must get there without undefined behaviour.
    model->GetHeight(nan, 1e30f);
}

TEST(PathModel, RaysAndPointsThatAreNotNumbersFailAsAMissFails) {
    NiNodePtr terrain = MakeTerrain({MakeShape(Slope().Triangles())});
    PathModelPtr model = new PathModel;
    model->SetTerrain(terrain);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    EXPECT_EQ(model->GetHeight(nan, 42.0f), 0.0f);
    EXPECT_EQ(model->GetHeight(31.0f, nan), 0.0f);
    for (const PickRay& ray :
         {PickRay{nan, 60.0f, 500.0f, 0.0f, 0.0f, -1.0f}, PickRay{50.0f, 60.0f, nan, 0.0f, 0.0f, -1.0f},
          PickRay{50.0f, 60.0f, 500.0f, 0.0f, nan, -1.0f}}) {
        NiPoint3 hit(7, 7, 7);
        EXPECT_FALSE(model->PickRay(ray, hit));
        EXPECT_EQ(hit.x, 7.0f);
    }

    // A point that is not a number does not snap, so a path to it is found empty, as for a point off
    // the ground.
    const NiPoint3 lost(nan, 42.0f, 0.0f), onSlope(31.0f, 42.0f, 0.0f);
    WayPoint w{1, 2, 3, 4};
    EXPECT_FALSE(model->SnapToMesh(w, lost));
    EXPECT_EQ(w.cell, 4);
    Path path;
    EXPECT_TRUE(model->FindPath(onSlope, lost, path));
    EXPECT_EQ(path.GetCount(), 0);
    PathPointList list{};
    list.count = 9;
    EXPECT_TRUE(model->FindPathPoints(lost, onSlope, list));
    EXPECT_EQ(list.count, 0u);
    EXPECT_FALSE(model->IsReachableInRect(onSlope, lost, 0, 100, 0, 100));
}

}  // namespace
