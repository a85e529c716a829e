#include "ipmi/ime_client.h"

#include <cstring>

#include "ipmi/ime_protocol.h"
#include "ipmi/ime_trell.h"

namespace IPMI::ime {
namespace {

constexpr uint32_t kMaxRequest = 3840;

Client::Config KeyboardConfig() {
    Client::Config config{};
    std::memcpy(config.serverName, kServiceName, sizeof kServiceName);
    config.syncRequestCount = 1;
    config.syncRequestMaxSize = kMaxRequest;
    config.syncResponseMaxSize = kMaxRequest;
    config.asyncSlotCount = 1;
    config.asyncRequestMaxSize = kMaxRequest;
    config.asyncResponseMaxSize = kMaxRequest;
    config.eventFlagCount = 1;
    config.msgQueueCount = 0;
    return config;
}

}  // namespace

int32_t CreateClient(ClientMemory& memory, Client** client) {
    const Client::Config config = KeyboardConfig();
    if (config.estimateClientMemorySize() > sizeof memory.bytes)
        return KIV_IME_ERROR_CLIENT_TOO_LARGE;
    return Client::create(client, &config, nullptr, memory.bytes);
}

int32_t ConnectClient(Client* client, uint32_t kind) {
    int value = 0;
    return client->connect(&kind, sizeof kind, &value);
}

}  // namespace IPMI::ime
