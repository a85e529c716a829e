// A first-in first-out queue of one-shot calls that any thread may add to and that its owner
// drains with Check.
#pragma once

#include <atomic>
#include <cstddef>

#include "thread/mutex.h"

namespace quv::thread {

class CallQueue {
public:
    using Function = void (*)(void*);

private:
    // One allocation a request: the caller's label is kept in the record's tail.
    struct Request {
        Request* next;
        Function func;
        void* arg;
        char name[1];
    };
    static void Free(Request* request);

public:
    // One call made ready for a queue before any lock is taken (making it allocates).
    class Call {
    public:
        // `name` is the caller's label; null gives an empty one.
        Call(const char* name, Function func, void* arg);
        Call(Call&& other) noexcept : m_request(other.m_request) { other.m_request = nullptr; }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        ~Call() { Free(m_request); }

    private:
        friend class CallQueue;
        Request* m_request;
    };

    explicit CallQueue(const char* name);
    CallQueue(const CallQueue&) = delete;
    CallQueue& operator=(const CallQueue&) = delete;
    // Requests still queued are dropped without being run.
    ~CallQueue();

    void Enqueue(const char* name, Function func, void* arg);
    void Enqueue(Call&& call);
    // For an owner that already keeps every other thread away from this queue (a batch it
    // fills under its own lock): the queue's lock is not taken.
    void EnqueueOwned(Call&& call);
    // The owner's thread: runs every queued call in order, including those queued by a
    // running call. Calls run without the queue's lock.
    void Check();
    // Calls queued and not yet started.
    int NumItems();
    void WaitEmpty();

    // Drained by the framework's main loop once per frame.
    static CallQueue main_thread_callqueue;

private:
    static void FreeAll(Request* first);

    Mutex mutex;
    Request* m_head = nullptr;
    Request* m_tail = nullptr;
    // Taken off the queue by Check and not yet run; only the owner's thread touches it.
    Request* m_round = nullptr;
    // Requests not yet started, also those Check has taken off the queue for its round.
    std::atomic<int> m_waiting{0};
};

}  // namespace quv::thread
