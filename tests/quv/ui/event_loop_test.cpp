// The environment's frame end to end over the host's input: scripted keys reach the focused
// widget, a tap reaches its owner, the event loop's order and routing, resolution changes and
// termination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_part_fixture.h"
#include "env_fixture.h"
#include "test_scene.h"
#include "widget/core/touch_tap_listener.h"
#include "widget/core/ui_input_listener.h"
#include "widget/core/widget.h"

namespace {

using quv::inputdevice::GestureListener;
using quv::ui::Event;
using quv::ui::Handler;
using quv::ui::Widget;

using quv_ui_test::TestScene;

// Turns listener calls into short strings, so that a test can compare ids, order and payload in a
// single vector.
struct Log {
    std::vector<std::string> entries;
    // The id is printed in hex, then the low byte of detail and the first two data words in
    // decimal: id 0x20004, detail 0 and data 500, 300 give "20004:0:500,300". The data argument
    // must be the Log given to AddEventCallback.
    static void Record(int32_t id, Handler*, Event* e, void* data) {
        char buf[64];
        snprintf(buf, sizeof buf, "%x:%u:%d,%d", id, e->detail & 0xFF, e->data[0], e->data[1]);
        static_cast<Log*>(data)->entries.push_back(buf);
    }
};

// The base builds the environment over the input devices, and this class adds one scene with one
// focused widget that logs keys and taps.
class EventLoopTest : public quv_ui_test::EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        scene = new TestScene;
        env->RegisterScene(0, scene, nullptr);
        widget = new Widget(scene);
        widget->EnableFocusEvent(true);
        widget->EnableEvent(quv::ui::EV_KEYCODE);  // a widget's mask leaves keys out by default
        for (int32_t id :
             {Handler::CB_KEYCODE_PRESS, Handler::CB_KEYCODE_RELEASE, Handler::CB_GESTURE_TAP})
            widget->AddEventCallback(id, &Log::Record, &log);
        // Asserted because the key tests send their events without a target and rely on this
        // widget holding the focus.
        ASSERT_EQ(widget->SetFocus(Widget::FOCUS_DIRECT, 0), 0);
    }
    void TearDown() override {
        // Done for each test while the widget still exists, although only the tap test enters the
        // widget in this list itself.
        GestureListener::DelUserDataList(widget);
        env->Term();
        EnvFixture::TearDown();
    }
    // One framework frame: the event loop and the passes, then the swap's input poll.
    void RunFrame(std::initializer_list<const char*> commands = {}) {
        // Events are handled before the new input is polled, so what a command causes is seen by
        // the next call. That is why tests end with a RunFrame without commands.
        env->EventLoop();
        env->OnUpdatePre();
        env->OnUpdatePost();
        quv_ui_test::HostFrame(commands);
        quv::inputdevice::Update(0.0f);
    }
    TestScene* scene = nullptr;
    Widget* widget = nullptr;
    Log log;
};

TEST_F(EventLoopTest, ScriptedCircleReachesTheFocusedWidgetAsKeys) {
    RunFrame({"press circle"});
    RunFrame({"release circle"});
    RunFrame();
    // The press is polled in the first frame and handled in the second, the release is polled in
    // the second and handled in the third. The ids 0x10001 and 0x10002 are followed by the low
    // detail byte, 27.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"10001:27:0,0", "10002:27:0,0"}));
}

TEST_F(EventLoopTest, AOneFrameTapReachesItsOwner) {
    RunFrame({"touch 0 down 0 500 300"});
    // The widget arms its tap for the slot when the finger lands.
    auto* tap = new quv::ui::TouchTapListener(0);
    tap->SetTapCountMax(1);
    // The owner is named on the listener and also entered in the user data list; TearDown takes it
    // out again.
    tap->m_user_data = widget;
    GestureListener::IncrUserDataList(widget);
    auto* touch = static_cast<quv::ui::UITouchListener*>(env->m_touch_front_listener.get());
    // Attached after the poll that saw the finger land and before the one that sees it lift, so
    // the listener is in place for the release. The smart pointer takes over the raw listener, so
    // the test doesn't delete it.
    ASSERT_EQ(touch->AttachGestureListener(0, quv::ui::Environment::GESTURE_PRIO_TAP,
                                           quv::inputdevice::GestureListenerPtr(tap)),
              0);
    RunFrame({"touch 0 up 0"});
    RunFrame();
    // The position is that of the down command, since the up command carries none.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"20004:0:500,300"}));
}

TEST_F(EventLoopTest, DoEventsAddedMidLoopRunBeforeQueuedEvents) {
    // A press callback that posts a command and registers a do-event.
    struct Order {
        std::vector<int32_t> ids;
        Widget* w;
    } order{{}, widget};
    // Without captures the lambda converts to a plain callback pointer, so its state travels
    // through the data argument.
    auto record = [](int32_t id, Handler* h, Event*, void* data) {
        auto* o = static_cast<Order*>(data);
        o->ids.push_back(id);
        // The other two ids are just recorded. Only the ready event posts more, so the loop comes
        // to an end.
        if (id != Handler::CB_STATE_READY) return;
        auto* w = static_cast<Widget*>(h);
        // The command is queued first and the do-event registered after it, yet the do-event is
        // expected to run first. Posting them in the opposite order would prove nothing.
        w->GetEnvironment()->EventPushBack(
            Event(quv::ui::EV_COMMAND, w, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
        Event focus;
        focus.Do(Handler::CB_FOCUS_SWITCH, w);
        w->GetEnvironment()->EventDoPushBack(focus);
    };
    widget->EnableEvent(quv::ui::EV_COMMAND);
    widget->AddEventCallback(Handler::CB_COMMAND, record, &order);
    widget->AddEventCallback(Handler::CB_FOCUS_SWITCH, record, &order);
    widget->AddEventCallback(Handler::CB_STATE_READY, record, &order);
    env->EventPushBack(Event(quv::ui::EV_STATE_READY, widget, Event::ROUTE_TERM, 0, 0, 0, 0, 0));
    // One call has to run all three, including the two added while it is running.
    env->EventLoop();
    EXPECT_EQ(order.ids, (std::vector<int32_t>{Handler::CB_STATE_READY, Handler::CB_FOCUS_SWITCH,
                                               Handler::CB_COMMAND}));
}

TEST_F(EventLoopTest, DispatchWithoutFocusIsDroppedAndKeysClimbToTheScene) {
    Log scene_log;
    scene->EnableEvent(quv::ui::EV_KEYCODE);
    scene->AddEventCallback(Handler::CB_KEYCODE_RELEASE, &Log::Record, &scene_log);
    env->EventPushBack(Event(quv::ui::EV_KEYCODE_RELEASE, Event::MODE_DISPATCH,
                             Event::ROUTE_FORWARD, 3, 0, 0, 0, 0));
    env->EventLoop();
    // The widget's listener runs deferred and consumes nothing at dispatch time, so the key also
    // climbs to the scene.
    EXPECT_EQ(log.entries.size(), 1u);
    // Each log has one entry for the same key: the widget's and the scene's.
    EXPECT_EQ(scene_log.entries.size(), 1u);
    widget->ReleaseFocus();
    env->EventPushBack(Event(quv::ui::EV_KEYCODE_RELEASE, Event::MODE_DISPATCH,
                             Event::ROUTE_FORWARD, 3, 0, 0, 0, 0));
    env->EventLoop();
    // Still 1, the entry from before ReleaseFocus: the second key did not reach the widget. The
    // scene's log is not checked again here.
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(EventLoopTest, DirectionKeysMoveTheFocus) {
    auto* right = new Widget(scene);
    right->SetPos_core(quv::math::v4(100, 0, 0, 1), 0);
    right->EnableFocusEvent(true);
    right->EnableEvent(quv::ui::EV_KEYCODE);
    RunFrame({"press right"});
    RunFrame({"release right"});
    // The press polled by the first frame is handled in the second, so the focus has moved before
    // the release is delivered.
    EXPECT_EQ(env->GetFocusedWidget(0), right);
    // The history is looked up with the opposite key: left from the new widget leads back to the
    // one the focus came from.
    EXPECT_EQ(env->GetFocusInfo(0)->FindFocusHistory(right, quv::ui::EV_KEYCODE_LEFT), widget);
}

// Runs without the input fixture and without EventLoop; the queue is drained by hand so that the
// raw events can be inspected.
TEST(EnvironmentResolution, EndEventComesInThe31stFrameAfterTheBegin) {
    quv::ui::ResolutionInfo rows[2] = {};
    rows[0].m_id = 1;
    rows[1].m_id = 2;
    quv::ui::Environment env(rows, 2, 1);
    // The environment points into the caller's array, so rows must outlive it.
    EXPECT_EQ(env.GetResolutionInfoCurr(), &rows[0]);
    EXPECT_EQ(env.get_resolution_act_preset(1)[1].m_act_roll, 1u);
    EXPECT_EQ(env.get_resolution_act_preset(1)[1].m_act_morph, 0u);
    env.ChangeResolution(2, 0);
    std::vector<std::pair<int, int>> events;  // frame, data[0]
    // 40 frames go past the expected end in frame 31, so a repeated or late event would show up as
    // well.
    for (int frame = 0; frame < 40; ++frame) {
        env.OnUpdatePre();
        Event e;
        while (env.GetEventQueue()->PopFront(e) == 0) {
            if (e.GetType() & quv::ui::EV_STATE) continue;  // the env's own widgets' notices
            ASSERT_EQ(e.GetType(), quv::ui::EV_SYSTEM_RESOLUTION);
            events.push_back({frame, e.data[0]});
        }
    }
    // data[0] is 0 for the begin event, in frame 0, and 1 for the end event, 31 frames later.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{0, 0}, {31, 1}}));
    EXPECT_EQ(env.GetResolutionId(), 2u);
    env.ChangeResolution(7, 0);  // no such row: nothing
    env.OnUpdatePre();
    EXPECT_EQ(env.GetResolutionId(), 2u);
}

}  // namespace

namespace {

// A draw object touched in an update pass stays dirty through the next frame's post-update; one
// touched between frames, also after an environment that ended inside its frame, for one.
TEST(EnvironmentFrame, DrawObjectsTouchedAfterAnEndedFrameStayDirtyForOneFrame) {
    // The object is declared outside the inner block because it has to outlive the environment.
    quv::ui::ResolutionInfo row{};
    row.m_id = 1;
    quv_ui_test::RecordingObj obj;
    {
        quv::ui::Environment env(&row, 1, 1);
        // There is no matching OnUpdatePost, so the environment is destroyed in the middle of its
        // frame.
        env.OnUpdatePre();
        obj.SetPrepare(true);
        EXPECT_EQ(obj.DirtyCount(), 2u);
    }
    obj.SetPrepare(false);
    obj.SetPrepare(true);
    // Switching prepare off and on touches the object anew. A count of 2 here would mean that the
    // destroyed environment had left its update pass marked as running.
    EXPECT_EQ(obj.DirtyCount(), 1u);
}

TEST(EnvironmentModal, TouchesOutsideModalWidgetsReachThemAndStopAtAnInvalidOutsideOne) {
    quv::ui::Environment env(nullptr, 0, 0);
    auto* scene = new TestScene;
    env.RegisterScene(0, scene, nullptr);
    auto* behind = new Widget(scene);
    auto* front = new Widget(scene);
    Log log_behind, log_front;
    for (auto [w, l] : {std::pair{behind, &log_behind}, std::pair{front, &log_front}}) {
        w->AddEventCallback(Handler::CB_MODAL_PRESS_OUTSIDE, &Log::Record, l);
        w->AddEventCallback(Handler::CB_MODAL_RELEASE_OUTSIDE, &Log::Record, l);
    }
    struct Case {
        const char* name;
        uint32_t front_mode;
        size_t behind_calls;
    } cases[] = {
        {"valid outside lets the touch go on to the next modal widget", Widget::MODAL_VALID_OUTSIDE,
         1},
        {"invalid outside stops it", Widget::MODAL_INVALID_OUTSIDE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_behind.entries.clear();
        log_front.entries.clear();
        // Both are switched off first, as the previous case leaves them modal; registering them
        // again restores the order, behind first and front last.
        behind->SetModal(Widget::MODAL_OFF);
        front->SetModal(Widget::MODAL_OFF);
        ASSERT_EQ(behind->SetModal(Widget::MODAL_INVALID_OUTSIDE), 0);
        ASSERT_EQ(front->SetModal(c.front_mode), 0);  // registered later: most prominent
        env.OnUpdatePre();                            // builds the scene list
        env.EventPushBack(Event(quv::ui::EV_TOUCH_PRESS, Event::MODE_BROADCAST,
                                Event::ROUTE_FORWARD, 0xA0002, 5, 5, 0, 0));
        env.EventLoop();
        EXPECT_EQ(log_front.entries.size(), 1u);
        // The front widget is called in both cases, and its own mode alone decides whether the one
        // behind is called too: 1 for valid outside, 0 for invalid.
        EXPECT_EQ(log_behind.entries.size(), c.behind_calls);
    }
    // Deleted by hand while the environment and both logs still exist, as the widgets' callbacks
    // hold pointers to the logs.
    delete scene;
}

}  // namespace
