// Creating and destroying a client: its number, its kernel objects stage by stage.
#include "ipmi/client_impl.h"

#include <kiv/kernel.h>

#include <cstddef>
#include <cstring>
#include <new>

#include "ipmi/client_check.h"
#include "ipmi/error.h"
#include "ipmi/ipc_name.h"

namespace IPMI {
namespace {

constexpr unsigned kRequestRoom = 256;  // room per request beyond its data
constexpr unsigned kCounterMax = 0xFFFFFF;
constexpr unsigned kClientNumbers = 32;

constexpr size_t alignRecord(size_t size) {
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
}

// Pipe sizes past what a 32-bit size can say are left to the kernel to refuse.
unsigned pipeSize(uint64_t size) {
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(size);
}

}  // namespace

uint32_t Client::Config::estimateClientMemorySize() const {
    return uint32_t(impl::ClientImpl::memorySize(*this));
}

int Client::create(Client** out, const Config* config, void* userData, void* memory) {
    if (!out || !config || !memory) return kErrorNullPointer;
    auto* client = new (memory) impl::ClientImpl(userData);
    int result = client->initialize(*config);
    if (result < 0) {
        client->~ClientImpl();
        return result;
    }
    *out = client;
    return 0;
}

namespace impl {

std::atomic<uint32_t> ClientImpl::m_clientIdBitMap{0};
std::atomic<uint32_t> ClientImpl::m_clientIdPrev{kClientNumbers - 1};

size_t ClientImpl::slotsOffset() {
    return alignRecord(sizeof(ClientImpl));
}

size_t ClientImpl::eventFlagsOffset(const Config& config) {
    return slotsOffset() + alignRecord(sizeof(AsyncSlot) * config.asyncSlotCount);
}

size_t ClientImpl::msgQueuesOffset(const Config& config) {
    return eventFlagsOffset(config) + alignRecord(sizeof(EventFlag) * config.eventFlagCount);
}

size_t ClientImpl::memorySize(const Config& config) {
    unsigned queues = config.msgQueueCount <= Client::kMaxMsgQueues ? config.msgQueueCount : 0;
    return msgQueuesOffset(config) + alignRecord(sizeof(MsgQueue) * queues);
}

int ClientImpl::claimClientNumber() {
    uint32_t map = m_clientIdBitMap.load();
    for (;;) {
        uint32_t prev = m_clientIdPrev.load();
        int number = -1;
        for (unsigned step = 1; step <= kClientNumbers; ++step) {
            unsigned candidate = (prev + step) % kClientNumbers;
            if (!(map & (1u << candidate))) {
                number = int(candidate);
                break;
            }
        }
        if (number < 0) return kErrorNoClientId;
        if (m_clientIdBitMap.compare_exchange_weak(map, map | (1u << number))) {
            m_clientIdPrev.store(uint32_t(number));
            m_clientNumber = number;
            return 0;
        }
        // Lost a race: `map` now holds the current bits; try again.
    }
}

void ClientImpl::giveBackClientNumber() {
    if (m_clientNumber < 0 || m_clientNumber >= int(kClientNumbers))
        assertionFailure("lowlayer/src/ipmi/client_impl.cpp", __LINE__, "destroy",
                         kErrorClientIdRange);
    uint32_t bit = 1u << m_clientNumber;
    uint32_t before = m_clientIdBitMap.fetch_and(~bit);
    if (!(before & bit))
        assertionFailure("lowlayer/src/ipmi/client_impl.cpp", __LINE__, "destroy", kErrorNotFound);
    m_clientNumber = -1;
}

int ClientImpl::initialize(const Config& config) {
    if (config.serverName[0] == '\0') return kErrorEmptyName;
    int result = claimClientNumber();
    if (result < 0) return result;
    std::memcpy(m_serverName, config.serverName, sizeof m_serverName);
    m_handle = 0;
    m_nextRequestId = 0;
    m_processId = uint32_t(kivKernelGetCurrentProcess());

    result = createRequestStage(config);
    if (result == 0) {
        result = createSyncStage(config);
        if (result == 0) {
            result = createAsyncStage(config);
            if (result == 0) {
                result = createEventFlagStage(config);
                if (result == 0) {
                    result = createMsgQueueStage(config);
                    if (result == 0) return 0;
                    destroyEventFlagStage(m_eventFlagCount);
                }
                destroyAsyncStage(m_slotCount, m_slotCount);
            }
            destroySyncStage();
        }
        destroyRequestStage();
    }
    giveBackClientNumber();
    return result;
}

int ClientImpl::createRequestStage(const Config& config) {
    int result = m_requestMutex.initialize();
    if (result < 0) return result;
    char name[kNameSize];
    get_name_of_client_request_msg_pipe(name, m_serverName, m_processId, m_clientNumber);
    uint64_t size = uint64_t(config.syncRequestCount) * (config.syncRequestMaxSize + kRequestRoom) +
                    uint64_t(config.asyncSlotCount) * (config.asyncRequestMaxSize + kRequestRoom);
    result = m_requestPipe.create(name, pipeSize(size));
    if (result == 0) {
        get_name_of_client_request_counter_semaphore(name, m_serverName, m_processId,
                                                     m_clientNumber);
        result = m_requestCounter.create(name, kCounterMax, 0);
        if (result == 0) return 0;
        m_requestPipe.disconnect();
    }
    m_requestMutex.finalize();
    return result;
}

void ClientImpl::destroyRequestStage() {
    IPMI_CHECK_OWN(m_requestCounter.disconnect(), "destroy");
    IPMI_CHECK_OWN(m_requestPipe.disconnect(), "destroy");
    IPMI_CHECK_OWN(m_requestMutex.finalize(), "destroy");
}

int ClientImpl::createSyncStage(const Config& config) {
    int result = m_syncMutex.initialize();
    if (result < 0) return result;
    m_syncRequestCount = config.syncRequestCount;
    m_syncRequestMaxSize = config.syncRequestMaxSize;
    m_syncResponseMaxSize = config.syncResponseMaxSize;
    char name[kNameSize];
    get_name_of_client_sync_response_msg_pipe(name, m_serverName, m_processId, m_clientNumber);
    result = m_syncResponsePipe.create(name, pipeSize(uint64_t(config.syncRequestCount) *
                                                      (config.syncResponseMaxSize + kRequestRoom)));
    if (result == 0) {
        get_name_of_client_sync_response_counter_semaphore(name, m_serverName, m_processId,
                                                           m_clientNumber);
        result = m_syncResponseCounter.create(name, kCounterMax, 0);
        if (result == 0) return 0;
        m_syncResponsePipe.disconnect();
    }
    m_syncMutex.finalize();
    return result;
}

void ClientImpl::destroySyncStage() {
    IPMI_CHECK_OWN(m_syncResponseCounter.disconnect(), "destroy");
    IPMI_CHECK_OWN(m_syncResponsePipe.disconnect(), "destroy");
    IPMI_CHECK_OWN(m_syncMutex.finalize(), "destroy");
}

int ClientImpl::createAsyncStage(const Config& config) {
    int result = m_asyncMutex.initialize();
    if (result < 0) return result;
    m_slotsInUse = 0;
    m_slotCount = config.asyncSlotCount;
    m_asyncRequestMaxSize = config.asyncRequestMaxSize;
    m_asyncResponseMaxSize = config.asyncResponseMaxSize;
    m_slots = reinterpret_cast<AsyncSlot*>(reinterpret_cast<char*>(this) + slotsOffset());
    for (unsigned i = 0; i < m_slotCount; ++i) new (&m_slots[i]) AsyncSlot;
    char name[kNameSize];
    unsigned pipes = 0, counters = 0;
    for (; pipes < m_slotCount && result == 0; ++pipes) {
        get_name_of_client_async_response_msg_pipe(name, m_serverName, m_processId, m_clientNumber,
                                                   pipes);
        result = m_slots[pipes].responsePipe.create(
            name, pipeSize(uint64_t(config.asyncResponseMaxSize) + kRequestRoom));
        if (result < 0) break;
    }
    for (; result == 0 && counters < m_slotCount; ++counters) {
        get_name_of_client_async_response_counter_semaphore(name, m_serverName, m_processId,
                                                            m_clientNumber, counters);
        result = m_slots[counters].responseCounter.create(name, kCounterMax, 0);
        if (result < 0) break;
    }
    if (result < 0) destroyAsyncStage(pipes, counters);
    return result;
}

void ClientImpl::destroyAsyncStage(unsigned pipes, unsigned counters) {
    for (unsigned i = 0; i < counters; ++i)
        IPMI_CHECK_OWN(m_slots[i].responseCounter.disconnect(), "destroy");
    for (unsigned i = 0; i < pipes; ++i)
        IPMI_CHECK_OWN(m_slots[i].responsePipe.disconnect(), "destroy");
    for (unsigned i = 0; i < m_slotCount; ++i) m_slots[i].~AsyncSlot();
    IPMI_CHECK_OWN(m_asyncMutex.finalize(), "destroy");
}

int ClientImpl::createEventFlagStage(const Config& config) {
    m_eventFlagCount = config.eventFlagCount;
    m_eventFlags =
        reinterpret_cast<EventFlag*>(reinterpret_cast<char*>(this) + eventFlagsOffset(config));
    char name[kNameSize];
    for (unsigned i = 0; i < m_eventFlagCount; ++i) {
        new (&m_eventFlags[i]) EventFlag;
        get_name_of_client_event_flag(name, m_serverName, m_processId, m_clientNumber, i);
        int result = m_eventFlags[i].create(name);
        if (result < 0) {
            m_eventFlags[i].~EventFlag();
            destroyEventFlagStage(i);
            return result;
        }
    }
    return 0;
}

void ClientImpl::destroyEventFlagStage(unsigned flags) {
    for (unsigned i = 0; i < flags; ++i) {
        IPMI_CHECK_OWN(m_eventFlags[i].disconnect(), "destroy");
        m_eventFlags[i].~EventFlag();
    }
}

int ClientImpl::createMsgQueueStage(const Config& config) {
    if (config.msgQueueCount > Client::kMaxMsgQueues) return kErrorTooManyQueues;
    for (unsigned i = 0; i < config.msgQueueCount; ++i)
        if (config.msgQueueSize[i] == 0) return kErrorEmptyQueue;
    m_msgQueueCount = config.msgQueueCount;
    m_msgQueues =
        reinterpret_cast<MsgQueue*>(reinterpret_cast<char*>(this) + msgQueuesOffset(config));
    char name[kNameSize];
    for (unsigned i = 0; i < m_msgQueueCount; ++i) {
        MsgQueue& queue = *new (&m_msgQueues[i]) MsgQueue;
        queue.size = config.msgQueueSize[i];
        // The parts of a queue in order: mutex, pipe, counter, free capacity.
        unsigned parts = 0;
        int result = queue.mutex.initialize();
        if (result == 0) {
            ++parts;
            get_name_of_client_msg_queue_pipe(name, m_serverName, m_processId, m_clientNumber, i);
            result = queue.pipe.create(name, queue.size);
        }
        if (result == 0) {
            ++parts;
            get_name_of_client_msg_queue_counter(name, m_serverName, m_processId, m_clientNumber,
                                                 i);
            result = queue.counter.create(name, kCounterMax, 0);
        }
        if (result == 0) {
            ++parts;
            get_name_of_client_msg_queue_free_capacity(name, m_serverName, m_processId,
                                                       m_clientNumber, i);
            result = queue.freeCapacity.create(name, queue.size, queue.size);
        }
        if (result < 0) {
            destroyMsgQueueStage(i, parts);
            return result;
        }
    }
    return 0;
}

void ClientImpl::destroyMsgQueueStage(unsigned queues, unsigned partsOfLast) {
    auto destroyParts = [](MsgQueue& queue, unsigned parts) {
        if (parts > 3) IPMI_CHECK_OWN(queue.freeCapacity.disconnect(), "destroy");
        if (parts > 2) IPMI_CHECK_OWN(queue.counter.disconnect(), "destroy");
        if (parts > 1) IPMI_CHECK_OWN(queue.pipe.disconnect(), "destroy");
        if (parts > 0) IPMI_CHECK_OWN(queue.mutex.finalize(), "destroy");
        queue.~MsgQueue();
    };
    destroyParts(m_msgQueues[queues], partsOfLast);
    for (unsigned i = queues; i-- > 0;) destroyParts(m_msgQueues[i], 4);
}

int ClientImpl::destroy() {
    if (isConnected()) return kErrorConnected;
    if (m_msgQueueCount > 0) destroyMsgQueueStage(m_msgQueueCount - 1, 4);
    destroyEventFlagStage(m_eventFlagCount);
    destroyAsyncStage(m_slotCount, m_slotCount);
    destroySyncStage();
    destroyRequestStage();
    giveBackClientNumber();
    this->~ClientImpl();
    return 0;
}

}  // namespace impl
}  // namespace IPMI
