// The UI input listeners fed by the host's pad and touch panel through the input device layer:
// key events with press, release, abort and repeat; touch events per slot.
#include "widget/core/ui_input_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env_fixture.h"

namespace {

using quv::ui::Environment;
using quv::ui::Event;
namespace idev = quv::inputdevice;

class UIInputTest : public quv_ui_test::EnvFixture {
protected:
    // Key events as "type:code" words.
    static std::string Keys(const std::vector<Event>& events) {
        std::string s;
        for (const Event& e : events) {
            EXPECT_TRUE(e.IsDispatch() && e.IsForward());
            const char* name = e.GetType() == 0x21   ? "press"
                               : e.GetType() == 0x22 ? "release"
                               : e.GetType() == 0x23 ? "repeat"
                               : e.GetType() == 0x24 ? "abort"
                                                     : "?";
            s += (s.empty() ? "" : " ") + std::string(name) + ":" + std::to_string(e.detail);
        }
        return s;
    }
};

TEST_F(UIInputTest, PadKeySequences) {
    struct Step {
        std::initializer_list<const char*> commands;
        uint32_t mask;  // pad bits to mask before the frame
        const char* keys;
    } steps[] = {
        {{"press up", "press circle"}, 0, "press:1"},  // two at once: only the lowest bit
        {{"release up", "release circle"}, 0, "release:1"},
        {{"press right"}, 0, "press:4"},
        {{"press circle"}, 0, "release:4 press:27"},  // a held direction ends with a release
        {{"press up"}, 0, "abort:27 press:1"},        // any other key with an abort
        {{"release right"}, 0, ""},                   // ends the hold of up without an event
        {{"release up", "release circle"}, 0, ""},
        {{"press volup"}, 0, ""},
        {{"release volup", "press voldown"}, 0, ""},
        // A release in the same frame ends the new hold at once: no release event follows.
        {{"release voldown", "press cross"}, 0, "press:28"},
        {{"release cross"}, 0, ""},
        {{"press square"}, 0, "press:30"},
        {{}, 0x80, "abort:30"},  // masking the held key
        {{"release square"}, 0, ""},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(frame++);
        if (s.mask) idev::pad::SetMask(s.mask);
        EXPECT_EQ(Keys(Frame(s.commands)), s.keys);
    }
}

TEST_F(UIInputTest, HeldKeyRepeatsAfter300ThenEvery80Milliseconds) {
    EXPECT_EQ(Keys(Frame({"press l"})), "press:31");
    std::vector<int> repeats;
    for (int f = 1; f <= 40; ++f)
        for (const Event& e : Frame())
            if (e.GetType() == quv::ui::EV_KEYCODE_REPEAT) repeats.push_back(f);
    // 300 ms is 18 frames of 16.7 ms; 80 ms takes 5 frames, the overshoot not carried.
    EXPECT_EQ(repeats, (std::vector<int>{18, 23, 28, 33, 38}));
    EXPECT_EQ(Keys(Frame({"release l"})), "release:31");
}

TEST_F(UIInputTest, PostPadEventCarriesPortAndRepeatBits) {
    auto* pad = static_cast<quv::ui::UIPadListener*>(env->m_pad_listener.get());
    EXPECT_EQ(pad->PostPadEvent(quv::ui::EV_KEYCODE_PRESS, 3, idev::pad::Data::PAD_R, 1), 0);
    EXPECT_EQ(pad->PostPadEvent(quv::ui::EV_KEYCODE_PRESS, 0, idev::pad::Data::PAD_QIRN, 0), -1);
    Event e;
    ASSERT_EQ(env->GetEventQueue()->PopFront(e), 0);
    EXPECT_EQ(e.detail, 32u | 3u << 20 | 1u << 24);
    EXPECT_EQ(env->GetEventQueue()->PopFront(e), -1);
}

TEST_F(UIInputTest, TouchSlotsBecomeBroadcastEventsWithCentreCoordinates) {
    std::vector<Event> press = Frame({"touch 0 down 0 580 172"});
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].type,
              uint32_t{quv::ui::EV_TOUCH_PRESS} | Event::MODE_BROADCAST | Event::ROUTE_FORWARD);
    EXPECT_EQ(press[0].detail, 0xA0000u);
    EXPECT_EQ(press[0].data[0], 100);
    EXPECT_EQ(press[0].data[1], 100);
    EXPECT_GT(press[0].data[2], 0);
    std::vector<Event> move = Frame({"touch 0 down 1 480 272"});
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(move[0].GetType(), quv::ui::EV_TOUCH_MOVE);
    EXPECT_EQ(move[1].GetType(), quv::ui::EV_TOUCH_PRESS);
    EXPECT_EQ(move[1].detail, 0xA0001u);
    std::vector<Event> release = Frame({"touch 0 up 0", "touch 0 up 1"});
    ASSERT_EQ(release.size(), 2u);
    EXPECT_EQ(release[0].GetType(), quv::ui::EV_TOUCH_RELEASE);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(UIInputTest, MaskedSlotPostsOneAbortAndNothingUntilANewTouch) {
    Frame({"touch 0 down 0 10 10"});
    auto* touch = static_cast<quv::ui::UITouchListener*>(env->m_touch_front_listener.get());
    touch->SetInputMask(0, 0);
    std::vector<Event> abort = Frame();
    ASSERT_EQ(abort.size(), 1u);
    EXPECT_EQ(abort[0].GetType(), quv::ui::EV_TOUCH_ABORT);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame({"touch 0 up 0"}).empty());
    std::vector<Event> again = Frame({"touch 0 down 0 10 10"});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].GetType(), quv::ui::EV_TOUCH_PRESS);
}

// The rear pad's touches come after the front panel's, as the same broadcast events of port 1.
TEST_F(UIInputTest, RearTouchesBecomeEventsOfPortOne) {
    std::vector<Event> press = Frame({"touch 1 down 0 580 172", "touch 0 down 0 480 272"});
    ASSERT_EQ(press.size(), 2u);
    EXPECT_EQ(press[0].detail, 0xA0000u);
    EXPECT_EQ(press[1].type,
              uint32_t{quv::ui::EV_TOUCH_PRESS} | Event::MODE_BROADCAST | Event::ROUTE_FORWARD);
    EXPECT_EQ(press[1].detail, 1u << 20 | 0xA0000u);
    EXPECT_EQ(press[1].data[0], 100);
    EXPECT_EQ(press[1].data[1], 100);
    std::vector<Event> release = Frame({"touch 1 up 0", "touch 0 up 0"});
    ASSERT_EQ(release.size(), 2u);
    EXPECT_EQ(release[1].GetType(), quv::ui::EV_TOUCH_RELEASE);
    EXPECT_EQ(release[1].detail, 1u << 20 | 0xA0000u);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
