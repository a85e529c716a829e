// Hands one call to the main thread and blocks the caller until it has run. An event flag
// carries the slot's state: bit 0 a request waits, bit 1 the result is there, bit 2 the slot is
// free.
#pragma once

#include <kiv/kernel.h>

#include <cstdint>

namespace quv::thread {

class SyncCall {
public:
    using Function = int32_t (*)(void*);

    explicit SyncCall(const char* name);
    SyncCall(const SyncCall&) = delete;
    SyncCall& operator=(const SyncCall&) = delete;
    ~SyncCall();

    // Returns the function's result; on the main thread it runs at once, elsewhere after the
    // main thread's next Check. The caller must hold no lock the main thread needs.
    int Call(Function func, void* arg);
    // Main thread: serves at most one pending call.
    void Check();

    // Served by the framework's main loop once per frame.
    static SyncCall main_thread_synccall;

private:
    KivUID evf;
    Function func = nullptr;
    void* arg = nullptr;
    int32_t result = 0;
};

}  // namespace quv::thread
