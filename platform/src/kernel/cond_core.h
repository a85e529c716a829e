// The condition variable behind lightweight and named conditions, bound to one lock core.
// Waiters are woken in the order they started waiting.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <kiv/types.h>

#include "kernel/lock_core.h"
#include "kernel/object_table.h"
#include "kernel/wait_queue.h"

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
    const std::shared_ptr<LockCore> lock_;
    std::atomic<bool> retired_{false};
    // Counted before the waiter gives the lock up, so that a signaller holding the lock sees
    // every waiter without taking the queue lock.
    std::atomic<uint32_t> waiting_{0};
    WaitQueue queue_;
};

}  // namespace kivhost::kernel
