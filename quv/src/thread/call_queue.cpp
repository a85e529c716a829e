#include "thread/call_queue.h"

#include <cstring>
#include <new>

#include "thread/drain_wait.h"

namespace quv::thread {

CallQueue CallQueue::main_thread_callqueue("KivQuvMainThreadCallQueue");

CallQueue::Call::Call(const char* name, Function func, void* arg) {
    const size_t length = name ? std::strlen(name) : 0;
    void* raw = ::operator new(offsetof(Request, name) + length + 1);
    m_request = new (raw) Request{nullptr, func, arg, {0}};
    if (length) std::memcpy(m_request->name, name, length);
    m_request->name[length] = '\0';
}

void CallQueue::Free(Request* request) {
    if (!request) return;
    request->~Request();
    ::operator delete(request);
}

void CallQueue::FreeAll(Request* first) {
    while (first) {
        Request* next = first->next;
        Free(first);
        first = next;
    }
}

CallQueue::CallQueue(const char* name) : mutex(name, Mutex::Option_None) {}

CallQueue::~CallQueue() {
    FreeAll(m_round);
    FreeAll(m_head);
}

void CallQueue::Enqueue(const char* name, Function func, void* arg) {
    Enqueue(Call(name, func, arg));
}

void CallQueue::Enqueue(Call&& call) {
    ScopedLock<Mutex> lock(mutex);
    EnqueueOwned(std::move(call));
}

void CallQueue::EnqueueOwned(Call&& call) {
    Request* request = call.m_request;
    call.m_request = nullptr;
    (m_tail ? m_tail->next : m_head) = request;
    m_tail = request;
    m_waiting.fetch_add(1, std::memory_order_relaxed);
}

void CallQueue::Check() {
    // In rounds: each takes what is queued so far under one lock and runs it without; what
    // the calls queue meanwhile is the next round, so calls run in the order queued. The
    // round is the queue's own, so a Check made by a running call goes on with it.
    for (;;) {
        if (!m_round) {
            ScopedLock<Mutex> lock(mutex);
            m_round = m_head;
            m_head = m_tail = nullptr;
        }
        Request* request = m_round;
        if (!request) return;
        m_round = request->next;
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
        request->func(request->arg);
        Free(request);
    }
}

int CallQueue::NumItems() {
    ScopedLock<Mutex> lock(mutex);
    return m_waiting.load(std::memory_order_relaxed);
}
void CallQueue::WaitEmpty() {
    // Only the main loop drains the main-thread queue; waiting for it there means draining it.
    WaitDrained([this] { return NumItems(); },
                [this] {
                    if (this == &main_thread_callqueue) Check();
                });
}

}  // namespace quv::thread
