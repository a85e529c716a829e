/*
 * Lets a thread give up its lock, wait in line for a signal and take the lock back. The queue's
 * mutex orders waiting, signalling and retiring, while an atomic count lets Signal return early
 * when nobody waits.
 */
#include "kernel/cond_core.h"

#include <kiv/kernel.h>

#include "kernel/deadline.h"

namespace kivhost::kernel {

int CondCore::Wait(KivUsec* timeout) {
    Deadline deadline(timeout);
    WaitQueue::Waiter me;
    int held = 0;
    uint32_t state = WaitQueue::kParked;
    {
        std::unique_lock<std::mutex> lock(queue_.lock());
        if (retired_.load(std::memory_order_relaxed)) return KIV_KERNEL_ERROR_WAIT_DELETE;
        // Counted and queued before the lock is given up, so that no signal sent after that
        // is lost.
        waiting_.fetch_add(1, std::memory_order_relaxed);
        // Gives up all recursive holds at once and notes how many: a lock held 3 times is taken
        // back with a count of 3.
        int rc = lock_->ReleaseAll(&held);
        if (rc < 0) {
            waiting_.fetch_sub(1, std::memory_order_relaxed);
            return rc;
        }
        queue_.Push(me, false);
        state = WaitQueue::AwaitGrant(me, lock, deadline, retired_);
        if (state != WaitQueue::kGranted) {
            queue_.Erase(me);
            waiting_.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    // Done outside the queue lock, since this may sleep and would block signallers. It also runs
    // after a time-out, so the call can outlast its limit.
    lock_->Reacquire(held);
    if (state == WaitQueue::kGranted) return 0;
    return retired_.load(std::memory_order_relaxed) ? KIV_KERNEL_ERROR_WAIT_DELETE
                                                    : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
}

int CondCore::Signal(bool all) {
    if (waiting_.load(std::memory_order_relaxed) == 0) return 0;
    std::lock_guard<std::mutex> guard(queue_.lock());
    while (WaitQueue::Waiter* w = queue_.front()) {
        // The signaller uncounts a waiter it grants; one that gives up uncounts itself.
        waiting_.fetch_sub(1, std::memory_order_relaxed);
        queue_.Grant(*w);
        if (!all) break;
    }
    return 0;
}

void CondCore::Retire() {
    std::lock_guard<std::mutex> guard(queue_.lock());
    // Set under the queue lock, so a waiter either sees it before queuing or is in line to be
    // woken.
    retired_.store(true, std::memory_order_relaxed);
    queue_.WakeAll();
}

}  // namespace kivhost::kernel
