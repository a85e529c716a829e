#include "misc/allocator/heap_registry.h"

#include <atomic>

namespace quv::memory {

namespace {

constexpr int kMaxHeaps = 1024;

struct Entry {
    std::atomic<HeapAllocator*> heap{nullptr};
    std::atomic<uintptr_t> begin{0};
    std::atomic<uintptr_t> end{0};
};

// Constant-initialised, so heaps may register during static initialisation.
Entry entries[kMaxHeaps];
std::atomic<int> used_entries{0};
std::atomic_flag table_lock = ATOMIC_FLAG_INIT;
// Tags keep their low four bits clear, so an owner word never equals a free chunk's footer.
uint32_t last_tag = 0;

class TableLock {
public:
    TableLock() {
        while (table_lock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~TableLock() { table_lock.clear(std::memory_order_release); }
};

}  // namespace

uint32_t RegisterHeap(HeapAllocator* heap, const void* addr, size_t size) {
    TableLock lock;
    const int used = used_entries.load(std::memory_order_relaxed);
    int slot = 0;
    while (slot < used && entries[slot].heap.load(std::memory_order_relaxed) != nullptr) ++slot;
    if (slot == kMaxHeaps) return 0;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(addr);
    entries[slot].begin.store(begin, std::memory_order_relaxed);
    entries[slot].end.store(begin + size, std::memory_order_relaxed);
    entries[slot].heap.store(heap, std::memory_order_release);
    if (slot == used) used_entries.store(used + 1, std::memory_order_release);
    last_tag += 16;
    if (last_tag == 0) last_tag = 16;
    return last_tag;
}

void UnregisterHeap(HeapAllocator* heap) {
    TableLock lock;
    const int used = used_entries.load(std::memory_order_relaxed);
    for (int slot = 0; slot < used; ++slot) {
        if (entries[slot].heap.load(std::memory_order_relaxed) == heap) {
            entries[slot].heap.store(nullptr, std::memory_order_release);
            return;
        }
    }
}

HeapAllocator* FindHeapOf(const void* p) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    const int used = used_entries.load(std::memory_order_acquire);
    for (int slot = 0; slot < used; ++slot) {
        HeapAllocator* heap = entries[slot].heap.load(std::memory_order_acquire);
        if (heap != nullptr && address >= entries[slot].begin.load(std::memory_order_relaxed) &&
            address < entries[slot].end.load(std::memory_order_relaxed)) {
            return heap;
        }
    }
    return nullptr;
}

}  // namespace quv::memory
