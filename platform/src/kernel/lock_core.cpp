#include "kernel/lock_core.h"

#include <kiv/kernel.h>

#include "kernel/deadline.h"
#include "kernel/thread.h"

namespace kivhost::kernel {

LockCore::LockCore(const char* name, KivUInt32 attr)
    : KernelObject(name),
      recursive_(attr & KIV_KERNEL_MUTEX_ATTR_RECURSIVE),
      by_priority_(attr & KIV_KERNEL_MUTEX_ATTR_PRIORITY) {}

int InitLockCore(LockCore& core, int init_count) {
    if (init_count < 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    if (init_count == 0) return 0;
    return core.TryLock(init_count);
}

int LockCore::CheckOwnable(KivUID self, int count, bool* now) {
    if (count <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
    if (owner_ == self) {
        if (!recursive_) return KIV_KERNEL_ERROR_MUTEX_RECURSIVE;
        count_ += count;
        *now = true;
        return 0;
    }
    if (count > 1 && !recursive_) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    *now = owner_ == 0 && waiters_.empty();
    if (*now) {
        owner_ = self;
        count_ = count;
    }
    return 0;
}

int LockCore::Lock(int count, KivUsec* timeout) {
    KivUID self = CurrentThreadId();
    int priority = CurrentThreadPriority();
    Deadline deadline(timeout);
    std::unique_lock<std::mutex> lock(state_);
    bool now = false;
    int rc = CheckOwnable(self, count, &now);
    if (rc < 0 || now) return rc;

    Waiter me{self, priority, count};
    auto place = waiters_.end();
    if (by_priority_) {
        place = waiters_.begin();
        while (place != waiters_.end() && (*place)->priority <= priority) ++place;
    }
    waiters_.insert(place, &me);
    deadline.Wait(me.wake, lock, [&] { return me.granted || retired_; });
    if (me.granted) return 0;
    waiters_.remove(&me);
    return retired_ ? KIV_KERNEL_ERROR_WAIT_DELETE : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
}

int LockCore::TryLock(int count) {
    KivUID self = CurrentThreadId();
    std::lock_guard<std::mutex> guard(state_);
    bool now = false;
    int rc = CheckOwnable(self, count, &now);
    if (rc < 0) return rc;
    return now ? 0 : KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN;
}

void LockCore::HandOff() {
    if (waiters_.empty()) {
        owner_ = 0;
        count_ = 0;
        return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    owner_ = next->thread;
    count_ = next->count;
    next->granted = true;
    next->wake.notify_one();
}

int LockCore::Unlock(int count) {
    KivUID self = CurrentThreadId();
    std::lock_guard<std::mutex> guard(state_);
    if (count <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    if (owner_ != self) return KIV_KERNEL_ERROR_MUTEX_NOT_OWNED;
    if (count > count_) return KIV_KERNEL_ERROR_MUTEX_UNLOCK_UDF;
    count_ -= count;
    if (count_ == 0) HandOff();
    return 0;
}

int LockCore::ReleaseAll(int* count) {
    KivUID self = CurrentThreadId();
    std::lock_guard<std::mutex> guard(state_);
    if (owner_ != self) return KIV_KERNEL_ERROR_MUTEX_NOT_OWNED;
    *count = count_;
    HandOff();
    return 0;
}

void LockCore::Reacquire(int count) {
    KivUID self = CurrentThreadId();
    int priority = CurrentThreadPriority();
    std::unique_lock<std::mutex> lock(state_);
    if (owner_ == 0 && waiters_.empty()) {
        owner_ = self;
        count_ = count;
        return;
    }
    Waiter me{self, priority, count};
    waiters_.push_back(&me);
    me.wake.wait(lock, [&] { return me.granted || retired_; });
    if (!me.granted) waiters_.remove(&me);
}

size_t LockCore::WaiterCount() {
    std::lock_guard<std::mutex> guard(state_);
    return waiters_.size();
}

void LockCore::Retire() {
    std::lock_guard<std::mutex> guard(state_);
    retired_ = true;
    for (Waiter* w : waiters_) w->wake.notify_one();
}

}  // namespace kivhost::kernel
