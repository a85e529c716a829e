// The easing curves of the eased timer, their parameter blocks and the evaluator that picks a
// curve by its number. All arithmetic is single precision through the framework's float library.
#include <cmath>
#include <cstring>

#include "misc/timer/timer.h"
#include "misc/timer/timer_param_block.h"
#include "std/stdc/kiv_quv_math.h"

namespace quv {
namespace {

constexpr float kPi = 3.1415927f;

// Every curve clamps its rate first and applies its formula strictly inside (0, 1).
template <class F>
float Ease(float t, F curve) {
    // Both ends come back exact, whatever the formula would give there. The expo curve leans on
    // this: just above 0 its formula yields about 0.001, not 0.
    if (t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    return curve(t);
}

// Derived forms of a base In curve; each inner call clamps its own argument.
template <class In>
float EaseOut(float t, In in) {
    // Mirrors the In curve through the point (0.5, 0.5): with quad-in, x = 0.25 gives 1 - 0.75² =
    // 0.4375. Applied to an Out curve it gives the In curve back, which is how the custom elastic
    // family gets its In form.
    return Ease(t, [&](float x) { return 1.0f - in(1.0f - x); });
}

template <class In>
float EaseInOut(float t, In in) {
    // The first half plays the In curve at double speed and half height, the second half plays its
    // mirror. With quad-in, 0.25 gives 0.125 and 0.75 gives 0.875. At exactly 0.5 the second
    // branch calls in(1), which clamps to 1, so the halves meet at 0.5.
    return Ease(t, [&](float x) {
        if (x < 0.5f) return in(2.0f * x) * 0.5f;
        return 0.5f + (1.0f - in(2.0f - 2.0f * x)) * 0.5f;
    });
}

template <class In>
float EaseOutIn(float t, In in) {
    // Same split with the mirrored half first: with quad-in, 0.25 gives 0.375 and 0.75 gives
    // 0.625. At 0.5 the second branch calls in(0), so the halves again meet at 0.5.
    return Ease(t, [&](float x) {
        if (x < 0.5f) return (1.0f - in(1.0f - 2.0f * x)) * 0.5f;
        return 0.5f + in(2.0f * x - 1.0f) * 0.5f;
    });
}

float Pow2(float exponent) {
    return kiv_quv_powf(2.0f, exponent);
}

// Cardano's solution of x(u) = t for the Bezier parameter u; `discriminant` receives q² + p³.
float SolveBezierX(float t, const float* param, float* discriminant) {
    // The curve runs from (0, 0) to (1, 1), and `param` holds its control points as x1, y1, x2,
    // y2. Only the two x values matter here; DoFuncBezier3d puts the resulting u into the y
    // polynomial.
    float x1 = param[0], x2 = param[2];
    float aa = 3.0f * x1 - 3.0f * x2 + 1.0f;
    float bb = 3.0f * x2 - 6.0f * x1;
    float cc = 3.0f * x1;
    float dd = -t;
    float a = bb / aa, b = cc / aa, c = dd / aa;
    // Substituting u = z - a/3 leaves z³ + 3pz + 2q = 0, whose real root is a sum of two cube
    // roots; the last term of the result undoes the shift. For x1 = 0.42, x2 = 0.58, t = 0.5, a is
    // -1.5 and q is 0, so the cube roots cancel and u = 0.5.
    float p = (b - a * a / 3.0f) / 3.0f;
    float q = (c + 2.0f * a * a * a / 27.0f - a * b / 3.0f) * 0.5f;
    *discriminant = q * q + p * p * p;
    float s = kiv_quv_sqrtf(*discriminant);
    return Timer::Cbrt(-q + s) + Timer::Cbrt(-q - s) - a / 3.0f;
}

// One exponent approach step.
float ExponentStep(float value, float factor) {
    // Closes `factor` of the gap to 1. The 1.0001 lifts the resting point slightly above 1, so the
    // value does not creep up to 1 from below forever: with factor 0.1 it settles near 1.001.
    return (value + (1.0f - value) * factor) * 1.0001f;
}

// The half-swing of a custom elastic curve that holds `t`.
struct HalfSwing {
    int32_t index;  // 1-based; 0 when none holds t
    float ratio;    // the shrink ratio that applies to it
    float reach;    // its amplitude r
    float sign;     // -1 below 1 first, then alternating
};

// Half-swing n starts at scale * (1 - ratio^(n-1)) and ends where the next one starts. With ratio
// 0.8 and 12 half-swings, scale is about 1.0738, so the first spans 0 to 0.2148 and the second
// ends near 0.3866. A `normaliser` of 0 selects equal lengths instead, as the geometric sum has no
// use at ratio 1.
HalfSwing FindHalfSwing(float t, float ratio, int32_t count, float normaliser, float scale) {
    if (count < 1) return {0, ratio, 1.0f, -1.0f};
    if (normaliser == 0.0f) {
        // Equal swings: half-swing n spans [(n - 1) / N, n / N).
        int32_t n = static_cast<int32_t>(t * static_cast<float>(count)) + 1;
        // Rounding in t * count can reach `count` for a t just below 1, so the index is held to
        // the last half-swing.
        if (n > count) n = count;
        float ratio_n =
            (1.0f - static_cast<float>(n) / count) / (1.0f - static_cast<float>(n - 1) / count);
        return {n, ratio_n, 1.0f - static_cast<float>(n - 1) / count, n % 2 ? -1.0f : 1.0f};
    }
    float reach = 1.0f, sign = -1.0f;
    for (int32_t n = 1; n <= count; ++n) {
        float start = scale * (1.0f - reach);
        float end = scale * (1.0f - ratio * reach);
        if (t >= start && t < end) return {n, ratio, reach, sign};
        reach *= ratio;
        sign = -sign;
    }
    // Reached when rounding puts the last end slightly below 1 and t falls behind it; the caller
    // takes index 0 with a positive count as already settled at 1.
    return {0, ratio, reach, sign};
}

}  // namespace

// A real power of a negative base with a fractional exponent is undefined for powf, so the root is
// taken of the magnitude and the sign put back: -8 gives about -2. SolveBezierX regularly passes
// negative values.
float Timer::Cbrt(float value) {
    if (value >= 0.0f) return kiv_quv_powf(value, 0.33333334f);
    return -kiv_quv_powf(-value, 0.33333334f);
}

float Timer::DoFuncLinear(float t) {
    return Ease(t, [](float x) { return x; });
}
float Timer::DoFuncSlower(float t) {
    return Ease(t, [](float x) { return kiv_quv_sqrtf(x); });
}
float Timer::DoFuncFaster(float t) {
    return Ease(t, [](float x) { return x * x; });
}
// As sin(pi * (x - 0.5)) equals -cos(pi * x), this matches DoFuncSwing apart from rounding; both
// give about 0.146 at 0.25.
float Timer::DoFuncAngular(float t) {
    return Ease(t, [](float x) { return (kiv_quv_sinf(kPi * (x - 0.5f)) + 1.0f) * 0.5f; });
}
float Timer::DoFuncSwing(float t) {
    return Ease(t, [](float x) { return 0.5f - 0.5f * kiv_quv_cosf(kPi * x); });
}

float Timer::DoFuncQuadIn(float t) {
    return Ease(t, [](float x) { return x * x; });
}
float Timer::DoFuncCubicIn(float t) {
    return Ease(t, [](float x) { return x * x * x; });
}
float Timer::DoFuncQuartIn(float t) {
    return Ease(t, [](float x) { return x * x * x * x; });
}
float Timer::DoFuncQuintIn(float t) {
    return Ease(t, [](float x) { return x * x * x * x * x; });
}
float Timer::DoFuncSineIn(float t) {
    return Ease(t, [](float x) { return 1.0f - kiv_quv_cosf(x * kPi * 0.5f); });
}
float Timer::DoFuncExpoIn(float t) {
    return Ease(t, [](float x) { return Pow2(10.0f * (x - 1.0f)); });
}
float Timer::DoFuncCirqIn(float t) {
    return Ease(t, [](float x) { return 1.0f - kiv_quv_sqrtf(1.0f - x * x); });
}
// Negative for x below about 0.63, with its low point near -0.1 at x = 0.42, so users of the value
// must accept results outside [0, 1]. The Out form overshoots 1 by the same amount.
float Timer::DoFuncBackIn(float t) {
    return Ease(t, [](float x) { return x * x * (2.70158f * x - 1.70158f); });
}
float Timer::DoFuncElasticIn(float t) {
    return Ease(t, [](float x) {
        // `s` comes to 0.075, a quarter of the 0.3 period that 20.943952 (2 pi / 0.3) stands for.
        // That phase makes the sine -1 at x = 1, so the curve arrives at 1 without a jump.
        float s = kiv_quv_asinf(1.0f) * 0.15f / kPi;
        return -Pow2(10.0f * (x - 1.0f)) * kiv_quv_sinf((x - 1.0f - s) * 20.943952f);
    });
}
float Timer::DoFuncBounceIn(float t) {
    // The thresholds and centres are these six-digit decimals, not exact elevenths.
    return Ease(t, [](float x) {
        // Four parabolic arches, low ones first, peaking at 0.015625, 0.0625, 0.25 and finally 1;
        // neighbours meet near 0 at the thresholds. At x = 0.5, a is 0.5 and the second test
        // applies, giving about 0.234.
        float a = 1.0f - x;
        if (x > 0.636364f) return 1.0f - 7.5625f * a * a;
        if (x > 0.272727f) return 0.25f - 7.5625f * (a - 0.545454f) * (a - 0.545454f);
        if (x > 0.090909f) return 0.0625f - 7.5625f * (a - 0.818182f) * (a - 0.818182f);
        return 0.015625f - 7.5625f * (a - 0.954545f) * (a - 0.954545f);
    });
}

// Builds the Out and InOut forms from the In function of the same name, so a change to an In curve
// changes all three.
#define KIV_QUV_EASE_DERIVED(Name)              \
    float Timer::DoFunc##Name##Out(float t) {   \
        return EaseOut(t, DoFunc##Name##In);    \
    }                                           \
    float Timer::DoFunc##Name##InOut(float t) { \
        return EaseInOut(t, DoFunc##Name##In);  \
    }

KIV_QUV_EASE_DERIVED(Quad)
KIV_QUV_EASE_DERIVED(Cubic)
KIV_QUV_EASE_DERIVED(Quart)
KIV_QUV_EASE_DERIVED(Quint)
KIV_QUV_EASE_DERIVED(Sine)
KIV_QUV_EASE_DERIVED(Expo)
KIV_QUV_EASE_DERIVED(Cirq)
KIV_QUV_EASE_DERIVED(Back)
KIV_QUV_EASE_DERIVED(Elastic)
KIV_QUV_EASE_DERIVED(Bounce)
#undef KIV_QUV_EASE_DERIVED

float Timer::DoFuncCustomExpoIn(float t, const float* param) {
    // The exponent is 0 at x = 0 and the base is 0 at x = 1, which pins the ends to 0 and 1. With
    // the default block (0.2, 1.5), x = 0.5 gives 1 - 0.1^0.75, about 0.82.
    return Ease(
        t, [param](float x) { return 1.0f - kiv_quv_powf(param[0] * (1.0f - x), param[1] * x); });
}
float Timer::DoFuncCustomParabolicIn(float t, const float* param) {
    // Two parabolas joined at rate p with value q, both flat there. The default block (0.15,
    // -0.08) first dips to -0.08 at 0.15, then climbs to 1, passing 0.19 at 0.575.
    return Ease(t, [param](float x) {
        float p = param[0], q = param[1];
        if (x < p) {
            float d = x / p - 1.0f;
            return q * (1.0f - d * d);
        }
        return q + (1.0f - q) * (x - p) * (x - p) / ((p - 1.0f) * (p - 1.0f));
    });
}

// A swing around 1 in N half-swings whose lengths and amplitudes shrink by the ratio.
float Timer::DoFuncCustomElasticOut(float t, const float* param) {
    // Reads param[2], which check_custom_elastic_param fills in, so a bare pair of ratio and count
    // is not enough as a block.
    return Ease(t, [param](float x) {
        float ratio = param[0];
        int32_t count = static_cast<int32_t>(param[1]);
        float normaliser = param[2];
        float scale = 1.0f;
        if (ratio < 1.0f)
            scale = normaliser / (1.0f - ratio);
        else
            normaliser = 0.0f;
        HalfSwing swing = FindHalfSwing(x, ratio, count, normaliser, scale);
        if (swing.index == 0) return count < 1 ? 0.0f : 1.0f;
        float start = scale * (1.0f - swing.reach);
        float reach = swing.reach, a = swing.ratio, length;
        // With equal swings the shrinking reach has done its work once `start` is known. Resetting
        // it and the ratio to 1 keeps the amplitude constant, so the value moves between 0 and 2
        // until the last half-swing.
        if (normaliser == 0.0f) {
            reach = 1.0f;
            a = 1.0f;
            length = 1.0f / static_cast<float>(count);
        } else {
            length = reach * normaliser;
        }
        float cos_theta = kiv_quv_cosf(kPi * (x - start) / length);
        // The last half-swing goes from 1 + sign * reach to 1 itself, not past it, so the curve
        // joins the clamped end.
        if (swing.index == count) {
            float w = 1.0f + swing.sign * reach;
            return (w + 1.0f) * 0.5f + kiv_quv_fabsf(1.0f - w) * swing.sign * cos_theta * 0.5f;
        }
        // Runs from 1 + sign * reach to 1 - sign * reach * a, exactly where the next half-swing
        // begins. With ratio 0.8 the first goes from 0 to 1.8 and the second from 1.8 to 0.36.
        return 1.0f + swing.sign * reach * (1.0f - a) * 0.5f +
               swing.sign * reach * (1.0f + a) * cos_theta * 0.5f;
    });
}

#define KIV_QUV_EASE_CUSTOM(Name, Form, Base)                                \
    float Timer::DoFunc##Name(float t, const float* param) {                 \
        return Form(t, [param](float x) { return DoFunc##Base(x, param); }); \
    }

KIV_QUV_EASE_CUSTOM(CustomExpoOut, EaseOut, CustomExpoIn)
KIV_QUV_EASE_CUSTOM(CustomExpoInOut, EaseInOut, CustomExpoIn)
KIV_QUV_EASE_CUSTOM(CustomExpoOutIn, EaseOutIn, CustomExpoIn)
KIV_QUV_EASE_CUSTOM(CustomParabolicOut, EaseOut, CustomParabolicIn)
KIV_QUV_EASE_CUSTOM(CustomParabolicInOut, EaseInOut, CustomParabolicIn)
KIV_QUV_EASE_CUSTOM(CustomParabolicOutIn, EaseOutIn, CustomParabolicIn)
// The elastic family's base is its Out curve; In mirrors it.
KIV_QUV_EASE_CUSTOM(CustomElasticIn, EaseOut, CustomElasticOut)
KIV_QUV_EASE_CUSTOM(CustomElasticInOut, EaseInOut, CustomElasticIn)
KIV_QUV_EASE_CUSTOM(CustomElasticOutIn, EaseOutIn, CustomElasticIn)
#undef KIV_QUV_EASE_CUSTOM

float Timer::DoFuncBezier3d(float t, const float* param) {
    // An all-zero block reduces both polynomials to u³, so y equals the rate; a Bezier axis set up
    // without parameters therefore moves linearly.
    return Ease(t, [param](float x) {
        float discriminant;
        float u = SolveBezierX(x, param, &discriminant);
        float y1 = param[1], y2 = param[3];
        return (3.0f * y1 - 3.0f * y2 + 1.0f) * u * u * u + (3.0f * y2 - 6.0f * y1) * u * u +
               3.0f * y1 * u;
    });
}

float Timer::DoFuncExponent_i(float value, float /*total*/, const float* param) {
    return ExponentStep(value, param[0]);
}

// Unlike the other curves this one carries state: the result must come back as `pre` on the next
// call, and the amount of progress depends on the shared tick interval at the time of the call.
float Timer::DoFuncExponent(float t, float total, float pre, const float* param) {
    // The rate decides only the two ends; in between the value approaches 1 step by step.
    return Ease(t, [&](float) {
        float factor = param[0];
        float whole = std::trunc(s_tick_interval);
        float remainder = s_tick_interval - whole;
        // The approach converges within a few hundred steps; the cap only bounds the loop.
        int32_t steps = whole > 0.0f ? static_cast<int32_t>(std::fmin(whole, 65536.0f)) : 0;
        float v = pre;
        for (int32_t i = 0; i < steps; ++i) v = DoFuncExponent_i(v, total, param);
        // A partial tick takes that share of one more step, and a share of 0.05 or less is
        // dropped. From 0 with factor 0.5 and interval 2.5, the value goes to about 0.5, 0.75 and
        // then 0.8126.
        if (remainder > 0.05f) {
            float next = v + (1.0f - v) * factor;
            v = v + (next * 1.0001f - v) * remainder;
        }
        return v;
    });
}

int32_t Timer::check_bezier_param(float* param) {
    float discriminant;
    SolveBezierX(0.0f, param, &discriminant);
    if (discriminant < 0.0f) {
        std::memset(param, 0, 4 * sizeof(float));
        return FUNC_LINEAR;
    }
    return FUNC_BEZIER_3D;
}

// Changes the block in place: a ratio of 1 or more becomes 1, a negative one 0.01, and a count
// below 1 forces ratio 1. The count itself is left as given and truncated where it is used.
int32_t Timer::check_custom_elastic_param(float* param) {
    float ratio = param[0];
    float count = param[1];
    if (ratio >= 1.0f) ratio = 1.0f;
    if (ratio < 0.0f) ratio = 0.01f;
    if (count < 1.0f) ratio = 1.0f;
    float n = std::trunc(count);
    param[0] = ratio;
    // This is the length of the first half-swing, chosen so that all n lengths add up to 1; ratio
    // 0.8 with count 12 gives about 0.2148. The stored 0 marks equal lengths.
    param[2] = ratio < 1.0f ? (1.0f - ratio) / (1.0f - kiv_quv_powf(ratio, n)) : 0.0f;
    return 0;
}

// The old block is released before `param` is read, so `param` must not point into it, and
// `*ret_param` must be null or come from new[]. The caller has to keep the returned number, since
// a rejected Bezier block turns into the linear curve.
int32_t Timer::init_func_param(int32_t func, const float* param, float** ret_param,
                               uint32_t* ret_param_num) const {
    delete[] * ret_param;
    *ret_param = nullptr;
    *ret_param_num = 0;
    uint32_t allocated = timer_param::AllocatedFloats(func);
    if (allocated == 0) return func;

    // Zero-filled because fewer floats may be copied than allocated, and because Bezier and
    // exponent have no default table to copy from.
    float* block = new float[allocated]();
    uint32_t supplied = timer_param::SuppliedFloats(func);
    const float* source = param ? param : timer_param::Defaults(func);
    if (source) std::memcpy(block, source, supplied * sizeof(float));

    // The exponent factor replaces whatever the caller supplied and is fixed here from the total
    // and tick length, so both must be set before this call and a later change to either needs a
    // new one.
    if (func == FUNC_BEZIER_3D)
        func = check_bezier_param(block);
    else if (func >= FUNC_CUSTOM_ELASTIC_IN && func <= FUNC_CUSTOM_ELASTIC_OUTIN)
        check_custom_elastic_param(block);
    else if (func == FUNC_EXPONENT)
        block[0] = timer_param::ExponentFactor(m_total, s_tick_inv);

    *ret_param = block;
    *ret_param_num = supplied;
    return func;
}

// `param` must be a block prepared by init_func_param for the same curve; the rate may lie outside
// [0, 1], as the curves clamp it.
float Timer::DoFunc(float rate, int32_t func, float pre, const float* param) const {
    // Curves that need a block evaluate linearly without one.
    if (!param && timer_param::AllocatedFloats(func) != 0) return DoFuncLinear(rate);
    // The unsigned cast sends negative numbers to the default branch. A new curve needs a case
    // here and, if it takes parameters, an entry in timer_param::AllocatedFloats.
    switch (static_cast<uint32_t>(func)) {
        case FUNC_SLOWDOWN:
            return DoFuncSlower(rate);
        case FUNC_FASTUP:
            return DoFuncFaster(rate);
        case FUNC_ANGULAR:
            return DoFuncAngular(rate);
        case FUNC_EXPONENT:
            return DoFuncExponent(rate, m_total, pre, param);
        case FUNC_BEZIER_3D:
            return DoFuncBezier3d(rate, param);
        case FUNC_SWING:
            return DoFuncSwing(rate);
        case FUNC_QUAD_IN:
            return DoFuncQuadIn(rate);
        case FUNC_CUBIC_IN:
            return DoFuncCubicIn(rate);
        case FUNC_QUART_IN:
            return DoFuncQuartIn(rate);
        case FUNC_QUINT_IN:
            return DoFuncQuintIn(rate);
        case FUNC_SINE_IN:
            return DoFuncSineIn(rate);
        case FUNC_EXPO_IN:
            return DoFuncExpoIn(rate);
        case FUNC_CIRQ_IN:
            return DoFuncCirqIn(rate);
        case FUNC_BACK_IN:
            return DoFuncBackIn(rate);
        case FUNC_ELASTIC_IN:
            return DoFuncElasticIn(rate);
        case FUNC_BOUNCE_IN:
            return DoFuncBounceIn(rate);
        case FUNC_QUAD_OUT:
            return DoFuncQuadOut(rate);
        case FUNC_CUBIC_OUT:
            return DoFuncCubicOut(rate);
        case FUNC_QUART_OUT:
            return DoFuncQuartOut(rate);
        case FUNC_QUINT_OUT:
            return DoFuncQuintOut(rate);
        case FUNC_SINE_OUT:
            return DoFuncSineOut(rate);
        case FUNC_EXPO_OUT:
            return DoFuncExpoOut(rate);
        case FUNC_CIRQ_OUT:
            return DoFuncCirqOut(rate);
        case FUNC_BACK_OUT:
            return DoFuncBackOut(rate);
        case FUNC_ELASTIC_OUT:
            return DoFuncElasticOut(rate);
        case FUNC_BOUNCE_OUT:
            return DoFuncBounceOut(rate);
        case FUNC_QUAD_INOUT:
            return DoFuncQuadInOut(rate);
        case FUNC_CUBIC_INOUT:
            return DoFuncCubicInOut(rate);
        case FUNC_QUART_INOUT:
            return DoFuncQuartInOut(rate);
        case FUNC_QUINT_INOUT:
            return DoFuncQuintInOut(rate);
        case FUNC_SINE_INOUT:
            return DoFuncSineInOut(rate);
        case FUNC_EXPO_INOUT:
            return DoFuncExpoInOut(rate);
        case FUNC_CIRQ_INOUT:
            return DoFuncCirqInOut(rate);
        case FUNC_BACK_INOUT:
            return DoFuncBackInOut(rate);
        case FUNC_ELASTIC_INOUT:
            return DoFuncElasticInOut(rate);
        case FUNC_BOUNCE_INOUT:
            return DoFuncBounceInOut(rate);
        case FUNC_CUSTOM_EXPO_IN:
            return DoFuncCustomExpoIn(rate, param);
        case FUNC_CUSTOM_EXPO_OUT:
            return DoFuncCustomExpoOut(rate, param);
        case FUNC_CUSTOM_EXPO_INOUT:
            return DoFuncCustomExpoInOut(rate, param);
        case FUNC_CUSTOM_EXPO_OUTIN:
            return DoFuncCustomExpoOutIn(rate, param);
        case FUNC_CUSTOM_PARABOLIC_IN:
            return DoFuncCustomParabolicIn(rate, param);
        case FUNC_CUSTOM_PARABOLIC_OUT:
            return DoFuncCustomParabolicOut(rate, param);
        case FUNC_CUSTOM_PARABOLIC_INOUT:
            return DoFuncCustomParabolicInOut(rate, param);
        case FUNC_CUSTOM_PARABOLIC_OUTIN:
            return DoFuncCustomParabolicOutIn(rate, param);
        case FUNC_CUSTOM_ELASTIC_IN:
            return DoFuncCustomElasticIn(rate, param);
        case FUNC_CUSTOM_ELASTIC_OUT:
            return DoFuncCustomElasticOut(rate, param);
        case FUNC_CUSTOM_ELASTIC_INOUT:
            return DoFuncCustomElasticInOut(rate, param);
        case FUNC_CUSTOM_ELASTIC_OUTIN:
            return DoFuncCustomElasticOutIn(rate, param);
        default:  // linear, custom bounce, FUNC_CUSTOM and numbers outside the table
            return DoFuncLinear(rate);
    }
}

}  // namespace quv
