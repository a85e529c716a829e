// An asynchronous operation as the kernel's event calls see it: queued, running, then done
// with a 64-bit result. The file layer creates and runs them; kivKernelWaitEvent and
// kivKernelPollEvent collect the result.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include <kiv/types.h>

#include "kernel/object_table.h"

namespace kivhost::kernel {

class AsyncOp : public KernelObject {
public:
    AsyncOp() : KernelObject("") {}

    // Queued → running; false when it was cancelled first.
    bool Start();
    void Finish(KivInt64 result);
    // Queued → cancelled; false once it runs or is done.
    bool Cancel();
    bool Done();
    bool Queued();

    // The result once done: waits up to the time-out, or only looks when `poll`.
    int Collect(KivInt64* result, KivUsec* timeout, bool poll);

private:
    enum class State { kQueued, kRunning, kDone, kCancelled };
    std::mutex state_lock_;
    std::condition_variable done_;
    State state_ = State::kQueued;
    KivInt64 result_ = 0;
};

}  // namespace kivhost::kernel
