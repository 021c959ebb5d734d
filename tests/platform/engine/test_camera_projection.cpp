// The camera's frame and look-at rule, world-to-screen and the rays back through screen points,
// and the culling process with its visible arrays and OnVisible callbacks.

#include "SceneFixtures.h"

#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

using pettest::PointNear;

namespace {

using scene_fixtures::MakeQuad;

// Subtracts from the offset its part along the direction; the length of what is left is the
// perpendicular distance. For offset (3, 0, 4) and direction (0, 0, 2) the unit is (0, 0, 1), the
// dot product 4, the rest (3, 0, 0) and the distance 3. This measures to the endless line, so a
// point behind the origin can also score 0 and callers have to check the side themselves.
float DistanceToRay(const NiPoint3& point, const NiPoint3& origin, const NiPoint3& direction) {
    NiPoint3 offset = point - origin;
    NiPoint3 unit = direction.UnitVector();
    return (offset - unit * offset.Dot(unit)).Length();
}

// A camera at position looking at target with z up, with a perspective frustum like a game's.
NiCameraPtr MakeCamera(const NiPoint3& position, const NiPoint3& target, bool ortho = false) {
    NiCameraPtr camera = new NiCamera;
    // Half of 45 degrees in radians, so t is about 0.414: the half height of the view at distance
    // 1. The half width below is 1.333 times that, about 0.552.
    float t = std::tan(45.0f * 0.017453293f * 0.5f);
    if (ortho)
        camera->SetViewFrustum(NiFrustum(-40.0f, 40.0f, 30.0f, -30.0f, 1.0f, 1000.0f, true));
    else
        camera->SetViewFrustum(NiFrustum(-1.333f * t, 1.333f * t, t, -t, 1.0f, 1000.0f));
    camera->SetTranslate(position);
    // The look-at runs before the first Update, so it has to work from the translation just set. A
    // failure here is recorded but does not stop the helper, and the camera is still returned.
    EXPECT_TRUE(camera->LookAtWorldPoint(target, NiPoint3::UNIT_Z));
    // Brings the world transform in line with the new translation and rotation. The world
    // direction, projection and culling checks read that transform, so callers get a camera that
    // is ready to use.
    camera->Update(0.0f);
    return camera;
}

TEST(CameraFrame, NewCameraLooksAlongXWithYUpAndZRight) {
    NiCameraPtr camera = new NiCamera;
    camera->Update(0.0f);
    EXPECT_EQ(camera->GetWorldDirection(), NiPoint3::UNIT_X);
    EXPECT_EQ(camera->GetWorldUpVector(), NiPoint3::UNIT_Y);
    EXPECT_EQ(camera->GetWorldRightVector(), NiPoint3::UNIT_Z);
    // The order is left, right, top, bottom. Screen y grows upward, so the top is 1 and the bottom
    // 0.
    EXPECT_EQ(camera->GetViewPort(), NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
}

TEST(CameraFrame, LookAtBuildsTheFrameOrRefusesAndKeepsTheRotation) {
    NiCameraPtr camera = MakeCamera({0, -10, 5}, {0, 0, 0});
    NiPoint3 expected = NiPoint3(0, 10, -5).UnitVector();
    EXPECT_TRUE(PointNear(camera->GetWorldDirection(), expected));
    EXPECT_TRUE(
        PointNear(camera->GetWorldDirection().Cross(camera->GetWorldUpVector()), camera->GetWorldRightVector()));
    // The cross product above also holds for a frame rolled by half a turn, with up and right both
    // negated. Only the sign of z rules that out.
    EXPECT_GT(camera->GetWorldUpVector().z, 0.0f);

    NiMatrix3 before = camera->GetRotate();
    struct Case {
        const char* what;
        NiPoint3 target, up;
    };
    // Each case leaves no usable right vector: the first has a view direction of length zero, the
    // second looks from (0, -10, 5) straight down, parallel to up, and the third has no up at all.
    const Case refused[] = {
        {"target at the eye", {0, -10, 5}, {0, 0, 1}},
        {"up along the view", {0, -10, -5}, {0, 0, 1}},
        {"zero up", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(camera->LookAtWorldPoint(c.target, c.up)) << c.what;
        // The comparison is exact, since a refused call must not write to the rotation at all.
        EXPECT_EQ(camera->GetRotate(), before) << c.what;
    }
}

TEST(CameraProjection, ScreenPointsAndRaysBackThroughThemAgree) {
    const NiPoint3 points[] = {{0, 0, 0}, {3, 2, 1}, {-4, 5, -2}, {7, 20, 3}, {-1, -3, 0.5f}};
    // The second viewport covers only part of the target, so a projection that ignored its offset
    // or size on the way out or back would miss the point.
    NiRect<float> viewports[] = {{0.0f, 1.0f, 1.0f, 0.0f}, {0.25f, 0.75f, 0.9f, 0.1f}};
    for (bool ortho : {false, true}) {
        NiCameraPtr camera = MakeCamera({0, -30, 15}, {0, 0, 0}, ortho);
        for (const NiRect<float>& port : viewports) {
            camera->SetViewPort(port);
            for (const NiPoint3& point : points) {
                float x = -1, y = -1;
                ASSERT_EQ(camera->WorldPtToScreenPt(point, x, y), NiCamera::SCREEN_INSIDE) << ortho;
                NiPoint3 origin, direction;
                camera->ViewPointToRay(x, y, origin, direction);
                EXPECT_LT(DistanceToRay(point, origin, direction), 1e-3f) << "ortho " << ortho;
                // The distance check alone would accept a ray pointing away from the point, so the
                // sign of the dot product confirms that the point lies ahead of the origin.
                EXPECT_GT((point - origin).Dot(direction), 0.0f);
            }
        }
        // A window pixel's ray with the whole-target viewport.
        camera->SetViewPort(viewports[0]);
        const unsigned int width = 800, height = 600;
        for (const NiPoint3& point : points) {
            float x, y;
            ASSERT_EQ(camera->WorldPtToScreenPt(point, x, y), NiCamera::SCREEN_INSIDE);
            NiPoint3 origin, direction;
            // Window rows count down from the top while screen y counts up, hence 1 - y: a y of
            // 0.25 becomes row 450 of 600. Multiplying x and y by the window size is right only
            // because the viewport spans the whole target.
            ASSERT_TRUE(camera->WindowPointToRay(x * width, (1.0f - y) * height, width, height, origin, direction));
            EXPECT_LT(DistanceToRay(point, origin, direction), 1e-3f);
        }
    }
}

TEST(CameraProjection, BehindAndOutsideAreReportedApart) {
    NiCameraPtr camera = MakeCamera({0, -10, 0}, {0, 0, 0});
    // -7 is no on-screen coordinate, so a later check can tell whether the call wrote its outputs.
    float x = -7, y = -7;
    EXPECT_EQ(camera->WorldPtToScreenPt({0, 0, 0}, x, y), NiCamera::SCREEN_INSIDE);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_NEAR(y, 0.5f, 1e-6f);

    x = y = -7;
    EXPECT_EQ(camera->WorldPtToScreenPt({0, -20, 0}, x, y), NiCamera::SCREEN_BEHIND);
    // A point behind the camera has no meaningful screen position, and the outputs keep what the
    // caller put there.
    EXPECT_EQ(x, -7.0f);
    EXPECT_EQ(camera->WorldPtToScreenPt({5, -10, 0}, x, y), NiCamera::SCREEN_BEHIND);  // on the eye plane
    // The last argument moves the depth limit at which a point counts as behind. With -1 the same
    // point at depth 0 gets past that test and is then rejected by the screen bounds.
    EXPECT_EQ(camera->WorldPtToScreenPt({5, -10, 0}, x, y, -1.0f), NiCamera::SCREEN_OUTSIDE);

    // In front but off to the side: outside, with the position still given.
    EXPECT_EQ(camera->WorldPtToScreenPt({100, 0, 0}, x, y), NiCamera::SCREEN_OUTSIDE);
    // At depth 10 the view is about 11.04 wide, so 100 to the right gives x = 0.5 + 100 / 11.04,
    // roughly 9.56.
    EXPECT_GT(x, 1.0f);
    EXPECT_NEAR(y, 0.5f, 1e-5f);

    NiPoint3 origin, direction;
    EXPECT_TRUE(camera->WindowPointToRay(400, 300, 800, 600, origin, direction));
    EXPECT_TRUE(PointNear(origin, camera->GetWorldTranslate()));
    EXPECT_TRUE(PointNear(direction, camera->GetWorldDirection()));
    // A window without width cannot be scaled to screen coordinates, so the call reports failure.
    EXPECT_FALSE(camera->WindowPointToRay(0, 0, 0, 600, origin, direction));
}

// Records OnVisible calls, and can run a callback during them.
class WatchedNode : public NiNode {
public:
    // The callback runs before the base call, so whatever it culls enters the visible array ahead
    // of this node's children. The base call is what goes on to those children.
    void OnVisible(NiCullingProcess& culler) override {
        ++m_iVisits;
        if (m_pfnDuring)
            m_pfnDuring(culler);
        NiNode::OnVisible(culler);
    }
    int m_iVisits = 0;
    std::function<void(NiCullingProcess&)> m_pfnDuring;
};

// Copies the pointers out in index order, so that a single comparison checks content, order and
// duplicates.
std::vector<NiGeometry*> Contents(const NiVisibleArray& array) {
    std::vector<NiGeometry*> contents;
    for (unsigned int i = 0; i < array.GetCount(); ++i)
        contents.push_back(array.GetAt(i));
    return contents;
}

TEST(CameraCulling, OnVisibleReachesExactlyTheVisibleObjects) {
    NiCameraPtr camera = MakeCamera({0, -10, 0}, {0, 0, 0});
    NiNodePtr root = new NiNode;
    NiTriShape* ahead = MakeQuad(1.0f, 0.0f, 0.0f, 0.0f);
    // The eye is at y = -10 and looks along +y, so y = -30 is 20 units behind it. The next quad,
    // at y = 2000, lies past the far distance of 1000.
    NiTriShape* behind = MakeQuad(1.0f, 0.0f, 0.0f, -30.0f);
    NiTriShape* beyondFar = MakeQuad(1.0f, 0.0f, 0.0f, 2000.0f);
    NiTriShape* left = MakeQuad(1.0f, 0.0f, -50.0f, 0.0f);
    NiTriShape* hidden = MakeQuad(1.0f);
    hidden->SetAppCulled(true);
    WatchedNode* culledGroup = new WatchedNode;
    culledGroup->SetAppCulled(true);
    // This quad is not flagged itself; it stays out only because its parent is culled.
    NiTriShape* underCulled = MakeQuad(1.0f);
    culledGroup->AttachChild(underCulled);
    WatchedNode* group = new WatchedNode;
    NiTriShape* inGroup = MakeQuad(0.5f, 1.0f);
    group->AttachChild(inGroup);
    for (NiAVObject* child :
         std::initializer_list<NiAVObject*>{ahead, behind, beyondFar, left, hidden, culledGroup, group})
        root->AttachChild(child);
    // Culling needs current world bounds, so the whole tree is updated after the last child is
    // attached.
    root->Update(0.0f);

    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    culler.Process(camera, root);
    // The order follows the order of attachment: ahead directly under root, then inGroup through
    // its node.
    EXPECT_EQ(Contents(visible), (std::vector<NiGeometry*>{ahead, inGroup}));
    EXPECT_EQ(group->m_iVisits, 1);
    EXPECT_EQ(culledGroup->m_iVisits, 0);

    // The array is not emptied by the process; the caller does that.
    culler.Process(camera, root);
    EXPECT_EQ(visible.GetCount(), 4u);
    visible.RemoveAll();
    EXPECT_EQ(visible.GetCount(), 0u);
}

TEST(CameraCulling, OnVisibleMayCallBackIntoTheCullerAndANestedProcess) {
    NiCameraPtr main = MakeCamera({0, -10, 0}, {0, 0, 0});
    NiCameraPtr other = MakeCamera({0, 100, 0}, {0, 200, 0});
    NiNodePtr root = new NiNode;
    WatchedNode* actor = new WatchedNode;
    root->AttachChild(actor);
    NiTriShape* body = MakeQuad(1.0f);
    actor->AttachChild(body);
    // Outside the scene root: drawn because the callback asks for it, twice.
    NiNodePtr deferred = new NiNode;
    NiTriShape* deferredShape = MakeQuad(1.0f, 0.0f, 1.0f, 0.0f);
    deferred->AttachChild(deferredShape);
    deferred->Update(0.0f);
    NiNodePtr elsewhere = new NiNode;
    // At y = 200 this quad is also in front of the main camera, so it would show up in the outer
    // array if the nested pass wrote there.
    NiTriShape* elsewhereShape = MakeQuad(1.0f, 0.0f, 0.0f, 200.0f);
    elsewhere->AttachChild(elsewhereShape);
    elsewhere->Update(0.0f);
    root->Update(0.0f);

    NiVisibleArray visible, nested;
    actor->m_pfnDuring = [&](NiCullingProcess& culler) {
        // Each call appends again; the culler does not filter out geometry it has already added.
        culler.Cull(deferred);
        culler.Cull(deferred);
        culler.Process(other, elsewhere, &nested);
        // The nested pass used another camera and array. Both must be restored by now, because the
        // outer pass still has the actor's own children to cull.
        EXPECT_EQ(culler.GetCamera(), main);
        EXPECT_EQ(culler.GetVisibleSet(), &visible);
    };
    NiCullingProcess culler(&visible);
    culler.Process(main, root);
    EXPECT_EQ(Contents(visible), (std::vector<NiGeometry*>{deferredShape, deferredShape, body}));
    EXPECT_EQ(Contents(nested), (std::vector<NiGeometry*>{elsewhereShape}));
}

TEST(CameraCulling, VisibleArrayStartsAt1024AndGrowsBy1024) {
    NiVisibleArray array;
    EXPECT_EQ(array.GetAllocatedSize(), 1024u);
    EXPECT_EQ(array.GetGrowBy(), 1024u);
    NiPointer<NiTriShape> shape = MakeQuad(1.0f);
    for (int i = 0; i < 1025; ++i)
        ASSERT_TRUE(array.Add(*shape));
    // The first 1024 entries fill the initial block and the 1025th adds one step of 1024. Index
    // 1024 is then the last valid one, and the index after it reads as null although the block has
    // room.
    EXPECT_EQ(array.GetAllocatedSize(), 2048u);
    EXPECT_EQ(array.GetCount(), 1025u);
    EXPECT_EQ(array.GetAt(1024), shape);
    EXPECT_EQ(array.GetAt(1025), nullptr);
}

TEST(CameraCulling, AVisibleArrayThatCannotGrowLeavesTheGeometryOut) {
    // A growth step past the count's range is refused rather than wrapped to a smaller block.
    NiVisibleArray array(2, UINT_MAX);
    NiPointer<NiTriShape> shape = MakeQuad(1.0f);
    ASSERT_TRUE(array.Add(*shape));
    ASSERT_TRUE(array.Add(*shape));
    EXPECT_FALSE(array.Add(*shape));
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetAllocatedSize(), 2u);
}

}  // namespace
