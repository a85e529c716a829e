// Cubic Hermite curves over t in [0, 1], their polynomials, and the curve rescaled to the
// unit square with the zeros of its derivative.
#pragma once

#include <cmath>

#include "math/roots.h"
#include "math/vector.h"

namespace quv::math {

// a t^3 + b t^2 + c t + d, coefficients (a, b, c, d) in m_values.
struct CubicPolynomial {
    v4 m_values{0.0f, 0.0f, 0.0f, 0.0f};
    float eval(float t) const {
        const v4& k = m_values;
        return ((k.mVec[0] * t + k.mVec[1]) * t + k.mVec[2]) * t + k.mVec[3];
    }
};

// a t^2 + b t + c.
struct QuadricPolynomial {
    float m_a = 0.0f, m_b = 0.0f, m_c = 0.0f;
};

struct HermiteCurve {
    HermiteCurve() = default;
    // (p0, p1, t0, t1): values and slopes at t = 0 and t = 1.
    explicit HermiteCurve(v4 params) { set(params); }

    void set(v4 params) {
        m_params = params;
        const float p0 = params.mVec[0], p1 = params.mVec[1], t0 = params.mVec[2],
                    t1 = params.mVec[3];
        m_cp.m_values = v4(2 * p0 - 2 * p1 + t0 + t1, -3 * p0 + 3 * p1 - 2 * t0 - t1, t0, p0);
    }
    float eval(float t) const { return m_cp.eval(t); }

    v4 m_params{0.0f, 0.0f, 0.0f, 0.0f};
    CubicPolynomial m_cp;
};

struct NormalizedHermiteCurve {
    // Below this the derivative's t^2 coefficient counts as 0 and its one zero is linear.
    static constexpr float kLinearLimit = 1e-6f;

    NormalizedHermiteCurve() : NormalizedHermiteCurve(v4(0.0f, 1.0f, 1.0f, 1.0f)) {}
    explicit NormalizedHermiteCurve(v4 params) : m_base(params) {
        const v4 k = m_base.m_cp.m_values;
        const QuadricPolynomial d{3 * k.mVec[0], 2 * k.mVec[1], k.mVec[2]};
        find_roots(d);
        const float p0 = params.mVec[0], p1 = params.mVec[1];
        m_min = v2(0.0f, std::fmin(p0, p1));
        m_max = v2(1.0f, std::fmax(p0, p1));
        for (int i = 0; i < 2; ++i) {
            const RootValue& r = m_roots[i];
            const float t = r.m_value.f();
            if (!r.m_valid || !(t >= 0.0f && t <= 1.0f)) continue;
            const v2 p(t, m_base.eval(t));
            m_min = m_min.min(p);
            m_max = m_max.max(p);
        }
        const float h = m_max.extract_y() - m_min.extract_y();
        // A flat curve has no height to divide by: it normalizes to 0.
        m_height_rcp = v1(h > 0.0f ? 1.0f / h : 0.0f);
    }

    v2 get_root_point(int i) const {
        const float t = m_roots[i].m_value.f();
        return v2(t, m_base.eval(t));
    }
    float eval_normalized(float t) const {
        return (m_base.eval(t) - m_min.extract_y()) * m_height_rcp.f();
    }

    HermiteCurve m_base;
    v2 m_min{0.0f, 0.0f};
    v2 m_max{0.0f, 0.0f};
    v1 m_height_rcp{0.0f};
    RealRoots<2> m_roots;

private:
    void set_root(int i, float value) {
        m_roots[i].m_value = v1(value);
        m_roots[i].m_valid = std::isfinite(value);
    }
    void find_roots(const QuadricPolynomial& d) {
        if (std::fabs(d.m_a) < kLinearLimit) {
            if (d.m_b != 0.0f) set_root(0, -d.m_c / d.m_b);
            return;
        }
        const float disc = d.m_b * d.m_b - 4 * d.m_a * d.m_c;
        if (disc < 0.0f) return;
        if (disc == 0.0f) {
            set_root(0, -d.m_b / (2 * d.m_a));
            return;
        }
        const float s = std::sqrt(disc);
        set_root(0, (-d.m_b + s) / (2 * d.m_a));
        set_root(1, (-d.m_b - s) / (2 * d.m_a));
    }
};

}  // namespace quv::math
