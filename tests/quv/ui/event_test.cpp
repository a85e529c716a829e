// Events, the event queue across threads, and listener lists run, pruned and re-entered.
#include "widget/core/event.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "widget/core/event_listener.h"
#include "widget/core/event_queue.h"

namespace {

using quv::ui::Event;
using quv::ui::EventCBListener;
using quv::ui::EventListenerList;
using quv::ui::EventQueue;

TEST(Event, ConstructorsSetWholeGroups) {
    Event plain;
    EXPECT_EQ(plain.type, 0x110000u);
    EXPECT_EQ(plain.detail, 0u);
    EXPECT_EQ(plain.target, nullptr);

    // The targeted form is always direct.
    Event direct(quv::ui::EV_TIMER, nullptr, Event::ROUTE_FORWARD | Event::MODE_BROADCAST, 5, 1, 2,
                 3, 4);
    EXPECT_EQ(direct.type, 0x614000u);  // the given mode bit is kept beside MODE_DIRECT
    Event timer(quv::ui::EV_TIMER, nullptr, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    EXPECT_EQ(timer.type, 0x414000u);

    Event moded(0x12345, Event::MODE_BROADCAST, Event::ROUTE_BACK, 7, 9, 0, 0, -1);
    EXPECT_EQ(moded.type, 0x2345u | 0x220000u);
    EXPECT_EQ(moded.data[0], 9);
    EXPECT_EQ(moded.data[3], -1);

    Event e(quv::ui::EV_KEYCODE_PRESS, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0, 0, 0, 0, 0);
    e.type |= Event::STATE_IGNORE;
    e.Consume();
    EXPECT_TRUE(e.IsConsume());
    EXPECT_FALSE(e.IsIgnore());
    e.Term();
    EXPECT_TRUE(e.IsTerm());
    EXPECT_FALSE(e.IsForward());
    e.Do(0x10001, nullptr);
    EXPECT_TRUE(e.IsDo());
    EXPECT_FALSE(e.IsDispatch());
    EXPECT_EQ(e.GetType(), quv::ui::EV_KEYCODE_PRESS);
}

TEST(Event, CompByFlags) {
    Event a(0x21, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, 0x12, 0, 0, 0, 0);
    Event same_type_other_mode(0x21, Event::MODE_DIRECT, Event::ROUTE_FORWARD, 0x13, 0, 0, 0, 0);
    struct Case {
        const char* name;
        const Event& other;
        uint32_t mode, mask;
        bool equal;
    } cases[] = {
        {"no flag, identical", a, 0, 0xFFFFFFFF, false},
        {"type", same_type_other_mode, Event::COMP_TYPE, 0, true},
        {"type and mode", same_type_other_mode, Event::COMP_TYPE | Event::COMP_MODE, 0, false},
        {"detail under mask 0", same_type_other_mode, Event::COMP_DETAIL, 0, true},
        {"detail under full mask", same_type_other_mode, Event::COMP_DETAIL, 0xFFFFFFFF, false},
        {"detail under a mask of equal bits", same_type_other_mode, Event::COMP_DETAIL, 0xF0, true},
        {"all on itself", a, Event::COMP_ALL, 0xFFFFFFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a.Comp(c.other, c.mode, c.mask), c.equal);
    }
}

Event Key(uint32_t code, uint32_t detail) {
    return Event(code, Event::MODE_DISPATCH, Event::ROUTE_FORWARD, detail, 0, 0, 0, 0);
}

TEST(EventQueue, PositionsAndCancel) {
    EventQueue q(4);
    Event out = Key(0x99, 99);
    EXPECT_EQ(q.PopFront(out), -1);
    EXPECT_EQ(out.detail, 99u);            // untouched
    EXPECT_EQ(q.Add(Key(0x21, 0), 0), 0);  // an empty queue takes nothing through Add
    EXPECT_EQ(q.Size(), 0);

    q.PushBack(Key(0x21, 1));
    q.PushBack(Key(0x22, 2));
    q.PushBack(Key(0x21, 3));
    q.PushFront(Key(0x23, 0));
    EXPECT_EQ(q.Add(Key(0x24, 9), 1), 1);
    EXPECT_EQ(q.Add(Key(0x24, 9), 5), 0);
    // 0x23/0, 0x24/9, 0x21/1, 0x22/2, 0x21/3
    EXPECT_EQ(q.Get(out, 1), 0);
    EXPECT_EQ(out.detail, 9u);
    EXPECT_EQ(q.Get(out, 5), -1);
    EXPECT_EQ(q.Remove(-1), -1);

    EXPECT_EQ(q.Cancel(Key(0x21, 0), 0), -1);
    EXPECT_EQ(q.Size(), 5);
    EXPECT_EQ(q.Cancel(Key(0x21, 77), Event::COMP_TYPE), 0);  // both, not adjacent
    EXPECT_EQ(q.Size(), 3);
    EXPECT_EQ(q.Cancel(Key(0x21, 0), Event::COMP_TYPE), -1);
    EXPECT_EQ(q.Cancel(Key(0x99, 2), Event::COMP_DETAIL), 0);
    std::vector<uint32_t> order;
    while (q.PopFront(out) == 0) order.push_back(out.GetType());
    EXPECT_EQ(order, (std::vector<uint32_t>{0x23, 0x24}));
}

TEST(EventQueue, FourThreadsPostWhileTheMainThreadDrains) {
    EventQueue q(16);
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&q, t] {
            for (int i = 0; i < kEach; ++i)
                q.PushBack(
                    Event(0x4000, Event::MODE_DIRECT, 0, static_cast<uint32_t>(t), i, 0, 0, 0));
        });
    }
    std::vector<int> next(kThreads, 0);
    int got = 0;
    Event e;
    while (got < kThreads * kEach) {
        if (q.PopFront(e) != 0) {
            std::this_thread::yield();
            continue;
        }
        // Each poster's events arrive in the order it posted them.
        ASSERT_EQ(e.data[0], next[e.detail]++);
        ++got;
    }
    for (auto& p : posters) p.join();
    EXPECT_EQ(q.Size(), 0);
}

// Listeners whose callbacks act on their own list while it runs.
struct ListFixture {
    EventListenerList list;
    std::vector<int> calls;
    EventCBListener* listeners[3] = {};
    int action[3] = {};  // what each listener does when called
    int nested_runs = 0;

    enum { NONE, DELETE_SELF, DELETE_NEXT, RUN_AGAIN };

    static void Callback(int32_t, quv::ui::Handler*, Event*, void* data);

    ListFixture() {
        for (int i = 0; i < 3; ++i) {
            listeners[i] = new EventCBListener(&Callback, this);
            list.Add(listeners[i]);
        }
    }
    int IndexOf(EventCBListener* l) const {
        for (int i = 0; i < 3; ++i)
            if (listeners[i] == l) return i;
        return -1;
    }
};

// The callback cannot see its listener, so each fixture slot records through a tag.
struct Tag {
    ListFixture* fixture;
    int index;
};

void ListFixture::Callback(int32_t, quv::ui::Handler*, Event* e, void* data) {
    Tag* tag = static_cast<Tag*>(data);
    ListFixture& f = *tag->fixture;
    f.calls.push_back(tag->index);
    switch (f.action[tag->index]) {
        case DELETE_SELF:
            f.list.Del(f.listeners[tag->index]);
            break;
        case DELETE_NEXT:
            f.list.Del(f.listeners[tag->index + 1]);
            break;
        case RUN_AGAIN:
            if (f.nested_runs++ == 0) f.list.Do(0, nullptr, e);
            break;
        default:
            break;
    }
}

TEST(EventListenerList, CallbacksThatChangeTheirOwnList) {
    struct Case {
        const char* name;
        int action[3];
        std::vector<int> calls;
        int size_after;
    } cases[] = {
        {"plain run", {0, 0, 0}, {0, 1, 2}, 3},
        {"first deletes itself", {ListFixture::DELETE_SELF, 0, 0}, {0, 1, 2}, 2},
        {"first deletes the second, which is skipped", {ListFixture::DELETE_NEXT, 0, 0}, {0, 2}, 2},
        // The inner run must not free nodes the outer walk still holds.
        {"second deletes itself in a nested run",
         {0, ListFixture::RUN_AGAIN, ListFixture::DELETE_SELF},
         {0, 1, 0, 1, 2},  // the outer walk skips the killed third
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        Tag tags[3] = {{&f, 0}, {&f, 1}, {&f, 2}};
        for (int i = 0; i < 3; ++i) {
            f.listeners[i]->m_data = &tags[i];
            f.action[i] = c.action[i];
        }
        Event e;
        EXPECT_EQ(f.list.Do(0, nullptr, &e), 0);
        EXPECT_EQ(f.calls, c.calls);
        EXPECT_FALSE(f.list.IsOnExec());
        EXPECT_EQ(f.list.Size(), c.size_after);
    }
}

// Listeners named by letter, each acting once on the list it runs in.
struct LetterList {
    struct Letter {
        LetterList* owner;
        char name;
    };
    EventListenerList list;
    std::string calls;
    std::map<char, std::function<void()>> acts;  // run on a letter's first call
    std::deque<Letter> letters;
    std::map<char, EventCBListener*> listeners;

    EventCBListener* Make(char name) {
        letters.push_back({this, name});
        return listeners[name] = new EventCBListener(&Call, &letters.back());
    }
    static void Call(int32_t, quv::ui::Handler*, Event*, void* data) {
        auto* letter = static_cast<Letter*>(data);
        LetterList& self = *letter->owner;
        self.calls += letter->name;
        auto act = self.acts.find(letter->name);
        if (act == self.acts.end()) return;
        std::function<void()> f = std::move(act->second);
        self.acts.erase(act);
        f();
    }
    std::string Run() {
        Event e;
        list.Do(0, nullptr, &e);
        return std::exchange(calls, {});
    }
};

// Listeners that grow the list well past a few entries while it runs, put others in front,
// remove some and run the list again: appended ones run in the same pass, those put in front
// wait for the next pass, removed ones are skipped, and no walk meets a listener twice.
TEST(EventListenerList, ListenersAddedAndRemovedWhileTheListRuns) {
    LetterList l;
    EventListenerList& list = l.list;
    list.Add(l.Make('A'));
    l.acts['A'] = [&] {
        list.Add(l.Make('B'));
        list.Add(l.Make('C'));
        list.AddFront(l.Make('F'));
        list.Add(l.Make('D'));
    };
    l.acts['B'] = [&] { list.Del(l.listeners['C']); };
    l.acts['D'] = [&] {
        list.Add(l.Make('E'));
        list.Del(l.listeners['A']);
        list.AddFront(l.Make('G'));
    };
    l.acts['E'] = [&] {
        list.AddFront(l.Make('H'));
        Event e;
        list.Do(0, nullptr, &e);  // nested: H G F B D E, the killed skipped
    };
    EXPECT_EQ(l.Run(), "ABDEHGFBDE");
    EXPECT_FALSE(list.IsOnExec());
    EXPECT_EQ(list.Size(), 6);
    EXPECT_EQ(l.Run(), "HGFBDE");
}

TEST(EventListenerList, AddFindDeleteOutsideARun) {
    EventListenerList list;
    auto* a = new EventCBListener(nullptr, nullptr);
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(a), -1);
    EXPECT_EQ(list.AddFront(a), -1);
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Add(nullptr), 0);
    EXPECT_EQ(list.Find(static_cast<quv::ui::HandlerCB>(nullptr)), a);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_FALSE(list.UpdateKill());  // the nulls go
    EXPECT_EQ(list.Size(), 1);
    EXPECT_EQ(list.Del(nullptr), -1);
    EXPECT_EQ(list.Del(a), 0);
    EXPECT_TRUE(list.UpdateKill());
}

}  // namespace
