// Picks: first or all hits, sorted or in traversal order, front faces or both, app-culled objects
// skipped or hit, results and their references, and the triangle tree against a test of every
// triangle.

#include "SceneFixtures.h"

#include "platform/engine/pick/NiPick.h"
#include "platform/engine/pick/NiTriangleBVH.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiTriStrips.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using pettest::PointNear;

namespace {

using scene_fixtures::MakeQuad;
using scene_fixtures::MakeTerrain;

// Two floors over the origin; the lower one comes first in slot order.
struct Floors {
    // The root holds the references to both floors, so the raw pointers below stay valid as long
    // as this struct does.
    NiNodePtr root = new NiNode;
    NiTriShape* lower = MakeQuad(10.0f, 0.0f);
    NiTriShape* upper = MakeQuad(10.0f, 5.0f);
    Floors() {
        root->AttachChild(lower);
        root->AttachChild(upper);
        // Needed after attaching: it brings world transforms and bounds up to date, and the picks
        // work from those.
        root->Update(0.0f);
    }
};

TEST(PickSettings, DefaultsCollectEveryHitNearestFirstOnFrontFaces) {
    NiPick pick;
    EXPECT_EQ(pick.GetPickType(), NiPick::FIND_ALL);
    EXPECT_EQ(pick.GetSortType(), NiPick::SORT);
    EXPECT_EQ(pick.GetIntersectType(), NiPick::TRIANGLE_INTERSECT);
    EXPECT_EQ(pick.GetCoordinateType(), NiPick::WORLD_COORDINATES);
    EXPECT_TRUE(pick.GetFrontOnly());
    EXPECT_FALSE(pick.GetObserveAppCullFlag());
    // A new picker has allocated nothing. The first hit makes room for 8 records, the grow-by size
    // checked on the next line.
    EXPECT_EQ(pick.GetResults().GetAllocatedSize(), 0u);
    EXPECT_EQ(pick.GetResults().GetGrowBy(), 8u);
}

TEST(PickSettings, TypeAndSortChooseWhichHitsAndInWhatOrder) {
    Floors floors;
    struct Case {
        NiPick::PickType type;
        NiPick::SortType sort;
        std::vector<NiAVObject*> expected;
    };
    // From z = 20 the upper floor is 15 away and the lower one 20. FIND_FIRST stops at the first
    // hit in traversal order, which is not the nearest, so sorting does not change its answer.
    // Code that wants the nearest hit needs FIND_ALL with SORT and then record 0.
    const Case cases[] = {
        {NiPick::FIND_ALL, NiPick::SORT, {floors.upper, floors.lower}},
        {NiPick::FIND_ALL, NiPick::NO_SORT, {floors.lower, floors.upper}},
        {NiPick::FIND_FIRST, NiPick::NO_SORT, {floors.lower}},
        {NiPick::FIND_FIRST, NiPick::SORT, {floors.lower}},
    };
    for (const Case& c : cases) {
        NiPick pick;
        pick.SetTarget(floors.root);
        pick.SetPickType(c.type);
        pick.SetSortType(c.sort);
        // (1, 1) lies on each floor's diagonal, shared by its two triangles: one hit per floor.
        EXPECT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
        std::vector<NiAVObject*> hits;
        for (unsigned int i = 0; i < pick.GetResults().GetSize(); ++i)
            hits.push_back(pick.GetResults().GetAt(i)->GetAVObject());
        EXPECT_EQ(hits, c.expected) << c.type << " " << c.sort;
    }
}

// Sorted hits come nearest first and equal distances keep the order found, for a few hits and for
// many: floors at shuffled heights, each height twice.
TEST(PickSettings, SortedHitsKeepTheOrderFoundForEqualDistances) {
    // Three heights make 6 hits and thirty make 60, so a sort that switches method with size is
    // tried on both sides.
    for (int heights : {3, 30}) {
        std::vector<int> order;
        for (int h = 0; h < heights; ++h)
            order.insert(order.end(), {h, h});
        // Seeding with the count gives a shuffle that is the same on each run but different for
        // the two sizes.
        std::shuffle(order.begin(), order.end(), std::mt19937(heights));
        NiNodePtr root = new NiNode;
        std::vector<NiTriShape*> floors;
        for (int h : order) {
            floors.push_back(MakeQuad(10.0f, float(h)));
            root->AttachChild(floors.back());
        }
        root->Update(0.0f);
        NiPick pick;
        pick.SetTarget(root);
        // The point (1, 2) lies off the diagonal shared by a floor's two triangles, so each floor
        // is hit once without relying on how a shared edge is treated.
        ASSERT_TRUE(pick.PickObjects({1, 2, 100}, {0, 0, -1}));
        std::vector<NiAVObject*> expected;
        // The ray comes down from z = 100, so the highest floors are nearest. Within one height
        // the inner loop goes through the slots in order, which is the order a stable sort must
        // keep.
        for (int h = heights - 1; h >= 0; --h) {
            for (size_t slot = 0; slot < order.size(); ++slot) {
                if (order[slot] == h)
                    expected.push_back(floors[slot]);
            }
        }
        std::vector<NiAVObject*> hits;
        for (unsigned int i = 0; i < pick.GetResults().GetSize(); ++i)
            hits.push_back(pick.GetResults().GetAt(i)->GetAVObject());
        EXPECT_EQ(hits, expected) << heights << " heights";
    }
}

TEST(PickSettings, FacesAndTheAppCullFlag) {
    Floors floors;
    NiPick pick;
    pick.SetTarget(floors.root);
    // From below, only back faces face the ray.
    EXPECT_FALSE(pick.PickObjects({1, 1, -20}, {0, 0, 1}));
    pick.SetFrontOnly(false);
    EXPECT_TRUE(pick.PickObjects({1, 1, -20}, {0, 0, 1}));
    // From below, the lower floor is the nearer one, so the sorted order is the reverse of a pick
    // from above.
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetAVObject(), floors.lower);

    floors.upper->SetAppCulled(true);
    pick.SetFrontOnly(true);
    ASSERT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
    // The upper floor is culled but still hit, because the flag is not observed by default.
    EXPECT_EQ(pick.GetResults().GetSize(), 2u);
    pick.SetObserveAppCullFlag(true);
    ASSERT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
    EXPECT_EQ(pick.GetResults().GetSize(), 1u);
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetAVObject(), floors.lower);
    // A culled subtree goes as a whole.
    floors.root->SetAppCulled(true);
    // The lower floor itself is not culled. It is missed because the culled root stops the
    // traversal before its children are visited.
    EXPECT_FALSE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
}

// Children are tested against the ray several at a time: a node of eleven floors, one slot left
// empty, two floors culled and one beside the ray, still gives its hits in slot order.
TEST(PickSettings, ManyChildrenKeepSlotOrderPastGapsCulledAndMissedOnes) {
    NiNodePtr root = new NiNode;
    std::vector<NiTriShape*> floors;
    for (int i = 0; i < 11; ++i) {
        // Floor 6 is a small quad centred at x = 50, so the ray at (1, 2) misses its bound. The
        // others are stacked around the z axis, one unit apart.
        floors.push_back(i == 6 ? MakeQuad(1.0f, float(i), 50.0f, 0.0f) : MakeQuad(10.0f, float(i)));
        root->AttachChild(floors.back());
    }
    // The slot stays empty and later children keep their places. floors[3] is not used again after
    // this, since detaching may release the last reference to it.
    root->DetachChildAt(3);
    floors[5]->SetAppCulled(true);
    floors[8]->SetAppCulled(true);
    root->Update(0.0f);
    NiPick pick;
    pick.SetTarget(root);
    pick.SetSortType(NiPick::NO_SORT);
    pick.SetObserveAppCullFlag(true);
    ASSERT_TRUE(pick.PickObjects({1, 2, 20}, {0, 0, -1}));
    std::vector<NiAVObject*> hits;
    for (unsigned int i = 0; i < pick.GetResults().GetSize(); ++i)
        hits.push_back(pick.GetResults().GetAt(i)->GetAVObject());
    // Of the eleven floors, 3 is detached, 5 and 8 are culled and 6 is beside the ray, which
    // leaves seven.
    const std::vector<NiAVObject*> expected = {floors[0], floors[1], floors[2], floors[4],
                                               floors[7], floors[9], floors[10]};
    EXPECT_EQ(hits, expected);
    pick.SetPickType(NiPick::FIND_FIRST);
    ASSERT_TRUE(pick.PickObjects({1, 2, 20}, {0, 0, -1}));
    ASSERT_EQ(pick.GetResults().GetSize(), 1u);
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetAVObject(), floors[0]);
    // From inside the bound of the floor beside the ray, and past every other floor's.
    EXPECT_FALSE(pick.PickObjects({50, 0, 6.5f}, {0, 0, 1}));
}

// The mover applies all three parts of a transform, so one left out or applied in the wrong order
// changes the recorded values.
TEST(PickResults, RecordsGiveObjectPointDistanceAndNormalInWorldSpace) {
    NiNodePtr root = new NiNode;
    NiNode* mover = new NiNode;
    mover->SetTranslate(100, 0, 0);
    NiMatrix3 tilt;
    tilt.MakeXRotation(3.14159265f / 2);  // +z normal turns to −y
    mover->SetRotate(tilt);
    mover->SetScale(2.0f);
    root->AttachChild(mover);
    NiTriShape* wall = MakeQuad(1.0f);
    mover->AttachChild(wall);
    root->Update(0.0f);

    NiPick pick;
    pick.SetTarget(root);
    // The wall's model point (x, y, 0) lands at (100 + 2x, 0, 2y) in the world. A ray at x = 100.5
    // and z = 1 therefore meets it at model point (0.25, 0.5, 0).
    ASSERT_TRUE(pick.PickObjects({100.5f, -10, 1}, {0, 2, 0}));
    const NiPick::Record* hit = pick.GetResults().GetAt(0);
    EXPECT_EQ(hit->GetAVObject(), wall);
    EXPECT_TRUE(PointNear(hit->GetIntersection(), {100.5f, 0, 1}, 1e-4f));
    // The direction has length 2, so the ray parameter at the hit is 5, but the record gives the
    // true distance of 10.
    EXPECT_NEAR(hit->GetDistance(), 10.0f, 1e-4f);
    EXPECT_TRUE(PointNear(hit->GetNormal(), {0, -1, 0}, 1e-4f));

    pick.SetCoordinateType(NiPick::MODEL_COORDINATES);
    ASSERT_TRUE(pick.PickObjects({100.5f, -10, 1}, {0, 2, 0}));
    // In model coordinates neither the tilt nor the scale shows, so the normal is the quad's own
    // +z.
    EXPECT_TRUE(PointNear(pick.GetResults().GetAt(0)->GetIntersection(), {0.25f, 0.5f, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(pick.GetResults().GetAt(0)->GetNormal(), {0, 0, 1}, 1e-4f));

    pick.SetIntersectType(NiPick::BOUND_INTERSECT);
    pick.SetCoordinateType(NiPick::WORLD_COORDINATES);
    ASSERT_TRUE(pick.PickObjects({100, -10, 0}, {0, 1, 0}));
    // The quad reaches 1 unit from its centre along x and y, so its bound has radius √2, or 2√2
    // after the scale. The distance is measured to where the ray enters that sphere, about 7.17.
    EXPECT_NEAR(pick.GetResults().GetAt(0)->GetDistance(), 10.0f - 2.0f * std::sqrt(2.0f), 1e-4f);
}

TEST(PickSettings, ARayThatIsNotANumberHitsNothing) {
    // The floors under a lone shape, a plain node and a terrain large enough to be searched by its
    // tree, each picked by triangles and by bounds.
    Floors floors;
    NiPointer<NiTriShape> terrain = MakeTerrain(8, 1.0f, [](float, float) { return 0.0f; });
    terrain->Update(0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Ray {
        NiPoint3 origin, direction;
    };
    // One case for each coordinate of origin and direction, plus an infinite origin and an
    // infinite direction. Comparisons with NaN are false, so a test written as "reject if outside"
    // would let such a ray through.
    const Ray rays[] = {
        {{nan, 1, 20}, {0, 0, -1}}, {{1, nan, 20}, {0, 0, -1}}, {{1, 1, nan}, {0, 0, -1}}, {{1, 1, 20}, {nan, 0, -1}},
        {{1, 1, 20}, {0, nan, -1}}, {{1, 1, 20}, {0, 0, nan}},  {{1, 1, inf}, {0, 0, -1}}, {{1, 1, 20}, {0, 0, -inf}},
    };
    NiAVObject* targets[] = {floors.root, floors.lower, terrain};
    for (NiAVObject* target : targets) {
        for (NiPick::IntersectType type : {NiPick::TRIANGLE_INTERSECT, NiPick::BOUND_INTERSECT}) {
            NiPick pick;
            pick.SetTarget(target);
            pick.SetIntersectType(type);
            // With both faces allowed, a miss cannot be explained by the side from which the ray
            // arrives.
            pick.SetFrontOnly(false);
            // A good ray first shows that this setup can hit. It also leaves records behind, so
            // the size check below proves that a refused ray clears them.
            ASSERT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
            for (size_t i = 0; i < std::size(rays); ++i) {
                EXPECT_FALSE(pick.PickObjects(rays[i].origin, rays[i].direction)) << "ray " << i << " type " << type;
                EXPECT_EQ(pick.GetResults().GetSize(), 0u);
            }
        }
    }
}

TEST(PickResults, ReplacedByEachPickAppendedOnRequestAndReleased) {
    Floors floors;
    NiPick pick;
    pick.SetTarget(floors.root);
    // The count is taken before picking and compared as a difference, so it does not matter how
    // many references the scene holds.
    unsigned int refsBefore = floors.upper->GetRefCount();
    ASSERT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
    // A record owns a reference to its object, which keeps the object alive until the results are
    // replaced or cleared.
    EXPECT_EQ(floors.upper->GetRefCount(), refsBefore + 1);
    EXPECT_EQ(pick.GetResults().GetAllocatedSize(), 8u);
    // A pick that misses still empties the previous results, so callers must copy what they want
    // to keep before picking again.
    EXPECT_FALSE(pick.PickObjects({50, 50, 20}, {0, 0, -1}));
    EXPECT_EQ(pick.GetResults().GetSize(), 0u);
    ASSERT_TRUE(pick.PickObjects({1, 1, 20}, {0, 0, -1}));
    // The third argument appends: the two hits of the pick before stay, and two more make 4.
    ASSERT_TRUE(pick.PickObjects({2, 2, 20}, {0, 0, -1}, true));
    EXPECT_EQ(pick.GetResults().GetSize(), 4u);
    pick.ClearResultsArray();
    EXPECT_EQ(floors.upper->GetRefCount(), refsBefore);

    // The picker holds its target.
    NiNodePtr target = new NiNode;
    pick.SetTarget(target);
    // One reference is the local pointer and the other the picker's. Setting a null target drops
    // the second.
    EXPECT_EQ(target->GetRefCount(), 2u);
    pick.SetTarget(nullptr);
    EXPECT_EQ(target->GetRefCount(), 1u);
    // Without a target a pick just returns false, and so does one with a zero direction below,
    // which points nowhere and cannot be normalised.
    EXPECT_FALSE(pick.PickObjects({0, 0, 0}, {0, 0, -1}));
    pick.SetTarget(floors.root);
    EXPECT_FALSE(pick.PickObjects({1, 1, 20}, {0, 0, 0}));
}

TEST(PickGeometry, StripsAreHitAndLinesAreNot) {
    NiNodePtr root = new NiNode;
    // The arrays come from NiAlloc and are handed to the geometry data, so the test does not free
    // them.
    NiPoint3* vertex = NiAlloc<NiPoint3>(4);
    vertex[0] = {0, 0, 0};
    vertex[1] = {1, 0, 0};
    vertex[2] = {0, 1, 0};
    vertex[3] = {1, 1, 0};
    unsigned short* lengths = NiAlloc<unsigned short>(1);
    lengths[0] = 4;
    // The strip 0, 1, 2, 3 makes two triangles, 0-1-2 and then 1-2-3 with its winding reversed.
    // The ray at (0.9, 0.9) falls in the second. Taken in plain order that triangle would face
    // down, and the default front-only pick would miss it.
    unsigned short* list = NiAlloc<unsigned short>(4);
    for (unsigned short i = 0; i < 4; ++i)
        list[i] = i;
    NiTriStrips* strips =
        new NiTriStrips(new NiTriStripsData(4, vertex, nullptr, nullptr, nullptr, 0, 1, lengths, list));
    root->AttachChild(strips);
    NiPoint3* points = NiAlloc<NiPoint3>(2);
    // The line runs straight along the path of the ray, so if lines could be picked at all, this
    // one would be.
    points[0] = {0.9f, 0.9f, -5};
    points[1] = {0.9f, 0.9f, 5};
    root->AttachChild(new NiLines(2, points, nullptr, nullptr, 0, nullptr));
    root->Update(0.0f);

    NiPick pick;
    pick.SetTarget(root);
    ASSERT_TRUE(pick.PickObjects({0.9f, 0.9f, 10}, {0, 0, -1}));
    EXPECT_EQ(pick.GetResults().GetSize(), 1u);
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetAVObject(), strips);
}

TEST(PickTree, AgreesWithATestOfEveryTriangleAndFollowsDataChanges) {
    NiPointer<NiTriShape> terrain =
        MakeTerrain(24, 2.0f, [](float x, float y) { return 3.0f * std::sin(x * 0.3f) * std::cos(y * 0.2f); });
    NiNodePtr root = new NiNode;
    root->AttachChild(terrain);
    // A translation alone keeps directions and distances the same in model and world space, so the
    // brute-force test below only has to shift the origin.
    root->SetTranslate(-10, 5, 0);
    root->Update(0.0f);
    NiTriShapeData* data = terrain->GetShapeData();
    const NiTriangleBVH* tree = data->GetPickTree();
    ASSERT_NE(tree, nullptr);
    // The tree must hold each triangle of the data, or a pick could miss surface that is there.
    EXPECT_EQ(tree->GetTriangleCount(), data->GetTriangleCount());

    std::mt19937 random(11);
    // The slopes are per unit of descent, so over a drop of 20 a ray drifts at most 12 along each
    // axis. Rays therefore cross the tree's boxes at many angles.
    std::uniform_real_distribution<float> across(-2.0f, 50.0f), slope(-0.6f, 0.6f);
    NiPick pick;
    pick.SetTarget(root);
    pick.SetFrontOnly(false);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        NiPoint3 origin(across(random) - 10, across(random) + 5, 20);
        NiPoint3 direction(slope(random), slope(random), -1);
        // Brute force in model space, where the root's translation is undone.
        NiPoint3 model = origin - NiPoint3(-10, 5, 0);
        std::vector<NiTriangleBVH::Hit> expected;
        // The `true` asks for both faces and must match SetFrontOnly(false) above, or the two
        // sides would count different hits.
        NiTriangleBVH::RaycastAll(*data, model, direction, true, NiTriangleBVH::ALL, expected);
        bool picked = pick.PickObjects(origin, direction);
        ASSERT_EQ(picked, !expected.empty());
        // Comparing the number of hits, not just the nearest, catches branches of the tree that
        // were skipped wrongly.
        ASSERT_EQ(pick.GetResults().GetSize(), expected.size());
        if (!picked)
            continue;
        ++hits;
        float nearest = std::numeric_limits<float>::infinity();
        // The brute-force hits are not assumed to be in order, so the smallest t is searched for.
        // It is then multiplied by the direction's length, because records hold distances.
        for (const NiTriangleBVH::Hit& hit : expected)
            nearest = std::min(nearest, hit.t);
        EXPECT_NEAR(pick.GetResults().GetAt(0)->GetDistance(), nearest * direction.Length(), 1e-3f);
    }
    // Guards against a test that passes because nearly all rays miss: more than half have to hit
    // something.
    EXPECT_GT(hits, 150);

    // Rewritten and marked changed: the next pick sees the new surface.
    ASSERT_TRUE(pick.PickObjects({0, 15, 20}, {0, 0, -1}));
    for (unsigned short v = 0; v < data->GetVertexCount(); ++v)
        data->GetVertices()[v].z = 7.0f;
    // Writing to the vertices does not by itself tell the data that they moved. The mark lets the
    // pick tree follow them. The bound is then computed again and Update carries it to the scene,
    // or the ray could be rejected or searched against the old shape.
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    data->ComputeBound();
    root->Update(0.0f);
    ASSERT_TRUE(pick.PickObjects({0, 15, 20}, {0, 0, -1}));
    EXPECT_NEAR(pick.GetResults().GetAt(0)->GetIntersection().z, 7.0f, 1e-4f);
}

TEST(PickTree, TrianglesNamingMissingVerticesAreSkipped) {
    const NiPoint3 corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<unsigned short> indices;
    // The first 39 triangles name vertex 999 where only 3 vertices exist, and the last one is
    // valid. A reader that trusted the indices would read far past the vertex array.
    for (int i = 0; i < 40; ++i) {
        const unsigned short bad[3] = {0, 1, 999};
        const unsigned short good[3] = {0, 1, 2};
        // Both ends of the range have to come from the same array, which is why the condition is
        // written twice.
        indices.insert(indices.end(), i == 39 ? good : bad, (i == 39 ? good : bad) + 3);
    }
    NiPointer<NiTriShape> shape = scene_fixtures::MakeShape(corners, 3, indices.data(), 40);
    shape->Update(0.0f);
    NiPick pick;
    pick.SetTarget(shape);
    ASSERT_TRUE(pick.PickObjects({0.2f, 0.2f, 1}, {0, 0, -1}));
    EXPECT_EQ(pick.GetResults().GetSize(), 1u);
    // The record gives the triangle's place in the original index list. Skipped triangles still
    // count, so the only valid one is 39 and not 0.
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetTriangleIndex(), 39);
}

}  // namespace
