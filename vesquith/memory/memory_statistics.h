// The counters every pool and pager keeps, statistic values by number, and the report texts.
#pragma once

#include "memory/memory_messages.h"

namespace Memory {

class MemoryPool;
class MemoryPager;

extern const char g_memoryStringShortStatisticsLabels[];
extern const char g_memoryStringShortStatisticsFormat[];
extern const char g_memoryStringPagerShortStatisticsLabels[];
extern const char g_memoryStringPagerShortStatisticsFormat[];

// The flags word and twelve counters; each net counter keeps its high-water mark.
struct MemoryStatisticsFull {
    void Clear();
    // Inline: every block operation of every pool counts itself.
    void RecordAllocation(unsigned requested, unsigned blockSize) {
        ++m_allocatedCount;
        Raise(m_netAllocatedCount, m_netAllocatedCountHigh, 1);
        m_allocatedSize += requested;
        Raise(m_netAllocatedSize, m_netAllocatedSizeHigh, requested);
        m_allocatedOverheadSize += blockSize - requested;
        Raise(m_netAllocatedOverheadSize, m_netAllocatedOverheadSizeHigh, blockSize - requested);
    }
    void RecordDeallocation(unsigned requested, unsigned blockSize) {
        ++m_deallocatedCount;
        --m_netAllocatedCount;
        m_deallocatedSize += requested;
        m_netAllocatedSize -= requested;
        m_deallocatedOverheadSize += blockSize - requested;
        m_netAllocatedOverheadSize -= blockSize - requested;
    }
    bool Updating() const { return m_flags & kMemoryPoolUpdateStatistics; }

    unsigned m_flags = kMemoryPoolUpdateStatistics;
    unsigned m_allocatedCount = 0;
    unsigned m_deallocatedCount = 0;
    unsigned m_netAllocatedCount = 0;
    unsigned m_netAllocatedCountHigh = 0;
    unsigned m_allocatedSize = 0;
    unsigned m_deallocatedSize = 0;
    unsigned m_netAllocatedSize = 0;
    unsigned m_netAllocatedSizeHigh = 0;
    unsigned m_allocatedOverheadSize = 0;
    unsigned m_deallocatedOverheadSize = 0;
    unsigned m_netAllocatedOverheadSize = 0;
    unsigned m_netAllocatedOverheadSizeHigh = 0;

private:
    static void Raise(unsigned& net, unsigned& high, unsigned by) {
        net += by;
        if (net > high) high = net;
    }
};
constexpr unsigned kMemoryStatisticsFlagMask = kMemoryPoolUpdateStatistics |
                                               kMemoryPoolStatisticsShortOnDeactivate |
                                               kMemoryPoolStatisticsLongOnDeactivate;

unsigned GetMemoryPoolStatistic(MemoryPool* pool, MemoryStatistic statistic);
unsigned GetMemoryPagerStatistic(MemoryPager* pager, MemoryStatistic statistic);

// The short-table row of a pool, and its labels when asked for, with severity 3.
void MemoryDisplayPoolShort(const MemoryMessager& messager, bool labels, const char* name,
                            unsigned size, unsigned netCount, unsigned netSize,
                            unsigned unallocated, unsigned arenaCount);
// The long block of a pool, read through its interface.
void MemoryDisplayPoolLong(const MemoryMessager& messager, MemoryPool& pool, const char* title);
void MemoryDisplayPagerShort(const MemoryMessager& messager, bool heading, const char* name,
                             unsigned size, unsigned netSize, unsigned unallocated,
                             unsigned arenaCount);
void MemoryDisplayPagerLong(const MemoryMessager& messager, MemoryPager& pager, const char* title,
                            unsigned flags);

}  // namespace Memory
