// An axis-aligned box of two v4 corners (w = 1).
#pragma once

#include "math/vector.h"

namespace quv::math {

struct Bounds3 {
    v4 m_min{0.0f, 0.0f, 0.0f, 1.0f};
    v4 m_max{0.0f, 0.0f, 0.0f, 1.0f};

    Bounds3() = default;
    Bounds3(v4 lo, v4 hi) : m_min(lo), m_max(hi) {}

    void add(v4 p) {
        m_min = m_min.min(p);
        m_max = m_max.max(p);
    }
};

}  // namespace quv::math
