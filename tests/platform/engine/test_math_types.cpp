// Vectors, rotations in the engine's convention, transforms, bounds and ray tests.

#include "platform/engine/math/NiBound.h"
#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPlane.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"
#include "platform/engine/math/NiRay.h"
#include "platform/engine/math/NiTransform.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using pettest::PointNear;

namespace {

constexpr float kPi = 3.14159265f;

// Compares entry by entry, so a failure prints the row and column that differ. The default
// tolerance allows for the rounding of a few float operations.
void ExpectNear(const NiMatrix3& a, const NiMatrix3& b, float tolerance = 1e-5f) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a.GetEntry(r, c), b.GetEntry(r, c), tolerance) << r << "," << c;
}

TEST(MathPoint3, UnitRuleAndCross) {
    // The squared length is 0.25 + 0.0625 + 1 = 1.3125, so the length is about 1.14564 and x
    // becomes 0.5 / 1.14564 = 0.43644.
    NiPoint3 d = NiPoint3(0.5f, -0.25f, -1.0f).UnitVector();
    EXPECT_NEAR(d.x, 0.4364358f, 1e-7f);
    EXPECT_NEAR(d.y, -0.2182179f, 1e-7f);
    EXPECT_NEAR(d.z, -0.8728715f, 1e-7f);

    struct Case {
        NiPoint3 in;
        NiPoint3 unit;
        float length;
    };
    // Unitize changes the point in place and returns the length it had. A vector below the limit
    // becomes zero and reports length 0, so a caller can detect it from the return value.
    const Case cases[] = {
        {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}, 5.0f},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
        {{5e-7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},  // below 1e-6: the zero vector
        {{2e-6f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2e-6f},
    };
    for (const Case& c : cases) {
        NiPoint3 p = c.in;
        EXPECT_FLOAT_EQ(p.Unitize(), c.length);
        EXPECT_TRUE(PointNear(p, c.unit));
    }

    EXPECT_EQ(NiPoint3::UNIT_X.Cross(NiPoint3::UNIT_Y), NiPoint3::UNIT_Z);
    EXPECT_EQ(NiPoint3::UNIT_Y.Cross(NiPoint3::UNIT_Z), NiPoint3::UNIT_X);
    // The plain cross product is (0, -6, 0), which is scaled to unit length. Parallel vectors, as
    // on the next line, have no perpendicular direction and give zero rather than a division by
    // zero.
    EXPECT_EQ(NiPoint3(2, 0, 0).UnitCross(NiPoint3(0, 0, 3)), NiPoint3(0, -1, 0));
    EXPECT_EQ(NiPoint3(1, 1, 0).UnitCross(NiPoint3(2, 2, 0)), NiPoint3::ZERO);
}

// Matrices multiply column vectors from the left. A quarter turn about z takes x to y, one about x
// takes y to z, and one about y takes z to x. A swapped sign or a transposed matrix would reverse
// the result.
TEST(MathRotation, PositiveAnglesTurnCounterClockwiseAboutTheAxis) {
    NiMatrix3 z;
    z.MakeZRotation(kPi / 2);
    EXPECT_TRUE(PointNear(z * NiPoint3::UNIT_X, NiPoint3::UNIT_Y));
    NiMatrix3 x;
    x.MakeXRotation(kPi / 2);
    EXPECT_TRUE(PointNear(x * NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
    NiMatrix3 y;
    y.MakeYRotation(kPi / 2);
    EXPECT_TRUE(PointNear(y * NiPoint3::UNIT_Z, NiPoint3::UNIT_X));
    NiMatrix3 axis;
    // The axis has length 5 on purpose: MakeRotation must normalise it, or the matrix would not
    // match the one built by MakeZRotation.
    axis.MakeRotation(kPi / 2, NiPoint3(0, 0, 5));
    ExpectNear(axis, z);

    // The quaternion of the same rotation agrees with the matrix.
    NiQuaternion q(kPi / 2, NiPoint3::UNIT_Z);
    NiMatrix3 fromQ;
    q.ToRotation(fromQ);
    ExpectNear(fromQ, z);
}

TEST(MathQuaternion, HamiltonProductAppliesTheRightFactorFirst) {
    // The four-number constructor takes w first, then x, y and z, so these are the three imaginary
    // units.
    const NiQuaternion i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, -k);
    EXPECT_EQ(j * k, i);
    EXPECT_EQ(i * i, NiQuaternion(-1, 0, 0, 0));

    NiQuaternion aboutZ(kPi / 2, NiPoint3::UNIT_Z), aboutX(kPi / 2, NiPoint3::UNIT_X);
    NiMatrix3 mz, mx, product;
    aboutZ.ToRotation(mz);
    aboutX.ToRotation(mx);
    (aboutZ * aboutX).ToRotation(product);
    // Multiplying quaternions in a given order must match multiplying their matrices in the same
    // order, so code can switch between the two forms without reversing factors.
    ExpectNear(product, mz * mx);
    // x first, then z: y → z → z.
    EXPECT_TRUE(PointNear(product * NiPoint3::UNIT_Y, NiPoint3::UNIT_Z));
}

TEST(MathQuaternion, MatrixAndAngleAxisRoundTrips) {
    // A fixed seed repeats the same 200 attempts on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        NiPoint3 axis(unit(random), unit(random), unit(random));
        // Axes shorter than 0.1 are skipped, since their direction is too sensitive to rounding
        // for the tolerances below.
        if (axis.SqrLength() < 0.01f)
            continue;
        float angle = (unit(random) + 1.0f) * kPi;  // [0, 2π)
        NiQuaternion q(angle, axis);
        NiMatrix3 m;
        q.ToRotation(m);
        NiQuaternion back;
        back.FromRotation(m);
        // q and −q are the same rotation.
        float sign = NiQuaternion::Dot(q, back) < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(back.GetW() * sign, q.GetW(), 1e-4f);
        EXPECT_NEAR(back.GetX() * sign, q.GetX(), 1e-4f);
        EXPECT_NEAR(back.GetY() * sign, q.GetY(), 1e-4f);
        EXPECT_NEAR(back.GetZ() * sign, q.GetZ(), 1e-4f);

        float outAngle;
        NiPoint3 outAxis;
        // The angle is read from q itself and not from `back`, whose sign may be flipped. An angle
        // of 3π/2 gives a negative w, and it must come back as 3π/2, not as π/2 about the opposite
        // axis.
        q.ToAngleAxis(outAngle, outAxis);
        EXPECT_NEAR(outAngle, angle, 1e-3f);
        EXPECT_TRUE(PointNear(outAxis, axis.UnitVector(), 1e-3f));
    }
}

TEST(MathQuaternion, EdgeCases) {
    // The unnormalised matrix form: the zero quaternion gives the identity.
    NiMatrix3 m;
    // Starting from a zero matrix proves that ToRotation writes the identity, since a matrix left
    // untouched would fail the comparison.
    m.MakeZero();
    NiQuaternion(0, 0, 0, 0).ToRotation(m);
    EXPECT_EQ(m, NiMatrix3::IDENTITY);

    float angle;
    NiPoint3 axis;
    // The identity has no axis of its own, so the x axis is the agreed answer. Callers get a
    // usable unit vector instead of the result of 0 / 0.
    NiQuaternion::IDENTITY.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, NiPoint3::UNIT_X);

    // A turn about −z reads as a positive angle about an axis with negative z.
    NiQuaternion(kPi / 2, NiPoint3(0, 0, -1)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, kPi / 2, 1e-5f);
    EXPECT_LT(axis.z, 0.0f);

    NiQuaternion q(2, 0, 0, 0);
    q.Normalize();
    EXPECT_EQ(q, NiQuaternion::IDENTITY);
    // Halfway to a quarter turn is a turn of π/4. A quaternion holds the sine of half the angle,
    // so z is sin(π/8), about 0.3827.
    NiQuaternion half = NiQuaternion::Slerp(0.5f, NiQuaternion::IDENTITY, NiQuaternion(kPi / 2, NiPoint3::UNIT_Z));
    EXPECT_TRUE(PointNear(NiPoint3(half.GetX(), half.GetY(), half.GetZ()), NiPoint3(0, 0, std::sin(kPi / 8)), 1e-5f));
    // The shorter arc: −q is the same rotation as q.
    NiQuaternion viaNegated =
        NiQuaternion::Slerp(0.5f, NiQuaternion::IDENTITY, -NiQuaternion(kPi / 2, NiPoint3::UNIT_Z));
    // The dot product of the two ends is negative here. Unless one end is negated first, the
    // interpolation would go the long way round and give a different z.
    EXPECT_NEAR(viaNegated.GetZ(), half.GetZ(), 1e-5f);
}

// A transform applies scale and rotation first and its translation last, and a product of
// transforms applies the right one first.
TEST(MathTransform, ComposeApplyAndInvert) {
    NiTransform parent;
    parent.m_Rotate.MakeZRotation(kPi / 2);
    parent.m_Translate = NiPoint3(10, 0, 0);
    parent.m_fScale = 2.0f;
    NiTransform child;
    child.m_Translate = NiPoint3(1, 0, 0);
    child.m_fScale = 3.0f;

    NiPoint3 p(1, 2, 3);
    EXPECT_TRUE(PointNear((parent * child) * p, parent * (child * p)));
    // The rotation takes (1, 2, 3) to (-2, 1, 3), the scale makes that (-4, 2, 6), and the
    // translation gives (6, 2, 6).
    EXPECT_TRUE(PointNear(parent * p, NiPoint3(10 - 4, 2, 6)));
    NiTransform inverse = parent.Inverse();
    EXPECT_TRUE(PointNear(inverse * (parent * p), p));
    // Checks the composed transform as well as the two steps above, since composing has its own
    // code for scale and translation.
    EXPECT_TRUE(PointNear((inverse * parent) * p, p));
    EXPECT_FLOAT_EQ(inverse.m_fScale, 0.5f);
}

TEST(MathMatrix, InverseTransposeAndColumns) {
    // The three points are the columns of the matrix, not its rows, so row 0 collects their x
    // values: (1, 0, 3).
    NiMatrix3 m(NiPoint3(1, 2, 0), NiPoint3(0, 1, 0), NiPoint3(3, 0, 1));
    EXPECT_EQ(m.GetCol(2), NiPoint3(3, 0, 1));
    EXPECT_EQ(m.GetRow(0), NiPoint3(1, 0, 3));
    NiMatrix3 inverse;
    ASSERT_TRUE(m.Inverse(inverse));
    ExpectNear(m * inverse, NiMatrix3::IDENTITY);
    // Each component of the result is the dot product of a column with the vector: 1 + 4 = 5, then
    // 2, then 3 + 3 = 6. Small whole numbers are exact in a float, so the comparison needs no
    // tolerance.
    EXPECT_EQ(m.TransposeTimes(NiPoint3(1, 2, 3)), m.Transpose() * NiPoint3(1, 2, 3));
    // The second column is twice the first, so the determinant is 0. Inverse reports this by
    // returning false, and callers have to check it before using the output.
    NiMatrix3 singular(NiPoint3(1, 0, 0), NiPoint3(2, 0, 0), NiPoint3(0, 0, 1));
    EXPECT_FALSE(singular.Inverse(inverse));
}

TEST(MathBound, MergeComputeAndCarry) {
    struct Case {
        NiBound a, b, merged;
    };
    // A radius of 0 marks an empty bound, which adds nothing to a merge, not even its centre. In
    // the last row the spheres cover x from -1 to 1 and from 3 to 5, so the merged one covers -1
    // to 5: centre 2, radius 3.
    const Case cases[] = {
        {{{0, 0, 0}, 1}, {{0, 0, 0}, 0}, {{0, 0, 0}, 1}},  // empty side
        {{{0, 0, 0}, 0}, {{5, 0, 0}, 2}, {{5, 0, 0}, 2}},  // empty this
        {{{0, 0, 0}, 5}, {{1, 0, 0}, 1}, {{0, 0, 0}, 5}},  // nested
        {{{0, 0, 0}, 1}, {{0, 0, 0}, 3}, {{0, 0, 0}, 3}},  // nested, same centre
        {{{0, 0, 0}, 1}, {{4, 0, 0}, 1}, {{2, 0, 0}, 3}},  // apart
    };
    for (const Case& c : cases) {
        NiBound bound = c.a;
        bound.Merge(&c.b);
        EXPECT_TRUE(PointNear(bound.GetCenter(), c.merged.GetCenter()));
        EXPECT_NEAR(bound.GetRadius(), c.merged.GetRadius(), 1e-5f);
    }

    const NiPoint3 points[] = {{-1, 0, 0}, {3, 0, 0}, {1, 2, 0}};
    NiBound computed;
    // The box runs from (-1, 0, 0) to (3, 2, 0), which puts the centre at (1, 1, 0). The radius
    // reaches the farthest point, √5 away, and not the corner of the box.
    computed.ComputeFromData(3, points);
    EXPECT_TRUE(PointNear(computed.GetCenter(), NiPoint3(1, 1, 0)));
    for (const NiPoint3& p : points)
        EXPECT_LE((p - computed.GetCenter()).Length(), computed.GetRadius() + 1e-5f);
    // A count of 0 must also clear the bound computed just before, rather than leave it in place.
    computed.ComputeFromData(0, points);
    EXPECT_TRUE(computed.IsEmpty());

    NiTransform t;
    t.m_Translate = NiPoint3(0, 0, 10);
    t.m_fScale = 2.0f;
    NiBound carried;
    // The centre goes through the whole transform, 2 × (1, 0, 0) + (0, 0, 10), while the radius
    // takes only the scale: 1 × 2.
    carried.Update(NiBound({1, 0, 0}, 1), t);
    EXPECT_TRUE(PointNear(carried.GetCenter(), NiPoint3(2, 0, 10)));
    EXPECT_FLOAT_EQ(carried.GetRadius(), 2.0f);

    // The plane is z = 5. The carried sphere lies 5 in front of it with radius 2, so it is wholly
    // on the positive side. The second lies 5 behind, and the third is centred on the plane and
    // straddles it, which gives 0.
    NiPlane plane(NiPoint3::UNIT_Z, 5.0f);
    EXPECT_EQ(carried.WhichSide(plane), 1);
    EXPECT_EQ(NiBound({0, 0, 0}, 1).WhichSide(plane), -1);
    EXPECT_EQ(NiBound({0, 0, 5}, 1).WhichSide(plane), 0);
}

// The bound of a point set as one plain pass over the points finds it: the box's first smallest and
// largest value on each axis in order, its centre, the farthest squared distance.
NiBound OnePassBound(unsigned int count, const NiPoint3* points) {
    // Reads the first point without a check, so the count must be at least 1.
    NiPoint3 lo = points[0], hi = points[0];
    for (unsigned int i = 1; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            // The order of the arguments matters. std::min and std::max return their first
            // argument when neither is smaller, and a comparison with NaN is false. With the
            // running value first, ties keep the earlier zero's sign and a NaN is passed over.
            // Swapped arguments would let a NaN replace the running value.
            lo[axis] = std::min(lo[axis], points[i][axis]);
            hi[axis] = std::max(hi[axis], points[i][axis]);
        }
    }
    const NiPoint3 center = (lo + hi) * 0.5f;
    float sqrRadius = 0.0f;
    // A point with a NaN coordinate has a NaN distance, which std::max also passes over here, so
    // it does not affect the radius.
    for (unsigned int i = 0; i < count; ++i)
        sqrRadius = std::max(sqrRadius, (points[i] - center).SqrLength());
    const float radius = std::sqrt(sqrRadius);
    // Points that all coincide have radius 0, which would read as an empty bound, so a tiny radius
    // stands in for it.
    return NiBound(center, radius == 0.0f ? 1e-6f : radius);
}

// The == operator treats 0 and -0 as equal and a NaN as unequal to itself, so the sign is compared
// separately and two NaNs of the same sign count as equal. The other bits of a NaN are not
// compared.
bool SameBits(float a, float b) { return std::signbit(a) == std::signbit(b) && (a == b || (a != a && b != b)); }

TEST(MathBound, ComputeFromDataGivesTheOnePassBoundToTheBit) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    std::vector<NiPoint3> points(70);
    // Running each count from 1 to 70 meets every leftover size for code that handles points in
    // groups of 4, 8 or 16.
    for (unsigned int count = 1; count <= points.size(); ++count) {
        SCOPED_TRACE(count);
        for (NiPoint3& p : points)
            p = NiPoint3(coordinate(random), coordinate(random), coordinate(random));
        NiBound bound;
        bound.ComputeFromData(count, points.data());
        const NiBound expected = OnePassBound(count, points.data());
        // Exact equality is intended: ComputeFromData has to round just as the plain pass does, so
        // a change in the order of its arithmetic can fail here.
        EXPECT_EQ(bound.GetCenter(), expected.GetCenter());
        EXPECT_EQ(bound.GetRadius(), expected.GetRadius());
    }

    // Ties keep the first value seen, down to the sign of a zero; points repeated, one point, and a
    // NaN after the first point ignored as the plain pass ignores it.
    const float nan = std::nanf("");
    // In the "all zero" case the first point decides the signs, so the centre is (-0, 0, -0). In
    // the NaN case the box spans x from -1 to 7, y from -2 to 5 and z from 0 to 9. The centre is
    // (3, 1.5, 4.5), and (0, 0, 0) sets the squared radius of 31.5.
    const struct {
        const char* name;
        std::vector<NiPoint3> points;
    } cases[] = {
        {"zeros of both signs",
         {{1, 1, 1},
          {0.0f, -0.0f, 2},
          {-0.0f, 0.0f, 3},
          {2, 2, -0.0f},
          {0.0f, 1, 0.0f},
          {-0.0f, -0.0f, 0.0f},
          {3, 3, 3},
          {-0.0f, 0.0f, -0.0f},
          {0.0f, 2, 0.0f}}},
        {"all zero",
         {{-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {0.0f, 0.0f, -0.0f}}},
        {"one point", {{4, -5, 6}}},
        {"the same point", {{4, -5, 6}, {4, -5, 6}, {4, -5, 6}, {4, -5, 6}, {4, -5, 6}, {4, -5, 6}}},
        {"a NaN after the first", {{1, 2, 3}, {nan, 5, 6}, {7, nan, 9}, {-1, -2, nan}, {0, 0, 0}, {2, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int count = static_cast<unsigned int>(c.points.size());
        NiBound bound;
        bound.ComputeFromData(count, c.points.data());
        const NiBound expected = OnePassBound(count, c.points.data());
        // EXPECT_EQ would accept 0 in place of -0, so the signs need the bitwise helper, one axis
        // at a time.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(SameBits(bound.GetCenter()[axis], expected.GetCenter()[axis])) << axis;
        EXPECT_TRUE(SameBits(bound.GetRadius(), expected.GetRadius()));
    }
}

TEST(MathRay, SphereTestsOnlyAheadOfTheOrigin) {
    NiBound sphere({0, 0, 0}, 1);
    float t;
    // t counts multiples of the direction vector, not units of length. The sphere's surface is 4
    // away and the direction has length 2, so t is 2.
    ASSERT_TRUE(sphere.IntersectRay({-5, 0, 0}, {2, 0, 0}, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(sphere.IntersectRay({5, 0, 0}, {1, 0, 0}, t));
    // The ray passes the centre at a distance of 2, twice the radius.
    EXPECT_FALSE(sphere.IntersectRay({-5, 2, 0}, {1, 0, 0}, t));
    // An origin inside the sphere is a hit at once with t = 0, not at the far side where the ray
    // leaves.
    ASSERT_TRUE(sphere.IntersectRay({0.5f, 0, 0}, {1, 0, 0}, t));
    EXPECT_EQ(t, 0.0f);
}

TEST(MathRay, TriangleTestHonoursFacesEdgesAndTheOrigin) {
    // Counter-clockwise seen from +z: the front faces up.
    const NiPoint3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    struct Case {
        const char* what;
        NiPoint3 origin, direction;
        bool bothFaces;
        bool hit;
        float t;
    };
    // A point is inside when x and y are not negative and x + y is at most 1, with the edges
    // included: 0.5 + 0.5 hits and 0.75 + 0.75 misses. Including them means a ray cannot slip
    // between two triangles that share an edge. With direction (0, 0, -4) the drop of 2 takes t =
    // 0.5.
    const Case cases[] = {
        {"front face from above", {0.25f, 0.25f, 2}, {0, 0, -1}, false, true, 2.0f},
        {"back face, front only", {0.25f, 0.25f, -2}, {0, 0, 1}, false, false, 0},
        {"back face, both faces", {0.25f, 0.25f, -2}, {0, 0, 1}, true, true, 2.0f},
        {"behind the origin", {0.25f, 0.25f, -2}, {0, 0, -1}, true, false, 0},
        {"outside the edge", {0.75f, 0.75f, 2}, {0, 0, -1}, false, false, 0},
        {"on the shared edge", {0.5f, 0.5f, 2}, {0, 0, -1}, false, true, 2.0f},
        {"at a corner", {0, 0, 2}, {0, 0, -1}, false, true, 2.0f},
        {"parallel", {0.25f, 0.25f, 0}, {1, 0, 0}, true, false, 0},
        {"unnormalised direction", {0.25f, 0.25f, 2}, {0, 0, -4}, false, true, 0.5f},
        {"starting on the plane", {0.25f, 0.25f, 0}, {0, 0, -1}, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        float t = -1, u, v;
        EXPECT_EQ(NiRayIntersectTriangle(c.origin, c.direction, v0, v1, v2, c.bothFaces, t, u, v), c.hit) << c.what;
        // t is compared only on a hit, since on a miss the test promises nothing about its value.
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-6f) << c.what;
        }
    }
}

}  // namespace
