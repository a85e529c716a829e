#include "thread/call_queue.h"

#include "thread/drain_wait.h"

namespace quv::thread {

CallQueue CallQueue::main_thread_callqueue("KivQuvMainThreadCallQueue");

CallQueue::CallQueue(const char* name) : mutex(name, Mutex::Option_None) {}

void CallQueue::Enqueue(const char* name, Function func, void* arg) {
    ScopedLock<Mutex> lock(mutex);
    request_queue.push_back(Request{name ? name : "", func, arg});
}

void CallQueue::Check() {
    mutex.Lock();
    while (!request_queue.empty()) {
        Request request = std::move(request_queue.front());
        request_queue.pop_front();
        mutex.Unlock();
        request.func(request.arg);
        mutex.Lock();
    }
    mutex.Unlock();
}

int CallQueue::NumItems() {
    ScopedLock<Mutex> lock(mutex);
    return static_cast<int>(request_queue.size());
}

void CallQueue::WaitEmpty() {
    // Only the main loop drains the main-thread queue; waiting for it there means draining it.
    WaitDrained([this] { return NumItems(); },
                [this] {
                    if (this == &main_thread_callqueue) Check();
                });
}

}  // namespace quv::thread
