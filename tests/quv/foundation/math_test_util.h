// Comparison helpers for the math tests.
#pragma once

#include <gtest/gtest.h>

#include "math/hux/matrix.h"

namespace quv::math::testing {

// Checking each lane separately makes a failure name the lane. A NaN lane fails at any tolerance.
inline void ExpectV4Near(v4 actual, v4 expected, float tolerance = 1e-5f) {
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR(actual.at(lane), expected.at(lane), tolerance) << "lane " << lane;
}

// The trace adds the column to failures reported inside ExpectV4Near, which knows just the lane.
inline void ExpectMatrixNear(matrix const& actual, matrix const& expected,
                             float tolerance = 1e-5f) {
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(::testing::Message() << "column " << column);
        ExpectV4Near(actual[column], expected[column], tolerance);
    }
}

}  // namespace quv::math::testing
