// Touch gestures through the UI touch listener on the host's front panel (10 px per mm):
// tap, double tap, tap-out, long press, region tracking, mochi, drag and pinch.
#include <gtest/gtest.h>

#include <string>

#include "env_fixture.h"
#include "widget/core/touch_drag_pinch_listener.h"
#include "widget/core/touch_region_listener.h"
#include "widget/core/touch_tap_listener.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"

namespace {

using quv::inputdevice::GestureListener;
using quv::inputdevice::GestureListenerPtr;
using quv::ui::Environment;
using quv::ui::Event;
using Script = std::initializer_list<std::pair<int, const char*>>;

// Plays scripted touches on the front panel and checks which gesture events come out, on which
// frame and with which data. A test attaches a gesture listener to a touch slot, Run steps the
// frames and writes the events into one string, and that string is compared with the expected one.
// A listener stays on its slot from one Run to the next until it ends or is detached, so the table
// tests see to it that the slot is free before the next case. The velocity and parameter tests
// call the listener classes directly, without frames.
class TouchGestureTest : public quv_ui_test::EnvFixture {
protected:
    quv::ui::UITouchListener* Touch() {
        return static_cast<quv::ui::UITouchListener*>(env->m_touch_front_listener.get());
    }
    template <class L>
    L* Attach(uint32_t slot, L* l, int prio) {
        // The widget is the listener's user data and so the target that Run expects on each
        // gesture event. It is entered in the user data list here, and TearDown takes it out
        // again.
        l->m_user_data = &widget;
        GestureListener::IncrUserDataList(&widget);
        // The smart pointer takes over the new listener. The raw pointer is returned so that a
        // test can set parameters before frames run; afterwards the tests look the listener up in
        // its slot instead.
        EXPECT_EQ(Touch()->AttachGestureListener(slot, prio, GestureListenerPtr(l)), 0);
        return l;
    }
    // "frame:code:d0:d1:d2" for every gesture event; plain touch events as "frame:touch".
    std::string Run(Script script, int frames, bool with_touch = false) {
        std::string out;
        // The iterator moves forward only, so script entries must be in frame order and below the
        // frame count. An entry whose frame has already gone by would never be sent and would hold
        // back those after it.
        auto it = script.begin();
        for (int f = 0; f < frames; ++f) {
            while (it != script.end() && it->first == f) EXPECT_EQ(kivTestInput((it++)->second), 0);
            // The frame runs after its input is sent, so a lift scripted for frame 2 can show its
            // tap as "2:...".
            for (const Event& e : Frame()) {
                std::string word;
                if (e.GetType() & quv::ui::EV_GESTURE_ALL) {
                    EXPECT_EQ(e.target, &widget);
                    char buf[64];
                    // The code is printed in hexadecimal and the data in decimal:
                    // "2:104:130:110:1" is event 0x104 on frame 2 with data 130, 110 and 1.
                    snprintf(buf, sizeof buf, "%d:%x:%d:%d:%d", f, e.GetType(), e.data[0],
                             e.data[1], e.data[2]);
                    word = buf;
                } else if (with_touch) {
                    word = std::to_string(f) + ":touch";
                }
                if (!word.empty()) out += (out.empty() ? "" : " ") + word;
            }
        }
        return out;
    }
    void TearDown() override {
        // Done before the base class cleans up and while the widget, a member of the fixture,
        // still exists.
        GestureListener::DelUserDataList(&widget);
        EnvFixture::TearDown();
    }
    quv::ui::Widget widget;
};

// The first two values are the centre: Region(150, 100, 200, 200) spans x from 50 to 250, so a
// move to 200 stays inside and one to 300 leaves.
quv::math::rect Region(float cx, float cy, float w, float h) {
    return quv::math::rect(cx, cy, w, h);
}

// At 10 pixels per mm the limit is about 42.4 pixels. A move by (30, 10) is 31.6 and still a tap;
// one by 50 is not. With a region set, leaving it counts instead of the distance, and the tap-out
// carries the press position, not the place where the finger went out.
TEST_F(TouchGestureTest, TapAndTapOut) {
    struct Case {
        const char* name;
        quv::math::rect region;
        Script script;
        const char* events;
    } cases[] = {
        {"wander under 3 mm x sqrt 2",
         Region(0, 0, 0, 0),
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 move 0 130 110"}, {2, "touch 0 up 0"}},
         "2:104:130:110:1"},
        {"moved too far, no region",
         Region(0, 0, 0, 0),
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 move 0 150 100"}, {2, "touch 0 up 0"}},
         ""},
        {"moved far inside the region",
         Region(150, 100, 200, 200),
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 move 0 200 100"}, {2, "touch 0 up 0"}},
         "2:104:200:100:1"},
        {"left the region",
         Region(150, 100, 200, 200),
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 move 0 300 100"}, {2, "touch 0 up 0"}},
         "1:105:100:100:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tap = Attach(0, new quv::ui::TouchTapListener(0), Environment::GESTURE_PRIO_TAP);
        // With a maximum of one tap there is no second press to wait for, so the tap comes on the
        // frame of the lift.
        tap->SetTapCountMax(1);
        tap->m_tap_param.m_region = c.region;
        EXPECT_EQ(tap->m_pixel_per_mm, 10u);
        EXPECT_EQ(Run(c.script, 4), c.events);
        // The listener has left the slot in each case, whether it reported or not, which lets the
        // next case attach a new one without detaching.
        EXPECT_EQ(Touch()->GetGestureListener(0, Environment::GESTURE_PRIO_TAP, nullptr).get(),
                  nullptr);
    }
}

// The second press at (140, 120) is 44.7 pixels from the first and is accepted; 60 pixels is too
// far. The double tap is reported at the second lift with the second position and a count of 2. A
// lone tap has to wait until a second press can no longer come: lifted on frame 1, it is reported
// on frame 14.
TEST_F(TouchGestureTest, DoubleTapNeedsTheSecondPressNearAndSoon) {
    struct Case {
        const char* name;
        Script script;
        const char* events;
    } cases[] = {
        {"double tap",
         {{0, "touch 0 down 0 100 100"},
          {1, "touch 0 up 0"},
          {5, "touch 0 down 1 140 120"},
          {6, "touch 0 up 1"}},
         "6:106:140:120:2"},
        {"second press too far",
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 up 0"}, {5, "touch 0 down 1 160 100"}},
         ""},
        // 13 frames after the lift are 216 ms, past the 200 ms interval; 12 are not.
        {"second press too late",
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 up 0"}, {14, "touch 0 down 1 100 100"}},
         ""},
        {"one tap then silence",
         {{0, "touch 0 down 0 100 100"}, {1, "touch 0 up 0"}},
         "14:104:100:100:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tap = Attach(0, new quv::ui::TouchTapListener(0), Environment::GESTURE_PRIO_TAP);
        tap->SetTapCountMax(2);
        EXPECT_EQ(Run(c.script, 20), c.events);
        // Some cases stop with the second finger still down, so the slot is cleared and the finger
        // lifted before the next case begins.
        Touch()->DetachGestureListener(0, -1, nullptr);
        Run({{0, "touch 0 up 1"}}, 2);
    }
}

// At 60 frames a second, 500 ms is 30 frames, so the press is reported on frame 31. With repeat
// on, it starts on frame 19, repeats on frame 23 and ends with its own event at the lift; without
// repeat the lift adds nothing. A move of 100 pixels cancels the press silently.
TEST_F(TouchGestureTest, LongPressWithAndWithoutRepeat) {
    struct Case {
        const char* name;
        bool repeat;
        Script script;
        const char* events;
    } cases[] = {
        // The first frame past 500 ms; the tap listener of the slot goes with it.
        {"long press",
         false,
         {{0, "touch 0 down 0 300 200"}, {40, "touch 0 up 0"}},
         "31:101:300:200:0"},
        {"repeat",
         true,
         {{0, "touch 0 down 0 300 200"}, {26, "touch 0 up 0"}},
         "19:101:300:200:0 23:102:300:200:0 26:103:300:200:0"},
        {"moved away", false, {{0, "touch 0 down 0 300 200"}, {5, "touch 0 move 0 400 200"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* lp =
            Attach(0, new quv::ui::TouchLongPressListener(0), Environment::GESTURE_PRIO_LONG_PRESS);
        lp->SetRepeatEnable(c.repeat);
        auto* tap = Attach(0, new quv::ui::TouchTapListener(0), Environment::GESTURE_PRIO_TAP);
        tap->SetTapCountMax(1);
        EXPECT_EQ(Run(c.script, 42), c.events);
        // In both cases without repeat the tap listener is gone as well, be it through the long
        // press or through the finger moving away, so a later lift cannot count as a tap.
        if (c.script.size() == 2 && !c.repeat) {
            EXPECT_EQ(Touch()->GetGestureListener(0, Environment::GESTURE_PRIO_TAP, nullptr).get(),
                      nullptr);
        }
        // Detached first, so that the lift which follows reaches no listener. The "moved away"
        // case needs that lift, as its finger is still down.
        Touch()->DetachGestureListener(0, -1, nullptr);
        Run({{0, "touch 0 up 0"}}, 2);
    }
}

TEST_F(TouchGestureTest, RegionTrackingHoldsBackPlainTouchEvents) {
    struct Case {
        const char* name;
        Script script;
        const char* events;
    } cases[] = {
        {"in, out, back, lift",
         {{0, "touch 0 down 0 100 100"},
          {1, "touch 0 move 0 300 100"},
          {2, "touch 0 move 0 110 100"},
          {3, "touch 0 up 0"}},
         "1:109:300:100:0 2:108:110:100:0 3:10a:110:100:1 3:touch"},
        {"lands outside and lifts",
         {{0, "touch 0 down 0 400 400"}, {2, "touch 0 up 0"}},
         "2:10a:400:400:0 2:touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Attach(0, new quv::ui::TouchRegionTrackListener(0),
                          Environment::GESTURE_PRIO_REGION_TRACK);
        // The region spans 75 to 125 on both axes. Landing gives no event, inside or outside;
        // crossing the edge does, 109 on the way out and 108 on the way back. The last value of
        // the lift event 10a is 1 inside the region and 0 outside.
        rt->m_rt_param.m_region = Region(100, 100, 50, 50);
        // The slot's touch events are held back until the lift ends the listener.
        EXPECT_EQ(Run(c.script, 5, true), c.events);
    }
}

// 3 mm is 30 pixels here and has to be exceeded. The data is the offset from the press, 511 - 480
// = 31, not a position. Once begun, an update comes on frame 2 although the finger rests, and the
// lift ends it.
TEST_F(TouchGestureTest, MochiBeginsPast3Millimetres) {
    struct Case {
        const char* name;
        Script script;
        const char* events;
    } cases[] = {
        {"30 pixels: no mochi",
         {{0, "touch 0 down 0 480 272"}, {1, "touch 0 move 0 510 272"}, {2, "touch 0 up 0"}},
         ""},
        {"31 pixels",
         {{0, "touch 0 down 0 480 272"}, {1, "touch 0 move 0 511 272"}, {3, "touch 0 up 0"}},
         "1:10b:31:0:0 2:10c:31:0:0 3:10d:31:0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(0, new quv::ui::TouchMochiListener(0, 0), Environment::GESTURE_PRIO_MOCHI);
        EXPECT_EQ(Run(c.script, 5), c.events);
        // The lift frees the slot even when no mochi began, so the 31-pixel case can attach its
        // own listener.
        EXPECT_EQ(Touch()->GetGestureListener(0, Environment::GESTURE_PRIO_MOCHI, nullptr).get(),
                  nullptr);
    }
}

// The values fit an exponential curve from 30 at the margin to 3000 at half: 30 * 100^((|length| -
// 20) / (half - 20)). For length 0 and half 480 that is 30 * 100^(-20/460) = 24.556. The sign
// follows the length, and zero counts as positive.
TEST(TouchMochi, RubberBandVelocity) {
    struct Case {
        float length, half, velocity;
    } cases[] = {
        {20, 480, 30},
        {480, 480, 3000},
        {-20, 480, -30},
        {0, 480, 24.5564f},
        // No room past the 20-pixel margin: the speed at the margin.
        {100, 20, 30},
        {-100, 10, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        SCOPED_TRACE(c.half);
        // The tolerance is a thousandth of the expected value, 3 for 3000; the absolute value
        // keeps it positive for negative speeds.
        EXPECT_NEAR(quv::ui::TouchMochiListener::RubberBandVelocity(c.length, c.half), c.velocity,
                    std::abs(c.velocity) * 1e-3f);
    }
}

TEST_F(TouchGestureTest, DragAndPinch) {
    // The widget attaches the listener when the finger lands, so it starts from the press.
    Frame({"touch 0 down 0 100 100"});
    auto* dp =
        Attach(0, new quv::ui::TouchDragPinchListener(0, 0), Environment::GESTURE_PRIO_DRAG_PINCH);
    // Lets a second finger join the listener, which the pinch below needs.
    dp->m_active_max = 2;
    // A drag of one finger: begin past 3 mm x sqrt 2, a move each frame.
    EXPECT_EQ(Run({{0, "touch 0 move 0 140 100"}, {1, "touch 0 move 0 150 100"}}, 3),
              "1:201:0:0:0 2:202:0:0:0");
    // A second finger joins: the widget attaches the same listener to its slot.
    Frame({"touch 0 down 1 400 300"});
    // Both slots hold the same listener object, which is how it can follow two fingers. The 20 in
    // the lookup finds the listener attached with the drag and pinch priority.
    EXPECT_EQ(Touch()->AttachGestureListener(1, Environment::GESTURE_PRIO_DRAG_PINCH,
                                             Touch()->GetGestureListener(0, 20, nullptr)),
              0);
    EXPECT_EQ(Run({}, 2), "0:207:0:1:0 0:208:0:1:0 1:208:0:1:0");
    // One finger lifts: the pinch ends, the drag goes on with the other.
    EXPECT_EQ(Run({{0, "touch 0 up 0"}}, 2), "0:209:0:1:0 0:206:1:0:0 1:202:1:0:0");
    EXPECT_EQ(Run({{0, "touch 0 up 1"}}, 2), "0:203:1:0:0");
    EXPECT_EQ(Touch()->GetGestureListener(1, 20, nullptr).get(), nullptr);
}

// Neither finger moves, yet the drag and the pinch both begin on the first frame. When both lift
// in one frame there is no finger to hand the drag to, so the pinch end 209 is followed by the
// drag end 203, with no 206 between.
TEST_F(TouchGestureTest, BothPinchingFingersLiftTogether) {
    Frame({"touch 0 down 0 100 100", "touch 0 down 1 300 100"});
    auto* dp =
        Attach(0, new quv::ui::TouchDragPinchListener(0, 0), Environment::GESTURE_PRIO_DRAG_PINCH);
    dp->m_active_max = 2;
    Touch()->AttachGestureListener(1, 20, Touch()->GetGestureListener(0, 20, nullptr));
    EXPECT_EQ(Run({{1, "touch 0 up 0"}, {1, "touch 0 up 1"}}, 3),
              "0:201:0:0:0 0:207:0:1:0 0:208:0:1:0 1:209:0:1:0 1:203:0:0:0");
}

TEST_F(TouchGestureTest, ShortTouchEndsTheDragListenerSilently) {
    Frame({"touch 0 down 0 100 100"});
    Attach(0, new quv::ui::TouchDragPinchListener(0, 0), Environment::GESTURE_PRIO_DRAG_PINCH);
    // 10 pixels never start a drag, so the lift has no end to report and just frees the slot.
    EXPECT_EQ(Run({{0, "touch 0 move 0 110 100"}, {1, "touch 0 up 0"}}, 3), "");
    EXPECT_EQ(Touch()->GetGestureListener(0, 20, nullptr).get(), nullptr);
}

}  // namespace

namespace {

// Setting and clamping are separate steps. The duration of 2000 is copied as it is, and only
// AdjustParam brings p down to 1100; it also raises the distance from 1 to 4 and leaves the
// default interval at 200.
TEST(GestureParams, SetCopiesUnchangedAndAdjustClamps) {
    quv::ui::TouchTapListener tap(0);
    quv::ui::TouchTapListener::Param p;
    p.m_tap_duration = 2000;
    p.m_dtap_distance = 1.0f;
    p.m_region = quv::math::rect(1, 2, 3, 4);
    tap.SetGestureParam(&p);
    EXPECT_EQ(tap.m_tap_param.m_tap_duration, 2000u);  // not adjusted
    EXPECT_EQ(tap.m_tap_param.m_region.width(), 3.0f);
    // Null is accepted and changes nothing, as the check after the next call shows.
    tap.SetGestureParam(nullptr);
    quv::ui::TouchLongPressListener::Param other;
    tap.SetGestureParam(&other);  // a record of another listener is ignored
    EXPECT_EQ(tap.m_tap_param.m_tap_duration, 2000u);
    // This works on the local record p; the listener keeps its own copy.
    p.AdjustParam();
    EXPECT_EQ(p.m_tap_duration, 1100u);
    EXPECT_EQ(p.m_dtap_distance, 4.0f);
    EXPECT_EQ(p.m_dtap_interval, 200u);
}

}  // namespace
