// The implementation of IPMI::Client. It lives in the user's memory block, followed there
// by its asynchronous slots, event flags and message queues.
#pragma once

#include <atomic>
#include <cstdint>

#include "ipmi/async_slot.h"
#include "ipmi/client.h"
#include "ipmi/frames.h"
#include "ipmi/msg_queue.h"
#include "ipmi/zorb/event_flag.h"
#include "ipmi/zorb/msg_pipe.h"
#include "ipmi/zorb/mutex.h"
#include "ipmi/zorb/semaphore.h"

namespace IPMI::impl {

class ClientImpl final : public Client {
public:
    explicit ClientImpl(void* userData) : m_userData(userData) {}

    // Where the records that follow the client in its memory block start.
    static size_t slotsOffset();
    static size_t eventFlagsOffset(const Config& config);
    static size_t msgQueuesOffset(const Config& config);
    static size_t memorySize(const Config& config);

    int initialize(const Config& config);

    int destroy() override;
    int connect(const void* data, unsigned size, int* result) override;
    int disconnect() override;
    int invokeSyncMethod(unsigned method, const void* data, unsigned size, int* result,
                         void* output, unsigned* outputSize, unsigned outputCapacity) override;
    int invokeSyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount, int* result,
                         BufferInfo* outputs, unsigned outputCount) override;
    int invokeAsyncMethod(unsigned method, const void* data, unsigned size, unsigned* requestId,
                          const EventNotifee* notifee) override;
    int invokeAsyncMethod(unsigned method, const DataInfo* inputs, unsigned inputCount,
                          unsigned* requestId, const EventNotifee* notifee) override;
    int tryGetResult(unsigned requestId, int* result, void* output, unsigned* outputSize,
                     unsigned outputCapacity) override;
    int tryGetResult(unsigned method, unsigned requestId, int* result, BufferInfo* outputs,
                     unsigned outputCount) override;
    int pollEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern) override;
    int waitEventFlag(unsigned index, unsigned bits, unsigned mode, unsigned* pattern,
                      unsigned* timeout) override;
    void* getUserData() override { return m_userData; }
    int getMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity,
               unsigned* timeout) override;
    int tryGetMsg(unsigned queue, void* buffer, unsigned* size, unsigned capacity) override;

private:
    int claimClientNumber();
    void giveBackClientNumber();

    int createRequestStage(const Config& config);
    int createSyncStage(const Config& config);
    int createAsyncStage(const Config& config);
    int createEventFlagStage(const Config& config);
    int createMsgQueueStage(const Config& config);
    void destroyRequestStage();
    void destroySyncStage();
    void destroyAsyncStage(unsigned pipes, unsigned counters);
    void destroyEventFlagStage(unsigned flags);
    void destroyMsgQueueStage(unsigned queues, unsigned partsOfLast);

    bool isConnected() const { return m_handle.load() != 0; }
    // Puts a request frame into the request pipe and announces it to the service.
    int sendRequest(const void* header, unsigned headerSize, const void* data, unsigned size);
    // Sends the vectored payload: the size tables, their padding, each block padded.
    int sendVectoredPayload(const DataInfo* inputs, unsigned inputCount, const BufferInfo* outputs,
                            unsigned outputCount);
    // Takes the synchronous-call and request mutexes of a connected client; on failure
    // holds neither.
    int beginSyncCall();
    // Waits for the synchronous reply's header; its error, if any, is the result.
    int awaitSyncReply(SyncReplyHeader& reply);
    // Takes the asynchronous-call mutex and the slot of the request with its reply header;
    // on failure the mutex is not held.
    int lockSlotWithReply(unsigned requestId, bool vectored, AsyncSlot*& slot);
    // Signals the request counter and the service; the service's failure is returned.
    int announceRequest();
    // Empties the request pipe and its counter of frames that no service will read.
    void dropUnreadRequests();
    // Plain calls pass their data, vectored ones their inputs; `payload` is what follows
    // the header.
    int sendAsync(bool vectored, unsigned method, const void* data, unsigned size,
                  const DataInfo* inputs, unsigned inputCount, unsigned payload,
                  unsigned* requestId, const EventNotifee* notifee);
    AsyncSlot* findSlot(uint32_t requestId);
    int takeAsyncHeader(AsyncSlot& slot);
    int getMsgLocked(MsgQueue& queue, void* buffer, unsigned* size, unsigned capacity);

    static std::atomic<uint32_t> m_clientIdBitMap;
    static std::atomic<uint32_t> m_clientIdPrev;

    char m_serverName[16] = {};
    void* m_userData;
    int32_t m_clientNumber = -1;
    std::atomic<uint32_t> m_handle{0};
    uint32_t m_processId = 0;
    Semaphore m_serverRequest;  // "%sServerDC", opened at connect

    Mutex m_requestMutex;
    MsgPipe m_requestPipe;       // RQM
    Semaphore m_requestCounter;  // RQS

    Mutex m_syncMutex;
    MsgPipe m_syncResponsePipe;       // REM
    Semaphore m_syncResponseCounter;  // RES
    uint32_t m_syncRequestCount = 0;
    uint32_t m_syncRequestMaxSize = 0;
    uint32_t m_syncResponseMaxSize = 0;

    Mutex m_asyncMutex;
    uint32_t m_slotsInUse = 0;
    uint32_t m_slotCount = 0;
    AsyncSlot* m_slots = nullptr;
    uint32_t m_asyncRequestMaxSize = 0;
    uint32_t m_asyncResponseMaxSize = 0;
    uint32_t m_nextRequestId = 0;

    uint32_t m_eventFlagCount = 0;
    EventFlag* m_eventFlags = nullptr;
    MsgQueue* m_msgQueues = nullptr;
    uint32_t m_msgQueueCount = 0;
};

}  // namespace IPMI::impl
