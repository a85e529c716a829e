// System arenas over the system callback, or the low-address heap without one.
#include "memory/memory_system.h"

#include <kiv/clib.h>

#include "memory/memory_base.h"

namespace Memory {

MemorySystemCallback g_pMemorySystemCallback = nullptr;
void* (*g_pMemoryAllocationCallback)(unsigned) = nullptr;
void* (*g_pMemoryAllocationExtendCallback)(void*, unsigned) = nullptr;
void (*g_pMemoryDeallocationCallback)(void*) = nullptr;
void* (*g_pMemoryReallocationCallback)(void*, unsigned) = nullptr;

MemorySystem g_memorySystem;

void MemorySystem::RoundUpToRegion(unsigned& size) {
    const uint64_t region = g_memorySystem.m_regionSize;
    const uint64_t rounded = (uint64_t(size) + region - 1) / region * region;
    // A size in the last region of the 32-bit range cannot be rounded: it stays as it is
    // and the reservation of it fails.
    size = rounded > 0xFFFFFFFFu ? size : unsigned(rounded);
}

bool MemorySystem::SupportsArenaExtension() {
    if (!g_pMemorySystemCallback) return false;
    void* address = nullptr;
    return g_pMemorySystemCallback(kMemorySystemSupportsExtension, &address, 0) != 0;
}

bool MemorySystem::ReserveArena(MemoryPagerArenaItem& item, unsigned size) {
    if (g_pMemorySystemCallback) {
        void* address = nullptr;
        if (!g_pMemorySystemCallback(kMemorySystemReserve, &address, size)) {
            DebugError(item, nullptr, size, "ReserveArena");
            return false;
        }
        item.m_reservedSize = size;
        item.m_committedSize = 0;
        item.m_base = address;
        item.m_flags |= kMemoryPagerArenaReserved;
        m_reservedTotal += size;
        return true;
    }
    void* block = kivClibLowAlloc(size, 0);
    if (!block) return false;
    item.m_reservedSize = size;
    item.m_base = block;
    item.m_flags |= kMemoryPagerArenaReserved;
    m_reservedTotal += size;
    return true;
}

bool MemorySystem::ReserveCheckArena(MemoryPagerArenaItem& item, void* address, unsigned size) {
    if (!g_pMemorySystemCallback) return false;
    if (!g_pMemorySystemCallback(kMemorySystemReserve, &address, size)) return false;
    item.m_reservedSize = size;
    item.m_committedSize = 0;
    item.m_base = address;
    item.m_flags |= kMemoryPagerArenaReserved;
    m_reservedTotal += size;
    return true;
}

bool MemorySystem::ReserveArena(MemoryPagerArenaItem& item, void* address, unsigned size) {
    if (!g_pMemorySystemCallback) return false;
    if (ReserveCheckArena(item, address, size)) return true;
    DebugError(item, address, size, "ReserveArena");
    return false;
}

bool MemorySystem::ReserveExtendArena(MemoryPagerArenaItem& item, void* address, unsigned size) {
    if (!g_pMemorySystemCallback) return false;
    if (address != static_cast<char*>(item.m_base) + item.m_reservedSize) return false;
    if (uint64_t(item.m_reservedSize) + size > 0xFFFFFFFFu) return false;
    if (!g_pMemorySystemCallback(kMemorySystemExtend, &address, size)) return false;
    item.m_reservedSize += size;
    item.m_flags |= kMemoryPagerArenaReserved;
    m_reservedTotal += size;
    return true;
}

bool MemorySystem::CommitArena(MemoryPagerArenaItem& item, void* address, unsigned size) {
    if (g_pMemorySystemCallback && !g_pMemorySystemCallback(kMemorySystemCommit, &address, size)) {
        DebugError(item, address, size, "CommitArena");
        return false;
    }
    if (address == static_cast<char*>(item.m_base) + item.m_committedSize) {
        const uint64_t committed = uint64_t(item.m_committedSize) + size;
        item.m_committedSize =
            committed > item.m_reservedSize ? item.m_reservedSize : unsigned(committed);
    }
    m_committedTotal += size;
    return true;
}

bool MemorySystem::DecommitArena(MemoryPagerArenaItem& item, void* address, unsigned size) {
    if (g_pMemorySystemCallback &&
        !g_pMemorySystemCallback(kMemorySystemDecommit, &address, size)) {
        DebugError(item, address, size, "DecommitArena");
        return false;
    }
    const uintptr_t base = uintptr_t(item.m_base), at = uintptr_t(address);
    if (base + item.m_committedSize <= at + size && at >= base) {
        const uintptr_t committed = at - base;
        item.m_committedSize =
            committed > item.m_reservedSize ? item.m_reservedSize : unsigned(committed);
    }
    m_committedTotal -= size;
    return true;
}

bool MemorySystem::UnreserveArena(MemoryPagerArenaItem& item) {
    if (g_pMemorySystemCallback) {
        void* address = item.m_base;
        if (!g_pMemorySystemCallback(kMemorySystemRelease, &address, item.m_reservedSize)) {
            DebugError(item, item.m_base, item.m_reservedSize, "UnreserveArena");
            return false;
        }
        m_reservedTotal -= item.m_reservedSize;
        item = MemoryPagerArenaItem();
        return true;
    }
    const bool had = item.m_base != nullptr;
    if (had) kivClibLowFree(item.m_base);
    if (had) m_reservedTotal -= item.m_reservedSize;
    item = MemoryPagerArenaItem();
    return had;
}

bool MemorySystem::TrimArena(MemoryPagerArenaItem& item, unsigned size) {
    if (!g_pMemorySystemCallback || size > item.m_reservedSize) return false;
    void* address = static_cast<char*>(item.m_base) + item.m_reservedSize - size;
    if (!g_pMemorySystemCallback(kMemorySystemTrim, &address, size)) return false;
    item.m_reservedSize -= size;
    if (item.m_committedSize > item.m_reservedSize) item.m_committedSize = item.m_reservedSize;
    m_reservedTotal -= size;
    return true;
}

void* MemorySystem::RuntimeAllocate(unsigned size) {
    if (g_pMemoryAllocationCallback) return g_pMemoryAllocationCallback(size);
    return kivClibLowAlloc(size, 0);
}

void MemorySystem::RuntimeDeallocate(void* pointer) {
    if (g_pMemoryDeallocationCallback)
        g_pMemoryDeallocationCallback(pointer);
    else
        kivClibLowFree(pointer);
}

void* MemorySystem::RuntimeReallocate(void* pointer, unsigned size) {
    if (g_pMemoryReallocationCallback) return g_pMemoryReallocationCallback(pointer, size);
    return kivClibLowRealloc(pointer, size);
}

void MemorySystem::DebugError(MemoryPagerArenaItem&, void* address, unsigned size,
                              const char* operation) {
    if (!m_debugError || !g_pDefaultErrorReportingObject) return;
    MemoryInformation info(kMemoryInformationAddress | kMemoryInformationSize, address, size, 0, 0,
                           kMemoryNoID);
    g_pDefaultErrorReportingObject->MemoryError(kMemorySeverityDisplay, kMemoryErrorReasonMessage,
                                                info, 0, operation);
}

}  // namespace Memory

extern "C" void MemorySetSystemCallback(Memory::MemorySystemCallback callback) {
    Memory::g_pMemorySystemCallback = callback;
}

extern "C" void MemorySetAllocationCallbacks(void* (*allocate)(unsigned),
                                             void* (*extend)(void*, unsigned),
                                             void (*deallocate)(void*),
                                             void* (*reallocate)(void*, unsigned)) {
    Memory::g_pMemoryAllocationCallback = allocate;
    Memory::g_pMemoryAllocationExtendCallback = extend;
    Memory::g_pMemoryDeallocationCallback = deallocate;
    Memory::g_pMemoryReallocationCallback = reallocate;
}
