// A named heap: one bin-allocator space over memory of its own (a platform memory block)
// or over memory the caller hands it. Every entry runs under the heap's own lock; warnings
// are printed after it is released, since printing may allocate.
#pragma once

#include <kiv/kernel.h>
#include <stddef.h>
#include <stdint.h>

#include <mutex>

#include "misc/allocator/heap_lock.h"
#include "misc/allocator/memory_allocator.h"

extern "C" {
// Called per reported free block; returning 0 ends the report.
typedef int (*kiv_quv_report_memoryblocks_callback)(void* block, size_t size, int count,
                                                    void* userdata);
}

namespace quv::memory {

struct HeapInfo {
    int32_t num_of_free;
    size_t total_free_size;
};

class HeapAllocator : public MemoryAllocator {
public:
    struct Option {
        Option(uint32_t entry_max, size_t warning_size, bool disable_dbgprint,
               bool disable_assert_on_alloc_failure, AllocationBlockType memblk_type)
            : entry_max(entry_max),
              warning_size(warning_size),
              disable_dbgprint(disable_dbgprint),
              disable_assert_on_alloc_failure(disable_assert_on_alloc_failure),
              memblk_type(memblk_type) {}

        uint32_t entry_max;   // accepted and ignored
        size_t warning_size;  // accepted and ignored
        bool disable_dbgprint;
        bool disable_assert_on_alloc_failure;
        AllocationBlockType memblk_type;
    };

    // With addr null the heap takes a platform memory block of size rounded up to 4 KiB.
    // A heap that cannot be set up fails every allocation.
    HeapAllocator(void* addr, size_t size, const char* name, const Option* option = nullptr);
    ~HeapAllocator() override;
    HeapAllocator(const HeapAllocator&) = delete;
    HeapAllocator& operator=(const HeapAllocator&) = delete;

    int GetType() const override { return Type_HeapAllocator; }
    int GetBlockType() const override { return heap_memblk_type; }
    const char* GetName() const override { return heap_name; }
    void GetRange(void** addr, size_t* size) const override;
    size_t GetFreeSize() const override;

    void* kiv_quv_malloc(size_t size);
    // Releases a block of this heap. Damaged guard bytes warn and release; a block whose
    // owner word does not name this heap warns and is left alone.
    void kiv_quv_free(void* p);
    void* kiv_quv_realloc(void* p, size_t size);
    void* kiv_quv_calloc(size_t num, size_t size);
    void* kiv_quv_memalign(size_t align, size_t size);
    int kiv_quv_mtrim();
    size_t kiv_quv_musable_size(void* p);
    void kiv_quv_dump_heap_info(int);
    void kiv_quv_dump_heap_status();
    int kiv_quv_report_memoryblocks(kiv_quv_report_memoryblocks_callback cb, void* userdata);
    int kiv_quv_check_memorybounds();
    int kiv_quv_check_memoryleaks(void*, void*);
    void QueryInfo(HeapInfo* info);
    // 0 sound, 1 damaged; takes no lock.
    int CheckMemoryBounds(void* p);

    // Debug twins: the source position is ignored.
    void* kiv_quv_malloc_d(size_t size, const char*, int, int) { return kiv_quv_malloc(size); }
    void kiv_quv_free_d(void* p, const char*, int, int) { kiv_quv_free(p); }
    void* kiv_quv_realloc_d(void* p, size_t size, const char*, int, int) {
        return kiv_quv_realloc(p, size);
    }
    void* kiv_quv_calloc_d(size_t num, size_t size, const char*, int, int) {
        return kiv_quv_calloc(num, size);
    }
    void* kiv_quv_memalign_d(size_t align, size_t size, const char*, int, int) {
        return kiv_quv_memalign(align, size);
    }

private:
    using Lock = std::lock_guard<HeapLock>;
    void WarnNoMemory(size_t size) const;
    void WarnOverflow(const char* format, void* p) const;

    void* heap_id = nullptr;
    void* heap_addr = nullptr;
    size_t heap_size = 0;
    char heap_name[64];
    bool memory_attached = false;
    bool heap_disable_dbgprint = false;
    bool heap_disable_assert_on_alloc_failure = false;
    AllocationBlockType heap_memblk_type = AllocationBlockType_User;
    mutable HeapLock mutex;
    KivUID memblk_id = 0;
    uint32_t owner_tag = 0;  // this heap's owner word, before masking
};

}  // namespace quv::memory
