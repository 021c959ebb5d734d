#pragma once
// The one comparison of two positions within a tolerance, for EXPECT_TRUE / ASSERT_TRUE: a failure
// names both points, at the caller's line.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/math/NiPoint3.h"

namespace pettest {

// Each coordinate of actual within tolerance of expected's.
inline ::testing::AssertionResult PointNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tolerance << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

}  // namespace pettest
