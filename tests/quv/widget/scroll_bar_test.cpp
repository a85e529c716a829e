// The scroll bar: clamping (NaN as 0), the slider's length and place on both axes, the
// minimum length with its enlarged range and cap, the slider's thickness, refused arguments,
// and the placement at once that every setter repeats over what the slider shows.
#include <gtest/gtest.h>

#include <cmath>

#include "misc/timer/timer.h"
#include "widget/w_scroll_bar.h"

namespace quv_widget_test {
namespace {

using quv::math::v4;
using quv::ui::ScrollBar;
using quv::ui::Widget;

struct Bar : ScrollBar {
    explicit Bar(v4 size) : ScrollBar(nullptr, nullptr) { SetSize(size); }
    Widget* Slider() { return m_partsList[PARTS_SLIDER]; }
    v4 SliderPos() { return Slider()->GetPos(GET_CURRENT, nullptr, v4(0, 0, 0, 0)); }
    v4 SliderSize() { return Slider()->GetSize(GET_CURRENT); }
    float MaxAdjust() const { return m_maxAdjust; }
    float NormValue() const { return m_normValue; }
};

TEST(ScrollBar, ValuesAreClampedIntoTheScrollRange) {
    struct Row {
        float max, visible, value, stored, stored_visible;
    } rows[] = {
        {100, 100, 0, 0, 100},       {1000, 100, 450, 450, 100}, {1000, 100, -5, 0, 100},
        {1000, 100, 2000, 900, 100}, {1000, 100, NAN, 0, 100},   {300, 500, 50, 0, 300},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Bar bar(v4(8, 200, 0, 0));
        bar.SetMaxValue(row.max);
        bar.SetVisibleAmount(row.visible);
        bar.SetValue(row.value, false);
        EXPECT_EQ(bar.GetValue(), row.stored);
    }
}

TEST(ScrollBar, SliderLengthAndPlaceOnBothAxes) {
    Bar vertical(v4(8, 200, 0, 0));
    vertical.SetMaxValue(1000);
    vertical.SetVisibleAmount(100);
    vertical.SetValue(450, false);
    EXPECT_FLOAT_EQ(vertical.SliderSize().at(1), 20.0f);
    EXPECT_FLOAT_EQ(vertical.SliderSize().at(0), 8.0f);  // a zero thickness takes the bar's
    EXPECT_NEAR(vertical.SliderPos().at(1), 0.0f, 1e-4f);
    vertical.SetValue(0, false);
    EXPECT_FLOAT_EQ(vertical.SliderPos().at(1), 90.0f);  // top edge at the bar's top
    vertical.SetSliderSize(v4(4, 0, 0, 0));
    EXPECT_FLOAT_EQ(vertical.SliderSize().at(0), 4.0f);

    Bar horizontal(v4(200, 8, 0, 0));
    ASSERT_EQ(horizontal.SetScrollType(ScrollBar::SCROLL_TYPE_HORIZONTAL), 0);
    horizontal.SetMaxValue(1000);
    horizontal.SetVisibleAmount(100);
    horizontal.SetValue(900, false);
    EXPECT_FLOAT_EQ(horizontal.SliderSize().at(0), 20.0f);
    EXPECT_FLOAT_EQ(horizontal.SliderPos().at(0), 90.0f);  // right edge at the bar's end
}

TEST(ScrollBar, MinimumLengthEnlargesTheRangeAndIsCappedAtHalf) {
    struct Row {
        float height, min_size, slider, max_adjust;
    } rows[] = {{200, 40, 40, 1125}, {200, 150, 100, 1800}, {0.5f, 40, 0.05f, 1000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.min_size + row.height);
        Bar bar(v4(8, row.height, 0, 0));
        bar.SetMaxValue(1000);
        bar.SetVisibleAmount(100);
        bar.SetSliderMinSize(row.min_size);
        EXPECT_NEAR(bar.SliderSize().at(1), row.slider, 1e-3f);
        EXPECT_FLOAT_EQ(bar.MaxAdjust(), row.max_adjust);
    }
    Bar bar(v4(8, 200, 0, 0));
    bar.SetMaxValue(1000);
    bar.SetVisibleAmount(100);
    bar.SetSliderMinSize(40);
    bar.SetValue(900, false);
    EXPECT_FLOAT_EQ(bar.NormValue(), 0.8f);
    EXPECT_NEAR(bar.SliderPos().at(1), -80.0f, 1e-3f);  // against the bottom edge
}

TEST(ScrollBar, RefusedArgumentsKeepTheOldValues) {
    Bar bar(v4(8, 200, 0, 0));
    bar.SetMaxValue(500);
    for (float bad : {0.0f, -1.0f, NAN}) {
        EXPECT_EQ(bar.SetMaxValue(bad), ScrollBar::kInvalidArg);
        EXPECT_EQ(bar.SetVisibleAmount(bad), ScrollBar::kInvalidArg);
        EXPECT_EQ(bar.SetSliderAnim(bad, 0), ScrollBar::kInvalidArg);
    }
    EXPECT_EQ(bar.SetScrollType(static_cast<ScrollBar::ScrollType>(2)), ScrollBar::kInvalidArg);
    EXPECT_EQ(bar.SetMaxValue(250), 0);  // the int form reaches the float one
    EXPECT_EQ(bar.GetScrollType(), ScrollBar::SCROLL_TYPE_VERTICAL);
    EXPECT_EQ(bar.SetObjColor(v4(1, 0, 0, 1), 2), -1);
    EXPECT_EQ(bar.SetObjColor(v4(1, 0, 0, 1), ScrollBar::OBJ_SLIDER), 0);
}

TEST(ScrollBar, AnimatedMovesAreCutOffByTheNextOne) {
    Bar bar(v4(8, 200, 0, 0));
    bar.SetMaxValue(1000);
    bar.SetVisibleAmount(100);
    bar.SetValue(900, true);
    for (int i = 0; i < 4; ++i) bar.OnUpdate();
    const float midway = bar.SliderPos().at(1);
    EXPECT_LT(midway, 90.0f);
    EXPECT_GT(midway, -90.0f);
    bar.SetValue(0, true);
    for (int i = 0; i < 12; ++i) bar.OnUpdate();
    EXPECT_FLOAT_EQ(bar.SliderPos().at(1), 90.0f);
}

// A setter that leaves the range as it is still places the slider at once: a hand-made move or
// a running animation of the slider gives way to it.
TEST(ScrollBar, UnchangedRangePlacesTheSliderAgain) {
    struct Row {
        const char* name;
        void (*disturb)(Widget* slider);
    } rows[] = {
        {"moved", [](Widget* s) { s->SetPos(v4(0, 5, 0, 0)); }},
        {"resized", [](Widget* s) { s->SetSize(v4(8, 60, 0, 0)); }},
        {"growing",
         [](Widget* s) {
             s->SetSize(v4(8, 60, 0, 0), new quv::Timer(150.0f, quv::Timer::FUNC_LINEAR,
                                                        quv::Timer::REPEAT_NONE, -1));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bar bar(v4(8, 200, 0, 0));
        bar.SetMaxValue(1000);
        bar.SetVisibleAmount(100);
        row.disturb(bar.Slider());
        bar.SetMaxValue(1000);
        for (int i = 0; i < 12; ++i) bar.OnUpdate();
        EXPECT_FLOAT_EQ(bar.SliderPos().at(1), 90.0f);
        EXPECT_FLOAT_EQ(bar.SliderSize().at(1), 20.0f);
    }
}

}  // namespace
}  // namespace quv_widget_test
