// The framework's SIMD scalar v1 and its plain scalar helpers (min, max, clamp, powers of two,
// the seeded random value).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "std/stdc/kiv_quv_math.h"

namespace quv::math {

// Four-lane single-precision SIMD value (one 128-bit register).
typedef float vec4f __attribute__((vector_size(16)));
// Two-lane single-precision SIMD value (one 64-bit register).
typedef float vec2f __attribute__((vector_size(8)));
typedef std::int32_t vec4i __attribute__((vector_size(16)));
typedef std::int32_t vec2i __attribute__((vector_size(8)));

namespace {
constexpr float PI = 3.1415927f;
constexpr float HALFPI = 1.5707964f;
constexpr float TWICEPI = 6.2831855f;
}  // namespace

// One float, replicated in all four lanes so that it combines with vectors without a shuffle.
struct alignas(16) v1 {
    vec4f mVec;

    v1() : mVec{0, 0, 0, 0} {}
    v1(float value) : mVec{value, value, value, value} {}
    explicit v1(vec4f raw) : mVec(raw) {}

    float f() const { return mVec[0]; }

    v1 operator+(v1 o) const { return v1(mVec + o.mVec); }
    v1 operator-(v1 o) const { return v1(mVec - o.mVec); }
    v1 operator*(v1 o) const { return v1(mVec * o.mVec); }
    v1 operator/(v1 o) const { return v1(mVec / o.mVec); }
    v1 operator+() const { return *this; }
    v1 operator-() const { return v1(-mVec); }

    v1 kiv_quv_abs() const { return v1(std::fabs(f())); }
    v1 sqrt() const { return v1(std::sqrt(f())); }
    v1 acos() const { return v1(kiv_quv_acosf(f())); }
    v1 rcp() const { return v1(1.0f / f()); }
    v1 min(v1 o) const { return f() < o.f() ? *this : o; }
    v1 max(v1 o) const { return f() < o.f() ? o : *this; }
    v1 clamp(v1 lo, v1 hi) const { return max(lo).min(hi); }

    bool operator==(v1 o) const { return f() == o.f(); }
    bool operator!=(v1 o) const { return f() != o.f(); }
    bool operator<(v1 o) const { return f() < o.f(); }
    bool operator<=(v1 o) const { return f() <= o.f(); }
    bool operator>(v1 o) const { return f() > o.f(); }
    bool operator>=(v1 o) const { return f() >= o.f(); }
    bool isNull() const { return f() == 0.0f; }

    static v1 _1() { return v1(1.0f); }
};

inline v1 operator*(float a, v1 b) {
    return v1(a) * b;
}

// On a tie min returns the second argument and max the first.
template <typename T>
inline T min(T a, T b) {
    return a < b ? a : b;
}
template <typename T>
inline T max(T a, T b) {
    return a < b ? b : a;
}
template <typename T>
inline T min(T a, T b, T c) {
    return min(min(a, b), c);
}
template <typename T>
inline T max(T a, T b, T c) {
    return max(max(a, b), c);
}
// When mi > ma the result is ma.
template <typename T>
inline T clamp(T x, T mi, T ma) {
    return min(max(x, mi), ma);
}

// The binary exponent of n: the floor of its base-2 logarithm for n >= 1.
inline int log2(int n) {
    int exponent =
        static_cast<int>((std::bit_cast<std::uint32_t>(static_cast<float>(n)) >> 23) & 0xFF);
    return exponent - 127;
}

// The smallest power of two not below n.
inline unsigned int ge_power_of_2(unsigned int n) {
    if (n <= 1) return 1;
    unsigned int p = 1u << log2(static_cast<int>(n));
    return n > p ? p * 2 : p;
}

// Advances the multiplicative congruential seed and returns a value in [-1, 1).
inline float rand1(unsigned int& seed) {
    seed *= 16807u;
    return std::bit_cast<float>((seed >> 9) | 0x40000000u) - 3.0f;
}

// A value in [0, 1) from the same sequence.
inline float rand0(unsigned int& seed) {
    return (rand1(seed) + 1.0f) * 0.5f;
}

inline float clamp1(float x) {
    return clamp(x, -1.0f, 1.0f);
}
inline float safe_acosf(float x) {
    return kiv_quv_acosf(clamp1(x));
}
inline float safe_asinf(float x) {
    return kiv_quv_asinf(clamp1(x));
}
// atan2 with (0, 0) giving 0 rather than the pi/2 of kiv_quv_atan2f.
inline float safe_atan2f(float y, float x) {
    return (x == 0.0f && y == 0.0f) ? 0.0f : kiv_quv_atan2f(y, x);
}
inline float sin(float x) {
    return kiv_quv_sinf(x);
}
inline float cos(float x) {
    return kiv_quv_cosf(x);
}

}  // namespace quv::math
