// Allocators over a pool or FwMem, and the allocator stack.
#include "Memory/Allocator.h"

#include <cstdint>
#include <cstdio>

#include "Fp/FwMem.h"
#include "Memory/MemManager.h"

void* EngineAllocate(Memory::MemoryPool* pool, unsigned size, unsigned alignment) {
    if (pool) return MemManager::ms_pSingleton->Alloc(pool, size, alignment, nullptr, 0);
    return FwMem::CallAllocCallback(size, alignment, nullptr, 0);
}

void EngineFree(Memory::MemoryPool* pool, void* pointer) {
    if (pool)
        MemManager::ms_pSingleton->Free(pool, pointer);
    else
        FwMem::CallFreeCallback(pointer);
}

void* Allocator::Alloc(int size, int alignment) {
    return EngineAllocate(m_pool, unsigned(size), unsigned(alignment));
}

void Allocator::Free(void* pointer) {
    EngineFree(m_pool, pointer);
}

AllocatorStack::AllocatorStack() : m_default("AllocatorStackDefaultAllocator") {
    for (Allocator*& slot : m_slots) slot = reinterpret_cast<Allocator*>(~uintptr_t(0) >> 32);
    Push(&m_default);
}

void AllocatorStack::Push(Allocator* allocator) {
    if (m_top + 1 >= kSlots) {
        std::printf("AllocatorStack: push of %s refused, the stack is full.\n",
                    allocator && allocator->GetName() ? allocator->GetName() : "");
        return;
    }
    m_slots[++m_top] = allocator;
}

void AllocatorStack::Pop() {
    if (m_top <= 0) {
        std::printf("AllocatorStack: pop refused, the default allocator stays.\n");
        return;
    }
    --m_top;
}
