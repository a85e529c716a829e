#include "display/screen.h"

#include <cstring>
#include <mutex>
#include <new>

namespace kivhost::display {
namespace {

struct Pending {
    const void* base = nullptr;
    uint32_t pitch = 0, width = 0, height = 0;
};

struct ScreenState {
    std::mutex mutex;
    Frame shown;
    Pending pending;
    bool has_pending = false;
};

ScreenState& State() {
    // Never destroyed: the display thread may latch at exit. Held in static storage, not by the
    // program's operator new, which may serve a heap of the program's own that no leak check
    // looks into (the frame's pixels come from the C++ runtime's aligned allocation).
    alignas(ScreenState) static unsigned char storage[sizeof(ScreenState)];
    static ScreenState* state = new (storage) ScreenState;
    return *state;
}

void TakeLocked(ScreenState& s, const Pending& p) {
    s.shown.width = p.width;
    s.shown.height = p.height;
    s.shown.rgba.resize(size_t(p.width) * p.height * 4);
    const uint8_t* src = static_cast<const uint8_t*>(p.base);
    for (uint32_t y = 0; y < p.height; ++y)
        std::memcpy(&s.shown.rgba[size_t(y) * p.width * 4], src + size_t(y) * p.pitch * 4,
                    size_t(p.width) * 4);
    ++s.shown.serial;
}

}  // namespace

void SetFrameBuffer(const void* base, uint32_t pitch, uint32_t width, uint32_t height,
                    bool at_next_vblank) {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    Pending p{base, pitch, width, height};
    if (at_next_vblank) {
        s.pending = p;
        s.has_pending = true;
    } else {
        s.has_pending = false;
        TakeLocked(s, p);
    }
}

void LatchPending() {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.has_pending) return;
    s.has_pending = false;
    TakeLocked(s, s.pending);
}

Frame ShownFrame() {
    std::lock_guard lock(State().mutex);
    return State().shown;
}

void ResetScreen() {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    s.shown = Frame();
    s.has_pending = false;
}

}  // namespace kivhost::display
