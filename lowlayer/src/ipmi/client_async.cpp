// Asynchronous calls: a request goes out with a slot and an identifier, and its result is
// collected from the slot's response pipe once the service has answered.
#include "ipmi/client_check.h"
#include "ipmi/client_impl.h"
#include "ipmi/error.h"
#include "ipmi/frames.h"

namespace IPMI::impl {

AsyncSlot* ClientImpl::findSlot(uint32_t requestId) {
    for (unsigned i = 0; i < m_slotCount; ++i)
        if (m_slots[i].requestId == requestId) return &m_slots[i];
    return nullptr;
}

int ClientImpl::invokeAsyncMethod(unsigned method, const void* data, unsigned size,
                                  unsigned* requestId, const EventNotifee* notifee) {
    if (!requestId || (size > 0 && !data)) return kErrorNullPointer;
    if (size > m_asyncRequestMaxSize) return kErrorRequestTooLarge;
    if (notifee && notifee->eventFlagIndex >= m_eventFlagCount) return kErrorEventFlagIndex;
    return sendAsync(false, method, data, size, nullptr, 0, size, requestId, notifee);
}

int ClientImpl::invokeAsyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount,
                                  unsigned* requestId, const EventNotifee* notifee) {
    if (!requestId || (inputCount > 0 && !inputs)) return kErrorNullPointer;
    uint64_t payload = alignPayload(4ull * inputCount);
    for (unsigned i = 0; i < inputCount; ++i) {
        if (inputs[i].size > 0 && !inputs[i].data) return kErrorNullPointer;
        payload += alignPayload(inputs[i].size);
    }
    if (payload > m_asyncRequestMaxSize) return kErrorRequestTooLarge;
    if (notifee && notifee->eventFlagIndex >= m_eventFlagCount) return kErrorEventFlagIndex;
    return sendAsync(true, method, nullptr, 0, inputs, inputCount, unsigned(payload), requestId,
                     notifee);
}

int ClientImpl::sendAsync(bool vectored, unsigned method, const void* data, unsigned size,
                          const DataInfo* inputs, unsigned inputCount, unsigned payload,
                          unsigned* requestId, const EventNotifee* notifee) {
    IPMI_CHECK_OWN(m_asyncMutex.lock(), "invokeAsyncMethod");
    IPMI_CHECK_OWN(m_requestMutex.lock(), "invokeAsyncMethod");
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_asyncMutex.unlock(), "invokeAsyncMethod");
        IPMI_CHECK_OWN(m_requestMutex.unlock(), "invokeAsyncMethod");
        return code;
    };
    if (!isConnected()) return finish(kErrorNotConnected);
    if (m_slotsInUse >= m_slotCount) return finish(kErrorSlotsBusy);
    unsigned slotIndex = 0;
    while (!m_slots[slotIndex].isFree()) ++slotIndex;
    AsyncSlot& slot = m_slots[slotIndex];
    uint32_t id = takeRequestId(m_nextRequestId, m_slots, m_slotCount);

    AsyncCallHeader header{};
    header.kind = vectored ? kFrameAsyncVectoredCall : kFrameAsyncCall;
    header.length = payload + uint32_t(sizeof header);
    header.handle = m_handle;
    header.method = method;
    header.requestId = id;
    header.dataSizeOrInputCount = vectored ? inputCount : size;
    header.eventFlagIndex = notifee ? notifee->eventFlagIndex : kNoEventFlag;
    header.pattern = notifee ? notifee->pattern : 0;
    header.slot = slotIndex;
    int sent = sendRequest(&header, sizeof header, data, size);
    if (sent == 0 && vectored) sent = sendVectoredPayload(inputs, inputCount, nullptr, 0);
    if (sent == 0) sent = announceRequest();
    if (sent < 0) return finish(sent);

    ++m_slotsInUse;
    slot.requestId = id;
    slot.state = vectored ? AsyncSlot::kVectored : 0;
    slot.method = method;
    slot.dataSize = size;
    *requestId = id;
    return finish(0);
}

int ClientImpl::takeAsyncHeader(AsyncSlot& slot) {
    int ready = slot.responseCounter.tryAcquire();
    if (ready < 0) return ready;
    unsigned received = 0;
    const bool vectored = slot.state & AsyncSlot::kVectored;
    uint32_t replyId;
    if (vectored) {
        AsyncVectoredReplyHeader header{};
        int taken = slot.responsePipe.tryRecv(&header, &received, sizeof header);
        if (taken < 0) return taken;
        slot.method = header.method;
        slot.result = header.result;
        slot.outputCount = header.outputCount;
        replyId = header.requestId;
    } else {
        AsyncReplyHeader header{};
        int taken = slot.responsePipe.tryRecv(&header, &received, sizeof header);
        if (taken < 0) return taken;
        slot.result = header.result;
        slot.dataSize = header.dataSize;
        replyId = header.requestId;
        // Data past the configured maximum can never be collected: the result is lost.
        if (header.dataSize > m_asyncResponseMaxSize) slot.state |= AsyncSlot::kResultLost;
    }
    if (replyId != slot.requestId) slot.state |= AsyncSlot::kResultLost;
    slot.state |= AsyncSlot::kHeaderTaken;
    return 0;
}

int ClientImpl::lockSlotWithReply(unsigned requestId, bool vectored, AsyncSlot*& slot) {
    IPMI_CHECK_OWN(m_asyncMutex.lock(), "tryGetResult");
    int result = 0;
    slot = isConnected() ? findSlot(requestId) : nullptr;
    if (!isConnected())
        result = kErrorNotConnected;
    else if (!slot)
        result = kErrorUnknownRequest;
    else if (bool(slot->state & AsyncSlot::kVectored) != vectored)
        result = kErrorCallKindMixed;
    else if (!(slot->state & AsyncSlot::kHeaderTaken))
        result = takeAsyncHeader(*slot);
    if (result < 0) IPMI_CHECK_OWN(m_asyncMutex.unlock(), "tryGetResult");
    return result;
}

int ClientImpl::tryGetResult(unsigned requestId, int* result, void* output, unsigned* outputSize,
                             unsigned outputCapacity) {
    if (!result || (outputCapacity > 0 && (!output || !outputSize))) return kErrorNullPointer;
    if (outputCapacity > m_asyncResponseMaxSize) return kErrorOutputTooLarge;
    if (requestId == kFreeRequestId) return kErrorUnknownRequest;

    AsyncSlot* slot = nullptr;
    int locked = lockSlotWithReply(requestId, false, slot);
    if (locked < 0) return locked;
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_asyncMutex.unlock(), "tryGetResult");
        return code;
    };
    if (slot->state & AsyncSlot::kResultLost) {
        // A reply that breaks the frame rules frees its slot; its bytes are dropped.
        slot->responsePipe.discard(0xFFFFFFFF);
        slot->release();
        --m_slotsInUse;
        return finish(kErrorResultLost);
    }
    if (slot->dataSize > outputCapacity) return finish(kErrorBufferTooSmall);
    unsigned received = 0;
    if (slot->dataSize > 0 && slot->responsePipe.tryRecv(output, &received, slot->dataSize) < 0) {
        // The service announced data that it did not send.
        slot->responsePipe.discard(slot->dataSize);
        slot->release();
        --m_slotsInUse;
        return finish(kErrorResultLost);
    }
    if (outputSize) *outputSize = slot->dataSize;
    *result = slot->result;
    slot->release();
    --m_slotsInUse;
    return finish(0);
}

int ClientImpl::tryGetResult(unsigned method, unsigned requestId, int* result, BufferInfo* outputs,
                             unsigned outputCount) {
    if (!result || (outputCount > 0 && !outputs)) return kErrorNullPointer;
    if (requestId == kFreeRequestId) return kErrorUnknownRequest;

    AsyncSlot* slot = nullptr;
    int locked = lockSlotWithReply(requestId, true, slot);
    if (locked < 0) return locked;
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_asyncMutex.unlock(), "tryGetResult");
        return code;
    };
    if (slot->method != method) return finish(kErrorMethodDiffers);
    if (slot->state & AsyncSlot::kResultLost) return finish(kErrorResultLost);
    if (slot->outputCount != 0 && slot->outputCount != outputCount)
        return finish(kErrorOutputCount);

    unsigned received = 0;
    for (unsigned i = 0; i < outputCount; ++i) outputs[i].received = 0;
    for (unsigned i = 0; i < slot->outputCount; ++i) {
        int taken = slot->responsePipe.tryRecv(&outputs[i].received, &received, 4);
        if (taken < 0 || outputs[i].received > outputs[i].size) {
            // The slot stays taken: its pipe holds the rest of a reply nobody can read.
            slot->state |= AsyncSlot::kResultLost;
            for (unsigned j = 0; j < outputCount; ++j) outputs[j].received = 0;
            return finish(taken < 0 ? taken : kErrorBufferTooSmall);
        }
    }
    for (unsigned i = 0; i < slot->outputCount; ++i) {
        if (outputs[i].received == 0) continue;
        int taken = slot->responsePipe.tryRecv(outputs[i].buffer, &received, outputs[i].received);
        if (taken < 0) {
            slot->state |= AsyncSlot::kResultLost;
            return finish(taken);
        }
    }
    *result = slot->result;
    slot->release();
    --m_slotsInUse;
    return finish(0);
}

}  // namespace IPMI::impl
