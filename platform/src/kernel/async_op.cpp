/*
 * Moves an operation through its states under one mutex and lets threads wait for its result.
 * Start and Cancel both require the queued state, so only one of them can win. Finish then stores
 * the result and wakes the waiters, which read it through Collect; the two event calls find the
 * operation by id and differ only in whether they wait.
 */
#include "kernel/async_op.h"

#include <kiv/kernel.h>

#include "kernel/deadline.h"

namespace kivhost::kernel {

bool AsyncOp::Start() {
    std::lock_guard<std::mutex> guard(state_lock_);
    if (state_ != State::kQueued) return false;
    state_ = State::kRunning;
    return true;
}

void AsyncOp::Finish(KivInt64 result) {
    {
        std::lock_guard<std::mutex> guard(state_lock_);
        // Result and state change under the same lock, so whoever sees kDone also sees the result.
        result_ = result;
        state_ = State::kDone;
    }
    done_.notify_all();
}

bool AsyncOp::Cancel() {
    std::lock_guard<std::mutex> guard(state_lock_);
    if (state_ != State::kQueued) return false;
    state_ = State::kCancelled;
    return true;
}

bool AsyncOp::Done() {
    std::lock_guard<std::mutex> guard(state_lock_);
    return state_ == State::kDone;
}

bool AsyncOp::Queued() {
    std::lock_guard<std::mutex> guard(state_lock_);
    return state_ == State::kQueued;
}

// The Deadline writes the time left back through timeout when it is destroyed, on success as well
// as on time-out. The result is not used up: later calls return it again.
int AsyncOp::Collect(KivInt64* result, KivUsec* timeout, bool poll) {
    Deadline deadline(timeout);
    std::unique_lock<std::mutex> lock(state_lock_);
    // Only kDone counts, so polling a cancelled operation reports it as pending.
    auto done = [&] { return state_ == State::kDone; };
    if (poll ? !done() : !deadline.Wait(done_, lock, done))
        return poll ? KIV_KERNEL_ERROR_EVENT_PENDING : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    if (result) *result = result_;
    return 0;
}

}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

int kivKernelWaitEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result,
                       KivUsec* timeout) {
    auto op = FindAs<AsyncOp>(id, Kind::kAsyncOp);
    if (!op) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    int rc = op->Collect(result, timeout, false);
    // An operation has no bits of its own, so the pattern asked for is reported as met.
    if (rc == 0 && outBits) *outBits = waitPattern;
    return rc;
}

int kivKernelPollEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result) {
    auto op = FindAs<AsyncOp>(id, Kind::kAsyncOp);
    if (!op) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    int rc = op->Collect(result, nullptr, true);
    if (rc == 0 && outBits) *outBits = waitPattern;
    return rc;
}

}  // extern "C"
