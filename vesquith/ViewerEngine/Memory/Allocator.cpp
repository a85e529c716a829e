// Allocators over a pool or FwMem, and the allocator stack.
#include "Memory/Allocator.h"

#include <cstdint>
#include <cstdio>

#include "Fp/FwMem.h"
#include "Memory/MemManager.h"

void* Allocator::Alloc(int size, int alignment) {
    if (m_pool)
        return MemManager::ms_pSingleton->Alloc(m_pool, unsigned(size), unsigned(alignment),
                                                nullptr, 0);
    return FwMem::CallAllocCallback(unsigned(size), unsigned(alignment), nullptr, 0);
}

void Allocator::Free(void* pointer) {
    if (m_pool)
        MemManager::ms_pSingleton->Free(m_pool, pointer);
    else
        FwMem::CallFreeCallback(pointer);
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
