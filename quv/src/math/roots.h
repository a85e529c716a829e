// Real roots of polynomials, as the curve classes hand them out.
#pragma once

#include "math/scalar.h"

namespace quv::math {

struct RootValue {
    RootValue() : m_value(0.0f), m_valid(false) {}

    v1 m_value;
    bool m_valid;
};

template <int N>
struct RealRoots {
    RootValue& operator[](int index) { return m_roots[index]; }
    const RootValue& operator[](int index) const { return m_roots[index]; }

    RootValue m_roots[N];
};

}  // namespace quv::math
