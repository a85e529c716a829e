// Fuzz target of the client side of the platform's method calls: any bytes as what a service
// put into a client's pipes (connect replies, synchronous and asynchronous replies, plain and
// vectored, and queued messages), read by the client library. The target plays the service on
// this thread: it fills the client's pipe and signals it before each call, so no call waits.
// Every call returns; what it hands back fits the caller's buffers.
#include <kiv/kernel.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ipmi/client.h"
#include "ipmi/ipc_name.h"

namespace {

using IPMI::Client;
using namespace IPMI::impl;

// The service's object names below repeat this text as their prefix, and config.serverName is
// filled from it, so a change here must be made in those literals too.
constexpr char kService[] = "FZC";

// The service's own objects, for the client to find.
struct Service {
    KivUID pipe = kivKernelCreateMsgPipe("FZCServerMP", 0, 0x23, 64 * 1024, nullptr);
    KivUID request = kivKernelCreateSema("FZCServerDC", 0, 0, 0xFFFFFF, nullptr);
    KivUID connect = kivKernelCreateSema("FZCServerMC", 0, 0, 0xFFFFFF, nullptr);
    // Runs as the target returns, after client->destroy(), so the client never outlives the pipe
    // and semaphores it was connected through.
    ~Service() {
        kivKernelDeleteMsgPipe(pipe);
        kivKernelDeleteSema(request);
        kivKernelDeleteSema(connect);
    }
    // Empties a pipe by reading it in blocks of up to 4096 bytes and dropping them. The loop ends
    // when a receive fails or when it succeeds with nothing moved; without the second test an
    // empty pipe that reports success would loop forever.
    void Drain(KivUID from) const {
        uint8_t scratch[4096];
        KivUInt32 moved = 0;
        while (kivKernelTryReceiveMsgPipe(from, scratch, sizeof scratch,
                                          KIV_KERNEL_MSG_PIPE_MODE_ASAP, &moved) == 0 &&
               moved > 0) {
        }
    }
};

// The client's objects by their names, found by trying each client number.
struct ClientObjects {
    KivUID requestPipe = -1, syncPipe = -1, syncCounter = -1, asyncPipe = -1, asyncCounter = -1,
           queuePipe = -1, queueCounter = -1;
    // Needs a client that already exists, since it only opens objects and creates none. The
    // request pipe serves as the probe: the first client number whose pipe opens is taken, and the
    // other six objects are opened under that same number. True means all seven handles are valid.
    bool Find() {
        const unsigned pid = unsigned(kivKernelGetProcessId());
        char name[kNameSize];
        for (unsigned client = 0; client <= kMaxClientNumber; ++client) {
            get_name_of_client_request_msg_pipe(name, kService, pid, client);
            requestPipe = kivKernelOpenMsgPipe(name);
            if (requestPipe < 0) continue;
            get_name_of_client_sync_response_msg_pipe(name, kService, pid, client);
            syncPipe = kivKernelOpenMsgPipe(name);
            get_name_of_client_sync_response_counter_semaphore(name, kService, pid, client);
            syncCounter = kivKernelOpenSema(name);
            // The last argument is index 0 here and for the queue below, which suffices because
            // the config asks for one asynchronous slot and one message queue.
            get_name_of_client_async_response_msg_pipe(name, kService, pid, client, 0);
            asyncPipe = kivKernelOpenMsgPipe(name);
            get_name_of_client_async_response_counter_semaphore(name, kService, pid, client, 0);
            asyncCounter = kivKernelOpenSema(name);
            get_name_of_client_msg_queue_pipe(name, kService, pid, client, 0);
            queuePipe = kivKernelOpenMsgPipe(name);
            get_name_of_client_msg_queue_counter(name, kService, pid, client, 0);
            queueCounter = kivKernelOpenSema(name);
            return syncPipe >= 0 && syncCounter >= 0 && asyncPipe >= 0 && asyncCounter >= 0 &&
                   queuePipe >= 0 && queueCounter >= 0;
        }
        return false;
    }
    // The inner block in the target ends before client->destroy(), so these handles are closed
    // while the client still exists.
    ~ClientObjects() {
        for (KivUID id : {requestPipe, syncPipe, asyncPipe, queuePipe}) kivKernelCloseMsgPipe(id);
        for (KivUID id : {syncCounter, asyncCounter, queueCounter}) kivKernelCloseSema(id);
    }
};

// Puts bytes into a pipe (as many as it takes) and counts one reply.
void Answer(KivUID pipe, KivUID counter, const uint8_t* data, size_t size) {
    KivUInt32 moved = 0;
    // An empty part sends nothing but is still counted below, so the client is also told of a
    // reply that has no bytes behind it.
    if (size > 0)
        kivKernelTrySendMsgPipe(pipe, data, KivUInt32(size), KIV_KERNEL_MSG_PIPE_MODE_ASAP, &moved);
    kivKernelSignalSema(counter, 1);
}

// Cuts the fuzz input into parts, each a kind byte, a little-endian length and the payload. The
// bytes 02 05 00 followed by five more give kind 2 and size 5, and move the reader on by 8.
struct Reader {
    const uint8_t* data;
    size_t left;
    // The next part: a 16-bit length and that many bytes (as many as remain).
    bool Next(uint8_t& kind, const uint8_t*& part, size_t& size) {
        // Fewer than three bytes cannot hold a header and end the input; exactly three give a
        // valid part of size 0.
        if (left < 3) return false;
        kind = data[0];
        // A length beyond the input is cut, not refused: FF FF with 10 bytes left gives 7. This
        // also keeps the subtraction from left below from wrapping.
        size = std::min<size_t>(size_t(data[1]) | size_t(data[2]) << 8, left - 3);
        // The part points into the fuzzer's own buffer and is not copied, so it is valid only
        // during the current run.
        part = data + 3;
        data += 3 + size;
        left -= 3 + size;
        return true;
    }
};

// Call this only after a successful call. A trap is what the fuzzer records as a finding.
void CheckFits(const IPMI::BufferInfo* outputs, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        if (outputs[i].received > outputs[i].size) __builtin_trap();
}

}  // namespace

// Everything made here is released before returning, so one input leaves no named object behind
// for the next to find.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Service service;
    Client::Config config{};
    std::memcpy(config.serverName, kService, sizeof kService);
    config.syncRequestCount = 1;
    config.syncRequestMaxSize = 256;
    config.syncResponseMaxSize = 512;
    config.asyncSlotCount = 1;
    config.asyncRequestMaxSize = 256;
    config.asyncResponseMaxSize = 512;
    config.eventFlagCount = 1;
    config.msgQueueCount = 1;
    config.msgQueueSize[0] = 1024;
    // The division rounds down and the extra word makes up for it: an estimate of 20 bytes gives 3
    // words, or 24 bytes. Words of 64 bits also keep the block aligned to 8. It must stay alive
    // until client->destroy().
    std::vector<uint64_t> memory(config.estimateClientMemorySize() / 8 + 1);
    Client* client = nullptr;
    if (Client::create(&client, &config, nullptr, memory.data()) != 0) __builtin_trap();
    {
        ClientObjects objects;
        if (!objects.Find()) __builtin_trap();
        Reader input{data, size};
        uint8_t kind = 0;
        const uint8_t* part = nullptr;
        size_t length = 0;
        // The first part is the connect reply.
        if (input.Next(kind, part, length)) {
            // The connect reply goes into the request pipe, while its signal goes to the
            // synchronous counter. Both must be in place before connect() is called.
            Answer(objects.requestPipe, objects.syncCounter, part, length);
            int value = 0;
            if (client->connect("abcd", 4, &value) == 0) {
                uint8_t out[512];
                unsigned got = 0;
                int result = 0;
                // The cap of 16 calls bounds the time one input can take.
                for (int calls = 0; calls < 16 && input.Next(kind, part, length); ++calls) {
                    // Nobody serves the requests, so those left by earlier calls are thrown away
                    // before they can fill the pipe.
                    service.Drain(objects.requestPipe);
                    switch (kind % 5) {
                        case 0: {
                            Answer(objects.syncPipe, objects.syncCounter, part, length);
                            // Varies the caller's room with the kind while staying inside out:
                            // kind 5 gives 6, kind 195 gives 196 and kind 200 wraps to 1.
                            const unsigned capacity = 1 + kind % 200;
                            if (client->invokeSyncMethod(1, "in", 2, &result, out, &got,
                                                         capacity) == 0 &&
                                got > capacity)
                                __builtin_trap();
                            break;
                        }
                        case 1: {
                            Answer(objects.syncPipe, objects.syncCounter, part, length);
                            IPMI::DataInfo in[1] = {{"in", 2}};
                            // Both buffers are slices of out, bytes 0 to 99 and 100 to 299, so
                            // they do not overlap.
                            IPMI::BufferInfo outs[2] = {{out, 100, 0}, {out + 100, 200, 0}};
                            if (client->invokeSyncMethod(2, in, 1, &result, outs, 2) == 0)
                                CheckFits(outs, 2);
                            break;
                        }
                        case 2: {
                            Answer(objects.queuePipe, objects.queueCounter, part, length);
                            // Kinds that reach this case may be odd or even: 2 offers 16 bytes and
                            // 7 offers all 512, so messages meet both a tight and a wide buffer.
                            unsigned capacity = kind % 2 ? 512 : 16;
                            if (client->tryGetMsg(0, out, &got, capacity) == 0 && got > capacity)
                                __builtin_trap();
                            break;
                        }
                        case 3: {
                            unsigned id = 0;
                            // Here the reply is queued after the call, unlike the synchronous
                            // cases, because invoking does not wait for it. A refused call leaves
                            // early, so no reply is counted for it.
                            if (client->invokeAsyncMethod(3, "in", 2, &id, nullptr) != 0) break;
                            Answer(objects.asyncPipe, objects.asyncCounter, part, length);
                            if (client->tryGetResult(id, &result, out, &got, 512) == 0 && got > 512)
                                __builtin_trap();
                            break;
                        }
                        case 4: {
                            unsigned id = 0;
                            IPMI::DataInfo in[1] = {{"in", 2}};
                            if (client->invokeAsyncMethod(4, in, 1, &id, nullptr) != 0) break;
                            Answer(objects.asyncPipe, objects.asyncCounter, part, length);
                            IPMI::BufferInfo outs[2] = {{out, 100, 0}, {out + 100, 200, 0}};
                            if (client->tryGetResult(4, id, &result, outs, 2) == 0)
                                CheckFits(outs, 2);
                            break;
                        }
                    }
                }
                // Makes room for the disconnect request. Its answer is a bare signal with no
                // bytes, given beforehand because no other thread could wake the client.
                service.Drain(objects.requestPipe);
                kivKernelSignalSema(objects.syncCounter, 1);  // the disconnect's answer
                client->disconnect();
            }
        }
    }
    // Reached on every path, also when the connect reply was missing or refused, and before memory
    // and service are released.
    client->destroy();
    return 0;
}
