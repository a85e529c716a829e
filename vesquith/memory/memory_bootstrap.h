// The bootstrap allocation: where the library's own objects, names and lists come from,
// before and apart from any pool; the C heap unless the program installs callbacks.
#pragma once

#include <cstddef>

#include "memory/memory_types.h"

namespace Memory {

extern void* (*g_pMemoryBootstrapAllocationCallback)(unsigned size);
extern void* (*g_pMemoryBootstrapReallocationCallback)(void* pointer, unsigned size);
extern void (*g_pMemoryBootstrapDeallocationCallback)(void* pointer);

void* MemoryPoolBootstrapAllocate(unsigned size);
bool MemoryPoolBootstrapDeallocate(void* pointer);
void* MemoryPoolBootstrapReallocate(void* pointer, unsigned size);
// A copy of s (of "" when s is null), or null when the allocation fails.
char* MemoryPoolBootstrapStringAllocate(const char* s);

// Base class of the library's classes: their objects come from the bootstrap allocation.
class MemoryNewBootstrap {
public:
    // noexcept: a null answer is seen by the callers (and by new-expressions).
    static void* operator new(size_t size) noexcept;
    static void* operator new[](size_t size) noexcept;
    static void operator delete(void* pointer);
    static void operator delete[](void* pointer);
};

// Code-to-name tables and the flag names.
struct MemoryCodeStringItem {
    unsigned m_code;
    const char* m_name;
};
extern MemoryCodeStringItem g_memoryPoolFlagStringDictionary[];

const char* MemoryLookUpString(unsigned code, const MemoryCodeStringItem* table);
char* MemoryFlagsString(char* out, unsigned flags, const MemoryCodeStringItem* table);
char* MemoryPoolFlagsString(char* out, unsigned flags);
// Enough room for every flag name.
constexpr unsigned kMemoryFlagsStringSize = 320;

}  // namespace Memory

extern "C" void MemorySetBootstrapCallbacks(void* (*allocate)(unsigned),
                                            void* (*reallocate)(void*, unsigned),
                                            void (*deallocate)(void*));
