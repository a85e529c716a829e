// The service side of the platform's inter-process method invocation, run on a thread of
// this process: it creates a service's three named objects, takes connect frames, opens
// each client's objects by name, decodes the client's frames and answers them through a
// handler. A frame that breaks the rules ends the connection's current request, not the host:
// it is dropped alone when its length can be trusted, else with the rest of the client's request
// pipe, and the service's log on standard error says which.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ime/ipc_frames.h"

namespace kivhost::ipc {

// The answer: a non-zero error means the method did not run. A plain call answers with at
// most one output block; a vectored one with none or one a buffer.
struct Answer {
    int32_t error = 0;
    int32_t result = 0;
    std::vector<Bytes> outputs;
};

struct ConnectAnswer {
    int32_t result = 0;  // 0 accepts
    int32_t value = 0;   // handed to the client's caller
};

class Handler {
public:
    virtual ~Handler() = default;
    virtual ConnectAnswer Connect(uint32_t handle, const Bytes& data) = 0;
    virtual void Disconnected(uint32_t handle) { (void)handle; }
    // Runs on the service thread; a call that blocks holds up the whole service.
    virtual Answer Invoke(const Call& call) = 0;
};

class ServiceHost {
public:
    ServiceHost(std::string name, Handler& handler);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Creates the service's objects and starts its thread; a negative kernel code when the
    // objects cannot be made (another service of the name runs).
    int Start();
    // Ends the thread and deletes the service's objects; clients still connected then get
    // no further answers.
    void Stop();

    // Pushes a message into a queue of a connection: 0, or a negative code when the
    // connection or queue is unknown or the queue has no room now.
    int PushMessage(uint32_t handle, uint32_t queue, const Bytes& data);
    // Sets bits of a connection's event flag.
    int SetEventFlag(uint32_t handle, uint32_t index, uint32_t bits);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace kivhost::ipc
