// The orbit around a followed point and the zoom with inertia between its limits. Steps are
// binary fractions of a second, so that every value below is exact.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/render/DetachedCamera.h"

namespace {

struct Orbit {
    float angle, heading, distance;
};

class OrbitTest : public rendertest::DetachedCamera {
protected:
    Orbit GetOrbit() const {
        Orbit orbit{};
        camera_->GetOrbit(&orbit.angle, &orbit.heading, &orbit.distance);
        return orbit;
    }
    // Where Follow of the origin puts the camera: the orbit offset.
    NiPoint3 FollowOrigin() const {
        camera_->Follow(&NiPoint3::ZERO);
        return camera_->GetPosition();
    }
};

constexpr float kStep = 1.0f / 16.0f;

TEST_F(OrbitTest, OrbitOffsetFromElevationHeadingAndDistance) {
    camera_->SetOrbit(0.0f, 0.0f, 100.0f);
    NiPoint3 at = FollowOrigin();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 100.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NEAR(camera_->GetDirection().y, -1.0f, 1e-6f);  // looking back at the origin

    // The orbit's pi, 3.14159, leaves cos 90 at about 1.3e-6.
    camera_->SetOrbit(90.0f, 0.0f, 100.0f);
    at = FollowOrigin();
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(at.y, 1.3e-4f, 1e-5f);
    EXPECT_NEAR(at.z, 100.0f, 1e-4f);

    camera_->SetOrbit(30.0f, 90.0f, 200.0f);
    const NiPoint3 target(10.0f, 20.0f, 30.0f);
    camera_->Follow(&target);
    const NiPoint3 offset = camera_->GetPosition() - target;
    EXPECT_NEAR(offset.x, 200.0f * std::cos(30.0f * 3.14159f / 180.0f), 1e-3f);
    EXPECT_NEAR(offset.y, 0.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 100.0f, 1e-3f);
    const NiPoint3 toTarget = (target - camera_->GetPosition()).UnitVector();
    EXPECT_NEAR(camera_->GetDirection().Dot(toTarget), 1.0f, 1e-6f);

    const Orbit orbit = GetOrbit();
    EXPECT_EQ(orbit.angle, 30.0f);
    EXPECT_EQ(orbit.heading, 90.0f);
    EXPECT_EQ(orbit.distance, 200.0f);
}

TEST_F(OrbitTest, SetOrbitAndUpdateDoNotMoveTheCameraUntilFollow) {
    const NiPoint3 position(1.0f, 2.0f, 3.0f);
    camera_->SetPosition(&position);
    camera_->SetZoomLimits(10.0f, 50.0f, 100.0f, 500.0f, 2.0f);
    camera_->SetOrbit(30.0f, 0.0f, 300.0f);
    camera_->ZoomIn();
    camera_->Update(kStep);
    EXPECT_EQ(camera_->GetPosition(), position);
}

TEST_F(OrbitTest, ZoomInRunsDownToRestInAQuarterSecond) {
    camera_->SetZoomLimits(10.0f, 50.0f, 100.0f, 500.0f, 2.0f);
    camera_->SetOrbit(30.0f, 0.0f, 300.0f);
    camera_->ZoomIn();

    // Distance velocity 200 with deceleration 800; angle velocity 20 with deceleration 80.
    const Orbit expected[] = {
        {28.75f, 0.0f, 287.5f},   {27.8125f, 0.0f, 278.125f}, {27.1875f, 0.0f, 271.875f},
        {26.875f, 0.0f, 268.75f}, {26.875f, 0.0f, 268.75f},  // at rest
    };
    for (const Orbit& step : expected) {
        camera_->Update(kStep);
        const Orbit orbit = GetOrbit();
        EXPECT_EQ(orbit.angle, step.angle);
        EXPECT_EQ(orbit.distance, step.distance);
    }
    // The zoom reached the orbit offset.
    EXPECT_NEAR(FollowOrigin().Length(), 268.75f, 1e-3f);
}

TEST_F(OrbitTest, ZoomOutRunsTheOtherWay) {
    camera_->SetZoomLimits(10.0f, 50.0f, 100.0f, 500.0f, 2.0f);
    camera_->SetOrbit(30.0f, 0.0f, 300.0f);
    camera_->ZoomOut();
    for (int i = 0; i < 5; ++i)
        camera_->Update(kStep);
    const Orbit orbit = GetOrbit();
    EXPECT_EQ(orbit.angle, 33.125f);
    EXPECT_EQ(orbit.distance, 331.25f);
}

TEST_F(OrbitTest, AZoomPastALimitStopsOnIt) {
    camera_->SetZoomLimits(10.0f, 50.0f, 100.0f, 500.0f, 2.0f);

    camera_->SetOrbit(12.0f, 0.0f, 110.0f);
    camera_->ZoomIn();
    camera_->Update(kStep);
    EXPECT_EQ(GetOrbit().distance, 100.0f);  // 97.5 would be past the limit
    EXPECT_EQ(GetOrbit().angle, 10.75f);     // not yet
    camera_->Update(kStep);
    EXPECT_EQ(GetOrbit().angle, 10.0f);
    camera_->Update(kStep);
    EXPECT_EQ(GetOrbit().distance, 100.0f);
    EXPECT_EQ(GetOrbit().angle, 10.0f);

    camera_->SetOrbit(49.0f, 0.0f, 490.0f);
    camera_->ZoomOut();
    camera_->Update(kStep);
    EXPECT_EQ(GetOrbit().distance, 500.0f);
    EXPECT_EQ(GetOrbit().angle, 50.0f);
}

// Which limits are taken: a zoom in over a whole second from distance 300 ends on the minimum
// distance in force.
TEST_F(OrbitTest, ZoomLimitsRefuseNegativeValuesAndEmptyRanges) {
    const struct {
        float minA, maxA, minD, maxD, time;
        float distanceAfter;
    } cases[] = {
        {10, 10, 100, 500, 1, 200},   // empty angle range: ignored
        {-1, 10, 100, 500, 1, 200},   // negative: ignored
        {10, 50, 500, 100, 1, 200},   // reversed distances: ignored
        {10, 50, 100, 500, -1, 200},  // negative time: ignored
        {0, 10, 0, 500, 1, 0},        // zeros are accepted
        {10, 50, 150, 500, 0, 150},   // a time of 0 is accepted: the zoom jumps to the limit
        {10, 50, 100, 500, 1, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minA << " " << c.maxA << " " << c.minD << " " << c.maxD << " " << c.time);
        camera_ = new Camera("MainCamera", nullptr, nullptr);
        camera_->SetZoomLimits(20.0f, 40.0f, 200.0f, 400.0f, 1.0f);
        camera_->SetZoomLimits(c.minA, c.maxA, c.minD, c.maxD, c.time);
        camera_->SetOrbit(30.0f, 0.0f, 300.0f);
        camera_->ZoomIn();
        camera_->Update(1.0f);
        EXPECT_EQ(GetOrbit().distance, c.distanceAfter);
    }
}

TEST_F(OrbitTest, ZoomBeforeAnyLimitsDoesNothing) {
    camera_->SetOrbit(30.0f, 20.0f, 300.0f);
    camera_->ZoomIn();
    camera_->Update(0.25f);
    camera_->ZoomOut();
    camera_->Update(0.25f);
    const Orbit orbit = GetOrbit();
    EXPECT_EQ(orbit.angle, 30.0f);
    EXPECT_EQ(orbit.heading, 20.0f);
    EXPECT_EQ(orbit.distance, 300.0f);
}

// With a zoom time of 0 the velocities are infinite: a step of 0 must not turn them into a value
// that is not a number, and a real step still jumps to the limits.
TEST_F(OrbitTest, ZoomTimeOfZeroStaysFiniteOnAStepOfZero) {
    camera_->SetZoomLimits(10.0f, 50.0f, 100.0f, 500.0f, 0.0f);
    camera_->SetOrbit(30.0f, 0.0f, 300.0f);
    camera_->ZoomIn();

    camera_->Update(0.0f);
    Orbit orbit = GetOrbit();
    EXPECT_EQ(orbit.angle, 30.0f);
    EXPECT_EQ(orbit.distance, 300.0f);
    EXPECT_TRUE(std::isfinite(FollowOrigin().Length()));

    camera_->Update(0.1f);
    orbit = GetOrbit();
    EXPECT_EQ(orbit.angle, 10.0f);
    EXPECT_EQ(orbit.distance, 100.0f);
}

}  // namespace
