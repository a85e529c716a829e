#include "std/stdc++/global_heap.h"

#include <stdint.h>

#include <new>

#include "std/stdc++/kiv_quv_cxxabi.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc++/runtime_manager.h"

using quv::memory::HeapAllocator;
using quv::memory::MemoryAllocator;

// The application defines the size; an executable that does not (a test) gets the host's
// default below.
extern "C" KivUInt32 kiv_quv_global_heap_size __attribute__((weak));
int kiv_quv_is_common_dialog_mode = 0;

namespace {

constexpr KivUInt32 kHostDefaultGlobalHeapSize = 64u * 1024 * 1024;

HeapAllocator* global_heap = nullptr;
alignas(HeapAllocator) unsigned char global_heap_storage[sizeof(HeapAllocator)];
uintptr_t retired_begin = 0;
uintptr_t retired_end = 0;

void DestroyGlobalHeap(void* heap) {
    void* addr = nullptr;
    size_t size = 0;
    global_heap->GetRange(&addr, &size);
    retired_begin = reinterpret_cast<uintptr_t>(addr);
    retired_end = retired_begin + size;
    global_heap = nullptr;
    static_cast<MemoryAllocator*>(static_cast<HeapAllocator*>(heap))->~MemoryAllocator();
}

struct GlobalHeapStartup {
    GlobalHeapStartup() {
        const HeapAllocator::Option cdlg(0, 0, false, false,
                                         MemoryAllocator::AllocationBlockType_User_Cdlg);
        const KivUInt32 size = &kiv_quv_global_heap_size != nullptr ? kiv_quv_global_heap_size
                                                                    : kHostDefaultGlobalHeapSize;
        HeapAllocator* heap = new (global_heap_storage)
            HeapAllocator(nullptr, size, "KivQuvGlobalHeapAllocator",
                          kiv_quv_is_common_dialog_mode != 0 ? &cdlg : nullptr);
        global_heap = heap;
        kiv_quv_aeabi_atexit(heap, DestroyGlobalHeap, &__dso_handle);
    }
};

GlobalHeapStartup global_heap_startup __attribute__((init_priority(60000)));

}  // namespace

HeapAllocator* GetGlobalHeapAllocator() {
    return global_heap;
}

namespace quv::memory {

bool IsInRetiredGlobalHeap(const void* p) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return address >= retired_begin && address < retired_end;
}

}  // namespace quv::memory
