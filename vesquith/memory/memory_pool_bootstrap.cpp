// The static bootstrap pool and the pool that stands for id 0.
#include "memory/memory_pool_bootstrap.h"

namespace Memory {

static MemoryPoolBootstrap s_memoryPoolBootstrap;
MemoryPool* g_pMemoryBootstrapPool = nullptr;

MemoryPool* MemoryGetBootstrapMemoryPool() {
    if (!g_pMemoryBootstrapPool) g_pMemoryBootstrapPool = &s_memoryPoolBootstrap;
    return g_pMemoryBootstrapPool;
}

void MemorySetBootstrapMemoryPool(MemoryPool* pool) {
    g_pMemoryBootstrapPool = pool;
}

}  // namespace Memory
