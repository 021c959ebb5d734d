// The ray through a window point: from the eye in perspective, parallel to the view in the top view,
// and the centre ray for a window of no size.

#include <gtest/gtest.h>

#include "tests/render/DetachedCamera.h"
#include "tests/support/PointNear.h"

namespace {

using pettest::PointNear;

class CameraPickRay : public rendertest::DetachedCamera {
protected:
    void SetUp() override {
        DetachedCamera::SetUp();
        // 1000 above the origin looking down, +y up on the screen: right is +x.
        const NiPoint3 eye(0.0f, 0.0f, 1000.0f), target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        camera_->SetPosition(&eye);
        camera_->LookAtUp(&target, &up);
    }
    static NiPoint3 Origin(const PickRay& ray) { return NiPoint3(ray.originX, ray.originY, ray.originZ); }
    static NiPoint3 Direction(const PickRay& ray) { return NiPoint3(ray.dirX, ray.dirY, ray.dirZ); }
};

TEST_F(CameraPickRay, PerspectiveRaysLeaveTheEyeThroughThePoint) {
    const ProjectionParams square{1.0f, 90.0f, 1.0f, 5000.0f};
    camera_->SetProjection(&square);
    const PickRay centre = camera_->GetPickRay(50, 50, 100, 100);
    EXPECT_TRUE(PointNear(Origin(centre), {0, 0, 1000}));
    EXPECT_TRUE(PointNear(Direction(centre), camera_->GetDirection(), 1e-6f));

    // The top-left corner of a 90-degree view: one unit left (-x) and one up (+y) for each unit ahead.
    const PickRay corner = camera_->GetPickRay(0, 0, 100, 100);
    EXPECT_TRUE(PointNear(Origin(corner), {0, 0, 1000}));
    EXPECT_TRUE(PointNear(Direction(corner), NiPoint3(-1, 1, -1).UnitVector(), 1e-5f));
}

TEST_F(CameraPickRay, TopViewRaysRunAlongTheViewFromTheirPoint) {
    camera_->SetTopViewSize(100.0f);
    // Half height 100: the top edge is 100 above the centre.
    const PickRay corner = camera_->GetPickRay(0, 0, 200, 150);
    EXPECT_TRUE(PointNear(Direction(corner), camera_->GetDirection(), 1e-6f));
    const NiPoint3 offset = Origin(corner) - camera_->GetPosition();
    EXPECT_NEAR(offset.Dot(camera_->GetUp()), 100.0f, 1e-3f);
    EXPECT_NEAR(offset.Dot(camera_->GetDirection()), 0.0f, 1e-3f);
}

TEST_F(CameraPickRay, AWindowOfNoSizeGivesTheCentreRay) {
    const PickRay ray = camera_->GetPickRay(5, 5, 0, 0);
    EXPECT_TRUE(PointNear(Origin(ray), camera_->GetPosition()));
    EXPECT_TRUE(PointNear(Direction(ray), camera_->GetDirection(), 1e-6f));
}

}  // namespace
