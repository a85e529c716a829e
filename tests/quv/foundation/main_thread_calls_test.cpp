/*
 * Checks the ways in which callbacks reach the main thread: lists of callbacks that are called on
 * each update, queues whose calls run once, and a synchronous call that returns a result to a
 * worker. Callbacks are a function plus a void pointer, and here the pointer leads to a small
 * struct that logs the call and may change the list or queue that is calling it. Most of the cases
 * concern such changes during a walk, or a second thread that arrives in the middle of one. The
 * tests play the main loop themselves by calling Update, Frame or Check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/call_list.h"
#include "common/function1.h"
#include "common/main_thread_call_list.h"
#include "misc/timer/timer_listener_list.h"
#include "sync_test_support.h"
#include "thread/call_queue.h"
#include "thread/sync_call.h"
#include "thread/thread_id_cache.h"

using quv::TimerListenerList;
using quv::common::CallList;
using quv::common::MainThreadCallList;
using quv::thread::CallQueue;
using quv::thread::SyncCall;
using quv::thread::ThreadIDCache;
using sync_test::WaitUntil;

namespace {

// A callback's user data: its name, the log it writes to, and what it does to the list.
struct Callback {
    const char* name;
    std::vector<std::string>* log;
    CallList* list = nullptr;
    bool unregister_self = false;
    // Registered by the first call and then cleared, so a later Update does not add it a second
    // time.
    Callback* register_other = nullptr;

    static void Call(void* data) {
        auto* self = static_cast<Callback*>(data);
        self->log->push_back(self->name);
        // Removes the entry that is being called at this moment; the walk must still go on to the
        // next one.
        if (self->unregister_self) self->list->Unregister(&Callback::Call, self);
        if (self->register_other) {
            self->list->Register(&Callback::Call, self->register_other);
            self->register_other = nullptr;
        }
    }
};

TEST(CallList, CallbacksMayChangeTheListWhileItIsWalked) {
    std::vector<std::string> log;
    CallList list;
    Callback late{"late", &log};
    Callback a{"a", &log}, b{"b", &log, &list, true}, c{"c", &log, &list, false, &late};
    list.Register(&Callback::Call, &a);
    list.Register(&Callback::Call, &b);
    list.Register(&Callback::Call, &c);
    list.Update();
    // "late" is registered while c runs and is still reached in the same Update, and removing b
    // does not make the walk skip c.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "late"}));
    // Four were registered in all and b removed itself, which leaves a, c and late.
    EXPECT_EQ(list.GetNum(), 3u);
    log.clear();
    list.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "late"}));
}

TEST(CallList, UnregisterRemovesOneOfTwoRegistrations) {
    std::vector<std::string> log;
    CallList list;
    Callback a{"a", &log};
    list.Register(&Callback::Call, &a);
    list.Register(&Callback::Call, &a);
    list.Unregister(&Callback::Call, &a);
    // The function is the same but the data pointer differs, so an entry is identified by both
    // together.
    list.Unregister(&Callback::Call, &log);  // matches nothing
    list.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

// The per-frame list needs the default timer listener list and a recorded main thread.
class MainThreadCallListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main);
        TimerListenerList::Init();
    }
    void TearDown() override { TimerListenerList::Exit(); }
    // One frame is one update of the default timer listener list; the per-frame callbacks are
    // called from a listener in that list.
    static void Frame() { TimerListenerList::s_default_list->Update(); }
};

struct FrameCallback {
    int calls = 0;
    bool unregister_self = false;
    static void Call(void* data) {
        auto* self = static_cast<FrameCallback*>(data);
        ++self->calls;
        if (self->unregister_self) MainThreadCallList::Unregister(&FrameCallback::Call, self);
    }
};

TEST_F(MainThreadCallListTest, CallbacksRunOncePerFrame) {
    FrameCallback every, last;
    // Leaves in the first of the three frames, hence 1 call against 3 for the other.
    last.unregister_self = true;
    MainThreadCallList::Register(&FrameCallback::Call, &every);
    MainThreadCallList::Register(&FrameCallback::Call, &last);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(every.calls, 3);
    EXPECT_EQ(last.calls, 1);
    MainThreadCallList::Unregister(&FrameCallback::Call, &every);
    Frame();
    EXPECT_EQ(every.calls, 3);
}

TEST_F(MainThreadCallListTest, TheLastCallbackMayUnregisterItself) {
    FrameCallback only;
    only.unregister_self = true;
    MainThreadCallList::Register(&FrameCallback::Call, &only);
    Frame();
    // The list is empty by now, so this frame must pass without a call and the count stays at 1.
    Frame();
    EXPECT_EQ(only.calls, 1);
    // The list starts again with the next registration.
    only.unregister_self = false;
    MainThreadCallList::Register(&FrameCallback::Call, &only);
    Frame();
    EXPECT_EQ(only.calls, 2);
    MainThreadCallList::Unregister(&FrameCallback::Call, &only);
}

// A listener ticked before the call list's own, which holds the frame until a worker has
// begun to unregister the last callback.
class FrameStaller : public quv::TimerListener {
public:
    FrameStaller() : TimerListener(new quv::Timer(500), nullptr) {}
    void OnTick(void*, void*) override {
        if (!worker) return;
        worker_may_start = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Stalls a single frame; later ones return at the check above.
        worker = false;
    }
    // A plain bool is enough, because it is used on the main thread alone. The flag below is
    // atomic because the worker polls it.
    bool worker = false;
    std::atomic<bool> worker_may_start{false};
};

TEST_F(MainThreadCallListTest, AWorkerUnregisteringDuringTheFrameDoesNotDeadlock) {
    FrameStaller staller;
    // Registered ahead of the first MainThreadCallList registration, so that it is ticked before
    // the call list's listener.
    TimerListenerList::s_default_list->Register(
        TimerListenerList::ListenerParam(&staller, false, nullptr, nullptr));
    FrameCallback callback;
    MainThreadCallList::Register(&FrameCallback::Call, &callback);
    staller.worker = true;
    std::thread worker([&] {
        while (!staller.worker_may_start) std::this_thread::yield();
        MainThreadCallList::Unregister(&FrameCallback::Call, &callback);
    });
    Frame();  // the call list's listener runs after the staller, while the worker waits
    worker.join();
    // The removal does not cut into the frame in progress: the callback is still called once
    // there, and the next frame no longer has it.
    EXPECT_EQ(callback.calls, 1);
    Frame();
    EXPECT_EQ(callback.calls, 1);
    // The staller is a local object, so it has to leave the list before the test returns.
    TimerListenerList::s_default_list->Unregister(&staller);
}

struct QueuedCall {
    std::vector<int>* log;
    int value;
    CallQueue* queue = nullptr;
    QueuedCall* then = nullptr;
    static void Call(void* data) {
        auto* self = static_cast<QueuedCall*>(data);
        self->log->push_back(self->value);
        // Queues the follow-up from inside a running call, so it lands behind the calls that are
        // already waiting.
        if (self->then) self->queue->Enqueue("then", &QueuedCall::Call, self->then);
    }
};

TEST(CallQueue, CheckRunsQueuedCallsInOrderIncludingThoseTheyQueue) {
    CallQueue queue("KivQuvTestCallQueue");
    std::vector<int> log;
    // On an empty queue both calls must simply return.
    queue.Check();
    queue.WaitEmpty();
    QueuedCall third{&log, 3}, first{&log, 1, &queue, &third}, second{&log, 2};
    queue.Enqueue("first", &QueuedCall::Call, &first);
    queue.Enqueue(nullptr, &QueuedCall::Call, &second);
    // Third is not counted yet; first queues it while the Check below is running. It therefore
    // runs after second, giving 1, 2, 3.
    EXPECT_EQ(queue.NumItems(), 2);
    queue.Check();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.NumItems(), 0);
}

// A call may drain its own queue (a wait on the main thread does): the calls behind it run
// inside that drain, in order and once, and they count as waiting until they start.
TEST(CallQueue, ACheckFromARunningCallGoesOnInOrder) {
    struct Nested {
        CallQueue* queue;
        std::vector<int>* log;
        std::vector<int> waiting{};
        static void Call(void* data) {
            auto* self = static_cast<Nested*>(data);
            self->log->push_back(0);
            // Records 2, for second and third: a call that has started is no longer counted.
            self->waiting.push_back(self->queue->NumItems());
            self->queue->Check();
            self->log->push_back(9);
        }
    };
    CallQueue queue("KivQuvTestCallQueue");
    std::vector<int> log;
    Nested nested{&queue, &log};
    QueuedCall second{&log, 2}, third{&log, 3};
    queue.Enqueue("nested", &Nested::Call, &nested);
    queue.Enqueue("second", &QueuedCall::Call, &second);
    queue.Enqueue("third", &QueuedCall::Call, &third);
    queue.Check();
    // The 9 comes after 2 and 3 because the inner Check runs them before it returns, and the outer
    // Check then finds nothing left.
    EXPECT_EQ(log, (std::vector<int>{0, 2, 3, 9}));
    EXPECT_EQ(nested.waiting, std::vector<int>{2});
    EXPECT_EQ(queue.NumItems(), 0);
}

TEST(CallQueue, WaitingForTheMainThreadQueueOnTheMainThreadDrainsIt) {
    ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main);
    std::vector<int> log;
    QueuedCall call{&log, 7};
    CallQueue::main_thread_callqueue.Enqueue("call", &QueuedCall::Call, &call);
    // No other thread serves this queue here, so waiting on the main thread has to run the call
    // itself.
    CallQueue::main_thread_callqueue.WaitEmpty();
    EXPECT_EQ(log, (std::vector<int>{7}));
}

int32_t Twice(void* data) {
    return 2 * *static_cast<int32_t*>(data);
}

TEST(SyncCall, RunsAtOnceOnTheMainThread) {
    ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main);
    SyncCall sync("KivQuvTestSyncCall");
    int32_t value = 21;
    // Returns 42 without any Check, because the main thread runs the function directly instead of
    // handing it over.
    EXPECT_EQ(sync.Call(&Twice, &value), 42);
    sync.Check();  // nothing pending
}

TEST(SyncCall, AWorkerGetsTheResultAfterTheMainThreadsCheck) {
    ThreadIDCache::SetCurrentType(ThreadIDCache::Type_Main);
    SyncCall sync("KivQuvTestSyncCall");
    std::atomic<int> done{0};
    std::vector<int32_t> results(3);
    std::vector<int32_t> values{1, 2, 3};
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the loop goes on changing it. Each worker writes
        // its own element of results, so the vector needs no lock.
        workers.emplace_back([&, i] {
            results[i] = sync.Call(&Twice, &values[i]);
            ++done;
        });
    }
    // One call per Check; the callers take turns on the slot.
    EXPECT_TRUE(WaitUntil([&] {
        // The workers block inside Call until this thread serves them, so Check has to be repeated
        // until all three have counted themselves done.
        sync.Check();
        return done == 3;
    }));
    for (auto& w : workers) w.join();
    EXPECT_EQ(results, (std::vector<int32_t>{2, 4, 6}));
}

// An empty polymorphic type that fills the first template parameter of Function1 and CallableBase.
struct RenderEntry {
    virtual ~RenderEntry() = default;
};

int Square(int x) {
    return x * x;
}

TEST(Function1, CallsTheFunctionWithItsStoredArgument) {
    quv::common::Function1<RenderEntry, int, int> call(&Square, 7);
    // Called through the base, which knows the result type but not the argument; the 7 stored at
    // construction is what yields 49.
    quv::common::CallableBase<RenderEntry, int>& as_base = call;
    EXPECT_EQ(as_base.Call(), 49);
}

}  // namespace
