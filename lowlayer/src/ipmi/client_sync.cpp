// Synchronous calls: one round trip at a time per client under the synchronous-call mutex.
#include "ipmi/client_check.h"
#include "ipmi/client_impl.h"
#include "ipmi/error.h"
#include "ipmi/frames.h"

namespace IPMI::impl {
namespace {

const unsigned char kZeros[kPayloadAlignment] = {};

unsigned paddingOf(uint64_t size) {
    return unsigned(alignPayload(size) - size);
}

}  // namespace

int ClientImpl::sendVectoredPayload(const DataInfo* inputs, unsigned inputCount,
                                    const BufferInfo* outputs, unsigned outputCount) {
    for (unsigned i = 0; i < inputCount; ++i)
        IPMI_CHECK_OWN(m_requestPipe.trySend(&inputs[i].size, 4), "request");
    for (unsigned i = 0; i < outputCount; ++i)
        IPMI_CHECK_OWN(m_requestPipe.trySend(&outputs[i].size, 4), "request");
    unsigned padding = paddingOf(4ull * (inputCount + outputCount));
    if (padding) IPMI_CHECK_OWN(m_requestPipe.trySend(kZeros, padding), "request");
    for (unsigned i = 0; i < inputCount; ++i) {
        if (inputs[i].size)
            IPMI_CHECK_OWN(m_requestPipe.trySend(inputs[i].data, inputs[i].size), "request");
        padding = paddingOf(inputs[i].size);
        if (padding) IPMI_CHECK_OWN(m_requestPipe.trySend(kZeros, padding), "request");
    }
    return 0;
}

int ClientImpl::beginSyncCall() {
    IPMI_CHECK_OWN(m_syncMutex.lock(), "invokeSyncMethod");
    IPMI_CHECK_OWN(m_requestMutex.lock(), "invokeSyncMethod");
    if (isConnected()) return 0;
    IPMI_CHECK_OWN(m_requestMutex.unlock(), "invokeSyncMethod");
    IPMI_CHECK_OWN(m_syncMutex.unlock(), "invokeSyncMethod");
    return kErrorNotConnected;
}

int ClientImpl::awaitSyncReply(SyncReplyHeader& reply) {
    IPMI_CHECK_OWN(m_syncResponseCounter.acquire(nullptr), "invokeSyncMethod");
    unsigned received = 0;
    int taken = m_syncResponsePipe.tryRecv(&reply, &received, sizeof reply);
    if (taken < 0) return taken;
    return reply.error;
}

int ClientImpl::invokeSyncMethod(unsigned method, const void* data, unsigned size, int* result,
                                 void* output, unsigned* outputSize, unsigned outputCapacity) {
    if (!result || (size > 0 && !data) || (outputCapacity > 0 && (!output || !outputSize)))
        return kErrorNullPointer;
    if (size > m_syncRequestMaxSize) return kErrorRequestTooLarge;
    if (outputCapacity > m_syncResponseMaxSize) return kErrorOutputTooLarge;

    int begun = beginSyncCall();
    if (begun < 0) return begun;
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_syncMutex.unlock(), "invokeSyncMethod");
        return code;
    };
    SyncCallHeader header{kFrameSyncCall, size + uint32_t(sizeof(SyncCallHeader)),
                          m_handle,       method,
                          size,           outputCapacity,
                          {0, 0}};
    int sent = sendRequest(&header, sizeof header, data, size);
    if (sent == 0) sent = announceRequest();
    IPMI_CHECK_OWN(m_requestMutex.unlock(), "invokeSyncMethod");
    if (sent < 0) return finish(sent);

    SyncReplyHeader reply{};
    int taken = awaitSyncReply(reply);
    if (taken < 0) return finish(taken);
    unsigned received = 0;
    unsigned outputBytes = reply.outputSizeOrCount;
    if (outputBytes > outputCapacity) {
        // More than the caller has room for: refused, and dropped so that the next reply
        // is read from its start.
        m_syncResponsePipe.discard(outputBytes);
        return finish(kErrorBufferTooSmall);
    }
    if (outputBytes > 0) {
        taken = m_syncResponsePipe.tryRecv(output, &received, outputBytes);
        if (taken < 0) {
            m_syncResponsePipe.discard(outputBytes);
            return finish(taken);
        }
    }
    if (outputSize) *outputSize = outputBytes;
    *result = reply.result;
    return finish(0);
}

int ClientImpl::invokeSyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount,
                                 int* result, BufferInfo* outputs, unsigned outputCount) {
    if (!result || (inputCount > 0 && !inputs) || (outputCount > 0 && !outputs))
        return kErrorNullPointer;
    uint64_t payload = alignPayload(4ull * (inputCount + outputCount));
    for (unsigned i = 0; i < inputCount; ++i) {
        if (inputs[i].size > 0 && !inputs[i].data) return kErrorNullPointer;
        payload += alignPayload(inputs[i].size);
    }
    if (payload > m_syncRequestMaxSize) return kErrorRequestTooLarge;
    uint64_t outputRoom = alignPayload(4ull * outputCount);
    for (unsigned i = 0; i < outputCount; ++i) {
        if (outputs[i].size > 0 && !outputs[i].buffer) return kErrorNullPointer;
        outputRoom += alignPayload(outputs[i].size);
    }
    if (outputRoom > m_syncResponseMaxSize) return kErrorOutputTooLarge;

    int begun = beginSyncCall();
    if (begun < 0) return begun;
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_syncMutex.unlock(), "invokeSyncMethod");
        return code;
    };
    SyncCallHeader header{kFrameSyncVectoredCall,
                          uint32_t(payload) + uint32_t(sizeof(SyncCallHeader)),
                          m_handle,
                          method,
                          inputCount,
                          outputCount,
                          {0, 0}};
    int sent = sendRequest(&header, sizeof header, nullptr, 0);
    if (sent == 0) sent = sendVectoredPayload(inputs, inputCount, outputs, outputCount);
    if (sent == 0) sent = announceRequest();
    IPMI_CHECK_OWN(m_requestMutex.unlock(), "invokeSyncMethod");
    if (sent < 0) return finish(sent);

    SyncReplyHeader reply{};
    int taken = awaitSyncReply(reply);
    if (taken < 0) return finish(taken);
    unsigned received = 0;
    // What the service says follows the header, bounded by what the pipe can hold.
    unsigned rest = reply.length > sizeof reply ? reply.length - unsigned(sizeof reply) : 0;
    unsigned replyCount = reply.outputSizeOrCount;
    if (replyCount != 0 && replyCount != outputCount) {
        m_syncResponsePipe.discard(rest);
        return finish(kErrorOutputCount);
    }
    for (unsigned i = 0; i < outputCount; ++i) outputs[i].received = 0;
    if (replyCount != 0) {
        // The whole size table first, each size against its buffer, before any block.
        uint64_t total = 0;
        bool fits = true;
        for (unsigned i = 0; i < replyCount && taken == 0; ++i) {
            taken = m_syncResponsePipe.tryRecv(&outputs[i].received, &received, 4);
            fits = fits && outputs[i].received <= outputs[i].size;
            total += outputs[i].received;
        }
        if (taken < 0 || !fits) {
            m_syncResponsePipe.discard(rest);
            for (unsigned i = 0; i < outputCount; ++i) outputs[i].received = 0;
            return finish(taken < 0 ? taken : kErrorBufferTooSmall);
        }
        for (unsigned i = 0; i < replyCount && taken == 0; ++i)
            if (outputs[i].received > 0)
                taken =
                    m_syncResponsePipe.tryRecv(outputs[i].buffer, &received, outputs[i].received);
        if (taken < 0) {
            m_syncResponsePipe.discard(unsigned(total));
            return finish(taken);
        }
    }
    *result = reply.result;
    return finish(0);
}

}  // namespace IPMI::impl
