// Memory blocks: anonymous mappings whose base has the requested alignment. The mapping
// is made larger by the alignment and the unaligned ends are given back. Blocks come from
// the low-address heap when it has room: the reader turns them into pool arenas, whose
// bookkeeping keeps addresses in 32-bit words.
#include <kiv/clib.h>
#include <kiv/kernel.h>
#include <sys/mman.h>

#include <cstdint>

#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

constexpr KivSize kPageSize = 4096;

class MemBlock : public KernelObject {
public:
    MemBlock(const char* name, void* base, KivSize size)
        : KernelObject(name), base(base), size(size) {}
    ~MemBlock() override {
        if (kivClibLowOwns(base))
            kivClibLowFree(base);
        else
            munmap(base, size);
    }

    void* const base;
    const KivSize size;
};

bool IsPowerOfTwo(KivSize v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// An anonymous read-write mapping of `size` bytes aligned to `alignment`, or null.
void* MapAligned(KivSize size, KivSize alignment) {
    // A size near the top of the address space would wrap the span to a small mapping.
    if (size > SIZE_MAX - alignment) return nullptr;
    KivSize span = size + alignment - kPageSize;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    uintptr_t start = uintptr_t(raw);
    uintptr_t aligned = (start + alignment - 1) & ~uintptr_t(alignment - 1);
    if (aligned > start) munmap(raw, aligned - start);
    uintptr_t end = start + span;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelAllocMemBlock(const char* name, KivUInt32 type, KivSize size,
                              const KivKernelAllocMemBlockOpt* opt) {
    KivSize unit = kPageSize;
    switch (type) {
        case KIV_KERNEL_MEMBLOCK_TYPE_USER_RW:
        case KIV_KERNEL_MEMBLOCK_TYPE_USER_RW_UNCACHE:
        case KIV_KERNEL_MEMBLOCK_TYPE_USER_MAIN_PHYCONT_NC_RW:
            break;
        case KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW:
            unit = KIV_KERNEL_MEMBLOCK_CDRAM_UNIT;
            break;
        default:
            return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
    }
    if (size == 0 || size % unit != 0) return KIV_KERNEL_ERROR_ILLEGAL_SIZE;
    KivSize alignment = unit;
    if (opt && (opt->attr & KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT)) {
        if (!IsPowerOfTwo(opt->alignment)) return KIV_KERNEL_ERROR_INVALID_ARGUMENT;
        if (opt->alignment > alignment) alignment = opt->alignment;
    }
    void* base = kivClibLowAlloc(size, alignment);
    if (!base) base = MapAligned(size, alignment);
    if (!base) return KIV_KERNEL_ERROR_NO_MEMORY;
    return Register(Kind::kMemBlock, std::make_shared<MemBlock>(name, base, size));
}

int kivKernelGetMemBlockBase(KivUID blockId, void** base) {
    if (!base) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    auto block = FindAs<MemBlock>(blockId, Kind::kMemBlock);
    if (!block) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    *base = block->base;
    return 0;
}

int kivKernelFreeMemBlock(KivUID blockId) {
    return Remove(blockId, Kind::kMemBlock);
}

}  // extern "C"
