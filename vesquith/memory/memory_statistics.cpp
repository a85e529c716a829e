// Statistics counters, values by number and the short and long report texts.
#include "memory/memory_statistics.h"

#include "memory/memory_bootstrap.h"
#include "memory/memory_pool.h"

namespace Memory {

const char g_memoryStringShortStatisticsLabels[] =
    "Name                     Size    NetCount    NetAlloc     Unalloc  ArenaCount\n";
const char g_memoryStringShortStatisticsFormat[] = "%-18s %10d  %10d  %10d  %10d  %10d\n";
const char g_memoryStringPagerShortStatisticsLabels[] =
    " Name                    Size    NetAlloc     Unalloc  ArenaCount\n";
const char g_memoryStringPagerShortStatisticsFormat[] = "%-18s %10d  %10d  %10d  %10d\n";

void MemoryStatisticsFull::Clear() {
    m_allocatedCount = m_deallocatedCount = m_netAllocatedCount = m_netAllocatedCountHigh = 0;
    m_allocatedSize = m_deallocatedSize = m_netAllocatedSize = m_netAllocatedSizeHigh = 0;
    m_allocatedOverheadSize = m_deallocatedOverheadSize = 0;
    m_netAllocatedOverheadSize = m_netAllocatedOverheadSizeHigh = 0;
}

unsigned GetMemoryPoolStatistic(MemoryPool* pool, MemoryStatistic statistic) {
    switch (statistic) {
        case kMemoryStatisticSize:
            return pool->GetSize();
        case kMemoryStatisticAllocatedCount:
            return pool->GetAllocatedCount();
        case kMemoryStatisticDeallocatedCount:
            return pool->GetDeallocatedCount();
        case kMemoryStatisticNetAllocatedCount:
            return pool->GetNetAllocatedCount();
        case kMemoryStatisticNetAllocatedCountHigh:
            return pool->GetNetAllocatedCountHigh();
        case kMemoryStatisticAllocatedSize:
            return pool->GetAllocatedSize();
        case kMemoryStatisticDeallocatedSize:
            return pool->GetDeallocatedSize();
        case kMemoryStatisticNetAllocatedSize:
            return pool->GetNetAllocatedSize();
        case kMemoryStatisticNetAllocatedSizeHigh:
            return pool->GetNetAllocatedSizeHigh();
        case kMemoryStatisticAllocatedOverheadSize:
            return pool->GetAllocatedOverheadSize();
        case kMemoryStatisticDeallocatedOverheadSize:
            return pool->GetDeallocatedOverheadSize();
        case kMemoryStatisticNetAllocatedOverheadSize:
            return pool->GetNetAllocatedOverheadSize();
        case kMemoryStatisticNetAllocatedOverheadSizeHigh:
            return pool->GetNetAllocatedOverheadSizeHigh();
        case kMemoryStatisticFragmentationSize:
            return pool->GetFragmentationSize();
        case kMemoryStatisticUnusedSize:
            return pool->GetUnusedSize();
        case kMemoryStatisticUnallocatedSize:
            return pool->GetUnallocatedSize();
        case kMemoryStatisticLargestAvailableBlockSize:
            return pool->GetLargestAvailableBlockSize();
        default:
            return 0;
    }
}

unsigned GetMemoryPagerStatistic(MemoryPager* pager, MemoryStatistic statistic) {
    switch (statistic) {
        case kMemoryStatisticSize:
            return pager->GetSize();
        case kMemoryStatisticAllocatedSize:
            return pager->GetAllocatedSize();
        case kMemoryStatisticDeallocatedSize:
            return pager->GetDeallocatedSize();
        case kMemoryStatisticNetAllocatedSize:
            return pager->GetNetAllocatedSize();
        case kMemoryStatisticNetAllocatedSizeHigh:
            return pager->GetNetAllocatedSizeHigh();
        case kMemoryStatisticFragmentationSize:
            return pager->GetFragmentationSize();
        case kMemoryStatisticUnusedSize:
            return pager->GetUnusedSize();
        case kMemoryStatisticUnallocatedSize:
            return pager->GetUnallocatedSize();
        case kMemoryStatisticLargestAvailableBlockSize:
            return pager->GetLargestAvailableBlockSize();
        default:
            return 0;
    }
}

void MemoryDisplayPoolShort(const MemoryMessager& messager, bool labels, const char* name,
                            unsigned size, unsigned netCount, unsigned netSize,
                            unsigned unallocated, unsigned arenaCount) {
    if (labels)
        messager.DispatchFormattedMessage(kMemorySeverityDisplay, "%s",
                                          g_memoryStringShortStatisticsLabels);
    messager.DispatchFormattedMessage(kMemorySeverityDisplay, g_memoryStringShortStatisticsFormat,
                                      name ? name : "", size, netCount, netSize, unallocated,
                                      arenaCount);
}

void MemoryDisplayPagerShort(const MemoryMessager& messager, bool heading, const char* name,
                             unsigned size, unsigned netSize, unsigned unallocated,
                             unsigned arenaCount) {
    if (heading)
        messager.DispatchFormattedMessage(kMemorySeverityDisplay, "%s",
                                          g_memoryStringPagerShortStatisticsLabels);
    messager.DispatchFormattedMessage(kMemorySeverityDisplay,
                                      g_memoryStringPagerShortStatisticsFormat, name ? name : "",
                                      size, netSize, unallocated, arenaCount);
}

// Four "label %8d (0x%08x)" lines in one message.
static void FourLines(const MemoryMessager& m, const char* format, unsigned a, unsigned b,
                      unsigned c, unsigned d) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    m.DispatchFormattedMessage(kMemorySeverityDisplay, format, a, a, b, b, c, c, d, d);
#pragma GCC diagnostic pop
}

void MemoryDisplayPoolLong(const MemoryMessager& m, MemoryPool& pool, const char* title) {
    char names[kMemoryFlagsStringSize];
    m.DispatchFormattedMessage(kMemorySeverityDisplay, "%s %s:\n",
                               title ? title : "Pool statistics for pool", pool.GetName());
    m.DispatchFormattedMessage(kMemorySeverityDisplay, "    Type:                        %s\n",
                               pool.GetTypeName());
    const unsigned flags = pool.GetFlags();
    m.DispatchFormattedMessage(kMemorySeverityDisplay,
                               "    Flags:                       0x%08x (%s)\n", flags,
                               MemoryPoolFlagsString(names, flags));
    FourLines(m,
              "    Size:                          %8d (0x%08x)\n"
              "    MinimumSize:                   %8d (0x%08x)\n"
              "    MaximumSize:                   %8d (0x%08x)\n"
              "    ArenaCount:                    %8d (0x%08x)\n",
              pool.GetSize(), pool.GetMinimumSize(), pool.GetMaximumSize(), pool.GetArenaCount());
    FourLines(m,
              "    AllocatedCount:                %8d (0x%08x)\n"
              "    DeallocatedCount:              %8d (0x%08x)\n"
              "    NetAllocatedCount:             %8d (0x%08x)\n"
              "    NetAllocatedCountHigh:         %8d (0x%08x)\n",
              pool.GetAllocatedCount(), pool.GetDeallocatedCount(), pool.GetNetAllocatedCount(),
              pool.GetNetAllocatedCountHigh());
    FourLines(m,
              "    AllocatedSize:                 %8d (0x%08x)\n"
              "    DeallocatedSize:               %8d (0x%08x)\n"
              "    NetAllocatedSize:              %8d (0x%08x)\n"
              "    NetAllocatedSizeHigh:          %8d (0x%08x)\n",
              pool.GetAllocatedSize(), pool.GetDeallocatedSize(), pool.GetNetAllocatedSize(),
              pool.GetNetAllocatedSizeHigh());
    FourLines(m,
              "    AllocatedOverheadSize:         %8d (0x%08x)\n"
              "    DeallocatedOverheadSize:       %8d (0x%08x)\n"
              "    NetAllocatedOverheadSize:      %8d (0x%08x)\n"
              "    NetAllocatedOverheadSizeHigh:  %8d (0x%08x)\n",
              pool.GetAllocatedOverheadSize(), pool.GetDeallocatedOverheadSize(),
              pool.GetNetAllocatedOverheadSize(), pool.GetNetAllocatedOverheadSizeHigh());
    FourLines(m,
              "    FragmentationSize:             %8d (0x%08x)\n"
              "    UnusedSize:                    %8d (0x%08x)\n"
              "    UnallocatedSize:               %8d (0x%08x)\n"
              "    LargestAvailableBlockSize:     %8d (0x%08x)\n",
              pool.GetFragmentationSize(), pool.GetUnusedSize(), pool.GetUnallocatedSize(),
              pool.GetLargestAvailableBlockSize());
}

void MemoryDisplayPagerLong(const MemoryMessager& m, MemoryPager& pager, const char* title,
                            unsigned flags) {
    char names[kMemoryFlagsStringSize];
    if (title) m.DispatchFormattedMessage(kMemorySeverityDisplay, "%s", title);
    m.DispatchFormattedMessage(kMemorySeverityDisplay, "%s %s:\n",
                               title ? title : "Pager statistics for pager", pager.GetName());
    m.DispatchFormattedMessage(kMemorySeverityDisplay, "    Type:                    %s\n",
                               pager.GetTypeName());
    m.DispatchFormattedMessage(kMemorySeverityDisplay, "    Flags:                   0x%08x (%s)\n",
                               flags, MemoryPoolFlagsString(names, flags));
    FourLines(m,
              "    Size:                      %8d (0x%08x)\n"
              "    MinimumSize:               %8d (0x%08x)\n"
              "    MaximumSize:               %8d (0x%08x)\n"
              "    ArenaCount:                %8d (0x%08x)\n",
              pager.GetSize(), pager.GetMinimumSize(), pager.GetMaximumSize(),
              pager.GetArenaCount());
    FourLines(m,
              "    AllocatedSize:             %8d (0x%08x)\n"
              "    DeallocatedSize:           %8d (0x%08x)\n"
              "    NetAllocatedSize:          %8d (0x%08x)\n"
              "    NetAllocatedSizeHigh:      %8d (0x%08x)\n",
              pager.GetAllocatedSize(), pager.GetDeallocatedSize(), pager.GetNetAllocatedSize(),
              pager.GetNetAllocatedSizeHigh());
    FourLines(m,
              "    FragmentationSize:         %8d (0x%08x)\n"
              "    UnusedSize:                %8d (0x%08x)\n"
              "    UnallocatedSize:           %8d (0x%08x)\n"
              "    LargestAvailableBlockSize: %8d (0x%08x)\n",
              pager.GetFragmentationSize(), pager.GetUnusedSize(), pager.GetUnallocatedSize(),
              pager.GetLargestAvailableBlockSize());
}

}  // namespace Memory
