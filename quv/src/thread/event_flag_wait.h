// The one event-flag wait the framework's locks and calls use: until every bit of the pattern
// is set, then clear exactly those bits, atomically with the wake-up.
#pragma once

#include <kiv/kernel.h>

namespace quv::thread {

inline void WaitAndClear(KivUID evf, KivUInt32 bits) {
    kivKernelWaitEventFlag(evf, bits,
                           KIV_KERNEL_EVF_WAITMODE_AND | KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT, nullptr,
                           nullptr);
}

// The same without waiting: true when the bits were set (and are now cleared).
inline bool PollAndClear(KivUID evf, KivUInt32 bits) {
    return kivKernelPollEventFlag(evf, bits,
                                  KIV_KERNEL_EVF_WAITMODE_AND | KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT,
                                  nullptr) >= 0;
}

}  // namespace quv::thread
