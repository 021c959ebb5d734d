// Window points to rays, rays against planes and lines, and world points to the screen, on a camera
// that draws nowhere: the perspective and top-view rays, the drags as offsets, the projection's
// refusals, and rays parallel to what they should meet.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/render/DetachedCamera.h"
#include "tests/support/PointNear.h"

namespace {

using pettest::PointNear;

constexpr float kTan = 0.41421356f;  // tan 22.5 degrees: the default frustum's sides
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// PickRay keeps six separate floats, so these two helpers gather them into points that PointNear
// can compare within a tolerance.
NiPoint3 OriginOf(const PickRay& ray) { return NiPoint3(ray.originX, ray.originY, ray.originZ); }
NiPoint3 DirectionOf(const PickRay& ray) { return NiPoint3(ray.dirX, ray.dirY, ray.dirZ); }
// The braces fill PickRay in its member order, origin first and then direction. The direction goes
// in as given, without being scaled to length 1, which the drag cases with slanted and zero
// directions rely on.
PickRay RayOf(const NiPoint3& origin, const NiPoint3& direction) {
    return {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z};
}

using CameraRays = rendertest::DetachedCamera;

// The default camera sits at the origin looking along +x, with +y up and +z to its right.
TEST_F(CameraRays, PerspectiveRaysLeaveTheEyeThroughTheWindowPoint) {
    // Each direction is (1, up, right) scaled to length 1. Window y grows downward, so y = 0 gives
    // +kTan and y = 600 gives -kTan. The point (800, 300) is at the full right and half the
    // height, hence (1, 0, kTan). Both axes use the same kTan: the 800 x 600 shape does not widen
    // the rays. A side of length 0 counts as its middle whatever the coordinate, while the other
    // side still works, so "no width" at y = 0 still points to the top.
    const struct {
        const char* what;
        int x, y;
        unsigned width, height;
        NiPoint3 direction;
    } cases[] = {
        {"centre", 400, 300, 800, 600, {1, 0, 0}},
        {"top-left corner", 0, 0, 800, 600, NiPoint3(1, kTan, -kTan).UnitVector()},
        {"bottom-right corner", 800, 600, 800, 600, NiPoint3(1, -kTan, kTan).UnitVector()},
        {"right edge, middle", 800, 300, 800, 600, NiPoint3(1, 0, kTan).UnitVector()},
        // A window of no size has only its centre.
        {"no window", 5, 5, 0, 0, {1, 0, 0}},
        {"no width", 5, 0, 0, 600, NiPoint3(1, kTan, 0).UnitVector()},
        {"no height", 0, 5, 800, 0, NiPoint3(1, 0, -kTan).UnitVector()},
    };
    for (const auto& c : cases) {
        const PickRay ray = camera_->GetPickRay(c.x, c.y, c.width, c.height);
        EXPECT_TRUE(PointNear(OriginOf(ray), NiPoint3(0, 0, 0))) << c.what;
        EXPECT_TRUE(PointNear(DirectionOf(ray), c.direction)) << c.what;
    }

    // Moved and turned, the centre ray is the camera's position and view.
    const NiPoint3 position(10.0f, 20.0f, 30.0f);
    // The target is 100 along +y from the position, so the view direction is exactly (0, 1, 0).
    // Pixel (320, 240) is the middle of 640 x 480, where the result does not depend on how the
    // camera is rolled about its view.
    const NiPoint3 target(10.0f, 120.0f, 30.0f);
    camera_->SetPosition(&position);
    camera_->LookAt(&target);
    const PickRay ray = camera_->GetPickRay(320, 240, 640, 480);
    EXPECT_TRUE(PointNear(OriginOf(ray), position));
    EXPECT_TRUE(PointNear(DirectionOf(ray), NiPoint3(0, 1, 0)));
}

TEST_F(CameraRays, TopViewRaysRunParallelFromTheViewPlane) {
    const NiPoint3 position(0.0f, 0.0f, 1000.0f);
    camera_->SetPosition(&position);
    // The size is the distance from the centre to an edge, not the full width: the corner ray
    // below starts 500 away from the camera on both axes.
    camera_->SetTopViewSize(500.0f);
    // World +x is the top of the view, world -y its right; the view leans 0.01 in 100 off vertical.
    const PickRay corner = camera_->GetPickRay(0, 0, 100, 100);
    // Pixel (0, 0) is top and left, which is +x and +y here. The lean of 0.0001 moves the view
    // plane by about 0.05 in height at 500 units out, so the tolerance is 0.1, and the direction
    // gets 1e-3 for the same reason.
    EXPECT_TRUE(PointNear(OriginOf(corner), NiPoint3(500, 500, 1000), 0.1f));
    EXPECT_TRUE(PointNear(DirectionOf(corner), NiPoint3(0, 0, -1), 1e-3f));
    const PickRay centre = camera_->GetPickRay(50, 50, 100, 100);
    EXPECT_TRUE(PointNear(OriginOf(centre), position, 0.01f));
    // Comparing with the camera's own direction instead of straight down takes the lean out, so
    // the default tolerance is enough.
    EXPECT_TRUE(PointNear(DirectionOf(centre), camera_->GetDirection()));
}

TEST_F(CameraRays, RaysMeetTheUnboundedPlaneOfThreePoints) {
    const NiPoint3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    const NiPoint3 untouched(7, 7, 7);
    // The distance t counts in lengths of the direction as passed: from z = 10 with (0, 0, -2) the
    // plane is reached at t = 5. A plane behind the ray is a miss that still reports its negative
    // t, here -10. A parallel ray or three points on one line give t = 0. No miss writes the hit
    // point.
    const struct {
        const char* what;
        NiPoint3 origin, direction, a, b, c;
        bool hits;
        float t;
        NiPoint3 hit;
    } cases[] = {
        {"straight down", {0, 0, 10}, {0, 0, -1}, a, b, c, true, 10.0f, {0, 0, 0}},
        {"away from the plane", {0, 0, 10}, {0, 0, 1}, a, b, c, false, -10.0f, untouched},
        {"from the plane itself", {3, 4, 0}, {0, 0, -1}, a, b, c, true, 0.0f, {3, 4, 0}},
        {"far beside the three points", {100, -50, 10}, {0, 0, -2}, a, b, c, true, 5.0f, {100, -50, 0}},
        {"slanted", {0, 0, 10}, {1, 0, -1}, a, b, c, true, 10.0f, {10, 0, 0}},
        {"parallel", {0, 0, 10}, {1, 0, 0}, a, b, c, false, 0.0f, untouched},
        {"points on one line", {0, 0, 10}, {0, 0, -1}, a, b, {2, 0, 0}, false, 0.0f, untouched},
    };
    for (const auto& k : cases) {
        // Both outputs start with values no case expects, so a hit left alone and a t set to 0 can
        // be told from each other.
        NiPoint3 hit = untouched;
        float t = 99.0f;
        EXPECT_EQ(camera_->IntersectRayPlane(&k.origin, k.direction, k.a, k.b, k.c, &hit, &t), k.hits) << k.what;
        EXPECT_FLOAT_EQ(t, k.t) << k.what;
        EXPECT_TRUE(PointNear(hit, k.hit)) << k.what;
    }

    // Without an origin nothing is met and nothing written; without outputs the answer stands.
    const NiPoint3 above(0, 0, 10);
    // Unlike a parallel ray, which sets t to 0, a missing origin must leave the 99 in place.
    float t = 99.0f;
    EXPECT_FALSE(camera_->IntersectRayPlane(nullptr, NiPoint3(0, 0, -1), a, b, c, nullptr, &t));
    EXPECT_EQ(t, 99.0f);
    EXPECT_TRUE(camera_->IntersectRayPlane(&above, NiPoint3(0, 0, -1), a, b, c, nullptr, nullptr));
}

TEST_F(CameraRays, DragsGiveTheOffsetFromTheStartAndZeroWhenTheRayRunsAlong) {
    // The offset is the met point minus start. For the second row the ray meets the plane z = 1 at
    // (5, 5, 1), and taking away (1, 1, 1) leaves (4, 4, 0). On a line it is the point nearest to
    // the ray: the ray at x = 3, y = 1 misses the x axis by 1, yet gives 3, or 2 from a start at
    // 1. An axis of length 2 still gives 3, so the offset is in world units, not in multiples of
    // the axis.
    const struct {
        const char* what;
        bool onLine;  // else on the plane through start with normal "along"
        NiPoint3 start, along;
        PickRay ray;
        NiPoint3 offset;
    } cases[] = {
        {"plane, from the origin", false, {0, 0, 0}, {0, 0, 1}, RayOf({5, 5, 10}, {0, 0, -1}), {5, 5, 0}},
        {"plane, from elsewhere", false, {1, 1, 1}, {0, 0, 1}, RayOf({5, 5, 10}, {0, 0, -1}), {4, 4, 0}},
        {"plane, slanted ray", false, {0, 0, 0}, {0, 0, 1}, RayOf({0, 0, 10}, {1, 0, -1}), {10, 0, 0}},
        {"plane, parallel ray", false, {0, 0, 0}, {0, 0, 1}, RayOf({0, 0, 10}, {1, 0, 0}), {0, 0, 0}},
        {"plane, no normal", false, {0, 0, 0}, {0, 0, 0}, RayOf({0, 0, 10}, {0, 0, -1}), {0, 0, 0}},
        {"line, from the origin", true, {0, 0, 0}, {1, 0, 0}, RayOf({3, 1, 10}, {0, 0, -1}), {3, 0, 0}},
        {"line, from elsewhere", true, {1, 0, 0}, {1, 0, 0}, RayOf({3, 1, 10}, {0, 0, -1}), {2, 0, 0}},
        {"line, a longer axis", true, {0, 0, 0}, {2, 0, 0}, RayOf({3, 1, 10}, {0, 0, -1}), {3, 0, 0}},
        {"line, ray along it", true, {0, 0, 0}, {1, 0, 0}, RayOf({0, 1, 10}, {1, 0, 0}), {0, 0, 0}},
        {"line, no axis", true, {0, 0, 0}, {0, 0, 0}, RayOf({3, 1, 10}, {0, 0, -1}), {0, 0, 0}},
        {"line, no direction", true, {0, 0, 0}, {1, 0, 0}, RayOf({3, 1, 10}, {0, 0, 0}), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const NiPoint3 offset = c.onLine ? camera_->ProjectRayOnLine(&c.start, &c.along, &c.ray)
                                         : camera_->ProjectRayOnPlane(&c.start, &c.along, &c.ray);
        EXPECT_TRUE(PointNear(offset, c.offset)) << c.what;
    }

    // Numbers beyond the float range give no finite offset: none at all.
    const NiPoint3 huge(3e38f, 0, 0);
    const PickRay farRay = RayOf({-3e38f, 1, 10}, {0, 0, -1});
    EXPECT_EQ(camera_->ProjectRayOnLine(&huge, &NiPoint3::UNIT_X, &farRay), NiPoint3::ZERO);

    const NiPoint3 start(0, 0, 0);
    const PickRay ray = RayOf({3, 1, 10}, {0, 0, -1});
    // Each pass leaves out one argument: the start, then the axis, then the ray. With all three
    // present the line call would give (3, 0, 0), as in the table.
    for (int missing = 0; missing < 3; ++missing) {
        const NiPoint3* s = missing == 0 ? nullptr : &start;
        const NiPoint3* axis = missing == 1 ? nullptr : &NiPoint3::UNIT_X;
        const PickRay* r = missing == 2 ? nullptr : &ray;
        EXPECT_EQ(camera_->ProjectRayOnLine(s, axis, r), NiPoint3::ZERO) << missing;
        EXPECT_EQ(camera_->ProjectRayOnPlane(s, axis, r), NiPoint3::ZERO) << missing;
    }
}

TEST_F(CameraRays, WorldPointsMapToViewportFractionsFromTheBottomLeft) {
    // The fraction is 0.5 plus the sideways distance over the full view width. At 100 ahead the
    // half width is 100 * kTan, about 41.4, so 50 * kTan gives 0.5 + 0.25 = 0.75, and -45 is
    // already outside. The zeros in the refused rows are fillers that are not compared.
    const struct {
        const char* what;
        NiPoint3 point;
        bool shows;
        float x, y;
    } cases[] = {
        {"the point looked at", {100, 0, 0}, true, 0.5f, 0.5f},
        {"halfway to the right side", {100, 0, 50 * kTan}, true, 0.75f, 0.5f},
        {"near the top side", {100, 90 * kTan, 0}, true, 0.5f, 0.95f},
        {"beyond the left side", {100, 0, -45}, false, 0, 0},
        {"above the top", {100, 100, 0}, false, 0, 0},
        {"behind the eye", {-100, 0, 0}, false, 0, 0},
        {"on the eye's plane", {0, 5, 0}, false, 0, 0},
        {"not a number", {kNaN, 0, 0}, false, 0, 0},
    };
    for (const auto& c : cases) {
        float x = -1.0f;
        float y = -1.0f;
        EXPECT_EQ(camera_->WorldToScreen(&c.point, &x, &y), c.shows) << c.what;
        if (c.shows) {
            EXPECT_NEAR(x, c.x, 1e-5f) << c.what;
            EXPECT_NEAR(y, c.y, 1e-5f) << c.what;
        }
    }

    const NiPoint3 ahead(100, 0, 0);
    float y = -1.0f;
    EXPECT_FALSE(camera_->WorldToScreen(nullptr, nullptr, &y));
    EXPECT_EQ(y, -1.0f);
    // Each output may be left out on its own: y is still written when x has nowhere to go.
    EXPECT_TRUE(camera_->WorldToScreen(&ahead, nullptr, &y));
    EXPECT_EQ(y, 0.5f);
}

}  // namespace
