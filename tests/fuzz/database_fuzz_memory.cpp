// The memory manager of the database fuzz targets: every pool is the C heap, and the largest
// free block is what the target sets.
#include "database_fuzz_memory.h"

#include <cstdlib>

namespace {
DatabaseFuzzMemory* g_memory = nullptr;
// The system pool is only a token here: every allocation comes from the C heap.
alignas(16) char g_systemPoolToken[16];
}  // namespace

// The manager holds no heap of its own here: its construction registers the singleton and
// names a system pool, without which a store would size itself for no records.
MemManager::MemManager() {
    m_systemPool = reinterpret_cast<Memory::MemoryPool*>(g_systemPoolToken);
}
MemManager::~MemManager() {}

DatabaseFuzzMemory::DatabaseFuzzMemory() : manager(new MemManager) {
    g_memory = this;
}
DatabaseFuzzMemory::~DatabaseFuzzMemory() {
    delete manager;
    g_memory = nullptr;
}

void* MemManager::Alloc(Memory::MemoryPool*, unsigned size, unsigned alignment, const char*,
                        short) {
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void MemManager::Free(Memory::MemoryPool*, void* pointer) {
    std::free(pointer);
}
unsigned MemManager::GetLargestAvailableBlockSize(Memory::MemoryPool*) const {
    return g_memory ? g_memory->largestBlock : 0;
}
