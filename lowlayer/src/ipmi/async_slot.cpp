#include "ipmi/async_slot.h"

namespace IPMI::impl {
namespace {

bool heldBySlot(uint32_t id, const AsyncSlot* slots, unsigned slotCount) {
    for (unsigned i = 0; i < slotCount; ++i)
        if (slots[i].requestId == id) return true;
    return false;
}

}  // namespace

void AsyncSlot::release() {
    requestId = kFreeRequestId;
    state = 0;
    dataSize = 0;
    result = int32_t(0xDEADBEEF);
    method = 0xFFFFFFFF;
    outputCount = 0;
}

uint32_t takeRequestId(uint32_t& next, const AsyncSlot* slots, unsigned slotCount) {
    uint32_t id;
    do {
        if (next == kFreeRequestId) next = 0;
        id = next++;
    } while (heldBySlot(id, slots, slotCount));
    return id;
}

}  // namespace IPMI::impl
