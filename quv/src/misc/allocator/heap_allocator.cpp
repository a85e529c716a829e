#include "misc/allocator/heap_allocator.h"

#include <string.h>

#include "misc/allocator/dlmalloc/mspace.h"
#include "misc/allocator/dlmalloc/mspace_stats.h"
#include "misc/allocator/heap_registry.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::memory {

namespace dl = dlmalloc;

namespace {

constexpr size_t kMemBlockUnit = 4096;

}  // namespace

HeapAllocator::HeapAllocator(void* addr, size_t size, const char* name, const Option* option)
    : heap_addr(addr), heap_size(size) {
    if (option != nullptr) {
        if (option->memblk_type != AllocationBlockType_User) heap_memblk_type = option->memblk_type;
        if (option->disable_dbgprint) heap_disable_dbgprint = true;
        if (option->disable_assert_on_alloc_failure) heap_disable_assert_on_alloc_failure = true;
    }
    const KivUInt32 block_type = heap_memblk_type == AllocationBlockType_User_Cdlg
                                     ? KIV_KERNEL_MEMBLOCK_TYPE_USER_MAIN_PHYCONT_NC_RW
                                     : KIV_KERNEL_MEMBLOCK_TYPE_USER_RW_UNCACHE;
    const char* source = name != nullptr ? name : "";
    const size_t length = strnlen(source, sizeof(heap_name) - 1);
    memcpy(heap_name, source, length);
    heap_name[length] = '\0';

    if (addr != nullptr) {
        memory_attached = true;
    } else {
        const size_t block_size = (size + kMemBlockUnit - 1) & ~(kMemBlockUnit - 1);
        memblk_id = kivKernelAllocMemBlock(heap_name, block_type, block_size, nullptr);
        void* base = nullptr;
        if (memblk_id >= 0 && kivKernelGetMemBlockBase(memblk_id, &base) >= 0) heap_addr = base;
    }
    heap_size &= ~size_t{15};
    if (heap_addr == nullptr) return;
    owner_tag = RegisterHeap(this, heap_addr, heap_size);
    if (owner_tag != 0) heap_id = dl::create_mspace_with_base(heap_addr, heap_size, 0);
}

HeapAllocator::~HeapAllocator() {
    if (owner_tag != 0) UnregisterHeap(this);
    if (heap_id != nullptr) dl::destroy_mspace(heap_id);
    if (heap_addr != nullptr && !memory_attached && memblk_id >= 0) {
        kivKernelFreeMemBlock(memblk_id);
    }
}

void HeapAllocator::GetRange(void** addr, size_t* size) const {
    *addr = heap_addr;
    *size = heap_size;
}

size_t HeapAllocator::GetFreeSize() const {
    Lock lock(mutex);
    return heap_id == nullptr ? 0 : dl::mspace_mallinfo(heap_id).fordblks;
}

void HeapAllocator::WarnNoMemory(size_t size) const {
    if (!heap_disable_dbgprint) {
        kiv_quv_printf("warning : couldn't allocate memory %d bytes (name = %s)\n",
                       static_cast<int>(size), heap_name);
    }
}

void HeapAllocator::WarnOverflow(const char* format, void* p) const {
    kiv_quv_printf(format, p, heap_name);
}

void* HeapAllocator::kiv_quv_malloc(size_t size) {
    void* p = nullptr;
    if (heap_id != nullptr) {
        Lock lock(mutex);
        p = dl::mspace_malloc(heap_id, size, owner_tag);
    }
    if (p == nullptr) WarnNoMemory(size);
    return p;
}

void HeapAllocator::kiv_quv_free(void* p) {
    if (p == nullptr || heap_id == nullptr) return;
    dl::BlockState state;
    {
        Lock lock(mutex);
        state = dl::mspace_check_block(heap_id, p, owner_tag);
        if (state != dl::BlockState::NotOwned) dl::mspace_free(heap_id, p);
    }
    if (state != dl::BlockState::Sound) {
        WarnOverflow("warning : memory buffer overflow detected. (addr = 0x%p, name = %s)\n", p);
    }
}

void* HeapAllocator::kiv_quv_realloc(void* p, size_t size) {
    if (p == nullptr) return kiv_quv_malloc(size);
    if (heap_id == nullptr) return nullptr;
    dl::BlockState state;
    void* moved = nullptr;
    {
        Lock lock(mutex);
        state = dl::mspace_check_block(heap_id, p, owner_tag);
        if (state != dl::BlockState::NotOwned)
            moved = dl::mspace_realloc(heap_id, p, size, owner_tag);
    }
    if (state != dl::BlockState::Sound) {
        WarnOverflow("warning : memory buffer overflow detected. (oldaddr = 0x%p, name = %s)\n", p);
    }
    if (moved == nullptr && state != dl::BlockState::NotOwned) WarnNoMemory(size);
    return moved;
}

void* HeapAllocator::kiv_quv_calloc(size_t num, size_t size) {
    const uint64_t product = uint64_t{num} * size;
    const bool fits = num == 0 || (product / num == size && product <= UINT32_MAX);
    void* p = nullptr;
    if (heap_id != nullptr && fits) {
        Lock lock(mutex);
        p = dl::mspace_malloc(heap_id, product, owner_tag);
    }
    if (p == nullptr) {
        WarnNoMemory(static_cast<size_t>(product));
    } else {
        memset(p, 0, product);
    }
    return p;
}

void* HeapAllocator::kiv_quv_memalign(size_t align, size_t size) {
    void* p = nullptr;
    if (heap_id != nullptr) {
        Lock lock(mutex);
        p = dl::mspace_memalign(heap_id, align, size, owner_tag);
    }
    if (p == nullptr) WarnNoMemory(size);
    return p;
}

int HeapAllocator::kiv_quv_mtrim() {
    Lock lock(mutex);
    return heap_id == nullptr ? 0 : dl::mspace_trim(heap_id, 0);
}

size_t HeapAllocator::kiv_quv_musable_size(void* p) {
    Lock lock(mutex);
    return dl::mspace_usable_size(heap_id, p);
}

void HeapAllocator::kiv_quv_dump_heap_info(int) {
    kiv_quv_dump_heap_status();
}

void HeapAllocator::kiv_quv_dump_heap_status() {
    HeapInfo info;
    QueryInfo(&info);
    kiv_quv_printf("total free size = %d bytes / num of free spaces = %d\n",
                   static_cast<int>(info.total_free_size), info.num_of_free);
}

int HeapAllocator::kiv_quv_report_memoryblocks(kiv_quv_report_memoryblocks_callback cb,
                                               void* userdata) {
    Lock lock(mutex);
    if (heap_id == nullptr || cb == nullptr) return 0;
    return dl::mspace_report_free_blocks(heap_id, cb, userdata);
}

int HeapAllocator::kiv_quv_check_memorybounds() {
    Lock lock(mutex);
    return 0;
}

int HeapAllocator::kiv_quv_check_memoryleaks(void*, void*) {
    return 0;
}

void HeapAllocator::QueryInfo(HeapInfo* info) {
    Lock lock(mutex);
    if (heap_id == nullptr) {
        *info = HeapInfo{0, 0};
        return;
    }
    const dl::MallInfo stats = dl::mspace_mallinfo(heap_id);
    info->num_of_free = static_cast<int32_t>(stats.ordblks);
    info->total_free_size = stats.fordblks;
}

int HeapAllocator::CheckMemoryBounds(void* p) {
    return dl::mspace_check_block(heap_id, p, owner_tag) == dl::BlockState::Sound ? 0 : 1;
}

}  // namespace quv::memory
