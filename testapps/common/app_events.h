// The application events a test program takes once a frame: the common handling of quit,
// activate and deactivate, with the program's own additions around it.
#pragma once

#include <cstdint>

namespace testapps {

// What a program adds to the common handling; every member may be left empty.
struct EventHooks {
    // The quit, activate and deactivate messages carry the process id.
    bool print_process_id = false;
    // After the quit message, before the shutdown request.
    void (*on_quit)() = nullptr;
    // After the common handling of an activate (the first one too) or a deactivate.
    void (*on_activate)() = nullptr;
    void (*on_deactivate)() = nullptr;
    // Any other event code; codes it does not know it ignores.
    void (*on_other)(int32_t code) = nullptr;
};

class AppEventReceiver {
public:
    explicit AppEventReceiver(const EventHooks& hooks = {}) : hooks_(hooks) {}

    // Reads every event waiting this frame and acts on it.
    void ReceiveFrameEvents();

private:
    void Handle(int32_t code);
    void Announce(const char* name) const;

    EventHooks hooks_;
    // The next activate is the program's first: it undoes nothing.
    bool first_ = true;
};

}  // namespace testapps
