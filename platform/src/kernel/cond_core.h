// The condition variable behind lightweight and named conditions, bound to one lock core.
// Waiters are woken in the order they started waiting.
#pragma once

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

#include <kiv/types.h>

#include "kernel/lock_core.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {

class CondCore : public KernelObject {
public:
    CondCore(const char* name, std::shared_ptr<LockCore> lock)
        : KernelObject(name), lock_(std::move(lock)) {}

    // The caller holds the lock; it is given up while waiting and held again on return.
    int Wait(KivUsec* timeout);
    int Signal(bool all);
    void Retire() override;

private:
    struct Waiter {
        bool signaled = false;
        std::condition_variable wake;
    };

    const std::shared_ptr<LockCore> lock_;
    std::mutex state_;
    bool retired_ = false;
    std::list<Waiter*> waiters_;
};

}  // namespace kivhost::kernel
