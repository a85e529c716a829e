// MemorySystem: the library's only contact with the operating environment, for arenas that
// pagers reserve and for the plain blocks of the runtime heap.
#pragma once

#include "memory/memory_types.h"

namespace Memory {

// One arena of a pager.
struct MemoryPagerArenaItem {
    MemoryPagerArenaItem() = default;

    unsigned m_reservedSize = 0;
    unsigned m_committedSize = 0;
    void* m_base = nullptr;
    unsigned m_flags = 0;  // 0x1: reserved through MemorySystem
    unsigned m_reserved1 = 0;
    unsigned m_reserved2 = 0;
};
constexpr unsigned kMemoryPagerArenaReserved = 0x1;

// The system callback: operation, address in and out, size; non-zero on success.
typedef int (*MemorySystemCallback)(unsigned operation, void** address, unsigned size);
enum : unsigned {
    kMemorySystemSupportsExtension = 0,
    kMemorySystemExtend = 1,
    kMemorySystemReserve = 2,
    kMemorySystemCommit = 3,
    kMemorySystemDecommit = 4,
    kMemorySystemRelease = 5,
    kMemorySystemTrim = 6,
};

extern MemorySystemCallback g_pMemorySystemCallback;
extern void* (*g_pMemoryAllocationCallback)(unsigned size);
extern void* (*g_pMemoryAllocationExtendCallback)(void* end, unsigned size);
extern void (*g_pMemoryDeallocationCallback)(void* pointer);
extern void* (*g_pMemoryReallocationCallback)(void* pointer, unsigned size);

class MemorySystem {
public:
    bool Activate() {
        ++m_activationCount;
        return true;
    }
    bool Deactivate() {
        --m_activationCount;
        return true;
    }
    static void RoundUpToRegion(unsigned& size);
    bool SupportsArenaExtension();
    bool ReserveArena(MemoryPagerArenaItem& item, unsigned size);
    bool ReserveArena(MemoryPagerArenaItem& item, void* address, unsigned size);
    bool ReserveCheckArena(MemoryPagerArenaItem& item, void* address, unsigned size);
    bool ReserveExtendArena(MemoryPagerArenaItem& item, void* address, unsigned size);
    bool CommitArena(MemoryPagerArenaItem& item, void* address, unsigned size);
    bool DecommitArena(MemoryPagerArenaItem& item, void* address, unsigned size);
    bool UnreserveArena(MemoryPagerArenaItem& item);
    bool TrimArena(MemoryPagerArenaItem& item, unsigned size);
    // Plain blocks: the allocation callbacks, else the low-address heap (arena memory lies
    // below 4 GiB, where 32-bit address words reach it).
    static void* RuntimeAllocate(unsigned size);
    static void RuntimeDeallocate(void* pointer);
    static void* RuntimeReallocate(void* pointer, unsigned size);
    void EnableDebugError(bool on) { m_debugError = on; }
    void DebugError(MemoryPagerArenaItem& item, void* address, unsigned size,
                    const char* operation);

    unsigned m_activationCount = 0;
    unsigned m_maximumSize = 0;
    unsigned m_unused[3] = {0, 0, 0};
    unsigned m_granularity = 0x10000;
    unsigned m_word7 = 0;
    unsigned m_pageSize = 0x1000;
    unsigned m_regionSize = 0x10000;
    bool m_debugError = false;
    uint64_t m_reservedTotal = 0;
    uint64_t m_committedTotal = 0;
};

extern MemorySystem g_memorySystem;

}  // namespace Memory

extern "C" void MemorySetSystemCallback(Memory::MemorySystemCallback callback);
extern "C" void MemorySetAllocationCallbacks(void* (*allocate)(unsigned),
                                             void* (*extend)(void*, unsigned),
                                             void (*deallocate)(void*),
                                             void* (*reallocate)(void*, unsigned));
