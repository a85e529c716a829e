#include "kernel/cond_core.h"

#include <kiv/kernel.h>

#include "kernel/deadline.h"

namespace kivhost::kernel {

int CondCore::Wait(KivUsec* timeout) {
    Deadline deadline(timeout);
    Waiter me;
    int held = 0;
    bool signaled;
    bool deleted;
    {
        std::unique_lock<std::mutex> lock(state_);
        if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
        // Queued before the lock is given up, so that no signal sent after that is lost.
        int rc = lock_->ReleaseAll(&held);
        if (rc < 0) return rc;
        waiters_.push_back(&me);
        deadline.Wait(me.wake, lock, [&] { return me.signaled || retired_; });
        signaled = me.signaled;
        deleted = retired_;
        if (!signaled) waiters_.remove(&me);
    }
    lock_->Reacquire(held);
    if (signaled) return 0;
    return deleted ? KIV_KERNEL_ERROR_WAIT_DELETE : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
}

int CondCore::Signal(bool all) {
    std::lock_guard<std::mutex> guard(state_);
    while (!waiters_.empty()) {
        Waiter* w = waiters_.front();
        waiters_.pop_front();
        w->signaled = true;
        w->wake.notify_one();
        if (!all) break;
    }
    return 0;
}

void CondCore::Retire() {
    std::lock_guard<std::mutex> guard(state_);
    retired_ = true;
    for (Waiter* w : waiters_) w->wake.notify_one();
}

}  // namespace kivhost::kernel
