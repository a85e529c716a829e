// The framework's small single-precision vectors v2, v3 and v4, each held in one SIMD value.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "math/scalar.h"

namespace quv::math {

namespace detail {
// Lanes 0-3 name `a`'s, 4-7 `b`'s (clang, which builds the fuzz targets, spells it apart).
template <int A, int B, int C, int D>
inline vec4f shuffle(vec4f v) {
#if defined(__clang__)
    // The same vector fills both operands, since this builtin takes two; lanes 0-3 already reach
    // all of v, and 4-7 would name the same lanes again.
    return __builtin_shufflevector(v, v, A, B, C, D);
#else
    return __builtin_shuffle(v, vec4i{A, B, C, D});
#endif
}
// A lane pattern may mix both sources: <4, 5, 6, 3> gives b's first three lanes followed by a's
// last one.
template <int A, int B, int C, int D>
inline vec4f shuffle(vec4f a, vec4f b) {
#if defined(__clang__)
    return __builtin_shufflevector(a, b, A, B, C, D);
#else
    return __builtin_shuffle(a, b, vec4i{A, B, C, D});
#endif
}
// Lane I of `v` in all four, moved as integers: SSE2 does that in one step that leaves `v` as
// it is, where a float shuffle writes over its source and needs a copy of `v` first.
template <int I>
inline vec4f splat(vec4f v) {
    // The cast reinterprets the bits and converts no numbers, so the floats come back unchanged,
    // NaN payloads included.
    const vec4i bits = reinterpret_cast<vec4i>(v);
#if defined(__clang__)
    return reinterpret_cast<vec4f>(__builtin_shufflevector(bits, bits, I, I, I, I));
#else
    return reinterpret_cast<vec4f>(__builtin_shuffle(bits, vec4i{I, I, I, I}));
#endif
}
// Square root of a lane sum, 0 when the sum is not greater than 0.
inline v1 length_of_sum(float sum) {
    // The comparison is false for NaN as well as for 0, so a NaN sum also gives length 0 and not
    // NaN. A sum that overflowed to infinity passes the test and stays infinite.
    return v1(sum > 0.0f ? std::sqrt(sum) : 0.0f);
}
}  // namespace detail

// v2 has methods that return v3 and v4 by value. Declaring them needs just the names; their bodies
// stand at the end, where both types are complete.
struct v3;
struct v4;

// An integer pair, converted to v2 by its constructor.
struct v2i {
    int _x;
    int _y;
};

struct alignas(8) v2 {
    vec2f mVec;

    // Leaves both lanes unset, so a default v2 must be written before it is read. v3 differs here:
    // its default constructor zeroes the lanes.
    v2() {}
    explicit v2(float value) : mVec{value, value} {}
    v2(float x, float y) : mVec{x, y} {}
    v2(v1 x, v1 y) : mVec{x.f(), y.f()} {}
    explicit v2(vec2f raw) : mVec(raw) {}
    // A float holds integers exactly up to 2^24 in magnitude, so larger coordinates may be
    // rounded: 16777217 becomes 16777216.
    explicit v2(v2i const& i) : mVec{static_cast<float>(i._x), static_cast<float>(i._y)} {}

    float extract_x() const { return mVec[0]; }
    float extract_y() const { return mVec[1]; }
    v1 x() const { return v1(mVec[0]); }
    v1 y() const { return v1(mVec[1]); }
    v2 xx() const { return v2(mVec[0], mVec[0]); }
    v2 xy() const { return *this; }
    v2 yx() const { return v2(mVec[1], mVec[0]); }
    v2 yy() const { return v2(mVec[1], mVec[1]); }
    // With an argument, x and y return a changed copy and leave this vector alone; the set_
    // methods below write in place. Dropping the result of x(value) therefore has no effect.
    v2 x(v1 value) const { return v2(value.f(), mVec[1]); }
    v2 y(v1 value) const { return v2(mVec[0], value.f()); }
    void set_x(float value) { mVec[0] = value; }
    void set_y(float value) { mVec[1] = value; }
    void set_x(v1 value) { mVec[0] = value.f(); }
    void set_y(v1 value) { mVec[1] = value.f(); }

    v2 operator+(v2 o) const { return v2(mVec + o.mVec); }
    v2 operator-(v2 o) const { return v2(mVec - o.mVec); }
    v2 operator*(v2 o) const { return v2(mVec * o.mVec); }
    v2 operator/(v2 o) const { return v2(mVec / o.mVec); }
    v2 operator+(float s) const { return v2(mVec + s); }
    v2 operator-(float s) const { return v2(mVec - s); }
    v2 operator*(float s) const { return v2(mVec * s); }
    v2 operator/(float s) const { return v2(mVec / s); }
    v2 operator*(v1 s) const { return v2(mVec * s.f()); }
    v2& operator+=(v2 o) { return *this = *this + o; }
    v2& operator-=(v2 o) { return *this = *this - o; }
    v2& operator*=(v2 o) { return *this = *this * o; }
    v2& operator/=(v2 o) { return *this = *this / o; }
    v2& operator+=(float s) { return *this = *this + s; }
    v2& operator-=(float s) { return *this = *this - s; }
    v2& operator*=(float s) { return *this = *this * s; }
    v2& operator/=(float s) { return *this = *this / s; }
    v2 operator-() const { return v2(-mVec); }

    v2 kiv_quv_abs() const { return v2(std::fabs(mVec[0]), std::fabs(mVec[1])); }
    // The math:: prefix is needed: inside the class a plain min would find this member and not the
    // scalar function.
    v2 min(v2 o) const { return v2(math::min(mVec[0], o.mVec[0]), math::min(mVec[1], o.mVec[1])); }
    v2 max(v2 o) const { return v2(math::max(mVec[0], o.mVec[0]), math::max(mVec[1], o.mVec[1])); }
    // The lower bound is applied first, so hi wins when the bounds cross: 2 clamped to lo 3 and hi
    // 1 becomes 3, then 1.
    v2 clamp(v2 lo, v2 hi) const { return max(lo).min(hi); }

    v1 len() const { return detail::length_of_sum(mVec[0] * mVec[0] + mVec[1] * mVec[1]); }
    // (3, 4) has length 5 and becomes about (0.6, 0.8). A zero vector has length 0, so its result
    // is 0 times whatever rcp makes of 0.
    v2 unit() const { return *this * len().rcp(); }
    // The vector turned a quarter turn counter-clockwise.
    v2 perp() const { return v2(-mVec[1], mVec[0]); }
    bool operator==(v2 o) const { return mVec[0] == o.mVec[0] && mVec[1] == o.mVec[1]; }
    bool operator!=(v2 o) const { return !(*this == o); }
    // An exact test with no tolerance. -0 counts as 0, while a tiny nonzero component makes the
    // vector not null.
    bool isNull() const { return mVec[0] == 0.0f && mVec[1] == 0.0f; }

    static v2 _00() { return v2(0.0f, 0.0f); }
    static v2 _01() { return v2(0.0f, 1.0f); }
    static v2 _10() { return v2(1.0f, 0.0f); }
    static v2 _11() { return v2(1.0f, 1.0f); }

    inline v3 xy0() const;
    inline v3 xy1() const;
    inline v4 xy00() const;
    inline v4 xy01() const;

    // The direction angle in [-pi, pi): (1, 0) gives -0 and (-1, 0) gives -pi.
    float angle() const {
        // x over the length is the cosine of the angle. For a zero vector this is 0 / 0, which is
        // NaN and is dealt with on the next line.
        float c = mVec[0] / len().f();
        // Written as a negated test so that NaN is caught too, since every comparison with NaN is
        // false. A zero vector thus gets c = -1 and ends up with the angle -pi.
        if (!(c >= -1.0f)) c = -1.0f;
        // Rounding in the square root or the division can push the quotient slightly past 1,
        // outside the range where an arc cosine exists.
        if (c > 1.0f) c = 1.0f;
        float a = kiv_quv_acosf(c);
        // The arc cosine covers just the upper half turn, so the sign of y picks the half: (0, 1)
        // gives pi/2 and (0, -1) gives -pi/2. y = 0 takes the negative branch, which is why pi
        // itself is not returned.
        return mVec[1] > 0.0f ? a : -a;
    }
    // The unit vector at the given angle from the x axis, turning counter-clockwise: pi/2 gives
    // about (0, 1). For angles in the range of angle() the two undo each other up to rounding.
    static v2 Rotation(float radians) { return v2(kiv_quv_cosf(radians), kiv_quv_sinf(radians)); }
};

inline v2 operator*(float s, v2 v) {
    return v * s;
}
inline v2 operator*(v1 s, v2 v) {
    return v * s;
}

// Three components in a four-lane SIMD value. The constructors from components put 0 in the spare
// lane, but whole-register arithmetic and the raw constructor can leave something else there. Code
// that reads a v3 must not rely on that lane; dot, len and the comparisons read the first three.
struct alignas(16) v3 {
    vec4f mVec;

    v3() : mVec{0, 0, 0, 0} {}
    explicit v3(float value) : mVec{value, value, value, 0} {}
    v3(float x, float y, float z) : mVec{x, y, z, 0} {}
    v3(v1 x, v1 y, v1 z) : mVec{x.f(), y.f(), z.f(), 0} {}
    // Takes the register as it is, spare lane included.
    explicit v3(vec4f raw) : mVec(raw) {}

    float extract_x() const { return mVec[0]; }
    float extract_y() const { return mVec[1]; }
    float extract_z() const { return mVec[2]; }
    v1 x() const { return v1(mVec[0]); }
    v1 y() const { return v1(mVec[1]); }
    v1 z() const { return v1(mVec[2]); }
    v2 xy() const { return v2(mVec[0], mVec[1]); }
    v3 insert_x(float value) const { return with(0, value); }
    v3 insert_y(float value) const { return with(1, value); }
    v3 x(v1 value) const { return with(0, value.f()); }
    v3 y(v1 value) const { return with(1, value.f()); }
    v3 z(v1 value) const { return with(2, value.f()); }
    void set_x(float value) { mVec[0] = value; }
    void set_y(float value) { mVec[1] = value; }
    void set_z(float value) { mVec[2] = value; }
    void set_x(v1 value) { mVec[0] = value.f(); }
    void set_y(v1 value) { mVec[1] = value.f(); }
    void set_z(v1 value) { mVec[2] = value.f(); }

    v3 operator+(v3 o) const { return v3(mVec + o.mVec); }
    v3 operator-(v3 o) const { return v3(mVec - o.mVec); }
    v3 operator*(v3 o) const { return v3(mVec * o.mVec); }
    // The fourth lane is left out so that it never divides by an unused 0.
    v3 operator/(v3 o) const {
        return v3(mVec[0] / o.mVec[0], mVec[1] / o.mVec[1], mVec[2] / o.mVec[2]);
    }
    // The scalar reaches the spare lane too: (1, 2, 3) + 1 is held as (2, 3, 4, 1).
    v3 operator+(float s) const { return v3(mVec + s); }
    v3 operator-(float s) const { return v3(mVec - s); }
    v3 operator*(float s) const { return v3(mVec * s); }
    v3 operator/(float s) const { return v3(mVec / s); }
    // Multiplies by the register of the v1 directly, which needs the scalar to be present in each
    // of its lanes. The v4 operators that take a v1 depend on the same rule.
    v3 operator*(v1 s) const { return v3(mVec * s.mVec); }
    v3& operator*=(v3 o) { return *this = *this * o; }
    v3& operator/=(v3 o) { return *this = *this / o; }
    v3& operator*=(float s) { return *this = *this * s; }
    v3& operator/=(float s) { return *this = *this / s; }
    v3 operator-() const { return v3(-mVec); }

    v3 kiv_quv_abs() const {
        return v3(std::fabs(mVec[0]), std::fabs(mVec[1]), std::fabs(mVec[2]));
    }
    v3 sin() const {
        return v3(kiv_quv_sinf(mVec[0]), kiv_quv_sinf(mVec[1]), kiv_quv_sinf(mVec[2]));
    }
    v3 cos() const {
        return v3(kiv_quv_cosf(mVec[0]), kiv_quv_cosf(mVec[1]), kiv_quv_cosf(mVec[2]));
    }
    v3 max(v3 o) const {
        return v3(math::max(mVec[0], o.mVec[0]), math::max(mVec[1], o.mVec[1]),
                  math::max(mVec[2], o.mVec[2]));
    }

    v1 dot(v3 o) const {
        return v1(mVec[0] * o.mVec[0] + mVec[1] * o.mVec[1] + mVec[2] * o.mVec[2]);
    }
    v1 len() const { return detail::length_of_sum(dot(*this).f()); }
    v3 unit() const { return *this * len().rcp(); }
    // Follows the right-hand rule: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1). Swapping the
    // operands flips the sign, and parallel vectors give 0.
    v3 cross(v3 o) const {
        return v3(mVec[1] * o.mVec[2] - mVec[2] * o.mVec[1],
                  mVec[2] * o.mVec[0] - mVec[0] * o.mVec[2],
                  mVec[0] * o.mVec[1] - mVec[1] * o.mVec[0]);
    }
    // The spare lane is left out, so two vectors with the same x, y and z are equal whatever it
    // holds. A NaN component makes the vector unequal even to itself.
    bool operator==(v3 o) const {
        return mVec[0] == o.mVec[0] && mVec[1] == o.mVec[1] && mVec[2] == o.mVec[2];
    }
    bool operator!=(v3 o) const { return !(*this == o); }

    static v3 _000() { return v3(0.0f, 0.0f, 0.0f); }
    static v3 _001() { return v3(0.0f, 0.0f, 1.0f); }

    inline v4 xyz0() const;
    inline v4 xyz1() const;

private:
    // The shared body of the methods that replace one component in a copy. The lane is not
    // checked; the callers here pass constants from 0 to 2.
    v3 with(int lane, float value) const {
        v3 copy = *this;
        copy.mVec[lane] = value;
        return copy;
    }
};

inline v3 operator*(float s, v3 v) {
    return v * s;
}
inline v3 operator*(v1 s, v3 v) {
    return v * s;
}

struct alignas(16) v4 {
    vec4f mVec;

    // Leaves the lanes unset, which keeps declarations and arrays free of cost; write the value
    // before reading it.
    v4() {}
    explicit v4(float value) : mVec{value, value, value, value} {}
    v4(float x, float y, float z, float w) : mVec{x, y, z, w} {}
    v4(v2 a, v2 b) : mVec{a.mVec[0], a.mVec[1], b.mVec[0], b.mVec[1]} {}
    explicit v4(v1 value) : mVec(value.mVec) {}
    v4(v1 x, v1 y, v1 z, v1 w) : mVec{x.f(), y.f(), z.f(), w.f()} {}
    explicit v4(vec4f raw) : mVec(raw) {}

    float extract_x() const { return mVec[0]; }
    float extract_y() const { return mVec[1]; }
    float extract_z() const { return mVec[2]; }
    float extract_w() const { return mVec[3]; }
    // Index 0 gives x, 1 gives y, 2 gives z and every other index gives w.
    float at(int index) const { return mVec[lane_of(index)]; }
    // Uses the same index mapping as at(), so an index outside 0-2 writes w: set_at(7, v) and
    // set_at(-1, v) both do.
    void set_at(int index, float value) { mVec[lane_of(index)] = value; }
    // Views the lanes as four consecutive floats, x first. Writes through the pointer change this
    // vector, and the pointer is good only while the v4 exists.
    float* float_ptr() { return reinterpret_cast<float*>(&mVec); }
    float const* float_ptr() const { return reinterpret_cast<float const*>(&mVec); }
    v4 insert_x(float value) const { return with(0, value); }
    v4 insert_y(float value) const { return with(1, value); }
    v4 insert_z(float value) const { return with(2, value); }
    v4 insert_w(float value) const { return with(3, value); }
    v1 x() const { return v1(mVec[0]); }
    v1 y() const { return v1(mVec[1]); }
    v1 z() const { return v1(mVec[2]); }
    v1 w() const { return v1(mVec[3]); }

    v2 xx() const { return v2(mVec[0], mVec[0]); }
    v2 xy() const { return v2(mVec[0], mVec[1]); }
    v2 xz() const { return v2(mVec[0], mVec[2]); }
    v2 yy() const { return v2(mVec[1], mVec[1]); }
    v2 yz() const { return v2(mVec[1], mVec[2]); }
    v2 yw() const { return v2(mVec[1], mVec[3]); }
    v2 zw() const { return v2(mVec[2], mVec[3]); }
    // The x, y, z part with 0 in the fourth lane.
    v3 xyz() const { return v3(mVec[0], mVec[1], mVec[2]); }

    // Four-lane swizzles, named by their source lanes.
    template <int A, int B, int C, int D>
    v4 swizzle() const {
        return v4(detail::shuffle<A, B, C, D>(mVec));
    }
    v4 xxxx() const { return swizzle<0, 0, 0, 0>(); }
    v4 yyyy() const { return swizzle<1, 1, 1, 1>(); }
    v4 zzzz() const { return swizzle<2, 2, 2, 2>(); }
    v4 wwww() const { return swizzle<3, 3, 3, 3>(); }
    v4 xyzx() const { return swizzle<0, 1, 2, 0>(); }
    v4 yzxw() const { return swizzle<1, 2, 0, 3>(); }
    v4 zxyw() const { return swizzle<2, 0, 1, 3>(); }
    v4 yxwz() const { return swizzle<1, 0, 3, 2>(); }
    v4 zwxy() const { return swizzle<2, 3, 0, 1>(); }
    v4 wzyx() const { return swizzle<3, 2, 1, 0>(); }

    v4 x(v1 value) const { return with(0, value.f()); }
    v4 y(v1 value) const { return with(1, value.f()); }
    v4 z(v1 value) const { return with(2, value.f()); }
    v4 w(v1 value) const { return with(3, value.f()); }
    v4 xy(v2 value) const { return with(0, value.mVec[0]).with(1, value.mVec[1]); }
    // The pair's own x and y go to the named lanes in order: (1, 2, 3, 4).xz((8, 9)) gives (8, 2,
    // 9, 4). The other pair setters work the same way.
    v4 xz(v2 value) const { return with(0, value.mVec[0]).with(2, value.mVec[1]); }
    v4 yz(v2 value) const { return with(1, value.mVec[0]).with(2, value.mVec[1]); }
    v4 yw(v2 value) const { return with(1, value.mVec[0]).with(3, value.mVec[1]); }
    v4 zw(v2 value) const { return with(2, value.mVec[0]).with(3, value.mVec[1]); }
    // Lanes 4-6 come from value and lane 3 from this vector, so w is kept and the spare lane of
    // the v3 is not read.
    v4 xyz(v3 value) const { return v4(detail::shuffle<4, 5, 6, 3>(mVec, value.mVec)); }
    void set_x(float value) { mVec[0] = value; }
    void set_y(float value) { mVec[1] = value; }
    void set_z(float value) { mVec[2] = value; }
    void set_w(float value) { mVec[3] = value; }
    void set_x(v1 value) { mVec[0] = value.f(); }
    void set_y(v1 value) { mVec[1] = value.f(); }
    void set_z(v1 value) { mVec[2] = value.f(); }
    void set_w(v1 value) { mVec[3] = value.f(); }

    v4 operator+(v4 o) const { return v4(mVec + o.mVec); }
    v4 operator-(v4 o) const { return v4(mVec - o.mVec); }
    v4 operator*(v4 o) const { return v4(mVec * o.mVec); }
    v4 operator/(v4 o) const { return v4(mVec / o.mVec); }
    v4 operator+(float s) const { return v4(mVec + s); }
    v4 operator-(float s) const { return v4(mVec - s); }
    v4 operator*(float s) const { return v4(mVec * s); }
    v4 operator/(float s) const { return v4(mVec / s); }
    v4 operator*(v1 s) const { return v4(mVec * s.mVec); }
    v4 operator/(v1 s) const { return v4(mVec / s.mVec); }
    v4& operator+=(v4 o) { return *this = *this + o; }
    v4& operator-=(v4 o) { return *this = *this - o; }
    v4& operator*=(v4 o) { return *this = *this * o; }
    v4& operator/=(v4 o) { return *this = *this / o; }
    v4& operator+=(float s) { return *this = *this + s; }
    v4& operator-=(float s) { return *this = *this - s; }
    v4& operator*=(float s) { return *this = *this * s; }
    v4& operator/=(float s) { return *this = *this / s; }
    v4 operator-() const { return v4(-mVec); }

    v4 kiv_quv_abs() const {
        return map([](float c) { return std::fabs(c); });
    }
    v4 floor() const {
        return map([](float c) { return std::floor(c); });
    }
    // A true division per lane: 4 gives 0.25, and a 0 lane gives an infinity with the sign of that
    // zero.
    v4 rcp() const { return v4(1.0f / mVec); }
    v4 min(v4 o) const {
        return v4(math::min(mVec[0], o.mVec[0]), math::min(mVec[1], o.mVec[1]),
                  math::min(mVec[2], o.mVec[2]), math::min(mVec[3], o.mVec[3]));
    }
    v4 max(v4 o) const {
        return v4(math::max(mVec[0], o.mVec[0]), math::max(mVec[1], o.mVec[1]),
                  math::max(mVec[2], o.mVec[2]), math::max(mVec[3], o.mVec[3]));
    }
    v4 clamp(v4 lo, v4 hi) const { return max(lo).min(hi); }

    v1 dot(v4 o) const {
        vec4f p = mVec * o.mVec;
        // The lanes are added in pairs. Float addition rounds at each step, so another grouping
        // could change the last bits of the result.
        return v1((p[0] + p[1]) + (p[2] + p[3]));
    }
    v1 len() const { return detail::length_of_sum(dot(*this).f()); }
    // Saves the square root, and is enough where lengths are just compared, as in anyPerp.
    v1 lensqr() const { return dot(*this); }
    // Here w counts towards the length; normalize3 measures x, y and z alone.
    v4 unit() const { return *this * len().rcp(); }
    // Cross product of the x, y, z parts; w is 0.
    inline v4 cross(v4 o) const;

    // Every lane equal, compared in one SIMD step (lanes read one by one would go through
    // memory).
    bool operator==(v4 o) const {
        // The comparison yields a mask per lane: all bits set where the lanes are equal, 0 where
        // they differ. NaN equals nothing, which isAn builds on, and -0 equals 0.
        const vec4i same = mVec == o.mVec;
        std::uint64_t halves[2];
        std::memcpy(halves, &same, sizeof halves);
        // The AND is all ones only when both halves are, that is when all four lanes matched. If
        // just lane 2 differs, halves[1] has 32 zero bits and the test fails.
        return (halves[0] & halves[1]) == ~std::uint64_t{0};
    }
    bool operator!=(v4 o) const { return !(*this == o); }
    bool isNull() const { return *this == v4(0.0f); }
    // No component is not a number.
    bool isAn() const { return *this == *this; }
    // The bound is inclusive. A NaN component makes len() 0, so such a vector is not unit for any
    // epsilon below 1.
    bool isUnit(float epsilon) const { return !(std::fabs(len().f() - 1.0f) > epsilon); }

    // The digits in these names give x, y, z and w in that order, so _0001 has w = 1.
    static v4 _0000() { return v4(0, 0, 0, 0); }
    static v4 _0001() { return v4(0, 0, 0, 1); }
    static v4 _0010() { return v4(0, 0, 1, 0); }
    static v4 _0011() { return v4(0, 0, 1, 1); }
    static v4 _0100() { return v4(0, 1, 0, 0); }
    static v4 _0101() { return v4(0, 1, 0, 1); }
    static v4 _0110() { return v4(0, 1, 1, 0); }
    static v4 _0111() { return v4(0, 1, 1, 1); }
    static v4 _1000() { return v4(1, 0, 0, 0); }
    static v4 _1001() { return v4(1, 0, 0, 1); }
    static v4 _1010() { return v4(1, 0, 1, 0); }
    static v4 _1011() { return v4(1, 0, 1, 1); }
    static v4 _1100() { return v4(1, 1, 0, 0); }
    static v4 _1101() { return v4(1, 1, 0, 1); }
    static v4 _1110() { return v4(1, 1, 1, 0); }
    static v4 _1111() { return v4(1, 1, 1, 1); }
    v4 xyz0() const { return with(3, 0.0f); }
    v4 xyz1() const { return with(3, 1.0f); }
    v4 xy01() const { return with(2, 0.0f).with(3, 1.0f); }

    // A unit vector perpendicular to the x, y, z part, from the longest of three candidates.
    v4 anyPerp() const {
        float x = mVec[0], y = mVec[1], z = mVec[2];
        // These are the cross products of (x, y, z) with the x, y and z axes, so each is
        // perpendicular to it: for cx the dot product is y * z - z * y = 0.
        v4 cx(0.0f, z, -y, 0.0f), cy(-z, 0.0f, x, 0.0f), cz(y, -x, 0.0f, 0.0f);
        // A candidate shrinks to 0 when the vector lies along its axis, so a fixed choice would
        // fail for some directions. The squared lengths add up to twice that of the input, so the
        // longest has at least two thirds of it.
        float lx = cx.lensqr().f(), ly = cy.lensqr().f(), lz = cz.lensqr().f();
        // Ties fall to the later candidate: (0, 0, 2) gives lengths 4, 4 and 0, picks cy and
        // returns about (-1, 0, 0). A zero input makes all three candidates 0.
        v4 chosen = lx > ly ? (lx > lz ? cx : cz) : (ly > lz ? cy : cz);
        return chosen.unit();
    }

    // The colour packed into 32 bits, red in the low byte, each component clamped to [0, 1].
    unsigned int to8888() const {
        unsigned int packed = 0;
        for (int lane = 0; lane < 4; ++lane) {
            // Without the clamp a component above 1 would spill into the next byte, and a negative
            // one could not be converted to unsigned at all.
            float c = math::clamp(mVec[lane], 0.0f, 1.0f);
            // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128,
            // and 1 gives 255. Lane n lands in bits 8n to 8n + 7, so (1, 0, 0, 1) packs to
            // 0xFF0000FF.
            packed |= static_cast<unsigned int>(c * 255.0f + 0.5f) << (8 * lane);
        }
        return packed;
    }
    // Four values in [0, 1) from the seeded sequence of rand0.
    static v4 rand0(unsigned int& seed) {
        // Drawn in separate initialisers because the order of constructor arguments is
        // unspecified, and with it the lane each draw would land in. The single call left in the
        // argument list comes fourth in any case.
        float a = math::rand0(seed), b = math::rand0(seed), c = math::rand0(seed);
        return v4(a, b, c, math::rand0(seed));
    }

private:
    // Sends each index outside 0-2, negative ones included, to lane 3, so an access through at or
    // set_at stays inside the vector.
    static int lane_of(int index) { return (index >= 0 && index < 3) ? index : 3; }
    v4 with(int lane, float value) const {
        v4 copy = *this;
        copy.mVec[lane] = value;
        return copy;
    }
    template <typename F>
    v4 map(F f) const {
        // Calls f once per lane; as the order of the calls is unspecified, f should not depend on
        // it.
        return v4(f(mVec[0]), f(mVec[1]), f(mVec[2]), f(mVec[3]));
    }
};

inline v4 operator*(float s, v4 v) {
    return v * s;
}
inline v4 operator*(v1 s, v4 v) {
    return v * s;
}

inline v3 v2::xy0() const {
    return v3(mVec[0], mVec[1], 0.0f);
}
inline v3 v2::xy1() const {
    return v3(mVec[0], mVec[1], 1.0f);
}
inline v4 v2::xy00() const {
    return v4(mVec[0], mVec[1], 0.0f, 0.0f);
}
inline v4 v2::xy01() const {
    return v4(mVec[0], mVec[1], 0.0f, 1.0f);
}
// Reads three lanes and writes w itself, so a leftover value in the v3's spare lane does not leak
// into the result.
inline v4 v3::xyz0() const {
    return v4(mVec[0], mVec[1], mVec[2], 0.0f);
}
inline v4 v3::xyz1() const {
    return v4(mVec[0], mVec[1], mVec[2], 1.0f);
}
inline v4 v4::cross(v4 o) const {
    // Both w inputs are dropped by xyz(), and w is set to 0 explicitly.
    return v4(xyz().cross(o.xyz()).mVec).insert_w(0.0f);
}

// Cross product of the x, y, z parts of a and b, keeping the w of a.
inline v4 cross3(v4 a, v4 b) {
    // cross() returns w = 0, so the w of a has to be put back afterwards.
    return a.cross(b).insert_w(a.extract_w());
}
// Ignores w on both sides, unlike v4::dot.
inline float dot3(v4 a, v4 b) {
    return a.xyz().dot(b.xyz()).f();
}
// The vector scaled so that its x, y, z part has length 1.
inline v4 normalize3(v4 a) {
    // The factor comes from x, y and z but scales w as well: (0, 3, 4, 10) has length 5 and
    // becomes about (0, 0.6, 0.8, 2). For a plane held as normal and distance, this keeps the same
    // plane.
    return a * a.xyz().len().rcp();
}

}  // namespace quv::math
