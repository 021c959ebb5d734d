// A camera's projection, its placement by position, look-at, local moves and rotation, and the
// top view. The cameras here draw nowhere: no raster, no renderer.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/DetachedCamera.h"

namespace {

// Drives a camera through its projection, placement and top view calls, and compares the outcome
// with the frustum and world transform of the engine camera inside it. Placement calls build on
// the state left by earlier ones, so the order of calls within a test matters: a look-at aims from
// the current position, and moves and rotations start from the current frame. Exact comparisons
// are used where a value must be stored or left untouched, tolerances where it is computed.
class CameraTest : public rendertest::DetachedCamera {
protected:
    // This is a reference to the live frustum, so a test that compares before and after has to
    // take a copy first.
    const NiFrustum& Frustum() const { return camera_->GetNiCamera()->GetViewFrustum(); }
};

// The tolerance applies to each component, not to the distance between the points.
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The three axes are checked together because direction and up alone would not show a mirrored
// right vector.
void ExpectFrame(Camera& camera, const NiPoint3& direction, const NiPoint3& up, const NiPoint3& right,
                 float tolerance = 1e-5f) {
    ExpectNear(camera.GetDirection(), direction, tolerance);
    ExpectNear(camera.GetUp(), up, tolerance);
    ExpectNear(camera.GetNiCamera()->GetWorldRightVector(), right, tolerance);
}

TEST_F(CameraTest, ANewCameraHasTheDefaultPerspectiveOverTheWholeTarget) {
    const ProjectionParams projection = camera_->GetProjection();
    EXPECT_EQ(projection.aspect, 1.0f);
    EXPECT_EQ(projection.fov, 45.0f);
    EXPECT_EQ(projection.nearPlane, 200.0f);
    EXPECT_EQ(projection.farPlane, 20000.0f);
    EXPECT_EQ(camera_->GetTopViewSize(), 10000.0f);
    EXPECT_EQ(camera_->GetRaster(), nullptr);

    // The sides are tangents at unit distance, not scaled by the near plane of 200: tan 22.5 is
    // 0.41421, and the aspect of 1 makes width and height equal.
    EXPECT_NEAR(Frustum().m_fLeft, -0.41421f, 1e-5f);
    EXPECT_NEAR(Frustum().m_fRight, 0.41421f, 1e-5f);
    EXPECT_NEAR(Frustum().m_fTop, 0.41421f, 1e-5f);
    EXPECT_NEAR(Frustum().m_fBottom, -0.41421f, 1e-5f);
    EXPECT_EQ(Frustum().m_fNear, 200.0f);
    EXPECT_EQ(Frustum().m_fFar, 20000.0f);
    EXPECT_FALSE(Frustum().m_bOrtho);
    EXPECT_EQ(camera_->GetNiCamera()->GetViewPort(), NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));

    // Before any placement the rotation is the identity, which for the engine camera means looking
    // along +x with +y up. The tolerance of 0 asks for exactly that.
    ExpectFrame(*camera_, NiPoint3(1, 0, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), 0.0f);
    EXPECT_EQ(camera_->GetPosition(), NiPoint3::ZERO);
    // The same pointer on both sides: what culling collects ends up in the array that the camera
    // hands out.
    EXPECT_EQ(camera_->GetCullingProcess()->GetVisibleSet(), camera_->GetVisibleArray());
    EXPECT_EQ(camera_->GetVisibleArray()->GetAllocatedSize(), 1024u);
    EXPECT_EQ(camera_->GetVisibleArray()->GetGrowBy(), 1024u);
}

// The tangent column is that of half the field of view. For aspect 1.5 and 60 degrees, tan 30 =
// 0.57735 gives the top, and 1.5 times that, 0.86603, the right side.
TEST_F(CameraTest, ProjectionGivesTheFrustumOfItsAspectAndFieldOfView) {
    const struct {
        float aspect, fov, tangent;
    } cases[] = {
        {1.0f, 45.0f, 0.41421356f},
        {1.5f, 60.0f, 0.57735027f},
        {4.0f / 3.0f, 90.0f, 1.0f},
        {2.0f, 10.0f, 0.08748866f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "aspect " << c.aspect << ", fov " << c.fov);
        const ProjectionParams params{c.aspect, c.fov, 10.0f, 5000.0f};
        camera_->SetProjection(&params);
        EXPECT_NEAR(Frustum().m_fLeft, -c.aspect * c.tangent, 1e-5f);
        EXPECT_NEAR(Frustum().m_fRight, c.aspect * c.tangent, 1e-5f);
        EXPECT_NEAR(Frustum().m_fTop, c.tangent, 1e-6f);
        EXPECT_NEAR(Frustum().m_fBottom, -c.tangent, 1e-6f);
        EXPECT_EQ(Frustum().m_fNear, 10.0f);
        EXPECT_EQ(Frustum().m_fFar, 5000.0f);
        EXPECT_FALSE(Frustum().m_bOrtho);
    }
}

// The field of view goes through the single-precision degree factor, one product at a time.
TEST_F(CameraTest, ProjectionTakesTheTangentOfTheSinglePrecisionHalfAngle) {
    const ProjectionParams params{1.0f, 33.0f, 1.0f, 2.0f};
    camera_->SetProjection(&params);
    // The products are taken in this order because the comparison below is exact, and another
    // grouping could round to a neighbouring float.
    const float half = 33.0f * 0.017453293f * 0.5f;
    EXPECT_EQ(Frustum().m_fTop, std::tan(half));
}

TEST_F(CameraTest, TopViewSizeSwitchesToOrthographicAndSetProjectionLeavesIt) {
    const ProjectionParams wide{2.0f, 45.0f, 200.0f, 20000.0f};
    camera_->SetProjection(&wide);
    camera_->SetTopViewSize(500.0f);
    EXPECT_EQ(camera_->GetTopViewSize(), 500.0f);
    EXPECT_TRUE(Frustum().m_bOrtho);
    // The size is half the height, and the stored aspect widens it: 2 * 500 = 1000 on each side.
    EXPECT_EQ(Frustum().m_fLeft, -1000.0f);
    EXPECT_EQ(Frustum().m_fRight, 1000.0f);
    EXPECT_EQ(Frustum().m_fTop, 500.0f);
    EXPECT_EQ(Frustum().m_fBottom, -500.0f);
    // The stored values, whatever the mode.
    const ProjectionParams stored = camera_->GetProjection();
    EXPECT_EQ(stored.aspect, 2.0f);
    EXPECT_EQ(stored.fov, 45.0f);

    const ProjectionParams narrow{1.0f, 90.0f, 50.0f, 900.0f};
    camera_->SetProjection(&narrow);
    EXPECT_FALSE(Frustum().m_bOrtho);
    EXPECT_NEAR(Frustum().m_fTop, 1.0f, 1e-6f);
    EXPECT_EQ(Frustum().m_fNear, 50.0f);
    EXPECT_EQ(Frustum().m_fFar, 900.0f);

    // The size of 500 has outlived the switch to perspective, so turning the top view on again
    // needs no new size.
    camera_->SetTopView(true);
    EXPECT_EQ(Frustum().m_fTop, 500.0f);
    camera_->SetTopView(false);
    EXPECT_FALSE(Frustum().m_bOrtho);
    // Back to the stored projection of 90 degrees, tan 45 = 1, not the earlier one of 45 degrees.
    EXPECT_NEAR(Frustum().m_fTop, 1.0f, 1e-6f);
}

TEST_F(CameraTest, TopViewLooksStraightDownWithPlusXUpAndMinusYRight) {
    const NiPoint3 position(100.0f, 200.0f, 5000.0f);
    camera_->SetPosition(&position);
    camera_->SetTopView(true);
    ExpectFrame(*camera_, NiPoint3(0, 0, -1), NiPoint3(1, 0, 0), NiPoint3(0, -1, 0), 1e-3f);
    // The top view turns the camera but must not move it.
    EXPECT_EQ(camera_->GetPosition(), position);
}

TEST_F(CameraTest, LookAtGivesAnOrthonormalFrameWithoutRoll) {
    const NiPoint3 position(10.0f, -20.0f, 30.0f);
    // One target below the camera, one far below, one level with it straight along +y, and one
    // almost level along -x.
    const NiPoint3 targets[] = {{0, 0, 0}, {500, 400, -300}, {10, 100, 30}, {-7, -20, 31}};
    camera_->SetPosition(&position);
    for (const NiPoint3& target : targets) {
        SCOPED_TRACE(testing::Message() << "target " << target.x << " " << target.y << " " << target.z);
        camera_->LookAt(&target);
        const NiPoint3 direction = camera_->GetDirection();
        const NiPoint3 up = camera_->GetUp();
        const NiPoint3 right = camera_->GetNiCamera()->GetWorldRightVector();
        ExpectNear(direction, (target - position).UnitVector());
        EXPECT_NEAR(direction.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(up.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(direction.Dot(up), 0.0f, 1e-5f);
        // Direction cross up must give right, which fixes the handedness of the frame.
        ExpectNear(direction.Cross(up), right);
        // A level right vector means no roll, but a camera hanging upside down has one too, so the
        // sign of up.z is checked as well.
        EXPECT_NEAR(right.z, 0.0f, 1e-6f);
        EXPECT_GT(up.z, 0.0f);
    }
}

TEST_F(CameraTest, RefusedLookAtsKeepTheRotation) {
    const NiPoint3 position(0.0f, 0.0f, 0.0f);
    const NiPoint3 target(0.0f, 10.0f, 0.0f);
    camera_->SetPosition(&position);
    camera_->LookAt(&target);
    const NiMatrix3 before = camera_->GetNiCamera()->GetWorldRotate();

    // The vector to the target has no length here, so there is no direction to build a frame from.
    camera_->LookAt(&position);  // the target is the position
    EXPECT_EQ(camera_->GetNiCamera()->GetWorldRotate(), before);
    const NiPoint3 alongView(0.0f, 1.0f, 0.0f);
    const NiPoint3 ahead(0.0f, 50.0f, 0.0f);
    // With up parallel to the view their cross product is zero, which leaves the right axis
    // undefined.
    camera_->LookAtUp(&ahead, &alongView);  // up along the view
    EXPECT_EQ(camera_->GetNiCamera()->GetWorldRotate(), before);
    const NiPoint3 above(0.0f, 0.0f, 100.0f);
    // LookAt takes world +z as up, so a target straight overhead is the same parallel case.
    camera_->LookAt(&above);  // straight up, along world up
    EXPECT_EQ(camera_->GetNiCamera()->GetWorldRotate(), before);
}

TEST_F(CameraTest, MoveLocalMovesRightUpAndForward) {
    const struct {
        NiPoint3 offset, expected;
    } cases[] = {
        {{0, 0, 10}, {0, 10, 0}},  // forward, along the view
        {{10, 0, 0}, {10, 0, 0}},  // to the right
        {{0, 10, 0}, {0, 0, 10}},  // up
        {{1, 2, 3}, {1, 3, 2}},
    };
    // Looking along +y, right is +x and up is +z. An offset holds right, up and forward in that
    // order, so {1, 2, 3} becomes x 1, z 2 and y 3.
    const NiPoint3 target(0.0f, 100.0f, 0.0f);
    for (const auto& c : cases) {
        // Moves add to the current position, so each case starts again from the origin, and the
        // look-at follows once the camera is back there.
        camera_->SetPosition(&NiPoint3::ZERO);
        camera_->LookAt(&target);
        camera_->MoveLocal(&c.offset);
        ExpectNear(camera_->GetPosition(), c.expected);
    }
}

TEST_F(CameraTest, RotateTurnsLeftAndTiltsUpAndRemovesRoll) {
    const NiPoint3 target(0.0f, 100.0f, 0.0f);
    const NiPoint3 tiltedUp(1.0f, 0.0f, 1.0f);
    camera_->LookAtUp(&target, &tiltedUp);
    // Direction (0, 1, 0) cross the tilted up gives (1, 0, -1), so right.z is about -0.71 after
    // scaling. This makes sure there is a roll to remove.
    ASSERT_GT(std::fabs(camera_->GetNiCamera()->GetWorldRightVector().z), 0.5f);  // rolled

    // Angles of 0 still rebuild the frame, which is what levels the camera.
    camera_->Rotate(0.0f, 0.0f);
    ExpectFrame(*camera_, NiPoint3(0, 1, 0), NiPoint3(0, 0, 1), NiPoint3(1, 0, 0));

    // Angles are in radians. A turn of 0.5 to the left swings the view from +y towards -x, to
    // about (-0.479, 0.878, 0).
    camera_->Rotate(0.5f, 0.0f);
    ExpectNear(camera_->GetDirection(), NiPoint3(-std::sin(0.5f), std::cos(0.5f), 0.0f));  // to the left
    // Turns add up from the current view, so the opposite angle leads back to +y.
    camera_->Rotate(-0.5f, 0.0f);
    ExpectNear(camera_->GetDirection(), NiPoint3(0, 1, 0));

    camera_->Rotate(0.0f, 0.25f);
    ExpectNear(camera_->GetDirection(), NiPoint3(0.0f, std::cos(0.25f), std::sin(0.25f)));  // up
    EXPECT_NEAR(camera_->GetNiCamera()->GetWorldRightVector().z, 0.0f, 1e-6f);
    EXPECT_EQ(camera_->GetPosition(), NiPoint3::ZERO);
}

TEST_F(CameraTest, NullArgumentsAndTheReservedSlotsChangeNothing) {
    const NiPoint3 position(1.0f, 2.0f, 3.0f);
    const NiPoint3 target(50.0f, 60.0f, 0.0f);
    camera_->SetPosition(&position);
    camera_->LookAt(&target);
    camera_->SetOrbit(30.0f, 40.0f, 500.0f);
    // Both are copies, taken after the camera has a position, a rotation and an orbit that a stray
    // write would disturb.
    const NiTransform before = camera_->GetNiCamera()->GetWorldTransform();
    const NiFrustum frustum = Frustum();

    camera_->SetProjection(nullptr);
    camera_->SetPosition(nullptr);
    camera_->LookAt(nullptr);
    // Each of the two pointers is null in turn, because either one alone must be enough to refuse
    // the call.
    camera_->LookAtUp(nullptr, &position);
    camera_->LookAtUp(&target, nullptr);
    camera_->MoveLocal(nullptr);
    camera_->Follow(nullptr);
    camera_->Reserved8();
    camera_->Reserved11(1, 2, 3, 4, 5);
    camera_->Reserved41(7);

    EXPECT_EQ(camera_->GetNiCamera()->GetWorldTransform().m_Translate, before.m_Translate);
    EXPECT_EQ(camera_->GetNiCamera()->GetWorldTransform().m_Rotate, before.m_Rotate);
    EXPECT_EQ(Frustum(), frustum);
    float heading = 0.0f;
    // Null outputs are skipped one by one. The heading starts at 0, so reading 40 proves that it
    // was still written between two nulls.
    camera_->GetOrbit(nullptr, &heading, nullptr);
    EXPECT_EQ(heading, 40.0f);
}

}  // namespace
