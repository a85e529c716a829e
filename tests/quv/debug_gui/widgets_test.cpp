// Debug GUI widgets: sliders (power, symmetric ranges, integer write-back), choice boxes,
// buttons, HSV colours and widgets in hidden or collapsed windows.
#include "debug_gui/debug_gui_widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "overlay_fixture.h"

namespace quv_graphics_test {
namespace {

namespace dg = quv::graph::debug_gui;
using quv::math::v2;
using quv::math::v4;

// Window "W" expanded at (135, 544); its first widget line spans local y -20 to -38, x from 1.
constexpr int kLeft = 135 + 1;
// Pointer rows count down from the top of the screen, where the window's local y is 0, so row 30
// is local y -30, inside the widget line.
constexpr int kRowY = 30;

// Each test runs its widgets in one expanded window whose place is known, so pointer positions can
// be computed from kLeft and kRowY. Tests may replace or release the session, which is why it is
// held by pointer.
class WidgetTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        session_ = std::make_unique<dg::Session>();
        // A window seen for the first time starts collapsed, and its widgets then ignore the
        // pointer, so the group is created expanded before the first frame.
        dg::Session::GroupData g("W");
        g.m_collapsed = false;
        session_->create_group("W", g);
    }
    void ReleaseSessions() override { session_.reset(); }

    // One frame of window W around `widget`.
    template <class F>
    void Frame(F widget) {
        session_->do_begin("W", v4(0, 0, 0, 1));
        widget(*session_);
        session_->do_end(false);
    }
    // The x of the slider marker drawn in the frame: a vertical line over the widget line.
    static float MarkerX() {
        auto& imm = dg::get_local()->m_direct_mode;
        // The buffer holds two halves that alternate by frame, so the search begins at this
        // frame's start and covers only the offset() vertices written since.
        const v4* v = static_cast<const v4*>(imm.getVertexArray().Address()) + imm.start();
        // Adding 1 on the left keeps the bound right when nothing was drawn; offset() - 1 would
        // wrap around at zero.
        for (size_t i = 0; i + 1 < imm.offset(); ++i) {
            // The marker is recognised by two successive vertices with equal x, the lower end at
            // -38 first and the upper end at -20 second. Exact comparison works because these
            // heights are whole numbers. A marker emitted from top to bottom would not be found.
            if (v[i].extract_x() == v[i + 1].extract_x() && v[i].extract_y() == -38 &&
                v[i + 1].extract_y() == -20) {
                return v[i].extract_x();
            }
        }
        // Without a marker the result is NAN, which fails every EXPECT_NEAR instead of passing for
        // a position.
        return NAN;
    }

    std::unique_ptr<dg::Session> session_;
};

// The marker and the edit are inverse mappings. With range 0 to 100 and power 3, value 12.5 gives
// the cube root of 0.125, so the marker is at 0.5, and a pointer at 0.5 gives 100 x 0.125 = 12.5.
// A range symmetric about zero applies the power outwards from the middle: at 0.75 the pointer is
// halfway to the right end, so power 2 gives 10 x 0.25 = 2.5.
TEST_F(WidgetTest, FloatSlidersFollowThePointerAndPlaceTheirMarker) {
    const float kWidth = 16 * 9;
    const struct {
        float min, max, power, value;
        float marker;  // 0..1 across the box, before the edit
        float t;       // pointer across the box
        float edited;
    } rows[] = {
        {0, 100, 1, 25, 0.25f, 2.0f, 100},      // dragged past the right end
        {0, 100, 3, 12.5f, 0.5f, 0.5f, 12.5f},  // power 3: the middle is 100 / 8
        {-10, 10, 2, 0, 0.5f, 0.75f, 2.5f},     // symmetric: 10 x 0.5^2
        {-10, 10, 2, -2.5f, 0.25f, 0.25f, -2.5f},
        {5, 5, 1, 5, 0, 0.7f, 5},                   // min = max: marker left, value min
        {0, 1, 0.5f, 0.25f, 0.0625f, 0.25f, 0.5f},  // power below 1
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " power " << r.power);
        float value = r.value;
        // With the button up the slider only draws, so the marker shows the row's untouched value.
        Pointer(0, 0, false);
        Frame([&](dg::Session& s) { s.do_slider("s", value, r.min, r.max, r.power, 16); });
        EXPECT_NEAR(MarkerX(), 1 + r.marker * kWidth, 1e-3);
        // Pressed in the middle, then moved on with the button held: the slider stays edited.
        Pointer(kLeft + 0.5f * kWidth, kRowY, true);
        Frame([&](dg::Session& s) { s.do_slider("s", value, r.min, r.max, r.power, 16); });
        // The press has already set the value for the middle of the box, so it is restored here;
        // otherwise the change reported below would be measured from the wrong start.
        value = r.value;
        // The pointer is now 200 pixels below the line, so the value can follow it only because
        // the slider is still the edit target.
        Pointer(kLeft + r.t * kWidth, kRowY + 200, true);
        bool changed = false;
        Frame(
            [&](dg::Session& s) { changed = s.do_slider("s", value, r.min, r.max, r.power, 16); });
        EXPECT_NEAR(value, r.edited, 1e-4);
        // An edit that lands on the old value reports no change, as in the row where 12.5 stays
        // 12.5.
        EXPECT_EQ(changed, value != r.value);
        Pointer(0, 0, false);
        // A frame with the button up clears the edit target, since the same session serves the
        // next row.
        Frame([](dg::Session&) {});
    }
}

// An int slider works through floats, which hold whole numbers exactly only up to 2^24. 16777217
// is 2^24 + 1 and would come back as 16777216 if an untouched value were written back. At the top,
// 2147483647 rounds up to 2^31, one more than an int can hold, so the result has to be clamped
// before conversion.
TEST_F(WidgetTest, IntSlidersWriteBackOnlyChangesWithinTheIntRange) {
    const struct {
        int value, min, max;
        float t;  // pointer across the box, or < 0 for no edit
        int expected;
    } rows[] = {
        {0, 0, 10, 0.79f, 7},                   // 7.9 truncates
        {3, -1, 0, 0.5f, 0},                    // -0.5 truncates towards zero
        {16777217, 0, 20000000, -1, 16777217},  // untouched: every bit kept
        {0, 0, 2000000000, 1.0f, 2000000000},
        {0, 0, 2147483647, 1.0f, 2147483647},  // 2^31 as float: clamped
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        int value = r.value;
        // A negative t parks the pointer in the screen corner with the button up. Otherwise 144 is
        // the box width, 16 columns of 9 pixels.
        Pointer(r.t < 0 ? 0 : kLeft + r.t * 144, r.t < 0 ? 0 : kRowY, r.t >= 0);
        Frame([&](dg::Session& s) { s.do_slider("i", value, r.min, r.max, 1.0f, 16); });
        EXPECT_EQ(value, r.expected);
        Pointer(0, 0, false);
        Frame([](dg::Session&) {});
    }
    // A range past the floats that an int can hold, as with 1e10.
    int big = 5;
    Pointer(kLeft + 144, kRowY, true);
    Frame([&](dg::Session& s) { s.do_slider("i", big, 0, 2147483647, 1.0f, 16); });
    EXPECT_EQ(big, 2147483647);
}

TEST_F(WidgetTest, SelectBoxesTakeReleasesInsideOnly) {
    // Boxes of 18 pixels, 1 pixel apart, from local x 1: box i spans 1 + 19 i to 19 + 19 i.
    const struct {
        int first, last;
        float x;
        int expected;
        int y;
    } rows[] = {{0, 3, 1 + 19 * 2 + 5, 2, kRowY},
                {0, 3, 1 + 19 * 3 + 17, 3, kRowY},
                {0, 3, 1 + 19 * 2 + 5, 9, kRowY + 12},  // within 5 pixels only: no choice
                {5, 2, 10, 9, kRowY},                   // first > last: no boxes
                {10, 12, 25, 11, kRowY}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.first << ".." << r.last << " at " << r.x);
        // 9 lies outside every range in the table, so finding it afterwards proves that no box was
        // chosen.
        int value = 9;
        Pointer(135 + r.x, r.y, true);
        Frame([&](dg::Session& s) { s.do_select("sel", value, r.first, r.last); });
        // The choice is made on release, so the second frame is the one whose result is checked.
        // In the first row x is 44, inside box 2, which spans 39 to 57. In the last row x is 25,
        // inside box 1, and the value becomes first + 1 = 11.
        Pointer(135 + r.x, r.y, false);
        bool changed = false;
        Frame([&](dg::Session& s) { changed = s.do_select("sel", value, r.first, r.last); });
        EXPECT_EQ(value, r.expected);
        EXPECT_EQ(changed, r.expected != 9);
    }
}

// A click flips one bit and keeps the others: 5 is binary 101, so box 0 leaves 100, which is 4,
// and box 1 gives 111, which is 7. With 34 boxes, box 31 still reaches the top bit, while box 33
// has no bit in a 32-bit value and must change nothing.
TEST_F(WidgetTest, MultipleSelectTogglesBitsAndIgnoresBitsPast31) {
    const struct {
        unsigned value, bits;
        int box;
        unsigned expected;
    } rows[] = {
        {5, 3, 0, 4}, {5, 3, 1, 7}, {1u << 4, 5, 4, 0}, {0, 34, 33, 0}, {0, 34, 31, 1u << 31}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.value << " box " << r.box);
        unsigned value = r.value;
        // The final 9 aims at the middle of an 18-pixel box. Box 33 lands at x 772, still on the
        // screen.
        const float x = 135 + 1 + 19 * r.box + 9;
        Pointer(x, kRowY, true);
        Frame([&](dg::Session& s) { s.do_multiple_select("m", value, r.bits); });
        Pointer(x, kRowY, false);
        Frame([&](dg::Session& s) { s.do_multiple_select("m", value, r.bits); });
        EXPECT_EQ(value, r.expected);
    }
}

// Without flags a button behaves as with BUTTON_PRESS and fires only in the frame where the press
// begins. BUTTON_DOWN fires in each frame while the button is held over it.
TEST_F(WidgetTest, ButtonsFireByTheirFlags) {
    using F = dg::ButtonFlags;
    const struct {
        F flags;
        bool pressed_frame, held_frame;
    } rows[] = {
        {F(), true, false}, {F(dg::BUTTON_PRESS), true, false}, {F(dg::BUTTON_DOWN), true, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.flags.Bits());
        bool fired = false;
        Pointer(kLeft + 5, kRowY, true);
        Frame([&](dg::Session& s) { fired = s.do_button("go", r.flags); });
        EXPECT_EQ(fired, r.pressed_frame);
        Pointer(kLeft + 5, kRowY, true);
        Frame([&](dg::Session& s) { fired = s.do_button("go", r.flags); });
        EXPECT_EQ(fired, r.held_frame);
        // Leaving the button while still holding stops even BUTTON_DOWN.
        Pointer(600, 400, true);
        Frame([&](dg::Session& s) { fired = s.do_button("go", r.flags); });
        EXPECT_FALSE(fired);
        // The release makes the next row's press a new one; with the button still down it would
        // count as held.
        Pointer(0, 0, false);
        Frame([](dg::Session&) {});
    }
}

// Each flag governs one state: BUTTON_NO_DRAW_NORMAL drops the background while the pointer is
// elsewhere, BUTTON_NO_DRAW_FOCUS while it is over the button. Hovering is enough for focus, so
// the mouse button stays up.
TEST_F(WidgetTest, ButtonBackgroundsFollowTheNoDrawFlags) {
    using F = dg::ButtonFlags;
    const struct {
        F flags;
        bool focused;
        bool filled;
    } rows[] = {
        {F(), false, true},
        {F(), true, true},
        {F(dg::BUTTON_NO_DRAW_NORMAL), false, false},
        {F(dg::BUTTON_NO_DRAW_NORMAL), true, true},
        {F(dg::BUTTON_NO_DRAW_FOCUS), false, true},
        {F(dg::BUTTON_NO_DRAW_NORMAL) | dg::BUTTON_NO_DRAW_FOCUS, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.flags.Bits() << " focused " << r.focused);
        Pointer(r.focused ? kLeft + 5 : 600, r.focused ? kRowY : 400, false);
        size_t with = 0, without = 0;
        Frame([&](dg::Session& s) {
            // Both counts are taken within one frame because the offset starts again at zero in
            // the next. The button draws its label and perhaps a background, the text draws the
            // same label alone, so the difference is the background's 4 vertices or none.
            const size_t before = dg::get_local()->m_direct_mode.offset();
            s.do_button("go", r.flags);
            with = dg::get_local()->m_direct_mode.offset() - before;
            const size_t before_text = dg::get_local()->m_direct_mode.offset();
            s.do_text("go");
            without = dg::get_local()->m_direct_mode.offset() - before_text;
        });
        EXPECT_EQ(with - without, r.filled ? 4u : 0u);
    }
}

// Hue is measured in turns from 0 to 1, so green is 1/3 and magenta 5/6. Grey and black have no
// hue of their own and are expected to give hue and saturation 0. Alpha passes through unchanged.
TEST_F(WidgetTest, HsvRoundTrips) {
    const struct {
        v4 rgba;
        v4 hsv;
    } rows[] = {
        {v4(1, 0, 0, 1), v4(0, 1, 1, 1)},        {v4(0, 1, 0, 0.5f), v4(1.0f / 3, 1, 1, 0.5f)},
        {v4(0, 0, 1, 1), v4(2.0f / 3, 1, 1, 1)}, {v4(0.5f, 0.5f, 0.5f, 1), v4(0, 0, 0.5f, 1)},
        {v4(0, 0, 0, 1), v4(0, 0, 0, 1)},        {v4(1, 0, 1, 1), v4(5.0f / 6, 1, 1, 1)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.rgba.extract_x() << "," << r.rgba.extract_y() << ","
                                        << r.rgba.extract_z());
        const quv::graph::hsv_color hsv(r.rgba);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(hsv.m_value.mVec[i], r.hsv.mVec[i], 1e-5) << i;
        const v4 back = hsv.rgba();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(back.mVec[i], r.rgba.mVec[i], 1e-5) << i;
    }
    quv::graph::hsv_color red(v4(1, 0, 0, 1));
    red.m_value.mVec[0] = 1.0f;  // a full turn is red again
    EXPECT_NEAR(red.rgba().extract_x(), 1, 1e-6);
    EXPECT_NEAR(red.rgba().extract_y(), 0, 1e-6);
}

TEST_F(WidgetTest, HiddenAndCollapsedWindowsLeaveValuesAlone) {
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        session_ = std::make_unique<dg::Session>();  // "W" is a new, collapsed window
        session_->hide(hidden);
        bool flag = true;
        float f = 1;
        int i = 2, sel = 1;
        unsigned bits = 1;
        Pointer(600, 400, true);
        Pointer(600, 400, false);
        bool any = false;
        kivTestResetGxmCounters();
        const size_t before = dg::get_local()->m_direct_mode.offset();
        Frame([&](dg::Session& s) {
            // A collapsed window still draws its title in do_begin, so the count starts after it
            // and must not move while the widgets run.
            const size_t after_title = dg::get_local()->m_direct_mode.offset();
            any |= s.do_checkbox("c", flag, false);
            any |= s.do_checkbox("e", flag, true);
            any |= s.do_button("b", dg::ButtonFlags(dg::BUTTON_DOWN));
            any |= s.do_select("s", sel, 0, 3);
            any |= s.do_multiple_select("m", bits, 3);
            any |= s.do_slider("f", f, 0, 10, 1, 16);
            any |= s.do_slider("i", i, 0, 10, 1, 16);
            s.do_text("t");
            s.do_separator();
            s.do_rectangle(quv::math::Bounds2(v2(0, 0), v2(5, 5)), dg::FILL);
            EXPECT_EQ(dg::get_local()->m_direct_mode.offset(), after_title);
        });
        EXPECT_FALSE(any);
        EXPECT_TRUE(flag);
        EXPECT_EQ(f, 1);
        EXPECT_EQ(i, 2);
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(bits, 1u);
        // Only the hidden session draws nothing at all, title included, so only there are the
        // whole frame's draws and offset compared.
        if (hidden) {
            EXPECT_EQ(Counters().draws, 0u);
            EXPECT_EQ(dg::get_local()->m_direct_mode.offset(), before);
        }
    }
}

TEST_F(WidgetTest, VectorSlidersLabelEachComponent) {
    Pointer(0, 0, false);
    // The free functions used below work on g_default_session, so the fixture's own session is
    // released and window "V" is created expanded in the default one.
    session_.reset();
    dg::Session::GroupData g("V");
    g.m_collapsed = false;
    dg::g_default_session.create_group("V", g);
    v4 value(1, 2, 3, 4);
    dg::Begin("V", v4(0, 0, 0, 1));
    dg::Slider4("pos", value, "ab", v4(0, 0, 0, 0), v4(10, 10, 10, 10), 1, 16);
    dg::End();
    // Four slider lines below the title line.
    const auto& w = *dg::g_default_session.groups().find("V")->second;
    // The title and four sliders make five lines of 20 pixels each, 100 in total.
    EXPECT_FLOAT_EQ(w.m_prev_all_bounds.size().extract_y(), 5 * 20);
    // Press on the third component's line: only z follows the pointer.
    Pointer(kLeft + 144, 18 + 2 + 20 * 2 + 10, true);
    dg::Begin("V", v4(0, 0, 0, 1));
    dg::Slider4("pos", value, "", v4(0, 0, 0, 0), v4(10, 10, 10, 10), 1, 16);
    dg::End();
    // The pointer is at row 70, inside the third slider's line from 60 to 78, and at the right end
    // of the box, so z takes its maximum of 10.
    EXPECT_EQ(dg::g_default_session.edited_name(), "pos z");
    EXPECT_FLOAT_EQ(value.extract_x(), 1);
    EXPECT_FLOAT_EQ(value.extract_z(), 10);
    EXPECT_FLOAT_EQ(value.extract_w(), 4);
    // The default session does not belong to the fixture, so a last frame with the button up ends
    // the edit.
    Pointer(0, 0, false);
    dg::Begin("V", v4(0, 0, 0, 1));
    dg::End();
}

}  // namespace
}  // namespace quv_graphics_test
