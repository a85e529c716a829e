// The IPC client that the keyboard operations use, in storage the caller provides.
#pragma once

#include <cstdint>

#include "ipmi/client.h"

namespace IPMI::ime {

constexpr unsigned kClientMemorySize = 512;

struct alignas(16) ClientMemory {
    unsigned char bytes[kClientMemorySize];
};

// The keyboard service's client configuration; 0x80100705 when it does not fit the storage.
int32_t CreateClient(ClientMemory& memory, Client** client);

// Connects with the connect data that says the kind of connection.
int32_t ConnectClient(Client* client, uint32_t kind);

}  // namespace IPMI::ime
