#include <gtest/gtest.h>

#include <vector>

#include "common/frame_count.h"
#include "misc/timer/time_internal.h"
#include "misc/timer/timer_listener.h"
#include "misc/timer/timer_listener_list.h"
#include "misc/timer/timer_queue.h"

using quv::Timer;
using quv::TimerListener;
using quv::TimerListenerList;
using quv::TimerQueue;

namespace {

// Counts its callbacks; may unregister itself when it finishes.
class Recorder : public TimerListener {
public:
    Recorder(Timer* timer, std::vector<const Recorder*>* ticked = nullptr)
        : TimerListener(timer, nullptr), m_ticked(ticked) {}

    void OnTick(void*, void*) override {
        ++ticks;
        if (m_ticked) m_ticked->push_back(this);
    }
    void OnFinish(void*, void*) override {
        ++finishes;
        if (unregister_from) unregister_from->Unregister(this);
    }

    int ticks = 0;
    int finishes = 0;
    TimerListenerList* unregister_from = nullptr;

private:
    std::vector<const Recorder*>* m_ticked;
};

TEST(TimerListener, WithoutATimerNothingIsCalled) {
    Recorder listener(nullptr);
    EXPECT_EQ(listener.DoTick(nullptr, nullptr), 0.0f);
    EXPECT_EQ(listener.ticks, 0);
    EXPECT_EQ(listener.finishes, 0);
    EXPECT_FALSE(listener.IsFinished());
    EXPECT_EQ(listener.GetTotalTime(), 0.0f);
}

TEST(TimerListener, FinishFiresOnlyAtTheEndOfTheLastPass) {
    Recorder listener(new Timer(50, Timer::FUNC_LINEAR, Timer::REPEAT_LOOP, 2));
    float rate = 0.0f;
    for (int i = 0; i < 6; ++i) rate = listener.DoTick(nullptr, nullptr);
    EXPECT_EQ(listener.ticks, 6);
    EXPECT_EQ(listener.finishes, 1);
    EXPECT_NEAR(rate, 1.0f, 1e-5f) << "the progress rate, not the eased value";
    EXPECT_TRUE(listener.IsFinished());
    listener.ResetTimer();
    EXPECT_FALSE(listener.IsFinished());
}

TEST(TimerListenerList, IntervalListenersStartOverInTheSameUpdate) {
    TimerListenerList list;
    Recorder every_frame(new Timer(0.01f));
    Recorder once(new Timer(0.01f));
    Recorder none(nullptr);
    list.Register(TimerListenerList::ListenerParam(&every_frame, true, nullptr, nullptr));
    list.Register(TimerListenerList::ListenerParam(&once, false, nullptr, nullptr));
    list.Register(TimerListenerList::ListenerParam(&none, true, nullptr, nullptr));
    list.Update();
    EXPECT_EQ(every_frame.finishes, 1);
    EXPECT_EQ(once.finishes, 1);
    list.Update();
    list.Update();
    EXPECT_EQ(every_frame.finishes, 3);
    EXPECT_FALSE(every_frame.IsFinished()) << "restarted";
    EXPECT_TRUE(once.IsFinished()) << "stays finished and registered";
    EXPECT_EQ(once.ticks, 3);
    EXPECT_EQ(none.ticks, 0);
}

TEST(TimerListenerList, AListenerUnregisteringItselfDoesNotDisturbTheWalk) {
    TimerListenerList list;
    std::vector<const Recorder*> ticked;
    Recorder first(new Timer(500), &ticked);
    Recorder leaving(new Timer(0.01f), &ticked);
    Recorder last(new Timer(500), &ticked);
    leaving.unregister_from = &list;
    for (Recorder* r : {&first, &leaving, &last})
        list.Register(TimerListenerList::ListenerParam(r, false, nullptr, nullptr));
    list.Update();
    EXPECT_EQ(ticked, (std::vector<const Recorder*>{&first, &leaving, &last}));
    ticked.clear();
    list.Update();
    EXPECT_EQ(ticked, (std::vector<const Recorder*>{&first, &last}));
}

TEST(TimerListenerList, DefaultListLivesFromInitToExit) {
    TimerListenerList::Init();
    ASSERT_NE(TimerListenerList::s_default_list, nullptr);
    TimerListenerList::Exit();
    EXPECT_EQ(TimerListenerList::s_default_list, nullptr);
}

TEST(TimerQueue, EraseFrontReportsEmptyAndNullOnlyQueues) {
    TimerQueue queue;
    EXPECT_EQ(queue.EraseFront(true), -2);
    queue.PushBack(nullptr);
    queue.PushBack(nullptr);
    EXPECT_EQ(queue.EraseFront(true), -1);
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_TRUE(queue.IsFinished());
    EXPECT_EQ(queue.GetFront(), nullptr);
    EXPECT_EQ(queue.GetBack(), nullptr);
    EXPECT_EQ(queue.DoTick(nullptr, nullptr), 0.0f);
}

TEST(TimerQueue, TotalFollowsTheQueuedTimers) {
    TimerQueue queue;
    queue.PushBack(new Recorder(new Timer(500)));
    queue.PushBack(new Recorder(new Timer(250)));
    queue.PushFront(nullptr);
    queue.PushBack(new Recorder(nullptr));
    EXPECT_NEAR(queue.m_total, 750.0f, 0.01f);
    EXPECT_EQ(queue.EraseFront(true), 0);
    EXPECT_NEAR(queue.m_total, 250.0f, 0.01f);
    EXPECT_EQ(queue.Size(), 2);
    queue.Clear();
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_NEAR(queue.m_total, 250.0f, 0.01f);
    queue.ClearAll();
    EXPECT_EQ(queue.Size(), 0);
    EXPECT_EQ(queue.m_total, 0.0f);
}

TEST(TimerQueue, ListenersRunOneAfterAnother) {
    TimerQueue queue;
    auto* first = new Recorder(new Timer(50));  // 3 ticks
    auto* second = new Recorder(new Timer(50));
    queue.PushBack(first);
    queue.PushBack(second);
    for (int i = 0; i < 3; ++i) queue.DoTick(nullptr, nullptr);
    EXPECT_EQ(first->finishes, 1);
    EXPECT_EQ(second->ticks, 0);
    EXPECT_FALSE(queue.IsFinished()) << "the finished front is not the last entry";
    EXPECT_EQ(queue.GetBack(), second);
    // The successor starts in the frame after its predecessor finished.
    queue.DoTick(nullptr, nullptr);
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_EQ(second->ticks, 1);
    queue.DoTick(nullptr, nullptr);
    queue.DoTick(nullptr, nullptr);
    EXPECT_TRUE(queue.IsFinished());
}

TEST(TimeInternal, NeverDecreases) {
    EXPECT_EQ(quv::resolution, 1000000u);
    quv::TimeType previous = quv::get_time_internal();
    for (int i = 0; i < 1000; ++i) {
        quv::TimeType now = quv::get_time_internal();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(FrameCount, CountsFramesFromTheLastReset) {
    quv::common::internal::ResetFrameCount();
    EXPECT_EQ(quv::common::FrameCount(), 0u);
    for (int i = 0; i < 3; ++i) quv::common::internal::IncrFrameCount();
    EXPECT_EQ(quv::common::FrameCount(), 3u);
    quv::common::internal::ResetFrameCount();
    EXPECT_EQ(quv::common::FrameCount(), 0u);
}

}  // namespace
