#include "ime/service_host.h"

#include <kiv/kernel.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace kivhost::ipc {
namespace {

constexpr uint32_t kReplyHeaderSize = 32, kMessageHeaderSize = 16;
constexpr uint32_t kNoEventFlag = 0xFFFFFFFF;
constexpr int32_t kErrorNotFound = int32_t(0x80020505);
// Replies go into the client's pipes, which it sized for them; a client that does not
// read them holds up the service only this long.
constexpr KivUsec kReplyPatience = 1000000;

void PutWord(Bytes& frame, uint32_t value) {
    for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(value >> (8 * i)));
}

// Frames from a pipe that the peer filled before it signalled: a whole size, or nothing.
class PipeSource : public FrameSource {
public:
    explicit PipeSource(KivUID pipe) : pipe_(pipe) {}
    bool Take(void* buffer, uint32_t size) override {
        return kivKernelTryReceiveMsgPipe(pipe_, buffer, size, KIV_KERNEL_MSG_PIPE_MODE_FULL,
                                          nullptr) == 0;
    }

private:
    KivUID pipe_;
};

// Drops what the pipe holds.
void Drain(KivUID pipe) {
    uint8_t scratch[256];
    KivUInt32 moved = 0;
    while (kivKernelTryReceiveMsgPipe(pipe, scratch, sizeof scratch, KIV_KERNEL_MSG_PIPE_MODE_ASAP,
                                      &moved) == 0 &&
           moved > 0) {
    }
}

// Drops `size` bytes, each piece whole: false when the pipe held fewer.
bool Skip(KivUID pipe, uint32_t size) {
    uint8_t scratch[256];
    for (uint32_t left = size; left > 0;) {
        const uint32_t piece = left < sizeof scratch ? left : uint32_t(sizeof scratch);
        if (kivKernelTryReceiveMsgPipe(pipe, scratch, piece, KIV_KERNEL_MSG_PIPE_MODE_FULL,
                                       nullptr) != 0)
            return false;
        left -= piece;
    }
    return true;
}

bool Send(KivUID pipe, const Bytes& frame) {
    KivUsec patience = kReplyPatience;
    return kivKernelSendMsgPipe(pipe, frame.data(), KivUInt32(frame.size()),
                                KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr, &patience) == 0;
}

// The client's objects, opened by the names that the client gave them.
struct Connection {
    uint32_t handle = 0;
    uint32_t syncRequestMaxSize = 0, asyncRequestMaxSize = 0;
    KivUID requestPipe = -1, requestCounter = -1, syncPipe = -1, syncCounter = -1;
    std::vector<KivUID> asyncPipes, asyncCounters, eventFlags, queuePipes, queueCounters, queueRoom;

    ~Connection() {
        for (KivUID id : {requestPipe, syncPipe}) kivKernelCloseMsgPipe(id);
        for (KivUID id : {requestCounter, syncCounter}) kivKernelCloseSema(id);
        for (KivUID id : asyncPipes) kivKernelCloseMsgPipe(id);
        for (KivUID id : queuePipes) kivKernelCloseMsgPipe(id);
        for (KivUID id : asyncCounters) kivKernelCloseSema(id);
        for (KivUID id : queueCounters) kivKernelCloseSema(id);
        for (KivUID id : queueRoom) kivKernelCloseSema(id);
        for (KivUID id : eventFlags) kivKernelCloseEventFlag(id);
    }
};

// Appends `value` as `digits` lowercase hexadecimal digits (the value fits them).
void PutHex(std::string& name, uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        name.push_back("0123456789abcdef"[(value >> shift) & 0xF]);
}

// The name the client gave one of its objects: the service's name cut to 16 characters, the
// process id in eight hexadecimal digits, the kind, the client number (below 32) and, for the
// objects of which a client has several, the index (below 256), two digits each. Written
// out by hand: a client connects for every keyboard update, and formatting the names of its
// objects cost the service more than opening them.
std::string ObjectName(const std::string& service, uint32_t pid, const char* kind,
                       uint32_t client) {
    std::string name(service.c_str(), strnlen(service.c_str(), 16));
    PutHex(name, pid, 8);
    name += kind;
    PutHex(name, client, 2);
    return name;
}

std::string ObjectName(const std::string& service, uint32_t pid, const char* kind, uint32_t client,
                       uint32_t index) {
    std::string name = ObjectName(service, pid, kind, client);
    PutHex(name, index, 2);
    return name;
}

// Opens `count` objects of a kind per index; false when one is missing.
template <typename Open>
bool OpenEach(std::vector<KivUID>& ids, uint32_t count, Open open) {
    for (uint32_t i = 0; i < count; ++i) {
        KivUID id = open(i);
        if (id < 0) return false;
        ids.push_back(id);
    }
    return true;
}

}  // namespace

struct ServiceHost::State {
    State(std::string service, Handler& h) : name(std::move(service)), handler(h) {}

    std::string name;
    Handler& handler;
    KivUID servicePipe = -1, requestSema = -1, connectSema = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;  // guards the connection table
    std::map<uint32_t, std::shared_ptr<Connection>> connections;
    uint32_t nextHandle = 1;

    void Run();
    void Accept();
    bool OpenObjects(Connection& c, const uint8_t* header, const std::vector<uint32_t>& sizes);
    void ServeNext();
    void Serve(const std::shared_ptr<Connection>& c);
    // Drops a refused request frame: the frame alone when its length can be trusted, so that
    // the frames after it in the pipe are still served; else everything the pipe holds.
    void DropBroken(const Connection& c, const RequestFrame& frame);
    void ReplySync(Connection& c, const Call& call, const Answer& answer);
    void ReplyAsync(Connection& c, const Call& call, const uint8_t* header, const Answer& answer);
    std::shared_ptr<Connection> Find(uint32_t handle);
};

ServiceHost::ServiceHost(std::string name, Handler& handler)
    : state_(std::make_unique<State>(std::move(name), handler)) {}

ServiceHost::~ServiceHost() {
    Stop();
}

int ServiceHost::Start() {
    State& s = *state_;
    if (s.thread.joinable()) return 0;
    const std::string& n = s.name;
    s.servicePipe = kivKernelCreateMsgPipe((n + "ServerMP").c_str(), 0, 0x23, 64 * 1024, nullptr);
    s.requestSema = kivKernelCreateSema((n + "ServerDC").c_str(), KIV_KERNEL_SEMA_ATTR_PRIORITY, 0,
                                        0xFFFFFF, nullptr);
    s.connectSema = kivKernelCreateSema((n + "ServerMC").c_str(), KIV_KERNEL_SEMA_ATTR_PRIORITY, 0,
                                        0xFFFFFF, nullptr);
    if (s.servicePipe < 0 || s.requestSema < 0 || s.connectSema < 0) {
        int failed = s.servicePipe < 0   ? s.servicePipe
                     : s.requestSema < 0 ? s.requestSema
                                         : s.connectSema;
        Stop();
        return failed;
    }
    s.stopping = false;
    s.thread = std::thread([&s] { s.Run(); });
    return 0;
}

void ServiceHost::Stop() {
    State& s = *state_;
    if (s.thread.joinable()) {
        s.stopping = true;
        kivKernelSignalSema(s.requestSema, 1);
        s.thread.join();
    }
    if (s.servicePipe >= 0) kivKernelDeleteMsgPipe(s.servicePipe);
    if (s.requestSema >= 0) kivKernelDeleteSema(s.requestSema);
    if (s.connectSema >= 0) kivKernelDeleteSema(s.connectSema);
    s.servicePipe = s.requestSema = s.connectSema = -1;
    std::lock_guard lock(s.mutex);
    s.connections.clear();
}

std::shared_ptr<Connection> ServiceHost::State::Find(uint32_t handle) {
    std::lock_guard lock(mutex);
    auto it = connections.find(handle);
    return it == connections.end() ? nullptr : it->second;
}

int ServiceHost::PushMessage(uint32_t handle, uint32_t queue, const Bytes& data) {
    std::shared_ptr<Connection> c = state_->Find(handle);
    if (!c || queue >= c->queuePipes.size()) return kErrorNotFound;
    const uint32_t need = uint32_t(data.size()) + kMessageHeaderSize;
    int room = kivKernelPollSema(c->queueRoom[queue], int(need));
    if (room < 0) return room;
    Bytes frame;
    PutWord(frame, uint32_t(data.size()));
    frame.resize(kMessageHeaderSize, 0);
    frame.insert(frame.end(), data.begin(), data.end());
    int sent = kivKernelTrySendMsgPipe(c->queuePipes[queue], frame.data(), KivUInt32(frame.size()),
                                       KIV_KERNEL_MSG_PIPE_MODE_FULL, nullptr);
    if (sent < 0) {
        kivKernelSignalSema(c->queueRoom[queue], int(need));
        return sent;
    }
    return kivKernelSignalSema(c->queueCounters[queue], 1);
}

int ServiceHost::SetEventFlag(uint32_t handle, uint32_t index, uint32_t bits) {
    std::shared_ptr<Connection> c = state_->Find(handle);
    if (!c || index >= c->eventFlags.size()) return kErrorNotFound;
    return kivKernelSetEventFlag(c->eventFlags[index], bits);
}

void ServiceHost::State::Run() {
    // Every unit of the request semaphore stands for one connect or one request frame.
    while (kivKernelWaitSema(requestSema, 1, nullptr) == 0 && !stopping) {
        if (kivKernelPollSema(connectSema, 1) == 0)
            Accept();
        else
            ServeNext();
    }
}

bool ServiceHost::State::OpenObjects(Connection& c, const uint8_t* header,
                                     const std::vector<uint32_t>& sizes) {
    const uint32_t pid = Word(header, 2), client = Word(header, 3);
    const uint32_t slots = Word(header, 7), flags = Word(header, 10);
    if (client > 31 || slots > 255 || flags > 255) return false;
    auto pipe = [&](const char* kind) {
        return kivKernelOpenMsgPipe(ObjectName(name, pid, kind, client).c_str());
    };
    auto sema = [&](const char* kind) {
        return kivKernelOpenSema(ObjectName(name, pid, kind, client).c_str());
    };
    c.requestPipe = pipe("RQM");
    c.requestCounter = sema("RQS");
    c.syncPipe = pipe("REM");
    c.syncCounter = sema("RES");
    c.syncRequestMaxSize = Word(header, 5);
    c.asyncRequestMaxSize = Word(header, 8);
    auto indexed = [&](const char* kind, uint32_t i, auto open) {
        return open(ObjectName(name, pid, kind, client, i).c_str());
    };
    return c.requestPipe >= 0 && c.requestCounter >= 0 && c.syncPipe >= 0 && c.syncCounter >= 0 &&
           OpenEach(c.asyncPipes, slots,
                    [&](uint32_t i) { return indexed("ARM", i, kivKernelOpenMsgPipe); }) &&
           OpenEach(c.asyncCounters, slots,
                    [&](uint32_t i) { return indexed("ARS", i, kivKernelOpenSema); }) &&
           OpenEach(c.eventFlags, flags,
                    [&](uint32_t i) { return indexed("EVF", i, kivKernelOpenEventFlag); }) &&
           OpenEach(c.queuePipes, uint32_t(sizes.size()),
                    [&](uint32_t i) { return indexed("MQP", i, kivKernelOpenMsgPipe); }) &&
           OpenEach(c.queueCounters, uint32_t(sizes.size()),
                    [&](uint32_t i) { return indexed("MQC", i, kivKernelOpenSema); }) &&
           OpenEach(c.queueRoom, uint32_t(sizes.size()),
                    [&](uint32_t i) { return indexed("MQF", i, kivKernelOpenSema); });
}

void ServiceHost::State::Accept() {
    PipeSource source(servicePipe);
    ConnectFrame frame;
    if (!ReadConnectFrame(source, frame)) return Drain(servicePipe);
    const uint8_t* header = frame.header;
    const std::vector<uint32_t>& sizes = frame.queueSizes;
    const Bytes& data = frame.data;

    auto c = std::make_shared<Connection>();
    const bool opened = OpenObjects(*c, header, sizes);
    // Without its request pipe and response counter the client cannot be answered.
    if (c->requestPipe < 0 || c->syncCounter < 0) return;
    ConnectAnswer answer{kErrorNotFound, 0};
    uint32_t handle = 0;
    if (opened) {
        handle = nextHandle++;
        if (nextHandle == 0) nextHandle = 1;
        answer = handler.Connect(handle, data);
    }
    Bytes reply;
    reply.reserve(20);
    for (uint32_t word : {0u, 0u, uint32_t(answer.result), uint32_t(answer.value),
                          answer.result == 0 ? handle : 0u})
        PutWord(reply, word);
    if (answer.result == 0) {
        c->handle = handle;
        std::lock_guard lock(mutex);
        connections[handle] = c;
    }
    if (Send(c->requestPipe, reply)) kivKernelSignalSema(c->syncCounter, 1);
}

void ServiceHost::State::ServeNext() {
    std::shared_ptr<Connection> next;
    {
        std::lock_guard lock(mutex);
        for (auto& [handle, c] : connections) {
            if (kivKernelPollSema(c->requestCounter, 1) == 0) {
                next = c;
                break;
            }
        }
    }
    if (next) Serve(next);
}

void ServiceHost::State::Serve(const std::shared_ptr<Connection>& c) {
    PipeSource source(c->requestPipe);
    RequestFrame frame;
    const RequestLimits limits{c->handle, c->syncRequestMaxSize, c->asyncRequestMaxSize,
                               uint32_t(c->asyncPipes.size())};
    if (!ReadRequestFrame(source, limits, frame)) return DropBroken(*c, frame);
    if (frame.disconnect) {
        {
            std::lock_guard lock(mutex);
            connections.erase(c->handle);
        }
        handler.Disconnected(c->handle);
        kivKernelSignalSema(c->syncCounter, 1);
        return;
    }
    const Call& call = frame.call;
    Answer answer = handler.Invoke(call);
    if (call.asynchronous)
        ReplyAsync(*c, call, frame.header, answer);
    else
        ReplySync(*c, call, answer);
}

void ServiceHost::State::DropBroken(const Connection& c, const RequestFrame& frame) {
    // A request whose frame went with a broken one before it.
    if (frame.missing) return;
    if (frame.length_trusted && Skip(c.requestPipe, frame.unread)) {
        std::fprintf(stderr,
                     "%s service: connection %u sent a broken frame (kind %u, method %u); dropped "
                     "its %u bytes\n",
                     name.c_str(), c.handle, Word(frame.header, 0), Word(frame.header, 3),
                     Word(frame.header, 1));
        return;
    }
    Drain(c.requestPipe);
    std::fprintf(stderr,
                 "%s service: connection %u sent a broken frame whose length cannot be trusted; "
                 "dropped everything in its request pipe\n",
                 name.c_str(), c.handle);
}

namespace {

// The output size table and the blocks of a vectored reply.
void PutVectoredOutputs(Bytes& frame, const Answer& answer) {
    for (const Bytes& block : answer.outputs) PutWord(frame, uint32_t(block.size()));
    for (const Bytes& block : answer.outputs) frame.insert(frame.end(), block.begin(), block.end());
}

}  // namespace

void ServiceHost::State::ReplySync(Connection& c, const Call& call, const Answer& answer) {
    const bool ran = answer.error == 0;
    Bytes vectored;  // a vectored reply's size table and blocks
    const Bytes* body = &vectored;
    uint32_t count = 0;
    if (ran && call.vectored) {
        PutVectoredOutputs(vectored, answer);
        count = uint32_t(answer.outputs.size());
    } else if (ran && !answer.outputs.empty()) {
        body = &answer.outputs[0];
        count = uint32_t(body->size());
    }
    Bytes frame;
    frame.reserve(kReplyHeaderSize + body->size());
    for (uint32_t word : {0u, uint32_t(kReplyHeaderSize + body->size()), uint32_t(answer.error),
                          uint32_t(answer.result), count, 0u, 0u, 0u})
        PutWord(frame, word);
    frame.insert(frame.end(), body->begin(), body->end());
    if (Send(c.syncPipe, frame)) kivKernelSignalSema(c.syncCounter, 1);
}

void ServiceHost::State::ReplyAsync(Connection& c, const Call& call, const uint8_t* header,
                                    const Answer& answer) {
    const uint32_t requestId = Word(header, 4), flag = Word(header, 6), pattern = Word(header, 7),
                   slot = Word(header, 8);
    Bytes frame;
    if (call.vectored) {
        for (uint32_t word : {0u, 0u, call.method, requestId, 0u, uint32_t(answer.result),
                              uint32_t(answer.outputs.size()), 0u})
            PutWord(frame, word);
        PutVectoredOutputs(frame, answer);
    } else {
        const Bytes none;
        const Bytes& data = answer.outputs.empty() ? none : answer.outputs[0];
        for (uint32_t word :
             {0u, 0u, 0u, uint32_t(answer.result), uint32_t(data.size()), requestId, 0u, 0u})
            PutWord(frame, word);
        frame.insert(frame.end(), data.begin(), data.end());
    }
    if (!Send(c.asyncPipes[slot], frame)) return;
    kivKernelSignalSema(c.asyncCounters[slot], 1);
    if (flag != kNoEventFlag && flag < c.eventFlags.size() && pattern != 0)
        kivKernelSetEventFlag(c.eventFlags[flag], pattern);
}

}  // namespace kivhost::ipc
