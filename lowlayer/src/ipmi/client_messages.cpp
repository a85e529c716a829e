// What the service sends on its own: event flags it sets and messages it pushes.
#include "ipmi/client_check.h"
#include "ipmi/client_impl.h"
#include "ipmi/error.h"

namespace IPMI::impl {

int ClientImpl::pollEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern) {
    if (index >= m_eventFlagCount) return kErrorEventFlagIndex;
    return m_eventFlags[index].poll(bits, mode, pattern);
}

int ClientImpl::waitEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern,
                              unsigned* timeout) {
    if (index >= m_eventFlagCount) return kErrorEventFlagIndex;
    return m_eventFlags[index].wait(bits, mode, pattern, timeout);
}

int ClientImpl::getMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity,
                       unsigned* timeout) {
    if (!buffer || !size) return kErrorNullPointer;
    if (queue >= m_msgQueueCount) return kErrorMsgQueueIndex;
    MsgQueue& q = m_msgQueues[queue];
    IPMI_CHECK_OWN(q.mutex.lock(), "getMsg");
    int result = q.headerPending ? 0 : q.counter.acquire(timeout);
    if (result == 0) result = getMsgLocked(q, buffer, size, capacity);
    IPMI_CHECK_OWN(q.mutex.unlock(), "getMsg");
    return result;
}

int ClientImpl::tryGetMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity) {
    if (!buffer || !size) return kErrorNullPointer;
    if (queue >= m_msgQueueCount) return kErrorMsgQueueIndex;
    MsgQueue& q = m_msgQueues[queue];
    IPMI_CHECK_OWN(q.mutex.lock(), "tryGetMsg");
    int result = q.headerPending ? 0 : q.counter.tryAcquire();
    if (result == 0) result = getMsgLocked(q, buffer, size, capacity);
    IPMI_CHECK_OWN(q.mutex.unlock(), "tryGetMsg");
    return result;
}

// With a message counted (its header taken or still in the pipe): takes it into the buffer.
int ClientImpl::getMsgLocked(MsgQueue& q, void* buffer, unsigned* size, unsigned capacity) {
    unsigned received = 0;
    if (!q.headerPending) {
        int taken = q.pipe.tryRecv(&q.pending, &received, sizeof q.pending);
        if (taken < 0) return taken;
        q.headerPending = true;
    }
    const unsigned dataSize = q.pending.dataSize;
    // A message that cannot fit the queue's pipe was never wholly sent: it is dropped.
    const bool impossible = uint64_t(dataSize) + sizeof(MessageHeader) > q.size;
    if (!impossible && dataSize > capacity) return kErrorBufferTooSmall;
    int taken = impossible || dataSize == 0 ? 0 : q.pipe.tryRecv(buffer, &received, dataSize);
    if (impossible || taken < 0) {
        q.pipe.discard(q.size);
        q.headerPending = false;
        return taken < 0 ? taken : kErrorResultLost;
    }
    *size = dataSize;
    q.headerPending = false;
    q.pending = MessageHeader{};
    // The room goes back to the service; a service that did not take it first would
    // overflow the semaphore, which is its fault and leaves the count at its maximum.
    q.freeCapacity.releaseSome(dataSize + unsigned(sizeof(MessageHeader)));
    return 0;
}

}  // namespace IPMI::impl
