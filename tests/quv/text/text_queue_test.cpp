// The text queue: which layouts are queued, withdrawn or aborted by their state bits, first in
// first out, and a stop request that a waiting or about-to-wait poller never misses.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "graphics/text/text_queue.h"
#include "graphics/text/text_result.h"

namespace {

using quv::common::SharedPtr;
using quv::graph::TextLayout;
using quv::graph::TextQueue;

SharedPtr<TextLayout> Layout(int state) {
    SharedPtr<TextLayout> layout(new TextLayout(SharedPtr<quv::graph::TextGraphics>()));
    layout->ClearState(0xFFFF);
    layout->SetState(state);
    return layout;
}

int State(const SharedPtr<TextLayout>& layout) {
    int state = 0;
    layout->GetState(state);
    return state;
}

TEST(TextQueueTest, StateBitsDecideWhatAddAndRemoveDo) {
    struct Case {
        const char* name;
        int state;
        bool remove;  // else add
        size_t queued;
        int stateAfter;
    } cases[] = {
        {"add, up to date", 0, false, 0, 0},
        {"add, invalid", 7, false, 1, 7 | 0x300},
        {"add, being updated", 0x1 | 0x20, false, 0, 0x21},
        {"add, taken, not begun", 0x4 | 0x200, false, 0, 0x204},
        {"remove, idle", 7, true, 0, 7},
        {"remove, taken", 0x200, true, 0, 0x600},
        {"remove, being updated", 0x40, true, 0, 0x440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextQueue queue;
        SharedPtr<TextLayout> layout = Layout(c.state);
        if (c.remove)
            EXPECT_EQ(queue.RemoveLayout(layout), 0);
        else
            EXPECT_EQ(queue.AddLayout(layout), 0);
        EXPECT_EQ(queue.GetCount(), c.queued);
        EXPECT_EQ(State(layout), c.stateAfter);
    }
}

TEST(TextQueueTest, LayoutsArePolledInOrderAndWithdrawnWhileQueued) {
    TextQueue queue;
    SharedPtr<TextLayout> a = Layout(7), b = Layout(1), c = Layout(2);
    queue.AddLayout(a);
    queue.AddLayout(a);  // queued already
    queue.AddLayout(b);
    queue.AddLayout(c);
    EXPECT_EQ(queue.GetCount(), 3u);
    queue.RemoveLayout(b);
    EXPECT_EQ(State(b), 1);
    SharedPtr<TextLayout> out;
    EXPECT_EQ(queue.PollLayout(out), 1);
    EXPECT_EQ(out.get(), a.get());
    EXPECT_EQ(State(a), 7 | 0x200);  // Waiting stays until the update begins
    EXPECT_EQ(queue.PollLayout(out), 0);
    EXPECT_EQ(out.get(), c.get());
    queue.NotifyAll();  // so the empty poll does not wait
    EXPECT_EQ(queue.PollLayout(out), quv::graph::TextResult_Error);
}

// A poller loops until it is cancelled; a stop sent at any moment, also between its check and
// its wait, must end it.
TEST(TextQueueTest, AStopIsNeverMissedByAPoller) {
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TextQueue queue;
        std::atomic<bool> canceled{false};
        std::promise<void> ended;
        std::future<void> ending = ended.get_future();
        std::thread poller([&] {
            queue.ClearStop();
            SharedPtr<TextLayout> out;
            while (!canceled.load()) queue.PollLayout(out);
            ended.set_value();
        });
        if (round % 2) std::this_thread::yield();
        canceled.store(true);
        queue.NotifyAll();
        EXPECT_EQ(ending.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the poller missed the stop";
        // A poller that missed it still waits: stop it again so that the test ends.
        while (ending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            queue.NotifyAll();
        poller.join();
    }
}

}  // namespace
