// The rotation that carries one direction onto another, and the one that turns a quad to face a normal.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "app/core/GeometryUtil.h"
#include "tests/support/PointNear.h"

namespace {

// Components are compared with their signs, so q and -q, though the same rotation, do not pass for
// each other.
void ExpectQuaternion(const NiQuaternion& q, float w, float x, float y, float z, const char* what) {
    EXPECT_NEAR(q.GetW(), w, 1e-6f) << what;
    EXPECT_NEAR(q.GetX(), x, 1e-6f) << what;
    EXPECT_NEAR(q.GetY(), y, 1e-6f) << what;
    EXPECT_NEAR(q.GetZ(), z, 1e-6f) << what;
}

// The vector travels as a quaternion with w = 0 through q * v * conjugate(q). The conjugate is the
// inverse only for a unit q, so a result of another length would also scale the vector and fail
// the comparison.
NiPoint3 Rotate(const NiQuaternion& q, const NiPoint3& v) {
    const NiQuaternion r = q * NiQuaternion(0.0f, v.x, v.y, v.z) * q.Conjugate();
    return NiPoint3(r.GetX(), r.GetY(), r.GetZ());
}

TEST(RotationBetweenVectors, KnownTurns) {
    // A quaternion holds half the angle: a quarter turn needs the cosine and sine of 45 degrees,
    // which are equal, so c45 serves for both. An eighth turn needs those of 22.5 degrees.
    const float c45 = std::cos(0.7853982f);
    const float c22 = std::cos(0.3926991f);
    const float s22 = std::sin(0.3926991f);
    const float halfTurnW = std::cos(3.1415927f / 2.0f);
    struct Case {
        NiPoint3 from;
        NiPoint3 to;
        float w, x, y, z;
        const char* what;
    };
    // For opposite directions the cross product vanishes, so the expected axis is from x e
    // instead: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0), the half turn about -x. The last case turns 135
    // degrees, where the sine alone would equal that of 45 degrees; its half angle is 3 * 22.5
    // degrees.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, c45, 0, 0, c45, "quarter turn about +z"},
        {{1, 0, 0}, {1, 1, 0}, c22, 0, 0, s22, "eighth turn about +z"},
        {{2, 0, 0}, {0, 0, 5}, c45, 0, -c45, 0, "lengths do not matter"},
        {{0, 1, 0}, {0, 1, 0}, 1, 0, 0, 0, "same direction: identity"},
        {{1, 2, 3}, {2, 4, 6}, 1, 0, 0, 0, "parallel: identity"},
        {{1, 0, 0}, {-1, 0, 0}, halfTurnW, 0, 0, 1, "opposite, e = y: half turn about +z"},
        {{0, -1, 0}, {0, 1, 0}, halfTurnW, 0, 0, 1, "opposite, e = x: half turn about +z"},
        {{0, 0, 1}, {0, 0, -1}, halfTurnW, -1, 0, 0, "opposite, e = y: half turn about -x"},
        {{1, 0, 0}, {-1, 1, 0}, std::cos(3 * 0.3926991f), 0, 0, std::sin(3 * 0.3926991f), "beyond 90 degrees"},
    };
    for (const Case& c : cases) {
        NiQuaternion q;
        RotationBetweenVectors(q, c.from, c.to);
        ExpectQuaternion(q, c.w, c.x, c.y, c.z, c.what);
    }
}

TEST(RotationBetweenVectors, CarriesFromOntoToForRandomPairs) {
    // The fixed seed repeats the same pairs on each run with the same library, so the index
    // printed on a failure can be traced again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    for (int i = 0; i < 1000; ++i) {
        const NiPoint3 from(coordinate(random), coordinate(random), coordinate(random));
        const NiPoint3 to(coordinate(random), coordinate(random), coordinate(random));
        NiQuaternion q;
        RotationBetweenVectors(q, from, to);
        // Both sides are reduced to unit length, since the rotation carries the direction and not
        // the length.
        const NiPoint3 rotated = Rotate(q, from.UnitVector());
        const NiPoint3 expected = to.UnitVector();
        // asin loses accuracy near a right angle.
        EXPECT_TRUE(pettest::PointNear(rotated, expected, 2e-3f)) << i;
    }
}

// The quad's +z goes along the normal; the quad's own x and y follow the rule's b and t.
TEST(FacingRotation, TurnsThePlusZOfAQuadOntoTheNormal) {
    // With r = 0.7071 the tilted normal (0, r, r) has length 1, as the comparison with the turned
    // +z needs.
    const float r = std::sqrt(0.5f);
    const struct {
        const char* what;
        NiPoint3 normal, x, y;
    } cases[] = {
        {"up", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"down", {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
        {"along y", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"tilted", {0, r, r}, {1, 0, 0}, {0, r, -r}},
        // No t exists for a normal along x: both other axes collapse.
        {"along x", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Multiplying by a unit axis reads out where that axis lands. In the cases where x and y
        // survive, x cross y gives the normal, so the quad is turned and not mirrored: for "down",
        // (1, 0, 0) x (0, -1, 0) = (0, 0, -1).
        const NiMatrix3 m = FacingRotation(c.normal);
        EXPECT_TRUE(pettest::PointNear(m * NiPoint3(0, 0, 1), c.normal, 1e-6f)) << c.what;
        EXPECT_TRUE(pettest::PointNear(m * NiPoint3(1, 0, 0), c.x, 1e-6f)) << c.what;
        EXPECT_TRUE(pettest::PointNear(m * NiPoint3(0, 1, 0), c.y, 1e-6f)) << c.what;
    }
}

}  // namespace
