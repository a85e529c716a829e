// Pad gestures through the UI pad listener: tap, double tap and long press timings.
#include "widget/core/pad_gesture_listener.h"

#include <gtest/gtest.h>

#include <string>

#include "env_fixture.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"

namespace {

using quv::inputdevice::GestureListener;
using quv::inputdevice::GestureListenerPtr;
using quv::ui::Environment;
using quv::ui::Event;

class PadGestureTest : public quv_ui_test::EnvFixture {
protected:
    quv::ui::UIPadListener* Pad() {
        return static_cast<quv::ui::UIPadListener*>(env->m_pad_listener.get());
    }
    template <class L>
    L* Attach(L* l, int prio) {
        l->m_user_data = &widget;
        GestureListener::IncrUserDataList(&widget);
        EXPECT_EQ(Pad()->AttachGestureListener(0, prio, GestureListenerPtr(l)), 0);
        return l;
    }
    // Runs the frames and returns "frame:code:value" for every gesture event to the widget.
    std::string Run(std::initializer_list<std::pair<int, const char*>> script, int frames) {
        std::string out;
        auto it = script.begin();
        for (int f = 0; f < frames; ++f) {
            std::vector<const char*> cmds;
            while (it != script.end() && it->first == f) cmds.push_back((it++)->second);
            quv_ui_test::HostInput({});
            for (const char* c : cmds) EXPECT_EQ(kivTestInput(c), 0);
            for (const Event& e : Frame()) {
                // Other events of the frame are skipped, and what is left must be addressed
                // straight to the widget. Event codes are printed less 0x100 to keep the expected
                // strings short.
                if (!(e.GetType() & quv::ui::EV_GESTURE_ALL)) continue;
                EXPECT_EQ(e.target, &widget);
                EXPECT_TRUE(e.IsDirect() && e.IsTerm());
                EXPECT_EQ(e.detail, 27u);
                out += (out.empty() ? "" : " ") + std::to_string(f) + ":" +
                       std::to_string(e.GetType() - 0x100) + ":" + std::to_string(e.data[2]);
            }
        }
        return out;
    }
    void TearDown() override {
        // The widget's entry is removed before the environment goes down, while the widget itself
        // is still alive.
        GestureListener::DelUserDataList(&widget);
        EnvFixture::TearDown();
    }
    quv::ui::Widget widget;
};

// Frames are 16.7 ms; a duration is passed when the whole milliseconds exceed it.
TEST_F(PadGestureTest, TapTimings) {
    struct Case {
        const char* name;
        uint32_t max;
        std::initializer_list<std::pair<int, const char*>> script;
        const char* events;  // frame:code-0x100:data[2]
    } cases[] = {
        {"single tap at the release", 1, {{0, "press circle"}, {40, "release circle"}}, "40:4:1"},
        {"double tap",
         2,
         {{0, "press circle"}, {3, "release circle"}, {6, "press circle"}, {9, "release circle"}},
         "9:6:2"},
        // 12 frames after the release are 200 ms, not more; the 13th passes the interval.
        {"one tap then silence", 2, {{0, "press circle"}, {3, "release circle"}}, "16:4:1"},
        {"first press held too long", 2, {{0, "press circle"}, {37, "release circle"}}, ""},
        {"second press too late",
         2,
         {{0, "press circle"}, {3, "release circle"}, {17, "press circle"}},
         "16:4:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tap = Attach(new quv::ui::PadTapListener(0), Environment::GESTURE_PRIO_TAP);
        tap->SetTapCountMax(c.max);
        EXPECT_EQ(Run(c.script, 45), c.events);
        // The listener must be gone whatever the outcome, including the case that posts no event.
        EXPECT_EQ(Pad()->GetGestureListener(0, Environment::GESTURE_PRIO_TAP, nullptr).get(),
                  nullptr);
        // The last case ends with the key still down, so it is released here to keep that press
        // out of the next run.
        Run({{0, "release circle"}}, 2);
        Pad()->DetachGestureListener(0, -1, nullptr);
    }
}

// Both listeners watch the same press. Once the long press is recognised the tap listener is
// dropped, so the release at frame 40 adds no event. A release at frame 24 is only 400 ms in, so
// the tap wins.
TEST_F(PadGestureTest, LongPressDropsTheTapAndRepeatsWhenAsked) {
    struct Case {
        const char* name;
        bool repeat;
        int release_at;
        const char* events;
    } cases[] = {
        // 500 ms is 30 frames; the 31st frame after the press passes it.
        {"long press", false, 40, "31:1:0"},
        {"released before: a tap", false, 24, "24:4:1"},
        // 300 ms: frame 19; then every 50 ms (4 frames); the end at the release.
        {"repeat", true, 30, "19:1:0 23:2:0 27:2:0 30:3:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* lp =
            Attach(new quv::ui::PadLongPressListener(0), Environment::GESTURE_PRIO_LONG_PRESS);
        lp->SetRepeatEnable(c.repeat);
        Attach(new quv::ui::PadTapListener(0), Environment::GESTURE_PRIO_TAP);
        EXPECT_EQ(Run({{0, "press circle"}, {c.release_at, "release circle"}}, 45), c.events);
        EXPECT_EQ(Pad()->GetGestureListener(0, Environment::GESTURE_PRIO_TAP, nullptr).get(),
                  nullptr);
        Pad()->DetachGestureListener(0, -1, nullptr);
        Run({}, 1);
    }
}

// Covers a key other than circle, an owner no longer registered, and a pad with a widget bound to
// it.
TEST_F(PadGestureTest, OtherKeysAndLostOwnersPostNothingOrGoToTheBoundWidget) {
    Attach(new quv::ui::PadTapListener(0), Environment::GESTURE_PRIO_TAP);
    EXPECT_EQ(Run({{0, "press up"}, {2, "release up"}}, 4), "");

    auto* tap = Attach(new quv::ui::PadTapListener(0), Environment::GESTURE_PRIO_TAP);
    (void)tap;
    GestureListener::DelUserDataList(&widget);  // the owner died mid-gesture
    EXPECT_EQ(Run({{0, "press circle"}, {2, "release circle"}}, 4), "");
    // Attaching registers the widget again, so its entry has to be removed once more to leave this
    // listener without an owner. The tap then goes to the bound widget, which is the same object,
    // so the target check in Run still holds.
    Attach(new quv::ui::PadTapListener(0), Environment::GESTURE_PRIO_TAP);
    GestureListener::DelUserDataList(&widget);
    Pad()->SetBindedWidget(0, &widget);
    EXPECT_EQ(Run({{0, "press circle"}, {2, "release circle"}}, 4), "2:4:1");
}

}  // namespace
