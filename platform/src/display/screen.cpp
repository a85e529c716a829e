#include "display/screen.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace kivhost::display {
namespace {

struct Pending {
    const void* base = nullptr;
    uint32_t pitch = 0, width = 0, height = 0;

    uintptr_t Begin() const { return uintptr_t(base); }
    uintptr_t End() const {
        return height == 0 ? Begin() : Begin() + (size_t(height - 1) * pitch + width) * 4;
    }
};

bool Overlap(uintptr_t begin, uintptr_t end, uintptr_t first, uintptr_t last) {
    return begin < last && first < end;
}

struct ScreenState {
    std::mutex mutex;
    Frame shown;
    // The shown frame's pixels are still to be copied out of deferred memory.
    bool shown_deferred = false;
    Pending shown_source;
    Pending pending;
    bool has_pending = false;
    std::vector<std::pair<uintptr_t, uintptr_t>> deferred;  // [begin, end) of memory
    std::deque<std::pair<uintptr_t, uintptr_t>> recent;     // frame buffers set, newest first
};

// Frame buffers remembered: more than any program cycles through.
constexpr size_t kRecentFrameBuffers = 8;

ScreenState& State() {
    // Never destroyed: the display thread may latch at exit. Held in static storage, not by the
    // program's operator new, which may serve a heap of the program's own that no leak check
    // looks into (the frame's pixels come from the C++ runtime's aligned allocation).
    alignas(ScreenState) static unsigned char storage[sizeof(ScreenState)];
    static ScreenState* state = new (storage) ScreenState;
    return *state;
}

void CopyRows(Frame& frame, const Pending& p, const uint8_t* src) {
    frame.rgba.resize(size_t(p.width) * p.height * 4);
    for (uint32_t y = 0; y < p.height; ++y)
        std::memcpy(&frame.rgba[size_t(y) * p.width * 4], src + size_t(y) * p.pitch * 4,
                    size_t(p.width) * 4);
}

// Faults each page of the frame in, so that deferred memory is filled; never with the screen's
// lock held, as the fill reports to the screen. False when the memory is gone.
bool Touch(const Pending& p) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = p.Begin() & ~(page - 1);
    return madvise(reinterpret_cast<void*>(first), p.End() - first, MADV_POPULATE_READ) == 0 ||
           errno == EINTR || errno == EAGAIN;
}

// A frame over memory that went before its pixels were made shows black.
void GiveUp(ScreenState& s, const Pending& p) {
    std::erase_if(s.deferred,
                  [&](const auto& r) { return Overlap(r.first, r.second, p.Begin(), p.End()); });
    s.shown.rgba.assign(size_t(p.width) * p.height * 4, 0);
    s.shown_deferred = false;
}

// The frame takes effect: its size, serial and source (its pixels are the caller's).
void Show(ScreenState& s, const Pending& p) {
    s.shown.width = p.width;
    s.shown.height = p.height;
    ++s.shown.serial;
    s.shown_source = p;
}

// The frame takes effect: copied now, or, over deferred memory, when the memory is filled.
void Take(std::unique_lock<std::mutex>& lock, ScreenState& s, const Pending p) {
    for (;;) {
        bool inside = false, overlaps = false;
        for (const auto& [begin, end] : s.deferred) {
            inside |= begin <= p.Begin() && p.End() <= end;
            overlaps |= Overlap(begin, end, p.Begin(), p.End());
        }
        if (inside || !overlaps) {
            Show(s, p);
            s.shown_deferred = inside;
            if (!inside) CopyRows(s.shown, p, static_cast<const uint8_t*>(p.base));
            return;
        }
        // Partly deferred: filled first, then copied.
        lock.unlock();
        const bool touched = Touch(p);
        lock.lock();
        if (!touched) {
            Show(s, p);
            GiveUp(s, p);
            return;
        }
    }
}

}  // namespace

void MemoryDeferred(const void* begin, size_t bytes) {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    s.deferred.emplace_back(uintptr_t(begin), uintptr_t(begin) + bytes);
}

void MemoryFilled(const void* begin, size_t bytes, const uint8_t* contents) {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    const std::pair<uintptr_t, uintptr_t> range{uintptr_t(begin), uintptr_t(begin) + bytes};
    std::erase(s.deferred, range);
    const Pending& p = s.shown_source;
    if (s.shown_deferred && range.first <= p.Begin() && p.End() <= range.second) {
        CopyRows(s.shown, p, contents + (p.Begin() - range.first));
        s.shown_deferred = false;
    }
}

bool WasFrameBuffer(const void* begin, size_t bytes) {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    const uintptr_t first = uintptr_t(begin), last = first + bytes;
    return std::any_of(s.recent.begin(), s.recent.end(),
                       [&](const auto& r) { return Overlap(r.first, r.second, first, last); });
}

bool FrameWaitsFor(const void* begin, size_t bytes) {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    const uintptr_t first = uintptr_t(begin), last = first + bytes;
    auto over = [&](const Pending& p) { return Overlap(p.Begin(), p.End(), first, last); };
    return (s.shown_deferred && over(s.shown_source)) || (s.has_pending && over(s.pending));
}

void SetFrameBuffer(const void* base, uint32_t pitch, uint32_t width, uint32_t height,
                    bool at_next_vblank) {
    ScreenState& s = State();
    std::unique_lock lock(s.mutex);
    Pending p{base, pitch, width, height};
    const std::pair<uintptr_t, uintptr_t> range{p.Begin(), p.End()};
    std::erase(s.recent, range);
    s.recent.push_front(range);
    if (s.recent.size() > kRecentFrameBuffers) s.recent.pop_back();
    if (at_next_vblank) {
        s.pending = p;
        s.has_pending = true;
    } else {
        s.has_pending = false;
        Take(lock, s, p);
    }
}

void LatchPending() {
    ScreenState& s = State();
    std::unique_lock lock(s.mutex);
    if (!s.has_pending) return;
    s.has_pending = false;
    Take(lock, s, s.pending);
}

Frame ShownFrame() {
    ScreenState& s = State();
    std::unique_lock lock(s.mutex);
    while (s.shown_deferred) {
        const Pending source = s.shown_source;
        lock.unlock();
        const bool touched = Touch(source);
        lock.lock();
        if (!touched && s.shown_deferred) GiveUp(s, source);
    }
    return s.shown;
}

void ResetScreen() {
    ScreenState& s = State();
    std::lock_guard lock(s.mutex);
    s.shown = Frame();
    s.shown_deferred = false;
    s.has_pending = false;
}

}  // namespace kivhost::display
