// Float math: exact special values, the mended terminations, and accuracy over sweeps
// against the C library's double-precision functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "std/stdc/kiv_quv_math.h"

namespace {

// Holds the float functions to exact results where a value is fixed and to a tolerance elsewhere.
// Zeros and one NaN are compared through bits, because == takes +0 and -0 as equal and a NaN as
// unequal to itself. The sweeps walk a range in even steps, set each result against the
// double-precision library function and judge the worst error found. The last test turns from
// arithmetic to reading decimal text. The tests share these constants and no changing state.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copies the pattern with memcpy, since reading a float through an integer pointer would break the
// aliasing rules. 0.0f gives 0 and -0.0f gives 0x80000000.
uint32_t bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, 4);
    return u;
}

TEST(StdcMath, ExactSpecialValues) {
    EXPECT_NEAR(kiv_quv_sqrtf(4.0f), 2.0f, 1e-4f);
    EXPECT_EQ(kiv_quv_sqrtf(0.0f), 0.0f);
    EXPECT_EQ(kiv_quv_sinf(kHalfPi), 1.0f);
    EXPECT_NEAR(kiv_quv_sinf(-kHalfPi), -1.0f, 1e-6f);  // reduced by a turn first
    EXPECT_EQ(kiv_quv_sinf(0.0f), 0.0f);
    EXPECT_EQ(kiv_quv_cosf(0.0f), 1.0f);
    EXPECT_EQ(kiv_quv_cosf(kHalfPi), 0.0f);
    // Arguments outside -1 to 1 give 0 here and not a NaN, for acosf(2.0f) below as well.
    EXPECT_EQ(kiv_quv_asinf(1.5f), 0.0f);
    EXPECT_EQ(kiv_quv_asinf(1.0f), kHalfPi);
    EXPECT_EQ(kiv_quv_asinf(-1.0f), -kHalfPi);
    EXPECT_EQ(kiv_quv_acosf(-1.0f), kPi);
    EXPECT_EQ(kiv_quv_acosf(1.0f), 0.0f);
    EXPECT_EQ(kiv_quv_acosf(2.0f), 0.0f);
    EXPECT_EQ(kiv_quv_atan2f(1.0f, 0.0f), kHalfPi);
    EXPECT_EQ(kiv_quv_atan2f(-1.0f, 0.0f), -kHalfPi);
    EXPECT_NEAR(kiv_quv_atan2f(0.0f, -1.0f), kPi, 1e-6f);
    // A tiny negative y beside a negative x lies just under the cut, so the angle jumps from pi to
    // -pi.
    EXPECT_NEAR(kiv_quv_atan2f(-1e-6f, -1.0f), -kPi, 1e-5f);
    EXPECT_EQ(kiv_quv_powf(2.0f, 3.0f), 8.0f);
    EXPECT_EQ(kiv_quv_powf(2.0f, -1.0f), 0.5f);
    EXPECT_EQ(kiv_quv_powf(5.0f, 0.0f), 1.0f);
    EXPECT_EQ(kiv_quv_powf(0.0f, 0.5f), 0.0f);
    // A negative base has no real result for a fractional exponent, but a whole one works: the
    // next line wants -8.
    EXPECT_TRUE(std::isnan(kiv_quv_powf(-2.0f, 0.5f)));
    EXPECT_EQ(kiv_quv_powf(-2.0f, 3.0f), -8.0f);
    EXPECT_EQ(kiv_quv_logf(0.0f), -kInf);
    EXPECT_EQ(kiv_quv_logf(-0.0f), -kInf);
    // The whole pattern counts here: a quiet NaN with its sign bit set. isnan would accept other
    // NaNs too.
    EXPECT_EQ(bits(kiv_quv_logf(-1.0f)), 0xFFC00000u);
    EXPECT_EQ(kiv_quv_expf(0.0f), 1.0f);
    EXPECT_EQ(kiv_quv_fabsf(-2.5f), 2.5f);
    EXPECT_EQ(kiv_quv_tanf(0.0f), 0.0f);
}

// Zero arguments, as the Euler conversions of an unturned widget pass them: the sign each
// function gives back is written out with the rotation, so it is part of the result.
TEST(StdcMath, SignedZeroArguments) {
    // Results are wanted as bit patterns so that the sign of a zero counts. By the rows, sinf
    // turns -0 into +0, while atanf, asinf and atan2f with a positive x keep it; with x = -1 both
    // zeros give +pi.
    struct Case {
        const char* name;
        std::function<float(float)> f;
        float x;
        uint32_t expected;
    };
    const uint32_t plus_zero = bits(0.0f), minus_zero = bits(-0.0f), one = bits(1.0f);
    const Case cases[] = {
        {"sinf", kiv_quv_sinf, 0.0f, plus_zero},
        {"sinf", kiv_quv_sinf, -0.0f, plus_zero},
        {"cosf", kiv_quv_cosf, 0.0f, one},
        {"cosf", kiv_quv_cosf, -0.0f, one},
        {"atanf", kiv_quv_atanf, 0.0f, plus_zero},
        {"atanf", kiv_quv_atanf, -0.0f, minus_zero},
        {"asinf", kiv_quv_asinf, 0.0f, plus_zero},
        {"asinf", kiv_quv_asinf, -0.0f, minus_zero},
        {"atan2f(x, 1)", [](float y) { return kiv_quv_atan2f(y, 1.0f); }, 0.0f, plus_zero},
        {"atan2f(x, 1)", [](float y) { return kiv_quv_atan2f(y, 1.0f); }, -0.0f, minus_zero},
        {"atan2f(x, 1e-30)", [](float y) { return kiv_quv_atan2f(y, 1e-30f); }, -0.0f, minus_zero},
        {"atan2f(x, -1)", [](float y) { return kiv_quv_atan2f(y, -1.0f); }, 0.0f, bits(kPi)},
        {"atan2f(x, -1)", [](float y) { return kiv_quv_atan2f(y, -1.0f); }, -0.0f, bits(kPi)},
    };
    for (const Case& c : cases) {
        // The arguments are zeros alone, so a pattern other than 0 can only be -0.
        SCOPED_TRACE(testing::Message() << c.name << " of " << (bits(c.x) ? "-0" : "+0"));
        EXPECT_EQ(bits(c.f(c.x)), c.expected);
    }
}

TEST(StdcMath, RoundingThroughIntegers) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The rows of 1e10 are beyond a
    // 32-bit integer and must come back unchanged. EXPECT_EQ does not check the sign of the -0
    // that ceilf is given for -0.5.
    struct Case {
        float x, floor, ceil, round;
    } cases[] = {
        {-2.5f, -3.0f, -2.0f, -3.0f}, {-0.5f, -1.0f, -0.0f, -1.0f},
        {0.25f, 0.0f, 1.0f, 0.0f},    {2.5f, 2.0f, 3.0f, 3.0f},
        {2.49f, 2.0f, 3.0f, 2.0f},    {-2.49f, -3.0f, -2.0f, -2.0f},
        {7.0f, 7.0f, 7.0f, 7.0f},     {-7.0f, -7.0f, -7.0f, -7.0f},
        {1e10f, 1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f, -1e10f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kiv_quv_floorf(c.x), c.floor) << c.x;
        EXPECT_EQ(kiv_quv_ceilf(c.x), c.ceil) << c.x;
        EXPECT_EQ(kiv_quv_roundf(c.x), c.round) << c.x;
    }
    EXPECT_TRUE(std::isnan(kiv_quv_floorf(kNaN)));
}

// Input that used to loop forever or once per unit now ends at once with the right value.
TEST(StdcMath, NonFiniteAndHugeArgumentsTerminate) {
    EXPECT_TRUE(std::isnan(kiv_quv_sqrtf(-4.0f)));
    EXPECT_TRUE(std::isnan(kiv_quv_sqrtf(kNaN)));
    EXPECT_EQ(kiv_quv_sqrtf(kInf), kInf);
    EXPECT_TRUE(std::isnan(kiv_quv_sqrtf(-kInf)));
    EXPECT_EQ(kiv_quv_expf(1e30f), kInf);
    EXPECT_EQ(kiv_quv_expf(kInf), kInf);
    // 2e9 still fits in a 32-bit integer while 1e30 does not, so the pair covers both sides of
    // that limit. e to the 89th is already too large for a float.
    EXPECT_EQ(kiv_quv_expf(2e9f), kInf);
    EXPECT_EQ(kiv_quv_expf(-1e30f), 0.0f);
    EXPECT_TRUE(std::isnan(kiv_quv_expf(kNaN)));
    EXPECT_EQ(kiv_quv_powf(2.0f, 1e30f), kInf);
    EXPECT_EQ(kiv_quv_powf(0.5f, 2e9f), 0.0f);
    EXPECT_EQ(kiv_quv_powf(1.0f, 3e9f), 1.0f);
    EXPECT_EQ(kiv_quv_powf(-1.0f, 1e9f + 1.0f), 1.0f);  // 1e9 + 1 rounds to an even float
    EXPECT_EQ(kiv_quv_powf(2.0f, -1e30f), 0.0f);
    EXPECT_EQ(kiv_quv_logf(kInf), kInf);
    EXPECT_TRUE(std::isnan(kiv_quv_logf(kNaN)));
    // Normal floats end near 1.18e-38. Below that fewer significant bits remain, which the
    // tolerance of 1e-4 allows for; the result is about -92.1.
    EXPECT_NEAR(kiv_quv_logf(1e-40f), std::log(1e-40), 1e-4);  // subnormal
    EXPECT_TRUE(std::isnan(kiv_quv_sinf(kInf)));
    EXPECT_TRUE(std::isnan(kiv_quv_cosf(kNaN)));
    EXPECT_NEAR(kiv_quv_atanf(kInf), kHalfPi, 1e-7f);
    // No value is checked, just that the calls return: tan has no limit at infinity, and floats
    // near 1e30 lie far more than a turn apart.
    kiv_quv_tanf(kInf);
    kiv_quv_tanf(1e30f);
}

TEST(StdcMath, SeriesCores) {
    EXPECT_NEAR(quv::stdc::_sinf0(0.5f), std::sin(0.5), 1e-7);
    EXPECT_NEAR(quv::stdc::_atanf0(1.0f), std::atan(1.0), 1e-6);
    EXPECT_NEAR(quv::stdc::_expf0(0.75f), std::exp(0.75), 1e-6);
}

// One function with its reference, its range and the largest error allowed. A relative error suits
// results that span many magnitudes, such as exp from -20 to 80, where one absolute tolerance
// could not fit both ends.
struct Sweep {
    const char* name;
    std::function<float(float)> ours;
    std::function<double(double)> reference;
    float low, high;
    bool relative;
    double tolerance;
};

TEST(StdcMath, AccuracyOverSweeps) {
    // Tolerances: about five significant digits; the sine family loses more with the size of
    // the argument, because its turns are taken off in single precision.
    const Sweep sweeps[] = {
        {"sqrt", kiv_quv_sqrtf, [](double x) { return std::sqrt(x); }, 1e-6f, 1e6f, true, 1e-6},
        {"sin", kiv_quv_sinf, [](double x) { return std::sin(x); }, -7.0f, 7.0f, false, 1e-6},
        {"sin", kiv_quv_sinf, [](double x) { return std::sin(x); }, -100.0f, 100.0f, false, 2e-5},
        {"cos", kiv_quv_cosf, [](double x) { return std::cos(x); }, -7.0f, 7.0f, false, 1e-6},
        {"cos", kiv_quv_cosf, [](double x) { return std::cos(x); }, -100.0f, 100.0f, false, 2e-5},
        {"tan", kiv_quv_tanf, [](double x) { return std::tan(x); }, -1.5f, 1.5f, true, 2e-6},
        {"atan", kiv_quv_atanf, [](double x) { return std::atan(x); }, -100.0f, 100.0f, false,
         1e-6},
        {"asin", kiv_quv_asinf, [](double x) { return std::asin(x); }, -0.999f, 0.999f, false,
         2e-6},
        {"acos", kiv_quv_acosf, [](double x) { return std::acos(x); }, -0.999f, 0.999f, false,
         2e-6},
        {"log", kiv_quv_logf, [](double x) { return std::log(x); }, 1e-3f, 1e4f, false, 5e-6},
        {"exp", kiv_quv_expf, [](double x) { return std::exp(x); }, -20.0f, 80.0f, true, 1e-5},
        {"pow2.5", [](float x) { return kiv_quv_powf(x, 2.5f); },
         [](double x) { return std::pow(x, 2.5); }, 0.01f, 100.0f, true, 1e-5},
        {"atan2", [](float y) { return kiv_quv_atan2f(y, -0.5f); },
         [](double y) { return std::atan2(y, -0.5); }, -10.0f, 10.0f, false, 1e-6},
    };
    constexpr int kSteps = 20000;
    for (const Sweep& s : sweeps) {
        double worst = 0.0;
        float worst_at = 0.0f;
        for (int i = 0; i <= kSteps; ++i) {
            // Each x is worked out from i and not by repeated addition, so rounding does not build
            // up. For atan the step is 200 / 20000 = 0.01.
            float x = s.low + (s.high - s.low) * static_cast<float>(i) / kSteps;
            // The reference gets the very float that ours gets, so the rounding of x does not
            // count as an error of the function.
            double want = s.reference(x);
            double error = std::fabs(s.ours(x) - want);
            // In the tan sweep i = 10000 gives x = 0, where both results are 0. The quotient 0 / 0
            // is a NaN, the comparison below is false for it, and worst stays as it was.
            if (s.relative) error /= std::fabs(want);
            if (error > worst) {
                worst = error;
                worst_at = x;
            }
        }
        EXPECT_LE(worst, s.tolerance) << s.name << " worst at " << worst_at;
    }
}

TEST(StdcMath, DecimalText) {
    // The letter d works like e, so 12d1 is 120. An exponent letter without digits makes the whole
    // result 0, as in 3e and 2e+, while another letter merely ends the number, as in 3x. A zero
    // before a huge exponent stays 0 and does not become a NaN.
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"1.5e2", 150.0},
        {"12d1", 120.0},
        {"3e", 0.0},
        {"3x", 3.0},
        {"  -2.25", -2.25},
        {"--+4", 4.0},
        {"1E-2", 0.01},
        {"5D+1", 50.0},
        {".5", 0.5},
        {"-.", 0.0},
        {"abc", 0.0},
        {"", 0.0},
        {"7.", 7.0},
        {"2e+", 0.0},
        {"1e400", HUGE_VAL},
        {"1e-400", 0.0},
        {"0e999999999999", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(kiv_quv_atof(c.text), c.want) << c.text;
    EXPECT_EQ(kiv_quv_atof(nullptr), 0.0);
    // This exponent is too large even for a signed 64-bit integer, so its digits cannot simply be
    // summed up in one; the result must still be the overflow value.
    EXPECT_EQ(kiv_quv_atof("1e99999999999999999999"), HUGE_VAL);
}

}  // namespace
