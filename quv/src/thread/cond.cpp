#include "thread/cond.h"

#include <cstdint>

namespace quv::thread {

Cond::Cond(Mutex& mutex, const char* name, int option) : mutex(mutex) {
    KivUInt32 attr =
        (option & Mutex::Option_FIFO) ? KIV_KERNEL_MUTEX_ATTR_FIFO : KIV_KERNEL_MUTEX_ATTR_PRIORITY;
    kivKernelCreateLwCond(&cond, name, attr, &mutex.mutex, nullptr);
}

Cond::~Cond() {
    kivKernelDeleteLwCond(&cond);
}

int Cond::Wait(int timeout_msec) {
    int result;
    if (timeout_msec >= 1) {
        // Microseconds in 32 bits: longer waits are cut to the longest the platform takes.
        uint64_t micros = static_cast<uint64_t>(timeout_msec) * 1000u;
        KivUsec timeout = micros > UINT32_MAX ? UINT32_MAX : static_cast<KivUsec>(micros);
        result = kivKernelWaitLwCond(&cond, &timeout);
    } else {
        result = kivKernelWaitLwCond(&cond, nullptr);
    }
    return result == KIV_KERNEL_ERROR_WAIT_TIMEOUT ? Timeout : NoError;
}

void Cond::Notify() {
    kivKernelSignalLwCond(&cond);
}

void Cond::NotifyAll() {
    kivKernelSignalLwCondAll(&cond);
}

}  // namespace quv::thread
