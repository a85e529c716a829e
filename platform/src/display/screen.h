// What the screen shows: the frame buffer the program set, copied out of its memory when
// it takes effect, so later writes to that memory do not change a shown frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kivhost::display {

// Storage that starts on a cache line, as the program's frame buffers do: copying rows into
// storage aligned otherwise runs several times slower on some processors.
template <class T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};
    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
    friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

struct Frame {
    std::vector<uint8_t, CacheLineAllocator<uint8_t>> rgba;  // width * height * 4, rows packed
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t serial = 0;  // grows with every frame taken
};

// Shows the memory now, or at the next vertical blank when `at_next_vblank`.
void SetFrameBuffer(const void* base, uint32_t pitch, uint32_t width, uint32_t height,
                    bool at_next_vblank);

// At a vertical blank: a frame buffer set for the next blank takes effect.
void LatchPending();

// A copy of the frame on the screen (empty before the first one).
Frame ShownFrame();

// Memory whose contents are made only when something first touches it (a read-back put off):
// a frame taken over it meanwhile is copied from the contents handed to MemoryFilled, made
// before anyone can write the memory, so later writes do not change it.
void MemoryDeferred(const void* begin, size_t bytes);
// The contents of [begin, begin + bytes), about to be put into the memory.
void MemoryFilled(const void* begin, size_t bytes, const uint8_t* contents);
// Whether [begin, begin + bytes) overlaps one of the last few frame buffers set.
bool WasFrameBuffer(const void* begin, size_t bytes);
// Whether the frame on the screen, or the one set for the next blank, still waits for
// deferred memory over [begin, begin + bytes).
bool FrameWaitsFor(const void* begin, size_t bytes);

void ResetScreen();

}  // namespace kivhost::display
