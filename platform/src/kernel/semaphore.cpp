// Counting semaphores. Waiters take their units in the order they arrived: a large
// request at the head is not overtaken by smaller ones behind it.
//
// One atomic word holds the count and whether anyone waits in line. With nobody in line, a
// wait that finds enough units and every signal is one compare-and-swap; once someone waits,
// all changes go through the queue lock, which serves the line in order.
#include <kiv/kernel.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "kernel/deadline.h"
#include "kernel/object_table.h"
#include "kernel/spin.h"
#include "kernel/wait_queue.h"

namespace kivhost::kernel {
namespace {

class Semaphore : public KernelObject {
public:
    Semaphore(const char* name, int count, int max)
        : KernelObject(name), word_(uint32_t(count)), max_(max) {}

    int Wait(int need, KivUsec* timeout) {
        if (need <= 0 || need > max_) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        if (retired_.load(std::memory_order_relaxed)) return KIV_KERNEL_ERROR_WAIT_DELETE;
        if (TakeWithoutLine(need)) return 0;
        std::optional<SpinRound> round;
        if (!timeout || *timeout > 0) {
            // A signal is often on its way from a running thread.
            round.emplace(spin_);
            if (round->Spin([&] { return TakeWithoutLine(need); }, [&] { return Queued(); }))
                return 0;
        }
        Deadline deadline(timeout);
        SemaWaiter me;
        me.need = need;
        std::unique_lock<std::mutex> held(queue_.lock());
        if (retired_.load(std::memory_order_relaxed)) {
            if (round) round->GaveUp();
            return KIV_KERNEL_ERROR_WAIT_DELETE;
        }
        queue_.Push(me, false);
        word_.fetch_or(kQueued, std::memory_order_relaxed);
        Serve();
        const uint32_t state = WaitQueue::AwaitGrant(me, held, deadline, retired_);
        if (state == WaitQueue::kGranted) {
            if (round) round->Woke(me.granted);
            return 0;
        }
        // Timed out or deleted: this waiter leaves the line, and those behind it may now be
        // served.
        queue_.Erase(me);
        Serve();
        if (round) round->GaveUp();
        return retired_.load(std::memory_order_relaxed) ? KIV_KERNEL_ERROR_WAIT_DELETE
                                                        : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    }

    int Poll(int need) {
        if (need <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        return TakeWithoutLine(need) ? 0 : KIV_KERNEL_ERROR_SEMA_ZERO;
    }

    int Signal(int n) {
        if (n <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        int rc;
        if (AddWithoutLine(n, &rc)) return rc;
        std::lock_guard<std::mutex> guard(queue_.lock());
        if (AddWithoutLine(n, &rc)) return rc;  // the line emptied meanwhile
        uint32_t w = word_.load(std::memory_order_relaxed);
        if (int64_t(w & kCountMask) + n > max_) return KIV_KERNEL_ERROR_SEMA_OVERFLOW;
        word_.store(w + uint32_t(n), std::memory_order_relaxed);
        Serve();
        return 0;
    }

    void Retire() override {
        std::lock_guard<std::mutex> guard(queue_.lock());
        retired_.store(true, std::memory_order_relaxed);
        queue_.WakeAll();
    }

private:
    struct SemaWaiter : WaitQueue::Waiter {
        int need = 0;
    };

    static constexpr uint32_t kQueued = 1u << 31;  // counts stay below it
    static constexpr uint32_t kCountMask = kQueued - 1;

    bool Queued() const { return word_.load(std::memory_order_relaxed) & kQueued; }

    // Takes the units when nobody waits in line and enough are there.
    bool TakeWithoutLine(int need) {
        uint32_t w = word_.load(std::memory_order_relaxed);
        while (!(w & kQueued) && w >= uint32_t(need)) {
            if (word_.compare_exchange_weak(w, w - uint32_t(need), std::memory_order_acquire,
                                            std::memory_order_relaxed))
                return true;
        }
        return false;
    }

    // When nobody waits in line, adds the units and gives the result; false when someone does.
    bool AddWithoutLine(int n, int* rc) {
        uint32_t w = word_.load(std::memory_order_relaxed);
        while (!(w & kQueued)) {
            if (int64_t(w) + n > max_) {
                *rc = KIV_KERNEL_ERROR_SEMA_OVERFLOW;
                return true;
            }
            if (word_.compare_exchange_weak(w, w + uint32_t(n), std::memory_order_release,
                                            std::memory_order_relaxed)) {
                *rc = 0;
                return true;
            }
        }
        return false;
    }

    // With the queue locked: hands units to the line's head while there are enough, and
    // clears the mark once the line is empty. While the mark is set only the queue lock's
    // holder changes the word.
    void Serve() {
        uint32_t count = word_.load(std::memory_order_acquire) & kCountMask;
        while (auto* head = static_cast<SemaWaiter*>(queue_.front())) {
            if (count < uint32_t(head->need)) break;
            count -= uint32_t(head->need);
            queue_.Grant(*head);
        }
        word_.store(count | (queue_.empty() ? 0 : kQueued), std::memory_order_release);
    }

    std::atomic<uint32_t> word_;  // count | kQueued
    const int max_;
    std::atomic<bool> retired_{false};
    AdaptiveSpin spin_;
    WaitQueue queue_;
};

}  // namespace
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelCreateSema(const char* name, KivUInt32 attr, int initCount, int maxCount,
                           const KivKernelSemaOptParam* opt) {
    if (maxCount <= 0 || initCount < 0 || initCount > maxCount)
        return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    return Register(Kind::kSema, std::make_shared<Semaphore>(name, initCount, maxCount));
}

KivUID kivKernelOpenSema(const char* name) {
    return Open(Kind::kSema, name);
}

int kivKernelCloseSema(KivUID semaId) {
    return Close(semaId, Kind::kSema);
}

int kivKernelDeleteSema(KivUID semaId) {
    return Remove(semaId, Kind::kSema);
}

int kivKernelWaitSema(KivUID semaId, int needCount, KivUsec* timeout) {
    return WithObject<Semaphore>(semaId, Kind::kSema,
                                 [&](Semaphore& sema) { return sema.Wait(needCount, timeout); });
}

int kivKernelWaitSemaCB(KivUID semaId, int needCount, KivUsec* timeout) {
    return kivKernelWaitSema(semaId, needCount, timeout);
}

int kivKernelPollSema(KivUID semaId, int needCount) {
    return WithObject<Semaphore>(semaId, Kind::kSema,
                                 [&](Semaphore& sema) { return sema.Poll(needCount); });
}

int kivKernelSignalSema(KivUID semaId, int signalCount) {
    return WithObject<Semaphore>(semaId, Kind::kSema,
                                 [&](Semaphore& sema) { return sema.Signal(signalCount); });
}

}  // extern "C"
