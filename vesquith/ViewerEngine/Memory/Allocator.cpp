// Allocators over a pool or FwMem, and the per-thread allocator stacks.
#include "Memory/Allocator.h"

#include <atomic>

#include "Fp/FwBaseAssert.h"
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

namespace {

// One thread's pushes on one stack; serial 0 marks a free record. Plain data, so that the
// thread-local table needs no construction or destruction when threads come and go.
struct PushedAllocators {
    unsigned long long serial;
    int count;
    Allocator* slots[AllocatorStack::kSlots - 1];
};

thread_local PushedAllocators t_pushed[AllocatorStack::kStacksPerThread];

std::atomic<unsigned long long> g_nextSerial{1};

PushedAllocators* FindPushed(unsigned long long serial) {
    for (PushedAllocators& record : t_pushed)
        if (record.serial == serial) return &record;
    return nullptr;
}

}  // namespace

AllocatorStack::AllocatorStack()
    : m_serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)),
      m_default("AllocatorStackDefaultAllocator") {}

AllocatorStack::~AllocatorStack() {
    // Pushes the destroying thread left unpopped would hold one of its records for good.
    if (PushedAllocators* record = FindPushed(m_serial)) record->serial = 0;
}

void AllocatorStack::Push(Allocator* allocator) {
    PushedAllocators* record = FindPushed(m_serial);
    if (!record) {
        record = FindPushed(0);
        if (record) *record = PushedAllocators{m_serial, 0, {}};
    }
    if (!record || record->count >= kSlots - 1) {
        FwBasePrintf("AllocatorStack: push of %s refused, the stack is full.\n",
                     allocator && allocator->GetName() ? allocator->GetName() : "");
        return;
    }
    record->slots[record->count++] = allocator;
}

void AllocatorStack::Pop() {
    PushedAllocators* record = FindPushed(m_serial);
    if (!record) {
        FwBasePrintf("AllocatorStack: pop refused, the default allocator stays.\n");
        return;
    }
    if (--record->count == 0) record->serial = 0;
}

Allocator* AllocatorStack::Get() const {
    const PushedAllocators* record = FindPushed(m_serial);
    return record ? record->slots[record->count - 1] : &m_default;
}

int AllocatorStack::Depth() const {
    const PushedAllocators* record = FindPushed(m_serial);
    return 1 + (record ? record->count : 0);
}
