// The block visitors that the debug pools' walks share: the caller's callback, the displayer
// (one formatted line per block) and the search for the first matching block.
#pragma once

#include "memory/memory_formatter.h"
#include "memory/memory_messages.h"

namespace Memory {

struct MemoryWalkCall {
    MemoryWalkCallback callback;
    const MemoryCriteria* criteria;
    void* user;
};

struct MemoryFindCall {
    MemoryInformation* out;
    bool found;
};

// `data` is a MemoryWalkCall; without a callback the walk stops at the first block.
template <typename Pool>
bool MemoryVisitCallback(Pool&, const MemoryInformation& info, void* data) {
    const MemoryWalkCall& c = *static_cast<MemoryWalkCall*>(data);
    return c.callback && c.callback(&info, c.criteria, c.user);
}

// `data` is the format specifier, or null for the pool's default one.
template <typename Pool>
bool MemoryVisitDisplay(Pool& pool, const MemoryInformation& info, void* data) {
    const char* specifier = static_cast<const char*>(data);
    const char* text = specifier
                           ? MemoryFormatter::FormatMemoryMessage(nullptr, 4000, info, specifier)
                           : pool.FormatDefaultMemoryMessage(nullptr, 4000, info);
    if (text)
        pool.Allocator().m_messager.DispatchMemoryError(kMemorySeverityDisplay,
                                                        kMemoryErrorReasonMessage, info, 0, text);
    return true;
}

// `data` is a MemoryFindCall; the first block visited ends the walk.
template <typename Pool>
bool MemoryVisitFind(Pool&, const MemoryInformation& found, void* data) {
    MemoryFindCall& c = *static_cast<MemoryFindCall*>(data);
    *c.out = found;
    c.found = true;
    return false;
}

}  // namespace Memory
