// A service for the IPC client's tests: the host's service side with a handler that each
// test sets, and a client configuration to match.
#pragma once

#include <cstring>
#include <functional>
#include <mutex>

#include "ime/service_host.h"
#include "ipmi/client.h"

namespace ipmi_test {

using kivhost::ipc::Answer;
using kivhost::ipc::Bytes;
using kivhost::ipc::Call;
using kivhost::ipc::ConnectAnswer;

// Answers a client's connect and calls with whatever the current test has set. The service host
// calls Connect and Invoke on its own thread while the test thread sets answers and reads back
// what was received, so one mutex guards the shared fields. MakeConfig gives the small client
// configuration whose limits the tests probe.
class TestService : public kivhost::ipc::Handler {
public:
    explicit TestService(const char* name) : host_(name, *this) {}

    ConnectAnswer Connect(uint32_t handle, const Bytes& data) override {
        std::lock_guard lock(mutex_);
        lastHandle_ = handle;
        connectData_ = data;
        return connectAnswer_;
    }

    Answer Invoke(const Call& call) override {
        std::function<Answer(const Call&)> invoke;
        {
            std::lock_guard lock(mutex_);
            // The handler is copied under the lock and run outside it, so one that blocks does not
            // hold up the setters, and replacing it does not destroy it in mid-call.
            invoke = onInvoke_;
        }
        return invoke ? invoke(call) : Answer{};
    }

    kivhost::ipc::ServiceHost& host() { return host_; }

    void SetConnectAnswer(ConnectAnswer answer) {
        std::lock_guard lock(mutex_);
        connectAnswer_ = answer;
    }
    // Runs on the service thread for every call.
    void SetInvoke(std::function<Answer(const Call&)> invoke) {
        std::lock_guard lock(mutex_);
        onInvoke_ = std::move(invoke);
    }
    uint32_t LastHandle() {
        std::lock_guard lock(mutex_);
        return lastHandle_;
    }
    Bytes ConnectData() {
        std::lock_guard lock(mutex_);
        return connectData_;
    }

private:
    std::mutex mutex_;
    ConnectAnswer connectAnswer_;
    std::function<Answer(const Call&)> onInvoke_;
    uint32_t lastHandle_ = 0;
    Bytes connectData_;
    // Declared last because it calls back into this object: it is built after the fields that
    // Connect and Invoke use and destroyed before them.
    kivhost::ipc::ServiceHost host_;
};

inline IPMI::Client::Config MakeConfig(const char* service) {
    IPMI::Client::Config config{};
    // The cleared config and strncpy's padding end a short name; one that fills the array would
    // have no terminator.
    std::strncpy(config.serverName, service, sizeof config.serverName);
    config.syncRequestCount = 1;
    config.syncRequestMaxSize = 256;
    config.syncResponseMaxSize = 256;
    config.asyncSlotCount = 2;
    config.asyncRequestMaxSize = 256;
    config.asyncResponseMaxSize = 256;
    config.eventFlagCount = 1;
    config.msgQueueCount = 1;
    config.msgQueueSize[0] = 64;
    return config;
}

// The terminating zero is left out, so "ok" gives two bytes.
inline Bytes ToBytes(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

}  // namespace ipmi_test
