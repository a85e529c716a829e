// The bootstrap allocation over its callbacks or the C heap, and the flag name tables.
#include "memory/memory_bootstrap.h"

#include <cstdlib>
#include <cstring>

namespace Memory {

// Supplies raw memory for the library's own objects and strings, and turns flag words into text.
// Each of the three operations checks its own callback at the time of the call and falls back to
// the C heap when it is null. A block must therefore be released under the same setup that
// allocated it, so callbacks belong in place before the first allocation. The class operators and
// the string copy go through these functions; the flag text is built from a code table that ends
// at a null name.
void* (*g_pMemoryBootstrapAllocationCallback)(unsigned) = nullptr;
void* (*g_pMemoryBootstrapReallocationCallback)(void*, unsigned) = nullptr;
void (*g_pMemoryBootstrapDeallocationCallback)(void*) = nullptr;

void* MemoryPoolBootstrapAllocate(unsigned size) {
    if (g_pMemoryBootstrapAllocationCallback) return g_pMemoryBootstrapAllocationCallback(size);
    return std::malloc(size);
}

bool MemoryPoolBootstrapDeallocate(void* pointer) {
    if (g_pMemoryBootstrapDeallocationCallback)
        g_pMemoryBootstrapDeallocationCallback(pointer);
    else
        std::free(pointer);
    return true;
}

void* MemoryPoolBootstrapReallocate(void* pointer, unsigned size) {
    if (g_pMemoryBootstrapReallocationCallback)
        return g_pMemoryBootstrapReallocationCallback(pointer, size);
    return std::realloc(pointer, size);
}

char* MemoryPoolBootstrapStringAllocate(const char* s) {
    if (!s) s = "";
    const size_t length = std::strlen(s);
    // The largest length accepted is 0xFFFFFFFE, whose size with the terminator is 0xFFFFFFFF; one
    // more would wrap to 0 in the unsigned size.
    if (length >= 0xFFFFFFFFu) return nullptr;
    char* copy = static_cast<char*>(MemoryPoolBootstrapAllocate(unsigned(length + 1)));
    if (copy) std::memcpy(copy, s, length + 1);
    return copy;
}

// Library objects are small; a size that does not fit the allocation word fails.
static void* BootstrapNew(size_t size) {
    if (size > 0xFFFFFFFFu) return nullptr;
    return MemoryPoolBootstrapAllocate(unsigned(size));
}

// Being noexcept, a null result makes the new-expression yield null without running the
// constructor.
void* MemoryNewBootstrap::operator new(size_t size) noexcept {
    return BootstrapNew(size);
}
void* MemoryNewBootstrap::operator new[](size_t size) noexcept {
    return BootstrapNew(size);
}
// Null is dropped here, so a deallocation callback is not called for it.
void MemoryNewBootstrap::operator delete(void* pointer) {
    if (pointer) MemoryPoolBootstrapDeallocate(pointer);
}
void MemoryNewBootstrap::operator delete[](void* pointer) {
    if (pointer) MemoryPoolBootstrapDeallocate(pointer);
}

// The closing entry with a null name ends the lookup, so new flags go before it.
MemoryCodeStringItem g_memoryPoolFlagStringDictionary[] = {
    {kMemoryPoolActivated, "Activated"},
    {kMemoryPoolFixedSize, "FixedSize"},
    {kMemoryPoolUseLock, "UseLock"},
    {kMemoryPoolLockDisabled, "LockDisabled"},
    {kMemoryPoolZeroBlocks, "ZeroBlocks"},
    {kMemoryPoolFillBlocks, "FillBlocks"},
    {kMemoryPoolChecksumBlocks, "ChecksumBlocks"},
    {kMemoryPoolSentinels, "Sentinels"},
    {kMemoryPoolDelayFree, "DelayFree"},
    {kMemoryPoolAnnotate, "Annotate"},
    {kMemoryPoolTrackMemory, "TrackMemory"},
    {kMemoryPoolErrorMessages, "ErrorMessages"},
    {kMemoryPoolWarningMessages, "WarningMessages"},
    {kMemoryPoolInformationalMessages, "InformationalMessages"},
    {kMemoryPoolLightChecking, "LightChecking"},
    {kMemoryPoolModerateChecking, "ModerateChecking"},
    {kMemoryPoolHeavyChecking, "HeavyChecking"},
    {kMemoryPoolUpdateStatistics, "UpdateStatistics"},
    {kMemoryPoolCompactable, "Compactable"},
    {0, nullptr},
};

// The scan stops on the name, not the code, so the closing entry's code 0 does not count as a
// match.
const char* MemoryLookUpString(unsigned code, const MemoryCodeStringItem* table) {
    for (; table->m_name; ++table)
        if (table->m_code == code) return table->m_name;
    return nullptr;
}

// Names appear from the lowest bit up, whatever the table order, and bits without a name are left
// out. The buffer size is not checked: the caller must provide room for the names, the spaces and
// the terminator.
char* MemoryFlagsString(char* out, unsigned flags, const MemoryCodeStringItem* table) {
    char* at = out;
    // Shifting the top bit out leaves 0, which ends the loop.
    for (unsigned bit = 1; bit != 0; bit <<= 1) {
        if (!(flags & bit)) continue;
        const char* name = MemoryLookUpString(bit, table);
        if (!name) continue;
        // The space depends on text already written, not on the bit, so skipped bits leave no
        // stray spaces.
        if (at != out) *at++ = ' ';
        const size_t length = std::strlen(name);
        std::memcpy(at, name, length);
        at += length;
    }
    *at = '\0';
    return out;
}

char* MemoryPoolFlagsString(char* out, unsigned flags) {
    return MemoryFlagsString(out, flags, g_memoryPoolFlagStringDictionary);
}

}  // namespace Memory

// Passing null for a callback returns that operation to the C heap.
extern "C" void MemorySetBootstrapCallbacks(void* (*allocate)(unsigned),
                                            void* (*reallocate)(void*, unsigned),
                                            void (*deallocate)(void*)) {
    Memory::g_pMemoryBootstrapAllocationCallback = allocate;
    Memory::g_pMemoryBootstrapReallocationCallback = reallocate;
    Memory::g_pMemoryBootstrapDeallocationCallback = deallocate;
}
