// The eased scroll value: snap, settle, clamp, and velocities asked before the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Frontend/WidgetAutoRangedValue.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(ScrollValueTest, SnapRuleLandsNearWholeRowsOnly) {
    const struct {
        const char* name;
        float value, velocity, expectValue, expectVelocity;
    } rows[] = {
        {"just above a row", 3.0004f, 0.001f, 3.0f, 0.0f},
        {"just below a row", 2.9996f, -0.001f, 3.0f, 0.0f},
        {"far from a row", 3.1f, 0.001f, 3.1f + 0.001f * kFrame, 0.001f * 0.95f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WidgetAutoRangedValue v;
        v.Configure(-10, 10, row.value);
        v.SetVelocity(row.velocity);
        v.MaintainFocusIndex(kFrame);
        // One step moves the value by velocity × dt first; 0.001/60 stays inside the snap band.
        EXPECT_NEAR(v.GetValue(), row.expectValue, 1e-5f);
        EXPECT_NEAR(v.GetVelocity(), row.expectVelocity, 1e-7f);
    }
}

TEST(ScrollValueTest, SettleRuleReaimsAtTheNearestRowOnceItsTimerRunsOut) {
    WidgetAutoRangedValue v;
    v.Configure(-10, 10, 3.3f);
    v.decay = 1.0f;  // keep the speed inside the settle band
    v.SetVelocity(0.2f);
    int frames = 0;
    while (v.GetVelocity() > 0 && frames < 100) {
        v.MaintainFocusIndex(kFrame);
        ++frames;
    }
    EXPECT_LT(v.GetVelocity(), 0.0f) << "aimed back at row 3";
    EXPECT_NEAR(frames * kFrame, 0.5f, 2 * kFrame) << "only after the half-second settle delay";
}

TEST(ScrollValueTest, RangeClampsAndStops) {
    WidgetAutoRangedValue v;
    v.Configure(5, -1, 100);
    EXPECT_EQ(v.GetRangeMin(), -1);
    EXPECT_EQ(v.GetRangeMax(), 5);
    EXPECT_EQ(v.GetValue(), 5);
    v.SetVelocity(600);
    v.MaintainFocusIndex(kFrame);
    EXPECT_EQ(v.GetValue(), 5);
    EXPECT_EQ(v.GetVelocity(), 0);
    v.SetVelocity(-6000);
    EXPECT_EQ(v.MaintainFocusIndex(kFrame), -1);
}

// Before the first frame too, and after a stalled one: the velocity to a row is that of nominal
// frames, which every frame's motion is counted in.
TEST(ScrollValueTest, VelocityToARowIsTheSameAfterAnyFrame) {
    WidgetAutoRangedValue fresh;
    fresh.Configure(0, 10, 4);
    const float v = fresh.GetVelocityToFocusIndex(5);
    ASSERT_TRUE(std::isfinite(v));
    for (float frame : {kFrame, 0.0f, 0.5f}) {
        WidgetAutoRangedValue measured;
        measured.Configure(0, 10, 4);
        measured.MaintainFocusIndex(frame);
        EXPECT_FLOAT_EQ(v, measured.GetVelocityToFocusIndex(5)) << frame;
    }
    EXPECT_LT(fresh.GetVelocityToFocusIndex(3), 0);
    EXPECT_EQ(fresh.GetVelocityToFocusIndex(4), 0);
    fresh.decay = 1.0f;  // a decay that never grows the speed still ends the walk
    EXPECT_TRUE(std::isfinite(fresh.GetVelocityToFocusIndex(9)));
}

// A glide's place at a moment is the same whether that time passed in sixtieths, in slow frames or
// in one stalled frame, and it never passes its row: a stall used to carry it rows beyond.
TEST(ScrollValueTest, AGlideTakesThePathOfItsTimeWhateverTheFrames) {
    const struct {
        const char* name;
        float frame;
        int frames;
    } cases[] = {{"sixtieths", kFrame, 24}, {"slow frames", 0.05f, 8}, {"one stall", 0.4f, 1}};
    float nominal = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetAutoRangedValue v;
        v.Configure(-1, 1, -1);
        v.GlideToRow(0, 0.95f);
        for (int i = 0; i < c.frames; ++i) v.MaintainFocusIndex(c.frame);
        if (c.frame == kFrame) nominal = v.GetValue();
        EXPECT_NEAR(v.GetValue(), nominal, 1e-4f);
        EXPECT_LT(v.GetValue(), 0.0f);
        for (int i = 0; i < 300 && v.GetVelocity() != 0; ++i) v.MaintainFocusIndex(kFrame);
        EXPECT_EQ(v.GetVelocity(), 0);
        EXPECT_FLOAT_EQ(v.GetValue(), 0.0f);
    }
}

// Either way, and onto the lowest value too (the first row of a carousel whose focus slot is
// the second, which the value reaches from above on the negative side).
TEST(ScrollValueTest, PressGlidesOneRowAndComesToRestOnIt) {
    const struct { float from, to; } rows[] = {{4, 5}, {4, 3}, {0, -1}, {-1, 0}, {1, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        WidgetAutoRangedValue v;
        v.Configure(-1, 18, row.from);
        v.MaintainFocusIndex(kFrame);
        v.SetVelocity(v.GetVelocityToFocusIndex(row.to) * 0.95f);
        for (int i = 0; i < 300 && v.GetVelocity() != 0; ++i) v.MaintainFocusIndex(kFrame);
        EXPECT_EQ(v.GetVelocity(), 0);
        EXPECT_FLOAT_EQ(v.GetValue(), row.to);
        EXPECT_EQ(v.GetFocusIndex(), static_cast<int>(row.to));
    }
}

}  // namespace
