// The frames that travel between a client and its service: 32-bit little-endian fields.
#pragma once

#include <cstdint>

namespace IPMI::impl {

enum FrameKind : uint32_t {
    kFrameConnect = 1,
    kFrameDisconnect = 3,
    kFrameSyncCall = 4,
    kFrameAsyncCall = 6,
    kFrameSyncVectoredCall = 8,
    kFrameAsyncVectoredCall = 10,
};

constexpr uint32_t kNoEventFlag = 0xFFFFFFFF;
constexpr uint32_t kPayloadAlignment = 16;

// Client to the service's pipe; followed by the queue-size table and the connect data.
struct ConnectHeader {
    uint32_t kind;
    uint32_t length;  // connect data size + 64
    uint32_t processId;
    uint32_t clientNumber;
    uint32_t syncRequestCount;
    uint32_t syncRequestMaxSize;
    uint32_t syncResponseMaxSize;
    uint32_t asyncSlotCount;
    uint32_t asyncRequestMaxSize;
    uint32_t asyncResponseMaxSize;
    uint32_t eventFlagCount;
    uint32_t msgQueueCount;
    uint32_t dataSize;
    uint32_t reserved[3];
};
static_assert(sizeof(ConnectHeader) == 64);

// Service to the client's request pipe.
struct ConnectReply {
    uint32_t unused[2];
    int32_t result;  // 0: accepted
    int32_t value;   // handed to the caller
    uint32_t handle;
};
static_assert(sizeof(ConnectReply) == 20);

struct DisconnectFrame {
    uint32_t kind;
    uint32_t length;
};
static_assert(sizeof(DisconnectFrame) == 8);

// Plain: data size and output capacity; vectored: input and output counts.
struct SyncCallHeader {
    uint32_t kind;
    uint32_t length;
    uint32_t handle;
    uint32_t method;
    uint32_t dataSizeOrInputCount;
    uint32_t outputCapacityOrCount;
    uint32_t reserved[2];
};
static_assert(sizeof(SyncCallHeader) == 32);

struct SyncReplyHeader {
    uint32_t unused;
    uint32_t length;
    int32_t error;  // 0: the method ran
    int32_t result;
    uint32_t outputSizeOrCount;  // vectored: the output count
    uint32_t unusedTail[3];
};
static_assert(sizeof(SyncReplyHeader) == 32);

struct AsyncCallHeader {
    uint32_t kind;
    uint32_t length;
    uint32_t handle;
    uint32_t method;
    uint32_t requestId;
    uint32_t dataSizeOrInputCount;
    uint32_t eventFlagIndex;
    uint32_t pattern;
    uint32_t slot;
    uint32_t reserved[3];
};
static_assert(sizeof(AsyncCallHeader) == 48);

struct AsyncReplyHeader {
    uint32_t unused[3];
    int32_t result;
    uint32_t dataSize;
    uint32_t requestId;
    uint32_t unusedTail[2];
};
static_assert(sizeof(AsyncReplyHeader) == 32);

struct AsyncVectoredReplyHeader {
    uint32_t unused[2];
    uint32_t method;
    uint32_t requestId;
    uint32_t unused2;
    int32_t result;
    uint32_t outputCount;
    uint32_t unusedTail;
};
static_assert(sizeof(AsyncVectoredReplyHeader) == 32);

// Service to a message queue's pipe; followed by the data.
struct MessageHeader {
    uint32_t dataSize;
    uint32_t unused[3];
};
static_assert(sizeof(MessageHeader) == 16);

constexpr uint64_t alignPayload(uint64_t size) {
    return (size + kPayloadAlignment - 1) / kPayloadAlignment * kPayloadAlignment;
}

}  // namespace IPMI::impl
