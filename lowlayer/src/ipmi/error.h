// Result codes of the IPC library.
#pragma once

#include <cstdint>

namespace IPMI {

constexpr int32_t kErrorNotReady = int32_t(0x80020501);         // nothing available now
constexpr int32_t kErrorClientIdRange = int32_t(0x80020502);    // client number out of range
constexpr int32_t kErrorNotFound = int32_t(0x80020505);         // no such object or client number
constexpr int32_t kErrorConnected = int32_t(0x8002050A);        // already or still connected
constexpr int32_t kErrorNullPointer = int32_t(0x80020511);      // a required pointer is null
constexpr int32_t kErrorEmptyName = int32_t(0x80020512);        // empty service name
constexpr int32_t kErrorEventFlagIndex = int32_t(0x80020513);   // event flag index out of range
constexpr int32_t kErrorUnknownRequest = int32_t(0x80020514);   // unknown request identifier
constexpr int32_t kErrorCallKindMixed = int32_t(0x80020517);    // plain and vectored mixed
constexpr int32_t kErrorOutputCount = int32_t(0x80020518);      // output count differs
constexpr int32_t kErrorMsgQueueIndex = int32_t(0x80020519);    // message queue out of range
constexpr int32_t kErrorTimeout = int32_t(0x8002051A);          // time-out
constexpr int32_t kErrorNoService = int32_t(0x80020583);        // the service does not exist
constexpr int32_t kErrorNotConnected = int32_t(0x80020584);     // not connected
constexpr int32_t kErrorSlotsBusy = int32_t(0x80020585);        // all asynchronous slots in use
constexpr int32_t kErrorBufferTooSmall = int32_t(0x80020586);   // the caller's buffer is too small
constexpr int32_t kErrorNoClientId = int32_t(0x80020587);       // no client number free
constexpr int32_t kErrorRequestTooLarge = int32_t(0x80020588);  // request larger than configured
constexpr int32_t kErrorOutputTooLarge = int32_t(0x80020589);   // output larger than configured
constexpr int32_t kErrorMethodDiffers = int32_t(0x8002058B);    // method differs from the request's
constexpr int32_t kErrorTooManyQueues = int32_t(0x8002058C);    // more than 32 message queues
constexpr int32_t kErrorEmptyQueue = int32_t(0x8002058D);       // a message queue of size 0
constexpr int32_t kErrorResultLost = int32_t(0x800205FF);       // result lost by an earlier fetch

}  // namespace IPMI
