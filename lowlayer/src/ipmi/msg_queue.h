// One message queue of a client: the service pushes messages into its pipe, counts them on
// the counter and takes room from the free-capacity semaphore, which the client gives back.
#pragma once

#include <cstdint>

#include "ipmi/frames.h"
#include "ipmi/zorb/msg_pipe.h"
#include "ipmi/zorb/mutex.h"
#include "ipmi/zorb/semaphore.h"

namespace IPMI::impl {

struct MsgQueue {
    Mutex mutex;
    Semaphore counter;       // MQC
    MsgPipe pipe;            // MQP
    MessageHeader pending;   // header taken whose data was not
    uint32_t size = 0;       // bytes of the pipe
    Semaphore freeCapacity;  // MQF
    bool headerPending = false;
};

}  // namespace IPMI::impl
