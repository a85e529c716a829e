// Counting semaphores. Waiters take their units in the order they arrived: a large
// request at the head is not overtaken by smaller ones behind it.
#include <kiv/kernel.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "kernel/deadline.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

class Semaphore : public KernelObject {
public:
    Semaphore(const char* name, int count, int max)
        : KernelObject(name), count_(count), max_(max) {}

    int Wait(int need, KivUsec* timeout) {
        if (need <= 0 || need > max_) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        Deadline deadline(timeout);
        std::unique_lock<std::mutex> lock(state_);
        if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
        uint64_t ticket = next_ticket_++;
        bool ready = deadline.Wait(
            changed_, lock, [&] { return retired_ || (ticket == serving_ && count_ >= need); });
        if (retired_) return KIV_KERNEL_ERROR_WAIT_DELETE;
        if (ready) count_ -= need;
        // Whether served or timed out, this ticket leaves the line.
        Leave(ticket);
        return ready ? 0 : KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    }

    int Poll(int need) {
        if (need <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        std::lock_guard<std::mutex> guard(state_);
        if (serving_ != next_ticket_ || count_ < need) return KIV_KERNEL_ERROR_SEMA_ZERO;
        count_ -= need;
        return 0;
    }

    int Signal(int n) {
        if (n <= 0) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        {
            std::lock_guard<std::mutex> guard(state_);
            if (int64_t(count_) + n > max_) return KIV_KERNEL_ERROR_SEMA_OVERFLOW;
            count_ += n;
        }
        changed_.notify_all();
        return 0;
    }

    void Retire() override {
        {
            std::lock_guard<std::mutex> guard(state_);
            retired_ = true;
        }
        changed_.notify_all();
    }

private:
    // Tickets that timed out before their turn wait in `abandoned_` until the line
    // reaches them, and are skipped then.
    void Leave(uint64_t ticket) {
        if (ticket != serving_) {
            abandoned_.insert(ticket);
            return;
        }
        ++serving_;
        while (abandoned_.erase(serving_) > 0) ++serving_;
        changed_.notify_all();
    }

    std::mutex state_;
    std::condition_variable changed_;
    int count_;
    const int max_;
    bool retired_ = false;
    uint64_t next_ticket_ = 0;
    uint64_t serving_ = 0;
    std::set<uint64_t> abandoned_;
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
