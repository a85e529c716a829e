// A first-in first-out queue of one-shot calls that any thread may add to and that its owner
// drains with Check.
#pragma once

#include <list>

#include "common/string_types.h"
#include "thread/mutex.h"

namespace quv::thread {

class CallQueue {
public:
    using Function = void (*)(void*);

    explicit CallQueue(const char* name);
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;
    // Requests still queued are dropped without being run.
    ~CallQueue() = default;

    // `name` is the caller's label; null gives an empty one.
    void Enqueue(const char* name, Function func, void* arg);
    // Runs every queued call, including those queued by a running call. Calls run without the
    // queue's lock.
    void Check();
    int NumItems();
    void WaitEmpty();

    // Drained by the framework's main loop once per frame.
    static CallQueue main_thread_callqueue;

private:
    struct Request {
        quv::string name;
        Function func;
        void* arg;
    };

    Mutex mutex;
    std::list<Request> request_queue;
};

}  // namespace quv::thread
