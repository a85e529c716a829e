// The client end of the platform's inter-process method invocation: numbered methods of a
// service, called synchronously or asynchronously, event flags that the service sets and
// messages that it pushes. A client lives in memory that its user provides.
#pragma once

#include <cstdint>

namespace IPMI {

// One input block of a vectored call.
struct DataInfo {
    const void* data;
    uint32_t size;
};

// One output buffer of a vectored call; `received` is written by the client.
struct BufferInfo {
    void* buffer;
    uint32_t size;
    uint32_t received;
};

class Client {
public:
    static constexpr unsigned kMaxMsgQueues = 32;

    struct Config {
        char serverName[16];  // zero-filled; the prefix of every object name
        uint32_t syncRequestCount;
        uint32_t syncRequestMaxSize;
        uint32_t syncResponseMaxSize;
        uint32_t asyncSlotCount;
        uint32_t asyncRequestMaxSize;
        uint32_t asyncResponseMaxSize;
        uint32_t eventFlagCount;
        uint32_t msgQueueCount;
        uint32_t msgQueueSize[kMaxMsgQueues];

        // Bytes of memory that `create` needs for this configuration (native record sizes).
        uint32_t estimateClientMemorySize() const;
    };

    // What the service sets when an asynchronous call completes.
    struct EventNotifee {
        uint32_t eventFlagIndex;
        uint32_t pattern;
    };

    // Builds a client in `memory` (at least estimateClientMemorySize() bytes, aligned for
    // pointers) and creates its kernel objects. `*out` is set only on success.
    static int create(Client** out, const Config* config, void* userData, void* memory);

    // Deletes the client's kernel objects; its memory is free afterwards.
    virtual int destroy() = 0;
    virtual int connect(const void* data, unsigned size, int* result) = 0;
    virtual int disconnect() = 0;
    virtual int invokeSyncMethod(unsigned method, const void* data, unsigned size, int* result,
                                 void* output, unsigned* outputSize, unsigned outputCapacity) = 0;
    virtual int invokeSyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount,
                                 int* result, BufferInfo* outputs, unsigned outputCount) = 0;
    virtual int invokeAsyncMethod(unsigned method, const void* data, unsigned size,
                                  unsigned* requestId, const EventNotifee* notifee) = 0;
    virtual int invokeAsyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount,
                                  unsigned* requestId, const EventNotifee* notifee) = 0;
    virtual int tryGetResult(unsigned requestId, int* result, void* output, unsigned* outputSize,
                             unsigned outputCapacity) = 0;
    virtual int tryGetResult(unsigned method, unsigned requestId, int* result, BufferInfo* outputs,
                             unsigned outputCount) = 0;
    virtual int pollEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern) = 0;
    virtual int waitEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern,
                              unsigned* timeout) = 0;
    virtual void* getUserData() = 0;
    virtual int getMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity,
                       unsigned* timeout) = 0;
    virtual int tryGetMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity) = 0;

protected:
    virtual ~Client() = default;
};

}  // namespace IPMI
