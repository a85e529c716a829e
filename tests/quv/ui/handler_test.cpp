// The handler: dispatch by category against the enable mask, the consumption rule,
// registration, and one-shot and interval timers posting EV_TIMER.
#include "widget/core/handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widget/core/event_queue.h"

namespace {

using quv::ui::Event;
using quv::ui::EventQueue;
using quv::ui::Handler;

// The callback finds its recorder through the data pointer, so a recorder must stay alive while
// events can still reach it; ids keeps the callback ids in the order they ran.
struct Recorder {
    std::vector<int32_t> ids;
    bool consume = false;
    static void Callback(int32_t id, Handler*, Event* e, void* data) {
        auto* r = static_cast<Recorder*>(data);
        r->ids.push_back(id);
        if (r->consume) e->Consume();
    }
};

// The event carries a code, not a callback id: HandlerProc has to work out the id from the code,
// the route and, for focus moves, the detail.
Event Make(uint32_t code, uint32_t route, uint32_t detail = 0) {
    return Event(code, Event::MODE_DIRECT, route, detail, 0, 0, 0, 0);
}

// A code holds one category bit plus a low part that picks the callback. Under the mask 0xFFE0,
// code 0x05 leaves 0 and code 0x60 leaves both 0x20 and 0x40, so neither names a single category
// and both give -1.
TEST(Handler, HandlerProcSelectsByCategory) {
    // Touch and point events on the forward route go to their callback id plus this offset and
    // stay unconsumed afterwards; the back touch uses the plain id and is consumed.
    const int32_t F = Handler::CB_ENTRY_FORWARD;
    struct Case {
        const char* name;
        uint32_t enable;
        Event e;
        int32_t result;
        std::vector<int32_t> ids;
        bool consumed;
    } cases[] = {
        {"key press",
         quv::ui::EV_KEYCODE,
         Make(0x21, Event::ROUTE_TERM, 27),
         0,
         {Handler::CB_KEYCODE_PRESS},
         true},
        {"key category disabled", quv::ui::EV_TOUCH, Make(0x21, 0, 27), -1, {}, false},
        {"no category", 0xFFE0, Make(0x05, 0), -1, {}, false},
        {"two category bits", 0xFFE0, Make(0x60, 0), -1, {}, false},
        {"repeat runs only the focus move",
         quv::ui::EV_KEYCODE,
         Make(0x23, 0, 1),
         0,
         {Handler::CB_FOCUS_UP},
         true},
        {"forward touch",
         quv::ui::EV_TOUCH,
         Make(0x81, Event::ROUTE_FORWARD),
         0,
         {Handler::CB_TOUCH_PRESS + F},
         false},
        {"back touch",
         quv::ui::EV_TOUCH,
         Make(0x82, Event::ROUTE_BACK),
         0,
         {Handler::CB_TOUCH_RELEASE},
         true},
        {"forward point",
         quv::ui::EV_POINT,
         Make(0x48, Event::ROUTE_FORWARD),
         0,
         {Handler::CB_POINT_ABORT + F},
         false},
        {"point grab leak", quv::ui::EV_POINT, Make(0x47, 0), 0, {}, false},
        {"user single gesture",
         quv::ui::EV_GESTURE_SINGLE,
         Make(0x110, 0),
         0,
         {Handler::CB_GESTURE_SINGLE_USER + 2},
         true},
        {"drag refresh",
         quv::ui::EV_GESTURE_MULTI,
         Make(0x206, 0),
         0,
         {Handler::CB_GESTURE_DRAG_REFRESH},
         true},
        {"pinch leak",
         quv::ui::EV_GESTURE_MULTI,
         Make(0x20B, 0),
         0,
         {Handler::CB_GESTURE_PINCH_LEAK},
         true},
        {"focus switch code", quv::ui::EV_FOCUS, Make(0x803, 0), -1, {}, false},
        {"prepare state", quv::ui::EV_STATE, Make(0x1004, 0), 0, {Handler::CB_STATE_PREPARE}, true},
        {"any system code", quv::ui::EV_SYSTEM, Make(0x2003, 0), 0, {Handler::CB_SYSTEM}, true},
        {"command", quv::ui::EV_COMMAND, Make(0x8000, 0), 0, {Handler::CB_COMMAND}, true},
        {"gyro", quv::ui::EV_ANALOG, Make(0x403, 0), 0, {}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handler h(c.enable);
        Recorder r;
        // All callback ids that the table expects are registered for each row, so a run of the
        // wrong one shows up in ids. CB_ANALOG_XYZ is added for the gyro row, which must not reach
        // it.
        for (int32_t id : std::initializer_list<int32_t>{
                 Handler::CB_KEYCODE_PRESS, Handler::CB_FOCUS_UP, Handler::CB_TOUCH_PRESS + F,
                 Handler::CB_TOUCH_RELEASE, Handler::CB_POINT_ABORT + F,
                 Handler::CB_GESTURE_SINGLE_USER + 2, Handler::CB_GESTURE_DRAG_REFRESH,
                 Handler::CB_GESTURE_PINCH_LEAK, Handler::CB_STATE_PREPARE, Handler::CB_SYSTEM,
                 Handler::CB_COMMAND, Handler::CB_ANALOG_XYZ})
            h.AddEventCallback(id, &Recorder::Callback, &r);
        // 0 says that the event was accepted, not that a callback ran: the point grab leak and
        // gyro rows return 0 with an empty id list. A disabled, missing or doubled category gives
        // -1, and so does the focus switch code 0x803.
        EXPECT_EQ(h.HandlerProc(&c.e), c.result);
        EXPECT_EQ(r.ids, c.ids);
        EXPECT_EQ(c.e.IsConsume(), c.consumed);
    }
}

TEST(Handler, ConsumedEventsRunNothingAndConsumedKeysMoveNoFocus) {
    Handler h(quv::ui::EV_KEYCODE);
    Recorder r;
    // The press callback consumes the event itself, so the focus callback, which would come after
    // it, has to be skipped and ids holds the press alone.
    r.consume = true;
    h.AddEventCallback(Handler::CB_KEYCODE_PRESS, &Recorder::Callback, &r);
    h.AddEventCallback(Handler::CB_FOCUS_RIGHT, &Recorder::Callback, &r);
    Event press = Make(0x21, Event::ROUTE_FORWARD, 4);
    EXPECT_EQ(h.HandlerProc(&press), 0);
    EXPECT_EQ(r.ids, std::vector<int32_t>{Handler::CB_KEYCODE_PRESS});
    // The second call still returns 0 though no callback runs, so the result does not tell a
    // handled event from one that was already consumed.
    EXPECT_EQ(h.HandlerProc(&press), 0);  // consumed now
    EXPECT_EQ(r.ids.size(), 1u);

    // STATE_IGNORE keeps DoEvent from consuming.
    Handler g(quv::ui::EV_COMMAND);
    Recorder s;
    g.AddEventCallback(Handler::CB_COMMAND, &Recorder::Callback, &s);
    Event cmd = Make(0x8000, 0);
    // The flag is ORed into type beside the code 0x8000, so the code bits stay as they were; the
    // same command without the flag ends up consumed in the table test.
    cmd.type |= Event::STATE_IGNORE;
    g.HandlerProc(&cmd);
    EXPECT_FALSE(cmd.IsConsume());
    // No listener: unconsumed.
    Event other = Make(0x8000, 0);
    // DoEvent is given the callback id by its caller, so the code 0x8000 plays no part in finding
    // the list. An id without a list gives 0, not an error.
    EXPECT_EQ(g.DoEvent(0x1234, &other), 0);
    EXPECT_FALSE(other.IsConsume());
}

// Two separate functions with empty bodies, so that a deletion by function pointer can name one
// and not the other.
void Noop(int32_t, Handler*, Event*, void*) {}
void Other(int32_t, Handler*, Event*, void*) {}

TEST(Handler, Registration) {
    Handler h(0xFFE0);
    const int32_t id = Handler::CB_COMMAND;
    h.AddEventCallback(id, &Noop, nullptr);
    h.AddEventCallback(id, &Other, nullptr);
    EXPECT_TRUE(h.IsEventListener(id));
    // Replaces the whole list, Noop and Other, with a single Other. The recorder added next makes
    // the list Other, Recorder, so one command logs one id.
    h.SetEventCallback(id, &Other, nullptr);
    Recorder r;
    h.AddEventCallback(id, &Recorder::Callback, &r);
    Event e = Make(0x8000, 0);
    h.HandlerProc(&e);
    EXPECT_EQ(r.ids.size(), 1u);
    EXPECT_EQ(h.DeleteEventCallback(id, &Noop, nullptr), -1);  // replaced by SetEventCallback
    EXPECT_EQ(h.DeleteEventCallback(id, &Other, nullptr), 0);
    // A null callback names no particular entry, so an id without a list gives 0; asking for a
    // named callback that is not there gives -1.
    EXPECT_EQ(h.DeleteEventCallback(0x777, nullptr, nullptr), 0);
    EXPECT_EQ(h.DeleteEventCallback(0x777, &Noop, nullptr), -1);
    // The address 8 is just a non-null value to search for. No listener lives there, so the lookup
    // must not read through it.
    EXPECT_EQ(h.DeleteEventListener(0x777, reinterpret_cast<quv::ui::EventListener*>(8)), -1);
    // A null listener empties the list, yet the entry for the id stays until the next run over it,
    // so an event has to be sent before IsEventListener turns false.
    EXPECT_EQ(h.DeleteEventListener(id, nullptr), 0);
    Event again = Make(0x8000, 0);
    h.HandlerProc(&again);  // the emptied list is dropped after this run
    EXPECT_FALSE(h.IsEventListener(id));

    h.EnableFocusEvent(false);
    EXPECT_FALSE(h.IsEnableEvent(quv::ui::EV_FOCUS));
    h.EnableFocusEvent(true);
    EXPECT_TRUE(h.IsEnableEvent(quv::ui::EV_FOCUS | quv::ui::EV_COMMAND));
}

// A listener that registers under other ids and replaces its own list while that list runs,
// and lists emptied and dropped before others are made: each id runs exactly its own listeners.
TEST(Handler, ListsMadeReplacedAndDroppedWhileListenersRun) {
    struct Spread {
        static void Callback(int32_t id, Handler* self, Event*, void* data) {
            // Five more lists are made while the list of id is still being walked, so the running
            // pass must survive any growth of the handler's storage.
            for (int32_t k = 1; k <= 5; ++k)
                self->AddEventCallback(id + k, &Recorder::Callback, data);
            // This removes the listener whose callback is running at this moment, so the handler
            // must not let it go in a way that breaks the call before it returns.
            self->SetEventCallback(id, &Recorder::Callback, data);  // this list, itself too
        }
    };
    Handler h(0xFFE0);
    const int32_t base = Handler::CB_COMMAND;
    // Each id from base to base + 6 gets an event of its own, since one consumed by a first
    // listener would run nothing at the next id.
    auto fire_all = [&h, base] {
        for (int32_t k = 0; k <= 6; ++k) {
            Event e = Make(0x8000, 0);
            h.DoEvent(base + k, &e);
        }
    };
    Recorder r;
    h.AddEventCallback(base, &Spread::Callback, &r);
    h.AddEventCallback(base, &Recorder::Callback, &r);
    Event first = Make(0x8000, 0);
    h.DoEvent(base, &first);
    // The second listener went before its turn; the one put in front waits for the next run.
    EXPECT_TRUE(r.ids.empty());
    // The ids base to base + 5 hold one recorder each by now and base + 6 has no list, so seven
    // events leave six entries.
    fire_all();
    EXPECT_EQ(r.ids,
              (std::vector<int32_t>{base, base + 1, base + 2, base + 3, base + 4, base + 5}));

    h.DeleteEventListener(base, nullptr);
    fire_all();  // drops the emptied list
    EXPECT_FALSE(h.IsEventListener(base));
    Recorder later;
    // The new lists report to a second recorder, so a list confused with a neighbour or with the
    // dropped one would put its id in the wrong vector.
    h.AddEventCallback(base + 6, &Recorder::Callback, &later);
    h.AddEventCallback(base, &Recorder::Callback, &later);
    r.ids.clear();
    fire_all();
    EXPECT_EQ(r.ids, (std::vector<int32_t>{base + 1, base + 2, base + 3, base + 4, base + 5}));
    // The order comes from fire_all, which walks the ids upwards; base + 6 was registered first
    // but is fired last.
    EXPECT_EQ(later.ids, (std::vector<int32_t>{base, base + 6}));
}

// Callback listeners named by letter, logging their names.
struct Named {
    std::string* log;
    char name;
    static void Call(int32_t, Handler*, Event*, void* data) {
        auto* n = static_cast<Named*>(data);
        *n->log += n->name;
    }
    // Logs, then replaces its list with the next listener and adds the one after.
    static void Replace(int32_t id, Handler* self, Event* e, void* data) {
        auto* n = static_cast<Named*>(data);
        Call(id, self, e, n);
        // Here n must have two more elements after it in its array. Starting from D the new list
        // is E, F: the running pass has already gone by the front place, where E goes, but still
        // reaches F.
        self->SetEventCallback(id, &Call, n + 1);
        self->AddEventCallback(id, &Call, n + 2);
    }
};

// Callback listeners added, removed and replaced, outside a run and during one: each runs once
// a pass, in its place, whatever room the list gives it.
TEST(Handler, CallbackListenersComeAndGoInOrder) {
    Handler h(0xFFE0);
    const int32_t id = Handler::CB_COMMAND;
    std::string log;
    Named n[7];
    for (int i = 0; i < 7; ++i) n[i] = {&log, static_cast<char>('A' + i)};
    // A new event is needed for each pass because a consumed one runs nothing. The log is returned
    // by value, so later passes leave an earlier result alone.
    auto fire = [&] {
        log.clear();
        Event e = Make(0x8000, 0);
        h.DoEvent(id, &e);
        return log;
    };
    h.AddEventCallback(id, &Named::Call, &n[0]);
    h.AddEventCallback(id, &Named::Call, &n[1]);
    EXPECT_EQ(fire(), "AB");
    // A and B share the function Call, so null data matches both and the earlier one goes. C then
    // joins at the end, which gives BC.
    EXPECT_EQ(h.DeleteEventCallback(id, &Named::Call, nullptr), 0);  // the first: A
    h.AddEventCallback(id, &Named::Call, &n[2]);
    EXPECT_EQ(fire(), "BC");
    h.SetEventCallback(id, &Named::Replace, &n[3]);
    EXPECT_EQ(fire(), "DF");  // E, put in front, waits for the next pass
    EXPECT_EQ(fire(), "EF");
    h.AddEventCallback(id, &Named::Call, &n[6]);
    EXPECT_EQ(fire(), "EFG");
}

// Runs the handler's timers for `frames` updates and collects the EV_TIMER events posted.
std::vector<int> TimerFrames(Handler& h, EventQueue& q, int frames, int kill_at = -1,
                             int32_t kill_id = 0) {
    std::vector<int> posted;
    for (int f = 1; f <= frames; ++f) {
        // The kill comes before the update, so a timer killed at frame f can no longer post in
        // that frame. The default -1 matches no frame, as f starts at 1.
        if (f == kill_at) h.KillTimer(kill_id);
        h.UpdateTimer();
        Event e;
        // Emptying the queue after each update makes each entry of posted the exact frame of its
        // post, and keeps events from piling up.
        while (q.PopFront(e) == 0) {
            EXPECT_EQ(e.GetType(), quv::ui::EV_TIMER);
            EXPECT_TRUE(e.IsDirect() && e.IsForward());
            EXPECT_EQ(e.target, &h);
            posted.push_back(f);
        }
    }
    return posted;
}

TEST(Handler, OneShotTimerPostsOnceAndIsGoneAfter) {
    Handler h(0xFFE0);
    EventQueue q(8);
    h.SetEventQueue(&q);
    Recorder r;
    const int32_t id = Handler::CB_TIMEOUT + 3;
    ASSERT_EQ(h.SetTimerListener(id, 500.0f, new quv::ui::EventCBListener(&Recorder::Callback, &r)),
              0);
    std::vector<int> posted;
    // The 500 runs out on update 30, about 16.67 per update, which is one frame in milliseconds at
    // 60 a second. The loop goes one further because the spent timer entry is removed on update
    // 31.
    for (int f = 1; f <= 31; ++f) {
        h.UpdateTimer();
        Event e;
        while (q.PopFront(e) == 0) {
            EXPECT_EQ(e.data[0], id);
            posted.push_back(f);
            // The post only queues an event; the listener runs when that event is handed to
            // HandlerProc. The timer's id travels in data[0], and the event's forward route fits
            // with its staying unconsumed.
            h.HandlerProc(&e);
            EXPECT_FALSE(e.IsConsume());
        }
    }
    EXPECT_EQ(posted, std::vector<int>{30});
    EXPECT_EQ(r.ids, std::vector<int32_t>{id});
    // The entry went on the 31st update: a new timer under the id starts afresh.
    EXPECT_TRUE(h.IsEventListener(id));
    // The listener outlives its one-shot timer, and KillTimer still returns 0 after the timer
    // entry has gone. The 40 updates that follow exceed the 30 a leftover timer would need to
    // post.
    EXPECT_EQ(h.KillTimer(id), 0);
    EXPECT_TRUE(TimerFrames(h, q, 40).empty());
}

TEST(Handler, IntervalTimerRepeatsUntilKilled) {
    Handler h(0xFFE0);
    EventQueue q(8);
    h.SetEventQueue(&q);
    const int32_t id = Handler::CB_INTERVAL + 1;
    h.SetTimerListener(id, 500.0f, new quv::ui::EventCBListener(&Noop, nullptr));
    // Posts fall on every 30th update. The next would be due on 120, past the 100 run here, so the
    // kill at 95 shows in the listener being gone.
    EXPECT_EQ(TimerFrames(h, q, 100, 95, id), (std::vector<int>{30, 60, 90}));
    EXPECT_FALSE(h.IsEventListener(id));

    // Without a queue the timer runs and posts nothing.
    Handler silent(0xFFE0);
    // At the same rate 100 runs out after about 6 updates, so ten of them pass the moment of
    // posting with neither a queue nor a listener.
    silent.SetTimerListener(Handler::CB_TIMEOUT, 100.0f, nullptr);
    for (int f = 0; f < 10; ++f) silent.UpdateTimer();
}

}  // namespace
