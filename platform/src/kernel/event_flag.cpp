// Event flags: a 32-bit pattern that threads wait on for all (AND) or any (OR) of a set of
// bits, optionally clearing bits atomically with the wake-up.
#include <kiv/kernel.h>

#include <condition_variable>
#include <mutex>

#include "kernel/deadline.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

constexpr KivUInt32 kKnownModes = KIV_KERNEL_EVF_WAITMODE_OR | KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL |
                                  KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT;

class EventFlag : public KernelObject {
public:
    EventFlag(const char* name, KivUInt32 pattern) : KernelObject(name), pattern_(pattern) {}

    int Wait(KivUInt32 bits, KivUInt32 mode, KivUInt32* out, KivUsec* timeout, bool poll) {
        if (bits == 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        if (mode & ~kKnownModes) return KIV_KERNEL_ERROR_ILLEGAL_MODE;
        Deadline deadline(timeout);
        std::unique_lock<std::mutex> lock(state_);
        auto met = [&] {
            return retired_ || ((mode & KIV_KERNEL_EVF_WAITMODE_OR) ? (pattern_ & bits) != 0
                                                                    : (pattern_ & bits) == bits);
        };
        bool ok = poll ? met() : deadline.Wait(changed_, lock, met);
        if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
        if (out) *out = pattern_;
        if (!ok) return poll ? KIV_KERNEL_ERROR_EVF_COND : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
        if (mode & KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL)
            pattern_ = 0;
        else if (mode & KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT)
            pattern_ &= ~bits;
        return 0;
    }

    void Set(KivUInt32 bits) {
        {
            std::lock_guard<std::mutex> guard(state_);
            pattern_ |= bits;
        }
        changed_.notify_all();
    }

    void Keep(KivUInt32 bits) {
        std::lock_guard<std::mutex> guard(state_);
        pattern_ &= bits;
    }

    void Retire() override {
        {
            std::lock_guard<std::mutex> guard(state_);
            retired_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex state_;
    std::condition_variable changed_;
    KivUInt32 pattern_;
    bool retired_ = false;
};

std::shared_ptr<EventFlag> FlagOf(KivUID id) {
    return FindAs<EventFlag>(id, Kind::kEventFlag);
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
    auto flag = FlagOf(evfId);
    if (!flag) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    flag->Set(bitPattern);
    return 0;
}

int kivKernelClearEventFlag(KivUID evfId, KivUInt32 bitPattern) {
    auto flag = FlagOf(evfId);
    if (!flag) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    flag->Keep(bitPattern);
    return 0;
}

int kivKernelWaitEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern, KivUsec* timeout) {
    auto flag = FlagOf(evfId);
    return flag ? flag->Wait(bitPattern, waitMode, resultPattern, timeout, false)
                : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

int kivKernelPollEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern) {
    auto flag = FlagOf(evfId);
    return flag ? flag->Wait(bitPattern, waitMode, resultPattern, nullptr, true)
                : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

}  // extern "C"
