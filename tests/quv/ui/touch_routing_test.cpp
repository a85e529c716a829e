// Touch routing through a widget tree: forward and back copies in order, hit categories,
// focus on a press, hover events, routing to a grabbed widget, automatic grabs, drag leaks to
// the ancestors and one pinch step per touch update.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grab_fixture.h"

namespace {

using quv::ui::DragInfo;
using quv::ui::Event;
using quv::ui::HitInfo;
using quv::ui::Widget;
using quv_ui_test::v4;

// Sends hand-made touch events through a small widget tree and checks who receives copies, in what
// order, and what happens to hits, focus, hover and grabs. The scene holds box A, A holds box B,
// and the fixture's widget W stands to the side. TouchEvent moves the finger and builds the event,
// Route starts hit detection at the scene, and the routed copies wait in the environment's
// sub-queue until TakeSub turns them into short strings. The grab tests skip hit detection and
// call the widget's grab functions. The queues live as long as the environment, so a test empties
// them before it checks the next step.
class RoutingTest : public quv_ui_test::GrabTest {
protected:
    void SetUp() override {
        GrabTest::SetUp();
        // The scene, A, B and the fixture's widget are hit on their boxes; a plain widget
        // passes touches through.
        scene->SetSize_core(v4(2000, 2000, 10, 0), 0);
        HitOnBox(scene);
        // The boxes share one centre: A reaches 200 to each side and B 50. A press at (10, 10) is
        // on both, one at (150, 150) on A alone, and W at 600 is clear of them.
        a = Box(scene, 400);
        b = Box(a, 100);
        w->SetPos_core(v4(600, 0, 0, 1), 0);  // off to the side
        HitOnBox(w);
        // Drops the events that building the tree has queued, so that a test starts with none.
        Drain();
    }
    // Both parts are needed: the box mode makes the widget a hit, and the touch category makes it
    // receive the events. Two tests below take away one or the other.
    static void HitOnBox(Widget* x) {
        x->EnableEvent(quv::ui::EV_TOUCH);
        x->m_hit_detect_mode = x->m_hit_detect_b_mode = Widget::HIT_DETECT_BOX;
    }
    static Widget* Box(Widget* parent, float side) {
        auto* box = new Widget(parent);
        box->SetSize_core(v4(side, side, 10, 0), 0);
        HitOnBox(box);
        return box;
    }
    Event TouchEvent(uint32_t code, int slot, float x, float y) {
        // Updates the finger's touch record first, because Route and the grab calls read the
        // position from that record and not from the event. The slot travels in the event's
        // detail, and the coordinates are cut to whole numbers.
        Touch(slot, x, y);
        return Event(code, Event::MODE_BROADCAST, 0, static_cast<uint32_t>(slot), int32_t(x),
                     int32_t(y), 0, 0);
    }
    int32_t Route(Event& e) {
        // Hits left from an earlier press would otherwise still be on the stack. The event must
        // come from TouchEvent, so that the record of its slot, the low four bits of the detail,
        // matches it.
        env->ClearHitStack();
        const quv::ui::TouchInfo* t = env->GetTouchInfo(e.GetDetail() & 0xF);
        HitInfo h;
        h.clear();
        return scene->HitDetectRouting(&e, t->m_pos_world, t->m_pos_camera,
                                       env->GetTouchInfo(e.GetDetail() & 0xF), &h);
    }

public:
    // Public because a callback reaches it, a and b through a plain RoutingTest pointer, which a
    // class derived by TEST_F may not use for protected members.
    std::string Name(const quv::ui::Handler* h) const {
        return h == scene ? "S" : h == a ? "A" : h == b ? "B" : h == w ? "W" : "?";
    }
    // The waiting sub-routed copies as "target route" (f, b or t) with the code when it is not
    // the given one.
    std::vector<std::string> TakeSub(uint32_t code) {
        std::vector<std::string> out;
        Event e;
        // Popping empties the queue, so a call also clears the way for the next check.
        while (env->EventSubPopFront(e) == 0) {
            std::string s = Name(e.target) + (e.IsForward() ? " f" : e.IsBack() ? " b" : " t");
            // Passing 0 as the code makes the type of each copy appear in its string.
            if (e.GetType() != code) s += " " + std::to_string(e.GetType());
            out.push_back(s);
        }
        return out;
    }
    Widget* a = nullptr;
    Widget* b = nullptr;

protected:
};

// Forward copies run from the scene down to the topmost hit and back copies return in reverse, so
// B is the last to get one and the first to get the other. The topmost hit is also recorded for
// the slot.
TEST_F(RoutingTest, APressGoesDownThenBackUp) {
    Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 10, 10);
    EXPECT_EQ(Route(press), 1);
    EXPECT_EQ(TakeSub(quv::ui::EV_TOUCH_PRESS),
              (std::vector<std::string>{"S f", "A f", "B f", "B b", "A b", "S b"}));
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, b);
    // Outside the scene nothing is routed.
    Event far = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 5000, 0);
    EXPECT_EQ(Route(far), 0);
    EXPECT_TRUE(TakeSub(0).empty());
}

TEST_F(RoutingTest, AWidgetWithoutTouchCategoryStillCoversItsParent) {
    // B keeps its box mode and is still the topmost hit. It gets no copies itself, its ancestors
    // do, and the slot records no widget.
    b->DisableEvent(quv::ui::EV_TOUCH | quv::ui::EV_POINT);
    Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 10, 10);
    EXPECT_EQ(Route(press), 1);
    EXPECT_EQ(TakeSub(quv::ui::EV_TOUCH_PRESS),
              (std::vector<std::string>{"S f", "A f", "A b", "S b"}));
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, nullptr);  // A is not the topmost hit
}

TEST_F(RoutingTest, APlainChildCoveringATouchBoxLetsTheBoxBeHit) {
    auto* cover = new Widget(a);  // decorative: default modes, no touch category
    cover->SetSize_core(v4(400, 400, 10, 0), 0);
    // A passthrough widget is not a hit at all, unlike B in the test above, so A stays topmost and
    // is recorded for the slot.
    EXPECT_EQ(cover->m_hit_detect_mode, Widget::HIT_DETECT_PASSTHROUGH);
    EXPECT_EQ(cover->m_hit_detect_b_mode, Widget::HIT_DETECT_PASSTHROUGH);
    Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 150, 150);  // on A, away from B
    EXPECT_EQ(Route(press), 1);
    EXPECT_EQ(TakeSub(quv::ui::EV_TOUCH_PRESS),
              (std::vector<std::string>{"S f", "A f", "A b", "S b"}));
    EXPECT_EQ(env->GetHitInfo(0)->m_widget, a);
}

TEST_F(RoutingTest, ConsumingAForwardCopyCancelsTheRest) {
    struct Log {
        RoutingTest* test;
        std::vector<std::string> ran;
    } log{this, {}};
    // The forward callback of an event has its own id, a fixed offset above the plain one, which
    // here runs for the back copy.
    const int32_t forward = quv::ui::Handler::CB_TOUCH_PRESS + quv::ui::Handler::CB_ENTRY_FORWARD;
    // Captures nothing, so that it can be passed as a plain function; the log comes in through
    // data and has to outlive the event loop below.
    auto record = [](int32_t id, quv::ui::Handler* h, Event* e, void* data) {
        auto* l = static_cast<Log*>(data);
        bool fw = id != quv::ui::Handler::CB_TOUCH_PRESS;
        l->ran.push_back(l->test->Name(h) + (fw ? " f" : " b"));
        if (fw && h == l->test->b) e->Consume();
    };
    // Each widget listens to both directions, so the missing "b" entries show that the back copies
    // were cancelled, not that nobody listened.
    for (Widget* x : {static_cast<Widget*>(scene), a, b})
        for (int32_t id : {forward, int32_t(quv::ui::Handler::CB_TOUCH_PRESS)})
            x->AddEventCallback(id, record, &log);
    Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 10, 10);
    Route(press);
    env->EventLoop();  // listener calls, then the sub-routed copies, in order
    EXPECT_EQ(log.ran, (std::vector<std::string>{"S f", "A f", "B f"}));
}

TEST_F(RoutingTest, APressFocusesOnlyAVisibleWidget) {
    struct Row {
        float alpha;
        bool focused;
    } rows[] = {{0.4f, false}, {1.0f, true}};
    // The faint row has to come first: once b has the focus it would keep it, and the check for no
    // focus would fail.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alpha);
        b->EnableFocusEvent(true);
        b->m_color = v4(1, 1, 1, r.alpha);
        Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 10, 10);
        Route(press);
        TakeSub(0);
        // The focus is set while routing; no event loop has run by now.
        EXPECT_EQ(env->GetFocusedWidget(0) == b, r.focused);
    }
}

TEST_F(RoutingTest, HoverOutComesBeforeOver) {
    HitInfo old_hit, new_hit;
    old_hit.m_widget = a;
    new_hit.m_widget = b;
    Event move = TouchEvent(quv::ui::EV_TOUCH_MOVE, 2, 0, 0);
    // The new hit is passed before the old one. The finger passes from A to B, so A gets the out
    // and then B the over.
    ASSERT_EQ(b->RenewHitInfo(&move, 2, &new_hit, &old_hit, true), 0);
    EXPECT_EQ(TakeSub(0),
              (std::vector<std::string>{"A t " + std::to_string(quv::ui::EV_TOUCH_OUT),
                                        "B t " + std::to_string(quv::ui::EV_TOUCH_OVER)}));
    EXPECT_EQ(env->GetHitInfo(2)->m_widget, b);
    // Without sub-routing both go to the queue's front, in the same order.
    ASSERT_EQ(b->RenewHitInfo(&move, 2, &old_hit, &new_hit, false), 0);
    std::vector<Event> q = Drain();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].GetType(), quv::ui::EV_TOUCH_OUT);
    EXPECT_EQ(q[0].target, b);
    EXPECT_EQ(q[1].GetType(), quv::ui::EV_TOUCH_OVER);
    EXPECT_EQ(q[1].target, a);
}

TEST_F(RoutingTest, AGrabbedWidgetGetsItsSlotAnywhere) {
    w->m_drag_mode = Widget::DRAG_OFF;
    ASSERT_EQ(w->Grab_core(0, Touch(0, 600, 0), nullptr), 0);
    // Removes what the grab itself has queued, leaving just the copies of the move below.
    Drain();
    Event move = TouchEvent(quv::ui::EV_TOUCH_MOVE, 0, 300, 300);  // outside the widget
    const quv::ui::TouchInfo* t = env->GetTouchInfo(0);
    HitInfo h;
    EXPECT_EQ(w->GrabEventRouting(&move, t->m_pos_world, t->m_pos_camera, nullptr, &h), 0);
    EXPECT_NE(move.type & Event::DETAIL_GRABBED, 0u);
    // Only the path to the grabbed widget is served, although the finger is elsewhere. W gets the
    // move in both directions, while the scene's back copy arrives as a grab leak.
    EXPECT_EQ(TakeSub(quv::ui::EV_TOUCH_MOVE),
              (std::vector<std::string>{"S f", "W f", "W b",
                                        "S b " + std::to_string(quv::ui::EV_TOUCH_GRAB_LEAK)}));
}

TEST_F(RoutingTest, AutomaticGrabsByMode) {
    struct Row {
        uint32_t mode;
        bool grabbed_on_over;
    } rows[] = {{Widget::GRAB_AUTO_WITH_PRESSOVER, true}, {Widget::GRAB_AUTO_WITH_PRESS, false}};
    // With dragging off the rows test the grab alone.
    w->m_drag_mode = Widget::DRAG_OFF;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        w->m_grab_mode = static_cast<uint8_t>(r.mode);
        Event over = TouchEvent(quv::ui::EV_TOUCH_OVER, 0, 600, 0);
        HitInfo h;
        // The steps of a row build on each other. Over grabs in the first mode only, out leaves
        // the widget free in both, press grabs in both and release lets go, so the next row starts
        // without a grab.
        EXPECT_EQ(w->HandleGrabEventEx(&over, env->GetTouchInfo(0), &h), 0);
        EXPECT_EQ(w->IsGrabbed(), r.grabbed_on_over);
        Event out = TouchEvent(quv::ui::EV_TOUCH_OUT, 0, 800, 0);
        w->HandleGrabEventEx(&out, env->GetTouchInfo(0), &h);
        EXPECT_FALSE(w->IsGrabbed());
        Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 600, 0);
        w->HandleGrabEventEx(&press, env->GetTouchInfo(0), &h);
        EXPECT_TRUE(w->IsGrabbed());
        Event release = TouchEvent(quv::ui::EV_TOUCH_RELEASE, 0, 600, 0);
        w->HandleGrabEventEx(&release, env->GetTouchInfo(0), &h);
        EXPECT_FALSE(w->IsGrabbed());
    }
    Event key(quv::ui::EV_KEYCODE_PRESS, w, 0, 0, 0, 0, 0, 0);
    // An event that is not a touch is refused with -1, and the null touch and hit are accepted for
    // it.
    EXPECT_EQ(w->HandleGrabEventEx(&key, nullptr, nullptr), -1);
}

TEST_F(RoutingTest, ADragAtItsLimitLeaksToEveryAncestor) {
    auto* inner = Box(b, 20);
    inner->m_grab_mode = Widget::GRAB_AUTO_WITH_PRESS;
    inner->SetDragMode(Widget::DRAG_MOVE_PLANE_PARENT_XY);
    inner->SetDragMax(30, 10000, 10000);
    HitInfo h;
    // The grab handler is called without routing, so the hit that the press starts from is worked
    // out here along a line through the centre.
    inner->CalcHitBoxToLine(inner->GetHitBoxSize(0), v4(0, 0, -1000, 1), v4(0, 0, 0, 1), &h);
    Event press = TouchEvent(quv::ui::EV_TOUCH_PRESS, 0, 0, 0);
    inner->HandleGrabEventEx(&press, env->GetTouchInfo(0), &h);
    ASSERT_TRUE(inner->IsDragged());
    Drain();
    Event move = TouchEvent(quv::ui::EV_TOUCH_MOVE, 0, 50, 0);
    inner->HandleGrabEventEx(&move, env->GetTouchInfo(0), &h);
    // The finger asks for 50 and the limit allows 30. What is left over is passed on as 30 - 50 =
    // -20, with the sign against the drag.
    EXPECT_NEAR(inner->m_pos.extract_x(), 30, 1e-3f);
    std::vector<Event> sub;
    Event e;
    while (env->EventSubPopFront(e) == 0) sub.push_back(e);
    ASSERT_EQ(sub.size(), 4u);
    EXPECT_EQ(sub[0].GetType(), quv::ui::EV_GESTURE_DRAG_MOVE);
    EXPECT_EQ(sub[0].target, inner);
    // The widget's own move comes first, then one leak for each ancestor from the nearest
    // outwards. Each carries the full -20; no ancestor takes a share of it.
    const quv::ui::Handler* ancestors[] = {b, a, scene};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sub[i + 1].GetType(), quv::ui::EV_GESTURE_DRAG_LEAK);
        EXPECT_EQ(sub[i + 1].target, ancestors[i]);
        float rest_x;
        // The event's integer field holds the bits of a float, so they are copied out, not
        // converted.
        std::memcpy(&rest_x, &sub[i + 1].data[0], sizeof rest_x);
        EXPECT_NEAR(rest_x, -20, 1e-3f);
    }
}

TEST_F(RoutingTest, OnePinchStepPerTouchUpdate) {
    w->SetPos_core(v4(0, 0, 0, 1), 0);
    w->SetSize_core(v4(100, 50, 0, 0), 0);
    w->SetPinchMode(Widget::PINCH_RESIZE_KEEPASPECT);
    // The fingers land at -20 and 20, which makes a starting distance of 40.
    ASSERT_EQ(Press(0, -20, 0), 0);
    ASSERT_EQ(SecondFinger(1, 20, 0), 0);
    Drain();
    HitInfo h;
    // Counts the pinch moves and empties the queue, so each call reports just what came since the
    // last one.
    auto pinch_moves = [&] {
        int n = 0;
        Event e;
        while (env->EventSubPopFront(e) == 0) n += e.GetType() == quv::ui::EV_GESTURE_PINCH_MOVE;
        return n;
    };
    Record()->m_grab_num_curr = 0;  // the touch listener's reset at each update
    Event m0 = TouchEvent(quv::ui::EV_TOUCH_MOVE, 0, -20, 0);
    w->HandleGrabEventEx(&m0, env->GetTouchInfo(0), &h);
    // The step waits until the second finger has reported too, so the first finger's move alone
    // gives none.
    EXPECT_EQ(pinch_moves(), 0);
    Event m1 = TouchEvent(quv::ui::EV_TOUCH_MOVE, 1, 60, 0);
    w->HandleGrabEventEx(&m1, env->GetTouchInfo(1), &h);
    EXPECT_EQ(pinch_moves(), 1);
    // The distance goes from 40 to 80, so the width of 100 becomes 200.
    EXPECT_NEAR(w->GetSize(0).extract_x(), 200, 1e-2f);   // the finger distance doubled
    w->HandleGrabEventEx(&m1, env->GetTouchInfo(1), &h);  // a third move in the same update
    // The counter has not been reset since the last step, so a further move in this update gives
    // no second one.
    EXPECT_EQ(pinch_moves(), 0);
}

}  // namespace
