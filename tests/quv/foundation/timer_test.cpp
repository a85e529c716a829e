#include <gtest/gtest.h>

#include <vector>

#include "misc/timer/timer.h"

using quv::Timer;
using quv::Timer2D;
using quv::Timer3D;

namespace {

// The tick clock is process-wide: every test leaves the interval at one tick.
class TimerTest : public ::testing::Test {
protected:
    void TearDown() override { Timer::SetCurrTickInterval(1.0f); }
};

constexpr float kTick = 1.0f / 60.0f;

// Ticks until the timer finishes; returns the number of ticks (bounded).
int TicksToFinish(Timer& timer) {
    int ticks = 0;
    while (!timer.IsFinished() && ticks < 10000) {
        timer.DoTick();
        ++ticks;
    }
    return ticks;
}

TEST_F(TimerTest, DurationsBecomeWholeTicksAndEndExactlyAtOne) {
    struct Case {
        float total_ms;
        int ticks;
    };
    const Case cases[] = {{500, 30}, {0, 1},     {10, 1},    {16.6f, 1},
                          {250, 15}, {1000, 60}, {1500, 90}, {12000, 720}};
    for (const Case& c : cases) {
        Timer timer(c.total_ms);
        EXPECT_EQ(timer.GetState(), Timer::STATE_STANDBY);
        for (int i = 1; i < c.ticks; ++i) {
            timer.DoTick();
            ASSERT_EQ(timer.GetState(), Timer::STATE_ACTIVE) << c.total_ms << " tick " << i;
            ASSERT_FALSE(timer.IsFinished());
        }
        timer.DoTick();
        EXPECT_EQ(timer.GetState(), Timer::STATE_FINISHED) << c.total_ms;
        EXPECT_TRUE(timer.IsFinished()) << c.total_ms;
        EXPECT_EQ(timer.GetValue(), 1.0f) << c.total_ms;
        EXPECT_NEAR(timer.GetTotalTime(), c.ticks * kTick * 1000.0f, 0.02f) << c.total_ms;
    }
}

TEST_F(TimerTest, AFinishedTimerStaysAtItsEnd) {
    Timer timer(500);
    TicksToFinish(timer);
    float step_rate = kTick / (timer.GetTotalTime() * 0.001f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(timer.DoTick(), 1.0f + step_rate, 1e-5f);
        EXPECT_EQ(timer.GetValue(), 1.0f);
        EXPECT_FLOAT_EQ(timer.GetTime(), timer.GetTotalTime());
        EXPECT_TRUE(timer.IsFinished());
    }
}

TEST_F(TimerTest, FractionalIntervalAdvancesByPartsOfTicks) {
    Timer::SetCurrTickInterval(2.5f);
    EXPECT_EQ(Timer::GetCurrTickInterval(), 2.5f);
    Timer timer(500);
    timer.DoTick();
    EXPECT_NEAR(timer.GetTime(), 2.5f * kTick * 1000.0f, 1e-3f);
    EXPECT_EQ(TicksToFinish(timer) + 1, 12);  // 30 ticks in steps of 2.5
}

TEST_F(TimerTest, TimeReadsZeroBeforeTheFirstTick) {
    Timer timer(500);
    timer.SetTime(200);
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_EQ(timer.GetTimeNormal(), 0.0f);
    timer.DoTick();
    EXPECT_NEAR(timer.GetTime(), 200.0f + kTick * 1000.0f, 1e-3f);
}

TEST_F(TimerTest, LoopRunsItsPassesEachWithAFirstTick) {
    Timer timer(50, Timer::FUNC_LINEAR, Timer::REPEAT_LOOP, 3);  // 3 ticks a pass
    std::vector<int> first_ticks;
    for (int tick = 1; tick <= 9; ++tick) {
        timer.DoTick();
        if (timer.IsFirstTick()) first_ticks.push_back(tick);
        EXPECT_EQ(timer.IsFinished(), tick == 9) << tick;
    }
    EXPECT_EQ(first_ticks, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(timer.GetRepeat(), static_cast<int32_t>(Timer::REPEAT_NONE));
    EXPECT_EQ(timer.GetValue(), 1.0f);
}

TEST_F(TimerTest, RoundRunsForwardThenBack) {
    struct Case {
        int32_t count;
        std::vector<float> values;  // after each tick
        size_t finish_tick;         // 0: never
    };
    const float third = 1.0f / 3.0f;
    const Case cases[] = {
        // Without end: up, down, up again.
        {-1, {third, 2 * third, 1, 2 * third, third, 0, third, 2 * third, 1, 2 * third}, 0},
        // One forward and one backward half; it then rests at 0.
        {2, {third, 2 * third, 1, 2 * third, third, 0, 0, 0}, 6},
        // 0 and 1 run a single forward pass.
        {1, {third, 2 * third, 1, 1}, 3},
        {0, {third, 2 * third, 1, 1}, 3},
    };
    for (const Case& c : cases) {
        Timer timer(50, Timer::FUNC_LINEAR, Timer::REPEAT_ROUND, c.count);
        for (size_t i = 0; i < c.values.size(); ++i) {
            timer.DoTick();
            EXPECT_NEAR(timer.GetValue(), c.values[i], 1e-4f)
                << "count " << c.count << " tick " << i + 1;
            EXPECT_EQ(timer.IsFinished(), c.finish_tick != 0 && i + 1 >= c.finish_tick)
                << "count " << c.count << " tick " << i + 1;
        }
        if (c.finish_tick) {
            EXPECT_EQ(timer.GetRepeat(), static_cast<int32_t>(Timer::REPEAT_NONE));
        }
    }
}

TEST_F(TimerTest, ResetAndFinishJumpToTheEnds) {
    Timer timer(500, Timer::FUNC_QUAD_IN);
    timer.DoTick();
    timer.DoFinish();
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_EQ(timer.GetValue(), 1.0f);
    timer.ResetTimer();
    EXPECT_EQ(timer.GetState(), Timer::STATE_STANDBY);
    EXPECT_EQ(timer.GetValue(), 0.0f);
    EXPECT_EQ(TicksToFinish(timer), 30);
}

TEST_F(TimerTest, FurtherAxesFollowXOutsideAnActivePass) {
    Timer2D timer(50, Timer::FUNC_LINEAR, Timer::FUNC_QUAD_IN);
    EXPECT_TRUE(timer.Is2D());
    timer.DoTick();
    EXPECT_NEAR(timer.GetValueX(), 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(timer.GetValueY(), 1.0f / 9.0f, 1e-5f);
    quv::math::v4 v = timer.GetValueV4();
    EXPECT_EQ(v.at(0), timer.GetValueX());
    EXPECT_EQ(v.at(1), timer.GetValueY());
    EXPECT_EQ(v.at(2), timer.GetValueX());
    timer.DoTick();
    timer.DoTick();
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_EQ(timer.GetValueY(), timer.GetValueX());

    Timer3D timer3(50, Timer::FUNC_LINEAR, Timer::FUNC_QUAD_IN, Timer::FUNC_CUBIC_IN);
    EXPECT_TRUE(timer3.Is3D());
    timer3.DoTick();
    v = timer3.GetValueV4();
    EXPECT_NEAR(v.at(1), 1.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(v.at(2), 1.0f / 27.0f, 1e-5f);
    EXPECT_EQ(v.at(3), v.at(0));
    timer3.ResetTimer();
    EXPECT_EQ(timer3.GetValueZ(), 0.0f);
}

TEST_F(TimerTest, ACopyHasItsOwnParameterBlockAndIsPlain) {
    Timer* original = new Timer(500, Timer::FUNC_CUSTOM_ELASTIC_OUT);
    Timer reference(500, Timer::FUNC_CUSTOM_ELASTIC_OUT);
    original->DoTick();
    reference.DoTick();
    Timer copy(*original);
    delete original;  // the copy must not share its block
    for (int i = 0; i < 29; ++i) {
        copy.DoTick();
        reference.DoTick();
        ASSERT_EQ(copy.GetValue(), reference.GetValue()) << i;
    }
    EXPECT_TRUE(copy.IsFinished());

    Timer2D moving(1500, Timer::FUNC_LINEAR, Timer::FUNC_SLOWDOWN);
    Timer plain(moving);
    EXPECT_FALSE(plain.Is2D());
    EXPECT_EQ(plain.GetValueV4().at(1), plain.GetValueX());

    // Assignment copies the X axis and clock; the target keeps its own kind.
    Timer& as_base = moving;
    as_base = reference;
    EXPECT_TRUE(moving.Is2D());
    EXPECT_EQ(moving.GetFuncX(), static_cast<int32_t>(Timer::FUNC_CUSTOM_ELASTIC_OUT));
    Timer self(500, Timer::FUNC_BEZIER_3D);
    self = self;
    self.DoTick();
}

}  // namespace
