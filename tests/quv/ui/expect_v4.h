// Component-wise comparison of a four-float vector with expected values.
#pragma once

#include <gtest/gtest.h>

#include "math/vector.h"

namespace quv_ui_test {

inline void ExpectNearV4(const quv::math::v4& a, float x, float y, float z, float w,
                         float tolerance = 1e-3f) {
    EXPECT_NEAR(a.extract_x(), x, tolerance);
    EXPECT_NEAR(a.extract_y(), y, tolerance);
    EXPECT_NEAR(a.extract_z(), z, tolerance);
    EXPECT_NEAR(a.extract_w(), w, tolerance);
}

}  // namespace quv_ui_test
