// The lock of a heap: one atomic exchange to take it and a plain store to release it. Heap
// calls are short, so a waiter spins until the holder is done; when the holder has been
// preempted the waiter yields its processor, and past that it sleeps in short steps. No
// waiter ever sleeps on the word, so the release has no one to wake and needs no atomic
// read-modify-write, which on this path would also wait for every store of the call to
// reach memory. It is not a kernel lightweight mutex: the host kernel allocates while it
// holds its object table, and with the framework's operators installed that allocation
// takes a heap lock.
#pragma once

#include <atomic>

namespace quv::memory {

class HeapLock {
public:
    void lock() {
        if (__builtin_expect(!state_.exchange(true, std::memory_order_acquire), 1)) return;
        WaitAndLock();
    }
    void unlock() { state_.store(false, std::memory_order_release); }

private:
    void WaitAndLock();

    std::atomic<bool> state_{false};
};

}  // namespace quv::memory
