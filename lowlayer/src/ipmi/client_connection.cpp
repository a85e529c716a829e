// Connecting to the service and leaving it, and putting request frames into the request pipe.
#include <cstring>

#include "ipmi/client_check.h"
#include "ipmi/client_impl.h"
#include "ipmi/error.h"
#include "ipmi/frames.h"
#include "ipmi/ipc_name.h"

namespace IPMI::impl {
namespace {

// The connect frame is sent in one piece, so that clients connecting at the same time do
// not interleave on the service's pipe; it is built on the stack, which bounds its data.
constexpr unsigned kMaxConnectData = 1024;

}  // namespace

int ClientImpl::connect(const void* data, unsigned size, int* result) {
    if (size > 0 && !data) return kErrorNullPointer;
    if (size > kMaxConnectData) return kErrorRequestTooLarge;
    IPMI_CHECK_OWN(m_requestMutex.lock(), "connect");
    if (isConnected()) {
        IPMI_CHECK_OWN(m_requestMutex.unlock(), "connect");
        return kErrorConnected;
    }

    unsigned char frame[sizeof(ConnectHeader) + 4 * Client::kMaxMsgQueues + kMaxConnectData];
    ConnectHeader header{};
    header.kind = kFrameConnect;
    header.length = size + sizeof(ConnectHeader);
    header.processId = m_processId;
    header.clientNumber = uint32_t(m_clientNumber);
    header.syncRequestCount = m_syncRequestCount;
    header.syncRequestMaxSize = m_syncRequestMaxSize;
    header.syncResponseMaxSize = m_syncResponseMaxSize;
    header.asyncSlotCount = m_slotCount;
    header.asyncRequestMaxSize = m_asyncRequestMaxSize;
    header.asyncResponseMaxSize = m_asyncResponseMaxSize;
    header.eventFlagCount = m_eventFlagCount;
    header.msgQueueCount = m_msgQueueCount;
    header.dataSize = size;
    unsigned length = 0;
    std::memcpy(frame, &header, sizeof header);
    length += sizeof header;
    for (unsigned i = 0; i < m_msgQueueCount; ++i) {
        std::memcpy(frame + length, &m_msgQueues[i].size, 4);
        length += 4;
    }
    if (size > 0) std::memcpy(frame + length, data, size);
    length += size;

    // Every way out from here on gives the request mutex back.
    auto finish = [&](int code) {
        IPMI_CHECK_OWN(m_requestMutex.unlock(), "connect");
        return code;
    };
    char name[kNameSize];
    MsgPipe servicePipe;
    get_name_of_server_msg_pipe(name, m_serverName);
    int opened = servicePipe.connect(name);
    if (opened == kErrorNotFound) return finish(kErrorNoService);
    if (opened < 0) return finish(opened);

    // The service may go away between finding its pipe and opening its semaphores: that
    // is its failure, not the client's, and is reported like an absent service.
    Semaphore connectSemaphore;
    get_name_of_server_request_semaphore(name, m_serverName);
    if (m_serverRequest.connect(name) < 0) {
        servicePipe.disconnect();
        return finish(kErrorNoService);
    }
    get_name_of_server_connect_semaphore(name, m_serverName);
    if (connectSemaphore.connect(name) < 0) {
        m_serverRequest.disconnect();
        servicePipe.disconnect();
        return finish(kErrorNoService);
    }
    int sent = servicePipe.send(frame, length, nullptr);
    servicePipe.disconnect();
    if (sent < 0) {
        connectSemaphore.disconnect();
        m_serverRequest.disconnect();
        return finish(sent);
    }
    // Both semaphores are the service's: one that went away is reported, not trapped.
    int signalled = connectSemaphore.release();
    if (signalled == 0) signalled = m_serverRequest.release();
    connectSemaphore.disconnect();
    if (signalled < 0) {
        m_serverRequest.disconnect();
        return finish(signalled);
    }

    IPMI_CHECK_OWN(m_syncResponseCounter.acquire(nullptr), "connect");
    ConnectReply reply{};
    unsigned received = 0;
    int taken = m_requestPipe.tryRecv(&reply, &received, sizeof reply);
    if (taken < 0 || reply.result != 0 || reply.handle == 0) {
        // No reply, a refusal, or an acceptance without a handle: not connected.
        m_serverRequest.disconnect();
        return finish(taken < 0 ? taken : reply.result != 0 ? reply.result : kErrorNoService);
    }
    if (result) *result = reply.value;
    m_handle = reply.handle;
    return finish(0);
}

int ClientImpl::disconnect() {
    IPMI_CHECK_OWN(m_requestMutex.lock(), "disconnect");
    if (!isConnected()) {
        IPMI_CHECK_OWN(m_requestMutex.unlock(), "disconnect");
        return kErrorNotConnected;
    }
    DisconnectFrame frame{kFrameDisconnect, sizeof(DisconnectFrame)};
    IPMI_CHECK_OWN(m_requestPipe.send(&frame, sizeof frame, nullptr), "disconnect");
    // A service that is gone cannot acknowledge; the connection ends on this side anyway,
    // and what it never read is dropped, so that the next connect finds its own reply first.
    if (announceRequest() == 0)
        IPMI_CHECK_OWN(m_syncResponseCounter.acquire(nullptr), "disconnect");
    else
        dropUnreadRequests();
    m_handle = 0;
    m_serverRequest.disconnect();
    IPMI_CHECK_OWN(m_requestMutex.unlock(), "disconnect");
    return 0;
}

void ClientImpl::dropUnreadRequests() {
    while (m_requestCounter.tryAcquire() == 0) {
    }
    m_requestPipe.discard(~0u);
}

int ClientImpl::announceRequest() {
    IPMI_CHECK_OWN(m_requestCounter.release(), "request");
    // The service's semaphore is not ours: a service that went away is reported.
    return m_serverRequest.release();
}

int ClientImpl::sendRequest(const void* header, unsigned headerSize, const void* data,
                            unsigned size) {
    // The pipe is sized for every call the configuration allows, so a full pipe means
    // the service stopped reading: refused before anything of the frame went in.
    int result = m_requestPipe.trySend(header, headerSize);
    if (result < 0) return result;
    if (size > 0) IPMI_CHECK_OWN(m_requestPipe.trySend(data, size), "request");
    return 0;
}

}  // namespace IPMI::impl
