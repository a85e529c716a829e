// Objects and arrays placed in a memory pool through the engine's memory manager, for the
// comic view's parts that must come from the media-cache pool.
#pragma once

#include <new>
#include <utility>

#include "Memory/MemManager.h"

inline void* PoolAlloc(Memory::MemoryPool* pool, unsigned size, unsigned alignment, char const* tag,
                       short line) {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory && size ? memory->Alloc(pool, size, alignment, tag, line) : nullptr;
}

inline void PoolFree(Memory::MemoryPool* pool, void* block) {
    if (block && MemManager::ms_pSingleton) MemManager::ms_pSingleton->Free(pool, block);
}

// Null when the pool has no room.
template <class T, class... Args>
T* PoolNew(Memory::MemoryPool* pool, char const* tag, Args&&... args) {
    void* block = PoolAlloc(pool, sizeof(T), alignof(T) < 16 ? 16 : alignof(T), tag, 0);
    return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

template <class T>
void PoolDelete(Memory::MemoryPool* pool, T* object) {
    if (!object) return;
    object->~T();
    PoolFree(pool, object);
}
