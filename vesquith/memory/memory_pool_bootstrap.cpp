// The static bootstrap pool and the pool that stands for id 0.
#include "memory/memory_pool_bootstrap.h"

#include <new>

namespace Memory {

MemoryPool* g_pMemoryBootstrapPool = nullptr;

MemoryPool* MemoryGetBootstrapMemoryPool() {
    // Never destroyed: exit-time destructors (the master's among them) still look it up.
    alignas(MemoryPoolBootstrap) static unsigned char storage[sizeof(MemoryPoolBootstrap)];
    static MemoryPool* const s_memoryPoolBootstrap = ::new (storage) MemoryPoolBootstrap;
    if (!g_pMemoryBootstrapPool) g_pMemoryBootstrapPool = s_memoryPoolBootstrap;
    return g_pMemoryBootstrapPool;
}

void MemorySetBootstrapMemoryPool(MemoryPool* pool) {
    g_pMemoryBootstrapPool = pool;
}

}  // namespace Memory
