// Single-precision approximations with fixed methods and constants, so that every eased
// motion and layout computes the same values on every machine.
#include <stdint.h>
#include <string.h>

#include <cmath>

#include "std/stdc/kiv_quv_math.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kE = 2.7182817f;
constexpr float kLn2 = 11629080.0f / 16777216.0f;
constexpr float kLargestFloat = 3.40282347e+38f;

inline uint32_t bits_of(float x) {
    uint32_t u;
    memcpy(&u, &x, 4);
    return u;
}

inline float float_of(uint32_t u) {
    float x;
    memcpy(&x, &u, 4);
    return x;
}

// Float to 32-bit integer as the processor's saturating conversion does it: out-of-range
// values clamp, NaN becomes 0.
inline int32_t to_int32(float x) {
    if (x != x) return 0;
    if (x >= 2147483648.0f) return INT32_MAX;
    if (x <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(x);
}

inline bool outside_int32(float x) {
    return x < -2147483648.0f || x > 2147483648.0f || x != x;
}

// x^n by repeated multiplication, so that small integer powers are exact products. Large
// exponents square instead of looping once per unit, and stop once the value is 0 or
// infinite.
float integer_power(float x, float n) {
    constexpr float kRepeatLimit = 64.0f;
    if (n <= kRepeatLimit) {
        float r = 1.0f;
        for (int i = 0; i < static_cast<int>(n); ++i) r *= x;
        return r;
    }
    float r = 1.0f, base = x;
    for (double left = n; left >= 1.0 && r != 0.0f && !std::isinf(r);) {
        double half = std::floor(left / 2);
        if (left - 2 * half == 1.0) r *= base;
        base *= base;
        left = half;
    }
    return r;
}

}  // namespace

namespace quv::stdc {

float _sinf0(float x) {
    float a = x * x;
    return x * (1.0f + a * (a * (0.008333334f +
                                 a * (a * (2.7557319e-6f - 2.5052108e-8f * a) - 0.0001984127f)) -
                            0.16666667f));
}

float _atanf0(float x) {
    // The fraction below is +0 at zero, so x comes back with its sign; rotations read back
    // from an unturned widget meet this case most.
    if (x == 0.0f) return x;
    float t = 0.0f, x2 = x * x;
    for (int n = 10; n >= 1; --n) t = static_cast<float>(n * n) * x2 / (2 * n + 1 + t);
    return x / (1.0f + t);
}

float _expf0(float x) {
    float sum = 1.0f + x, term = x;
    for (int k = 2; k <= 14; ++k) {
        term = term * x / static_cast<float>(k);
        sum += term;
    }
    return sum;
}

}  // namespace quv::stdc

using quv::stdc::_atanf0;
using quv::stdc::_expf0;
using quv::stdc::_sinf0;

extern "C" {

float kiv_quv_fabsf(float x) {
    return x >= 0.0f ? x : -x;
}

float kiv_quv_sqrtf(float x) {
    if (x == 0.0f) return x;
    // Negative and NaN input have no root; infinity is its own. Without these the iteration
    // below never settles.
    if (x < 0.0f || x != x) return float_of(0xFFC00000u);
    if (std::isinf(x)) return x;
    float g = float_of(
        static_cast<uint32_t>((static_cast<int32_t>(bits_of(x) - 0x3F800000u) >> 1) + 0x3F800000));
    float limit = g * 1e-5f, r = g;
    for (int step = 0; step < 64; ++step) {
        float change = (r - x / r) * 0.5f;
        r -= change;
        if (kiv_quv_fabsf(change) <= limit) break;
    }
    return r;
}

float kiv_quv_atanf(float x) {
    if (x > 1.0f) return kHalfPi - _atanf0(1.0f / x);
    if (x < -1.0f) return -kHalfPi - _atanf0(1.0f / x);
    return _atanf0(x);
}

float kiv_quv_asinf(float x) {
    if (x == 0.0f) return x;  // what the root and arc tangent below give, signed zero kept
    float d = 1.0f - x * x;
    if (d < 0.0f) return 0.0f;
    if (d == 0.0f) return x >= 0.0f ? kHalfPi : -kHalfPi;
    return kiv_quv_atanf(x / kiv_quv_sqrtf(d));
}

float kiv_quv_acosf(float x) {
    float d = 1.0f - x * x;
    if (d < 0.0f) return 0.0f;
    if (d == 0.0f) return x >= 0.0f ? 0.0f : kPi;
    return kHalfPi - kiv_quv_atanf(x / kiv_quv_sqrtf(d));
}

float kiv_quv_atan2f(float y, float x) {
    if (x == 0.0f) return y >= 0.0f ? kHalfPi : -kHalfPi;
    float a = kiv_quv_atanf(y / x);
    if (x > 0.0f) return a;
    return y >= 0.0f ? a + kPi : a - kPi;
}

}  // extern "C"

namespace {

// Brings x into [-pi, pi] by whole turns.
float reduce_turns(float x) {
    float turns = x / kTwoPi;
    float k = kiv_quv_fabsf(turns) <= 2147483648.0f ? kiv_quv_floorf(turns) : turns;
    x -= k * kTwoPi;
    if (x > kPi) x -= kTwoPi;
    if (x < -kPi) x += kTwoPi;
    return x;
}

}  // namespace

extern "C" {

float kiv_quv_sinf(float x) {
    if (x == 0.0f) return 0.0f;  // a zero reduces to zero: no turn to take off
    x = reduce_turns(x);
    if (x == 0.0f) return 0.0f;
    if (x == kHalfPi) return 1.0f;
    if (x == -kHalfPi) return -1.0f;
    if (kiv_quv_fabsf(x) >= kHalfPi) x = (x > 0.0f ? kPi : -kPi) - x;
    return _sinf0(x);
}

float kiv_quv_cosf(float x) {
    if (x == 0.0f) return 1.0f;  // likewise
    x = reduce_turns(x);
    if (x == 0.0f) return 1.0f;
    if (x == kHalfPi || x == -kHalfPi) return 0.0f;
    return _sinf0(kHalfPi - kiv_quv_fabsf(x));
}

float kiv_quv_tanf(float x) {
    float q = x / kHalfPi + (x < 0.0f ? -0.5f : 0.5f);
    int32_t k = to_int32(q);
    float d = x - static_cast<float>(k) * kHalfPi;
    float e = d * d;
    float t = d / (1.0f - e / (3.0f - e / (5.0f - e / (7.0f - e / 9.0f))));
    if ((k & 1) == 0) return t;
    return t == 0.0f ? kLargestFloat : -1.0f / t;
}

float kiv_quv_logf(float x) {
    if (x == 0.0f) return -INFINITY;
    if (x < 0.0f) return float_of(0xFFC00000u);
    // NaN and +inf are their own logarithms; the mantissa method would read their exponent
    // field as a number.
    if (x != x || std::isinf(x)) return x;
    uint32_t u = bits_of(x);
    int exponent = static_cast<int>(u >> 23) - 127;
    if ((u >> 23) == 0) {
        // Subnormal: normalise first, so that the significand has its leading one.
        u = bits_of(x * 8388608.0f);
        exponent = static_cast<int>(u >> 23) - 127 - 23;
    }
    uint32_t mantissa = u & 0x7FFFFF;
    float s = float_of(mantissa | 0x3F800000u);
    if (mantissa >= 0x3504F4) {
        s *= 0.5f;
        ++exponent;
    }
    float c = (s - 1.0f) / (s + 1.0f), c2 = c * c;
    return c * (2.0000005f + c2 * (0.6664773f + c2 * 0.41397473f)) +
           static_cast<float>(exponent) * kLn2;
}

float kiv_quv_expf(float x) {
    if (x != x) return x;
    if (x < 0.0f) return 1.0f / kiv_quv_expf(-x);
    if (x < 1.0f) return _expf0(x);
    // e to the integer part, one factor per unit, until the value overflows.
    float whole = 1.0f, units = kiv_quv_floorf(x);
    if (outside_int32(units)) return INFINITY;
    for (float i = 0.0f; i < units && !std::isinf(whole); i += 1.0f) whole *= kE;
    return whole * _expf0(x - units);
}

float kiv_quv_powf(float x, float y) {
    if (y == 0.0f) return 1.0f;
    if (y > 0.0f) {
        float t = std::trunc(y), fraction = y - t;
        if (kiv_quv_fabsf(fraction) <= 1e-6f) return integer_power(x, t);
        if (x == 0.0f) return 0.0f;
        if (x > 0.0f) return kiv_quv_expf(y * kiv_quv_logf(x));
        return float_of(0xFFC00000u);
    }
    if (y < 0.0f) return 1.0f / kiv_quv_powf(x, -y);
    return y;
}

float kiv_quv_floorf(float x) {
    if (outside_int32(x)) return x;
    int32_t i = to_int32(x);
    if (x < 0.0f && static_cast<float>(i) != x) --i;
    return static_cast<float>(i);
}

float kiv_quv_ceilf(float x) {
    if (outside_int32(x)) return x;
    int32_t i = to_int32(x);
    if (x > 0.0f && static_cast<float>(i) != x && i < INT32_MAX) ++i;
    return static_cast<float>(i);
}

float kiv_quv_roundf(float x) {
    if (outside_int32(x)) return x;
    int32_t i = to_int32(x);
    float fraction = x - static_cast<float>(i);
    if (fraction >= 0.5f && i < INT32_MAX) ++i;
    if (fraction <= -0.5f && i > INT32_MIN) --i;
    return static_cast<float>(i);
}

}  // extern "C"
