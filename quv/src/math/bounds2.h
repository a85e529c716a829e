// An axis-aligned rectangle of two v2 corners, as the debug overlay lays out its windows.
#pragma once

#include "math/vector.h"

namespace quv::math {

struct Bounds2 {
    v2 m_min;
    v2 m_max;

    // Both corners at the origin.
    Bounds2() : m_min(0.0f, 0.0f), m_max(0.0f, 0.0f) {}
    explicit Bounds2(v2 p) : m_min(p), m_max(p) {}
    Bounds2(v2 lo, v2 hi) : m_min(lo), m_max(hi) {}

    // The rectangle spanned by two corners in any order.
    static Bounds2 SafeConstruct(v2 a, v2 b) { return Bounds2(a.min(b), a.max(b)); }

    void add(v2 p) {
        m_min = m_min.min(p);
        m_max = m_max.max(p);
    }
    v2 size() const { return m_max - m_min; }
    // Grows every side by `amount`.
    Bounds2 inflate(v2 amount) const { return Bounds2(m_min - amount, m_max + amount); }
    Bounds2 translate(v2 offset) const { return Bounds2(m_min + offset, m_max + offset); }
    // Edges count as inside.
    bool inside(v2 p) const {
        return p.extract_x() >= m_min.extract_x() && p.extract_x() <= m_max.extract_x() &&
               p.extract_y() >= m_min.extract_y() && p.extract_y() <= m_max.extract_y();
    }
    v2 clampIn(v2 p) const { return p.max(m_min).min(m_max); }
    v2 p00() const { return m_min; }
    v2 p10() const { return v2(m_max.extract_x(), m_min.extract_y()); }
    v2 p01() const { return v2(m_min.extract_x(), m_max.extract_y()); }
    v2 p11() const { return m_max; }
    // The top edge lowered by `amount`; all zero when that passes the bottom edge.
    Bounds2 clipTop(float amount) const {
        if (amount > size().extract_y()) return Bounds2();
        return Bounds2(m_min, v2(m_max.extract_x(), m_max.extract_y() - amount));
    }
};

}  // namespace quv::math
