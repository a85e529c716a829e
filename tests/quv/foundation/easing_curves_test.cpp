/*
 * Checks the easing curves by value, the parameter blocks a Timer prepares for them, and the
 * progress made by ticks. Most tests build a 500 ms timer, which takes 30 ticks at interval 1, and
 * pass its function number and block back into DoFunc. The tick interval is static state that the
 * exponent curve depends on, so the fixture sets it back to 1 after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "misc/timer/timer.h"

using quv::Timer;

namespace {

class EasingCurves : public ::testing::Test {
protected:
    void TearDown() override { Timer::SetCurrTickInterval(1.0f); }

    // Evaluates a curve with the block a 500 ms timer prepares for it.
    static float Eval(int32_t func, float rate, float pre = 0.0f) {
        Timer timer(500, func);
        // The number and block are read back from the timer because it may replace what it was
        // given, as it does for a refused Bezier block.
        return timer.DoFunc(rate, timer.GetFuncX(), pre, timer.m_param_x);
    }
};

TEST_F(EasingCurves, ValuesInsideThePass) {
    struct Case {
        int32_t func;
        float rate;
        float expected;
    };
    // Some rows can be worked by hand: QUAD_OUT at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // QUAD_INOUT at 0.25 is half of QUAD_IN at 0.5, so 0.125. Values may leave the range 0 to 1
    // inside the pass: the back and elastic curves dip below 0, and custom elastic reaches 1.8.
    const Case cases[] = {
        {Timer::FUNC_LINEAR, 0.25f, 0.25f},
        {Timer::FUNC_SLOWDOWN, 0.25f, 0.5f},
        {Timer::FUNC_FASTUP, 0.5f, 0.25f},
        {Timer::FUNC_ANGULAR, 0.5f, 0.5f},
        {Timer::FUNC_SWING, 0.5f, 0.5f},
        {Timer::FUNC_SWING, 0.25f, 0.1464466f},
        {Timer::FUNC_QUAD_IN, 0.5f, 0.25f},
        {Timer::FUNC_CUBIC_IN, 0.5f, 0.125f},
        {Timer::FUNC_QUART_IN, 0.5f, 0.0625f},
        {Timer::FUNC_QUINT_IN, 0.5f, 0.03125f},
        {Timer::FUNC_SINE_IN, 0.5f, 0.2928932f},
        {Timer::FUNC_EXPO_IN, 0.5f, 0.03125f},
        {Timer::FUNC_CIRQ_IN, 0.5f, 0.1339746f},
        {Timer::FUNC_BACK_IN, 0.5f, -0.0876975f},
        {Timer::FUNC_ELASTIC_IN, 0.5f, -0.015625f},
        {Timer::FUNC_BOUNCE_IN, 0.5f, 0.234375f},
        {Timer::FUNC_QUAD_OUT, 0.25f, 0.4375f},
        {Timer::FUNC_CUBIC_OUT, 0.5f, 0.875f},
        {Timer::FUNC_BOUNCE_OUT, 0.5f, 0.765625f},
        {Timer::FUNC_QUAD_INOUT, 0.5f, 0.5f},
        {Timer::FUNC_QUAD_INOUT, 0.25f, 0.125f},
        {Timer::FUNC_QUAD_INOUT, 0.75f, 0.875f},
        {Timer::FUNC_CUBIC_INOUT, 0.25f, 0.0625f},
        // Custom families with their default blocks.
        {Timer::FUNC_CUSTOM_EXPO_IN, 0.5f, 0.8221720f},
        {Timer::FUNC_CUSTOM_EXPO_OUT, 0.5f, 1.0f - 0.8221720f},
        {Timer::FUNC_CUSTOM_PARABOLIC_IN, 0.15f, -0.08f},
        {Timer::FUNC_CUSTOM_PARABOLIC_IN, 0.5f, 0.1031142f},
        {Timer::FUNC_CUSTOM_PARABOLIC_INOUT, 0.25f, 0.1031142f * 0.5f},
        {Timer::FUNC_CUSTOM_PARABOLIC_OUTIN, 0.75f, 0.5f + 0.1031142f * 0.5f},
        {Timer::FUNC_CUSTOM_ELASTIC_OUT, 0.2147574f * 0.5f, 0.9f},
        {Timer::FUNC_CUSTOM_ELASTIC_OUT, 0.2147574f, 1.8f},
        {Timer::FUNC_CUSTOM_ELASTIC_IN, 1.0f - 0.2147574f, 1.0f - 1.8f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Eval(c.func, c.rate), c.expected, 2e-4f)
            << "curve " << c.func << " at " << c.rate;
}

TEST_F(EasingCurves, EveryNumberClampsOutsideThePass) {
    // The range takes in numbers that belong to no curve. At rate 1 the result must be exactly 1
    // even when the previous value is 0.3, which matters for curves that build on that value.
    for (int32_t func = -1; func <= 60; ++func) {
        EXPECT_EQ(Eval(func, 1.2f), 1.0f) << func;
        EXPECT_EQ(Eval(func, -0.1f), 0.0f) << func;
        EXPECT_EQ(Eval(func, 1.0f, 0.3f), 1.0f) << func;
    }
}

TEST_F(EasingCurves, UnknownNumbersAndCustomBounceAreLinear) {
    for (int32_t func : {45, 46, 47, 48, 53, 60, -1}) {
        Timer timer(500, func);
        EXPECT_NEAR(timer.DoFunc(0.3f, timer.GetFuncX(), 0.0f, timer.m_param_x), 0.3f, 1e-6f)
            << func;
        // One tick of a 30-tick linear pass gives 1/30.
        timer.DoTick();
        EXPECT_NEAR(timer.GetValue(), 1.0f / 30.0f, 1e-5f) << func;
    }
    // Custom bounce still carries its two-value block.
    Timer bounce(500, Timer::FUNC_CUSTOM_BOUNCE_OUT);
    ASSERT_NE(bounce.m_param_x, nullptr);
    EXPECT_EQ(bounce.m_param_x_num, 2u);
    EXPECT_EQ(bounce.m_param_x[0], 0.7f);
    EXPECT_EQ(bounce.m_param_x[1], 5.0f);
}

TEST_F(EasingCurves, BezierBlocksAreCheckedAtTheStartOfTheCurve) {
    // The block holds x1, y1, x2, y2 of the two inner control points. Here x(u) = 0.75u - 0.75u^2
    // + u^3, which is zero only at u = 0, so the curve is kept.
    const float accepted[4] = {0.25f, 0.1f, 0.25f, 1.0f};
    Timer timer(500, Timer::FUNC_BEZIER_3D, Timer::REPEAT_NONE, -1, accepted);
    EXPECT_EQ(timer.GetFuncX(), static_cast<int32_t>(Timer::FUNC_BEZIER_3D));
    EXPECT_NEAR(timer.DoFunc(0.5f, Timer::FUNC_BEZIER_3D, 0.0f, timer.m_param_x), 0.80f, 0.01f);

    // x(u) that turns back has three real solutions at the start: the axis becomes linear.
    const float rejected[4] = {0.1f, 0.0f, 2.0f, 1.0f};
    // Now x(u) = 0.3u + 5.4u^2 - 4.7u^3, which is zero at u = 0 and near -0.05 and 1.20. The
    // refusal changes the function number to linear and zeroes the block, but the block itself
    // stays in place.
    timer.SetFuncX(Timer::FUNC_BEZIER_3D, rejected);
    EXPECT_EQ(timer.GetFuncX(), static_cast<int32_t>(Timer::FUNC_LINEAR));
    ASSERT_NE(timer.m_param_x, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(timer.m_param_x[i], 0.0f);
    EXPECT_EQ(Timer::Cbrt(-8.0f), -Timer::Cbrt(8.0f));
    EXPECT_NEAR(Timer::Cbrt(8.0f), 2.0f, 1e-4f);
}

TEST_F(EasingCurves, ExponentApproachesByTicks) {
    Timer timer(500, Timer::FUNC_EXPONENT);
    ASSERT_NE(timer.m_param_x, nullptr);
    // The divisor is 3.775 + 3.038 = 6.813, so each step covers about 0.1468 of the distance left
    // to 1.
    const float factor = 1.0f / (3.775f + 14 * 0.217f);  // n = 29
    EXPECT_FLOAT_EQ(timer.m_param_x[0], factor);
    // From 0.2 one step gives 0.2 + 0.8 * 0.1468 = 0.3174, then the small factor 1.0001 lifts it
    // slightly.
    auto step = [&](float v) { return (v + (1.0f - v) * factor) * 1.0001f; };

    struct Case {
        float interval;
        float expected;
    };
    const float two = step(step(0.2f));
    // Whole ticks each run a full step, and a large enough remainder adds its share of the next
    // one: interval 2.5 takes two steps and then half the gain of a third.
    const Case cases[] = {
        {1.0f, step(0.2f)},
        {2.04f, two},  // the remainder 0.04 is ignored
        {2.5f, two + ((two + (1.0f - two) * factor) * 1.0001f - two) * 0.5f},
    };
    for (const Case& c : cases) {
        Timer::SetCurrTickInterval(c.interval);
        // The expected values come from the previous value 0.2 and the interval alone; the rate
        // only has to lie inside the pass.
        EXPECT_NEAR(timer.DoFunc(0.5f, Timer::FUNC_EXPONENT, 0.2f, timer.m_param_x), c.expected,
                    1e-6f)
            << c.interval;
    }
    // The table's short passes, and a one-tick pass.
    EXPECT_FLOAT_EQ(Timer(100, Timer::FUNC_EXPONENT).m_param_x[0], 1.0f / 1.655f);  // n = 5
    EXPECT_FLOAT_EQ(Timer(0, Timer::FUNC_EXPONENT).m_param_x[0], 1.0f / 1.005f);    // n = 1

    // A whole pass still ends at exactly 1.
    Timer::SetCurrTickInterval(1.0f);
    // The loop above left the interval at 2.5; it has to be 1 again for 30 ticks to mean one pass.
    Timer pass(500, Timer::FUNC_EXPONENT);
    for (int i = 0; i < 30; ++i) pass.DoTick();
    EXPECT_EQ(pass.GetValue(), 1.0f);
}

TEST_F(EasingCurves, CustomElasticBlocksAreClamped) {
    struct Case {
        float ratio, count;
        float clamped_ratio, normaliser;
    };
    // The third slot receives (1 - ratio) / (1 - ratio^count). A ratio above 1 is cut to 1, where
    // that formula would divide zero by zero, so 0 is stored instead. A ratio below the range
    // becomes 0.01, and a count below 1 forces ratio 1 and normaliser 0.
    const Case cases[] = {
        {0.8f, 12.0f, 0.8f, 0.2f / (1.0f - std::pow(0.8f, 12.0f))},
        {1.5f, 4.0f, 1.0f, 0.0f},
        {-0.5f, 2.0f, 0.01f, 0.99f / (1.0f - 0.0001f)},
        {0.5f, 0.5f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // The check rewrites the block in place; the last two slots start at 0 and leave room for
        // derived values.
        float block[4] = {c.ratio, c.count, 0.0f, 0.0f};
        EXPECT_EQ(Timer::check_custom_elastic_param(block), 0);
        EXPECT_FLOAT_EQ(block[0], c.clamped_ratio) << c.ratio;
        EXPECT_NEAR(block[2], c.normaliser, 1e-4f) << c.ratio;
        EXPECT_EQ(block[1], c.count);
    }

    // Equal swings (ratio 1) between 0 and 2, the last ending at 1.
    const float equal[2] = {1.0f, 4.0f};
    Timer timer(500, Timer::FUNC_CUSTOM_ELASTIC_OUT, Timer::REPEAT_NONE, -1, equal);
    // The lambda reads timer.m_param_x on each call, so it also sees the block that SetFuncX
    // installs further down.
    auto at = [&](float t) {
        return timer.DoFunc(t, Timer::FUNC_CUSTOM_ELASTIC_OUT, 0.0f, timer.m_param_x);
    };
    // Four swings give each a quarter of the pass: up from 0 to 2 at 0.25, through 1 halfway at
    // 0.125, and back to 0 at 0.5.
    EXPECT_NEAR(at(0.125f), 1.0f, 1e-4f);
    EXPECT_NEAR(at(0.25f), 2.0f, 1e-4f);
    EXPECT_NEAR(at(0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(at(0.999f), 1.0f, 1e-3f);

    // A count below 1 keeps the value at 0 until the end.
    const float none[2] = {0.5f, 0.5f};
    timer.SetFuncX(Timer::FUNC_CUSTOM_ELASTIC_OUT, none);
    EXPECT_EQ(at(0.7f), 0.0f);
    EXPECT_EQ(at(1.0f), 1.0f);
}

}  // namespace
