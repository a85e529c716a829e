// Event flags: a 32-bit pattern that threads wait on for all (AND) or any (OR) of a set of
// bits, optionally clearing bits atomically with the wake-up.
//
// The pattern shares one atomic word with a mark of whether anyone waits, so a set, a clear or
// a wait that is met at once is one atomic operation; a set that finds the mark serves the
// waiters, in the order they came, under the queue lock.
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

constexpr KivUInt32 kKnownModes = KIV_KERNEL_EVF_WAITMODE_OR | KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL |
                                  KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT;

class EventFlag : public KernelObject {
public:
    EventFlag(const char* name, KivUInt32 pattern) : KernelObject(name), word_(pattern) {}

    int Wait(KivUInt32 bits, KivUInt32 mode, KivUInt32* out, KivUsec* timeout, bool poll) {
        if (bits == 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        if (mode & ~kKnownModes) return KIV_KERNEL_ERROR_ILLEGAL_MODE;
        if (retired_.load(std::memory_order_relaxed)) return KIV_KERNEL_ERROR_WAIT_DELETE;
        FlagWaiter me;
        me.bits = bits;
        me.mode = mode;
        if (Take(me)) {
            if (out) *out = me.seen;
            return 0;
        }
        if (poll) {
            if (out) *out = me.seen;
            return KIV_KERNEL_ERROR_EVF_COND;
        }
        std::optional<SpinRound> round;
        if (!timeout || *timeout > 0) {
            // The bits are often on their way from a running thread.
            round.emplace(spin_);
            const auto take = [&] {
                return !(word_.load(std::memory_order_relaxed) & kQueued) && Take(me);
            };
            if (round->Spin(take, [] { return false; })) {
                if (out) *out = me.seen;
                return 0;
            }
        }
        Deadline deadline(timeout);
        std::unique_lock<std::mutex> held(queue_.lock());
        queue_.Push(me, false);
        word_.fetch_or(kQueued, std::memory_order_relaxed);
        Serve();
        const uint32_t state = WaitQueue::AwaitGrant(me, held, deadline, retired_);
        if (state == WaitQueue::kGranted) {
            if (round) round->Woke(me.granted);
            if (out) *out = me.seen;
            return 0;
        }
        Leave(me);
        if (round) round->GaveUp();
        if (retired_.load(std::memory_order_relaxed)) return KIV_KERNEL_ERROR_WAIT_DELETE;
        if (out) *out = me.seen;
        return KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    }

    void Set(KivUInt32 bits) {
        if (!(word_.fetch_or(bits, std::memory_order_release) & kQueued)) return;
        std::lock_guard<std::mutex> guard(queue_.lock());
        Serve();
    }

    void Keep(KivUInt32 bits) { word_.fetch_and(bits | kQueued, std::memory_order_relaxed); }

    void Retire() override {
        std::lock_guard<std::mutex> guard(queue_.lock());
        retired_.store(true, std::memory_order_relaxed);
        queue_.WakeAll();
    }

private:
    struct FlagWaiter : WaitQueue::Waiter {
        KivUInt32 bits = 0;
        KivUInt32 mode = 0;
        KivUInt32 seen = 0;  // the pattern when the wait was met or gave up
    };

    static constexpr uint64_t kQueued = uint64_t(1) << 32;

    static bool Met(const FlagWaiter& w, KivUInt32 pattern) {
        return (w.mode & KIV_KERNEL_EVF_WAITMODE_OR) ? (pattern & w.bits) != 0
                                                     : (pattern & w.bits) == w.bits;
    }

    static KivUInt32 Cleared(const FlagWaiter& w, KivUInt32 pattern) {
        if (w.mode & KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL) return 0;
        if (w.mode & KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT) return pattern & ~w.bits;
        return pattern;
    }

    // Meets the wait now if the pattern allows, clearing what it asks; records the pattern seen.
    bool Take(FlagWaiter& w) {
        uint64_t word = word_.load(std::memory_order_acquire);
        for (;;) {
            w.seen = KivUInt32(word);
            if (!Met(w, w.seen)) return false;
            uint64_t cleared = (word & kQueued) | Cleared(w, w.seen);
            if (cleared == word ||
                word_.compare_exchange_weak(word, cleared, std::memory_order_acquire,
                                            std::memory_order_acquire))
                return true;
        }
    }

    // With the queue locked: meets every waiter the pattern allows, first come first.
    void Serve() {
        for (WaitQueue::Waiter* w = queue_.front(); w;) {
            auto& waiter = static_cast<FlagWaiter&>(*w);
            w = w->next;
            if (Take(waiter)) queue_.Grant(waiter);
        }
        if (queue_.empty()) word_.fetch_and(~kQueued, std::memory_order_relaxed);
    }

    // With the queue locked: a waiter gives up and leaves the line.
    void Leave(FlagWaiter& me) {
        queue_.Erase(me);
        me.seen = KivUInt32(word_.load(std::memory_order_relaxed));
        if (queue_.empty()) word_.fetch_and(~kQueued, std::memory_order_relaxed);
    }

    std::atomic<uint64_t> word_;  // pattern | kQueued
    std::atomic<bool> retired_{false};
    AdaptiveSpin spin_;
    WaitQueue queue_;
};

template <typename Call>
int WithFlag(KivUID id, Call call) {
    return WithObject<EventFlag>(id, Kind::kEventFlag, call);
}

}  // namespace
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelCreateEventFlag(const char* name, KivUInt32 attr, KivUInt32 initPattern,
                                const KivKernelEventFlagOptParam* opt) {
    return Register(Kind::kEventFlag, std::make_shared<EventFlag>(name, initPattern));
}

KivUID kivKernelOpenEventFlag(const char* name) {
    return Open(Kind::kEventFlag, name);
}

int kivKernelCloseEventFlag(KivUID evfId) {
    return Close(evfId, Kind::kEventFlag);
}

int kivKernelDeleteEventFlag(KivUID evfId) {
    return Remove(evfId, Kind::kEventFlag);
}

int kivKernelSetEventFlag(KivUID evfId, KivUInt32 bitPattern) {
    return WithFlag(evfId, [&](EventFlag& flag) {
        flag.Set(bitPattern);
        return 0;
    });
}

int kivKernelClearEventFlag(KivUID evfId, KivUInt32 bitPattern) {
    return WithFlag(evfId, [&](EventFlag& flag) {
        flag.Keep(bitPattern);
        return 0;
    });
}

int kivKernelWaitEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern, KivUsec* timeout) {
    return WithFlag(evfId, [&](EventFlag& flag) {
        return flag.Wait(bitPattern, waitMode, resultPattern, timeout, false);
    });
}

int kivKernelPollEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern) {
    return WithFlag(evfId, [&](EventFlag& flag) {
        return flag.Wait(bitPattern, waitMode, resultPattern, nullptr, true);
    });
}

}  // extern "C"
