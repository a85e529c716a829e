// One outstanding asynchronous call of a client, and how request identifiers are handed out.
#pragma once

#include <cstdint>

#include "ipmi/zorb/msg_pipe.h"
#include "ipmi/zorb/semaphore.h"

namespace IPMI::impl {

constexpr uint32_t kFreeRequestId = 0xFFFFFFFF;

struct AsyncSlot {
    static constexpr uint32_t kHeaderTaken = 0x1;
    static constexpr uint32_t kVectored = 0x8000;
    static constexpr uint32_t kResultLost = 0x80000000;

    uint32_t requestId = kFreeRequestId;
    MsgPipe responsePipe;       // ARM
    Semaphore responseCounter;  // ARS
    uint32_t state = 0;
    uint32_t dataSize = 0;
    int32_t result = int32_t(0xDEADBEEF);
    uint32_t method = 0xFFFFFFFF;
    uint32_t outputCount = 0;

    bool isFree() const { return requestId == kFreeRequestId; }
    // Back to the free values; the slot's kernel objects stay.
    void release();
};

// Takes the counter's value and advances it, never handing out kFreeRequestId nor an
// identifier that one of the slots still holds.
uint32_t takeRequestId(uint32_t& next, const AsyncSlot* slots, unsigned slotCount);

}  // namespace IPMI::impl
