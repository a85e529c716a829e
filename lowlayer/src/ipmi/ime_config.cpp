// The keyboard configuration: each operation on a client and a connection of its own.
#include <kiv/kernel.h>

#include "ipmi/ime_client.h"
#include "ipmi/ime_protocol.h"
#include "ipmi/ime_trell.h"

namespace ime = IPMI::ime;

namespace {

constexpr KivUInt64 kConnectPatienceMicros = 1000000;
constexpr KivUsec kRetryMicros = 1000;

// A millisecond between tries makes a second of tries: the count also ends the wait when
// the system time stands still between frames, as the host's virtual clock does.
constexpr unsigned kMaxTries = kConnectPatienceMicros / kRetryMicros + 1;

// Connects, retrying every millisecond for up to a second.
int32_t ConnectWithin(IPMI::Client* client) {
    const KivUInt64 start = kivKernelGetSystemTimeWide();
    for (unsigned tries = 1; ime::ConnectClient(client, ime::kConnectConfig) < 0; ++tries) {
        if (kivKernelGetSystemTimeWide() - start > kConnectPatienceMicros || tries >= kMaxTries)
            return KIV_IME_ERROR_CONFIG_NO_SERVICE;
        kivKernelDelayThread(kRetryMicros);
    }
    return 0;
}

// One configuration call. The client is always disconnected and destroyed, so that a
// failed call does not keep a client number.
int32_t Configure(const ime::ConfigRequest& request, int* value) {
    ime::ClientMemory memory;  // never the open keyboard's storage
    IPMI::Client* client = nullptr;
    int32_t result = ime::CreateClient(memory, &client);
    if (result < 0) return result;
    result = ConnectWithin(client);
    if (result < 0) {
        client->destroy();
        return result;
    }
    int methodResult = 0;
    unsigned outputSize = 0;
    result =
        client->invokeSyncMethod(ime::kMethodConfig, &request, sizeof request, &methodResult, value,
                                 value ? &outputSize : nullptr, value ? sizeof *value : 0);
    if (result == 0 && methodResult < 0) result = methodResult;
    if (result == 0 && value && outputSize != sizeof *value)
        result = KIV_IME_ERROR_CONFIG_BAD_VALUE;
    int32_t left = client->disconnect();
    int32_t destroyed = client->destroy();
    if (result < 0) return result;
    return left < 0 ? left : destroyed;
}

}  // namespace

extern "C" {

int32_t kivImeConfigSet(unsigned long long key, unsigned int index, int value) {
    return Configure({ime::kConfigSet, 0, key, index, value}, nullptr);
}

int32_t kivImeConfigGet(unsigned long long key, unsigned int index, int* value) {
    if (!value) return KIV_IME_ERROR_BAD_PARAM;
    int got = 0;
    int32_t result = Configure({ime::kConfigGet, 0, key, index, 0}, &got);
    if (result == 0) *value = got;
    return result;
}

}  // extern "C"
