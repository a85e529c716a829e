// The functors that the debug pools' walks hand every qualifying block to: the caller's
// callback, the displayer (one formatted line per block), the search for the first block and
// the heap checkers. DoOperation answers whether the walk goes on.
#pragma once

#include "memory/memory_allocator_chunky.h"
#include "memory/memory_formatter.h"
#include "memory/memory_messages.h"

namespace Memory {

// Without a callback the walk stops at the first qualifying block.
class MemoryCallbackFunctor {
public:
    explicit MemoryCallbackFunctor(MemoryWalkCallback callback) : m_callback(callback) {}
    bool DoOperation(const MemoryInformation& info, const MemoryCriteria& criteria,
                     void* user) const {
        return m_callback && m_callback(&info, &criteria, user);
    }

private:
    MemoryWalkCallback m_callback;
};

// Formats each block with the specifier, or the pool's default one when it is null, and sends
// the text at severity 3.
template <typename Pool>
class MemoryDisplayerFunctor {
public:
    MemoryDisplayerFunctor(Pool& pool, const char* specifier)
        : m_pool(pool), m_specifier(specifier) {}
    bool DoOperation(const MemoryInformation& info, const MemoryCriteria&, void*) const {
        const char* text =
            m_specifier ? MemoryFormatter::FormatMemoryMessage(nullptr, 4000, info, m_specifier)
                        : m_pool.FormatDefaultMemoryMessage(nullptr, 4000, info);
        if (text)
            m_pool.Allocator().m_messager.DispatchMemoryError(
                kMemorySeverityDisplay, kMemoryErrorReasonMessage, info, 0, text);
        return true;
    }

private:
    Pool& m_pool;
    const char* m_specifier;
};

// Keeps the first block visited and ends the walk there.
class MemoryFinderFunctor {
public:
    bool DoOperation(const MemoryInformation& info, const MemoryCriteria&, void*) {
        m_found = info;
        m_any = true;
        return false;
    }
    bool Found() const { return m_any; }
    const MemoryInformation& Block() const { return m_found; }

private:
    MemoryInformation m_found;
    bool m_any = false;
};

// The checks of a generic block (MemoryCheckHeaderBlock): any failure clears the result flag;
// the walk goes on only where the error callback answered 2.
template <typename Pool>
class MemoryCheckerFunctor {
public:
    explicit MemoryCheckerFunctor(Pool& pool) : m_pool(pool) {}
    bool DoOperation(const MemoryInformation& info, const MemoryCriteria&, void*) {
        return MemoryCheckHeaderBlock(m_pool, m_pool.HeaderOf(info.m_address), &m_result);
    }
    bool Result() const { return m_result; }

private:
    Pool& m_pool;
    bool m_result = true;
};

// The checks of a chunk slot: the slot's chunk is found as a deallocation finds it; without
// one the block is reported as not the pool's, otherwise MemoryCheckChunkBlock runs.
template <typename Pool>
class MemoryChunkyCheckerFunctor {
public:
    explicit MemoryChunkyCheckerFunctor(Pool& pool) : m_pool(pool) {}
    bool DoOperation(const MemoryInformation& info, const MemoryCriteria&, void*) {
        if (MemoryChunk* chunk = m_pool.Chunky().Lookup(info.m_address, nullptr))
            return MemoryCheckChunkBlock(m_pool, chunk, info.m_address, m_result);
        MemoryAllocatorGeneric& a = m_pool.Allocator();
        m_result = false;
        return a.MiscellaneousError(
                   4, info.m_address, info.m_size, a.m_granularity, nullptr,
                   kMemoryErrorReasonDeallocate, 0,
                   "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
                   MemoryAddressWord(info.m_address),
                   a.m_name.Get()) == kMemoryErrorResponseContinue;
    }
    bool Result() const { return m_result; }

private:
    Pool& m_pool;
    bool m_result = true;
};

}  // namespace Memory
