// "MemoryPagerDefault": the pager that reserves arenas through the memory system and keeps
// the state of every page in a page table.
#pragma once

#include <cstring>

#include "memory/memory_formatter.h"
#include "memory/memory_object_identity.h"
#include "memory/memory_page_table.h"
#include "memory/memory_pool.h"
#include "memory/memory_statistics.h"
#include "memory/memory_system.h"

namespace Memory {

// The page allocator: the parts of the pager in their order.
class MemoryPageAllocator {
public:
    explicit MemoryPageAllocator(MemoryPager* self);
    ~MemoryPageAllocator();

    bool Activate();
    bool Deactivate();
    bool Clean();
    bool Trim();
    // Page runs.
    void* Allocate(unsigned size);
    // The size counts from the address given, which is where the new pages must begin, and not
    // from the start of an older run. The result is that same address or null, since nothing is
    // moved.
    void* AllocateExtend(void* address, unsigned size);
    // Part of an allocated run may be released, because the check covers just the pages named and
    // no run boundaries are recorded.
    bool Deallocate(void* address, unsigned size);
    bool Reset(bool trim);
    unsigned GetMemoryRunSize(const void* address, bool committed) const;
    bool DisplayStatisticsLong(const char* title);
    bool DisplayStatisticsShort(bool heading);
    bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* format);
    bool IsMemoryOwner(const void* address) const;
    // Either flag word may carry the activated bit, so a change to how activation is recorded has
    // to consider both the table's flags and the pager's own.
    bool IsActivated() const { return (m_table.m_flags | m_ownFlags) & kMemoryPoolActivated; }
    unsigned GetFlags() const;
    bool SetFlags(unsigned flags);
    bool SetFlag(unsigned flags, bool on);
    bool AddArena(void* base, unsigned size, unsigned flags);
    bool RemoveArena(unsigned index);

    unsigned GetUnusedSize() const;
    unsigned GetUnallocatedSize() const;
    unsigned GetLargestAvailableBlockSize() const;
    unsigned GetFragmentationSize() const;

    // Calls `visit(state, address, length, ordinal)` for every run of equal page states in
    // [from, to).
    template <typename Visit>
    void WalkRuns(uint64_t from, uint64_t to, bool boundedSpan, Visit visit) const {
        // The ordinal counts visited runs from zero, including runs whose state is 0. The visitor
        // has no way to stop the walk, so one that wants the first match must remember that it has
        // it.
        unsigned ordinal = 0;
        // The cursor is 64 bits wide so that adding a run which ends at the top of the 32-bit
        // address space does not wrap to 0 and start the walk again.
        for (uint64_t a = from; a < to;) {
            const unsigned state = m_table.StateOf(uintptr_t(a));
            const unsigned span = boundedSpan ? unsigned(to - a) : 0xFFFFFFFFu;
            uint64_t run =
                m_table.GetPageRangeState(reinterpret_cast<void*>(uintptr_t(a)), span, state, 3);
            // An all-ones length stands for a run that goes on to the top of the address space. It
            // is turned into a real distance before the addition below.
            if (run == 0xFFFFFFFFu) run = MemoryPageTable<MemoryMessager>::kAddressTop - a;
            // A zero length would leave the cursor where it is and loop forever, so the walk ends
            // there.
            if (run == 0) break;
            // The table may report a run that goes past the window. With a at 0x20000, a run of
            // 0x30000 and an end of 0x40000, the visitor gets 0x20000.
            if (a + run > to) run = to - a;
            visit(state, a, run, ordinal++);
            a += run;
        }
    }

    MemoryName m_name;
    unsigned m_objectId = kMemoryNoID;
    unsigned m_objectIndex = 0xFFFFFFFFu;
    unsigned m_baseFlags = 0;
    // Allocate, AllocateExtend and Deallocate hold this across the table, commit and counter
    // changes of one request, so that another caller of these three does not see a run half taken.
    MemoryLock m_lock;
    MemoryMessager m_messager;
    // Arena set.
    unsigned m_arenaFlags = 0;
    // Loops that remove entries go from the last index down, so a removal does not disturb the
    // indices still to be visited. A reference to an entry must not be used after that entry is
    // removed.
    MemoryPagerArenaItem* m_arenas = nullptr;
    unsigned m_arenaCount = 0;
    unsigned m_arenaCapacity = 0;
    // Counts reserved bytes as arenas come and go, and is what the maximum and minimum sizes are
    // compared with. It is lowered before an arena is handed back to the system.
    unsigned m_size = 0;
    // Trimming does not give back so much that the pager's size falls below this.
    unsigned m_minimumSize = 0;
    // Zero means no limit.
    unsigned m_maximumSize = 0;
    unsigned m_growthSize = 0;
    // Unlike the size above, this falls only once the system has really taken an arena or its tail
    // back, so the two can differ after a failed release.
    uint64_t m_reservedTotal = 0;
    unsigned m_freeReserve = 0;  // reserved bytes not committed
    // When this is false, growth at the end of an arena still works, but as a separate arena
    // placed at that address.
    bool m_canExtend = false;
    // Zero turns off trimming on release. Otherwise a release that lifts the free reserve to this
    // value or above starts a trim.
    unsigned m_trimThresholdSize = 0;
    // The part of the free reserve that a trim leaves in place, so that the next allocations need
    // not reserve again.
    unsigned m_trimRemainderSize = 0;
    MemoryPageTable<MemoryMessager> m_table;
    MemoryStatisticsFull m_statistics;
    unsigned m_fillerFlags = 0;
    MemoryFormatter m_formatter;
    unsigned m_ownFlags = 0;
    MemoryPager* const m_self;

private:
    bool UnreserveArenas(bool& refused);
    bool ReserveArena(unsigned size);
    bool AppendArena(const MemoryPagerArenaItem& item);
    void RemoveArenaAt(unsigned index);
    // The value is passed by reference because a misaligned one may be rounded up in place.
    // Callers must go on with the changed value.
    bool CheckAligned(unsigned& value, const char* operation, bool address);
    bool MarkPages(uint64_t address, uint64_t length, unsigned value, unsigned mask);
    bool RebuildTable(uint64_t start, uint64_t end);
    bool CommitRange(uint64_t address, uint64_t length, bool commit);
    void* FindFreeRun(unsigned size) const;
    void* Grow(unsigned size);
    // Updates the arena list and the size counters but not the page table, so the caller must mark
    // the new range as reserved afterwards.
    bool ReserveAt(uint64_t address, uint64_t length);
    bool MaximumAllows(uint64_t end, uint64_t growth);
    void Count(unsigned size, bool allocation);
    void Fill(void* address, unsigned size, bool allocation) const;
    bool UnreserveWithRetry(MemoryPagerArenaItem& item, bool retry);
    void ClearUncommittedArenas();
    bool TrimArenas();
};

// A string literal cannot be a template argument, so the name is passed as a type with a static
// function.
struct __MemoryStringMemoryPagerDefault {
    static const char* Name() { return "MemoryPagerDefault"; }
};

template <typename Interface, typename TypeName, typename Allocator>
class MemoryPagerTemplate;

template <>
class MemoryPagerTemplate<MemoryPager, __MemoryStringMemoryPagerDefault, MemoryPageAllocator>
    : public MemoryObjectIdentity<MemoryPager, __MemoryStringMemoryPagerDefault,
                                  MemoryPageAllocator> {
public:
    ~MemoryPagerTemplate() override;

    // The new pager is default constructed and takes over no settings, arenas or pages from this
    // one.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryPagerTemplate; }
    unsigned GetFlags() const override { return m_allocator.GetFlags(); }
    bool SetFlags(unsigned flags) override { return m_allocator.SetFlags(flags); }
    // True only when every requested bit is set. With flags 5, a query for 4 is true and one for 6
    // is false; a query for 0 is true.
    bool IsFlag(unsigned flags) const override { return (GetFlags() & flags) == flags; }
    bool SetFlag(unsigned flags, bool on) override { return m_allocator.SetFlag(flags, on); }
    bool Lock() override { return m_allocator.m_lock.Lock(); }
    bool Poll() override { return m_allocator.m_lock.Poll(); }
    bool Unlock() override { return m_allocator.m_lock.Unlock(); }
    MemoryErrorResponse MemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                    const MemoryInformation& info, int attempt,
                                    const char* text) override {
        return m_allocator.m_messager.MemoryError(severity, reason, info, attempt, text);
    }
    MemoryErrorResponse FormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                          const MemoryInformation& info, int attempt,
                                          const char* format, ...) override;
    MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format, ...) override;
    MemoryErrorCallback GetMemoryErrorCallback() override {
        return m_allocator.m_messager.m_callback;
    }
    bool SetMemoryErrorCallback(MemoryErrorCallback callback) override {
        m_allocator.m_messager.m_callback = callback;
        return true;
    }

    bool DefaultConfigure() override { return true; }
    bool Clean() override { return m_allocator.Clean(); }
    bool Activate() override { return m_allocator.Activate(); }
    bool Deactivate() override { return m_allocator.Deactivate(); }
    // Page runs are not handed out yet: a pool that draws from this pager gets no memory.
    bool Reset(bool trim) override { return m_allocator.Reset(trim); }
    bool Trim() override { return m_allocator.Trim(); }
    void* AllocateExtend(void* address, unsigned size) override {
        return m_allocator.AllocateExtend(address, size);
    }
    void* Allocate(unsigned size) override { return m_allocator.Allocate(size); }
    bool Deallocate(void* address, unsigned size) override {
        return m_allocator.Deallocate(address, size);
    }
    bool IsMemoryOwner(const void* address) override { return m_allocator.IsMemoryOwner(address); }
    unsigned GetMemoryRunSize(const void* address, bool committed) override {
        return m_allocator.GetMemoryRunSize(address, committed);
    }

    unsigned GetSize() override { return m_allocator.m_size; }
    // Like the other size setters, this only stores the number. It reserves and releases nothing,
    // and the value counts from the next operation that reads it.
    bool SetSize(unsigned size) override { return Store(m_allocator.m_size, size); }
    unsigned GetMinimumSize() override { return m_allocator.m_minimumSize; }
    bool SetMinimumSize(unsigned size) override { return Store(m_allocator.m_minimumSize, size); }
    unsigned GetMaximumSize() override { return m_allocator.m_maximumSize; }
    bool SetMaximumSize(unsigned size) override { return Store(m_allocator.m_maximumSize, size); }
    unsigned GetGrowthSize() override { return m_allocator.m_growthSize; }
    bool SetGrowthSize(unsigned size) override { return Store(m_allocator.m_growthSize, size); }
    unsigned GetTrimThresholdSize() override { return m_allocator.m_trimThresholdSize; }
    bool SetTrimThresholdSize(unsigned size) override {
        return Store(m_allocator.m_trimThresholdSize, size);
    }
    unsigned GetTrimRemainderSize() override { return m_allocator.m_trimRemainderSize; }
    bool SetTrimRemainderSize(unsigned size) override {
        return Store(m_allocator.m_trimRemainderSize, size);
    }
    // The page size is kept in the table alone. Alignment checks divide by it, so it must not be
    // zero when pages are requested.
    unsigned GetPageSize() override { return m_allocator.m_table.m_pageSize; }
    bool SetPageSize(unsigned size) override;

    unsigned GetArenaCount() override { return m_allocator.m_arenaCount; }
    // An index at or beyond the arena count gives null here, and zero from the size getter, so
    // callers can probe without checking the count first.
    void* GetArenaPointer(unsigned i) override { return Arena(i) ? Arena(i)->m_base : nullptr; }
    // Treats the committed bytes as a prefix of the arena. With a base of 0x400000, 0x3000
    // committed and 0x10000 reserved, the free pointer is 0x403000 and the end pointer, one past
    // the last byte, is 0x410000.
    void* GetArenaFreePointer(unsigned i) override {
        return Arena(i) ? static_cast<char*>(Arena(i)->m_base) + Arena(i)->m_committedSize
                        : nullptr;
    }
    void* GetArenaEndPointer(unsigned i) override {
        return Arena(i) ? static_cast<char*>(Arena(i)->m_base) + Arena(i)->m_reservedSize : nullptr;
    }
    unsigned GetArenaSize(unsigned i) override { return Arena(i) ? Arena(i)->m_reservedSize : 0; }
    bool AddArena(void* base, unsigned size, unsigned flags) override {
        return m_allocator.AddArena(base, size, flags);
    }
    bool RemoveArena(unsigned index) override { return m_allocator.RemoveArena(index); }

    // These counters move in whole pages, as page runs are taken and released, and go back to
    // their cleared state on Reset.
    unsigned GetAllocatedSize() override { return m_allocator.m_statistics.m_allocatedSize; }
    unsigned GetDeallocatedSize() override { return m_allocator.m_statistics.m_deallocatedSize; }
    unsigned GetNetAllocatedSize() override { return m_allocator.m_statistics.m_netAllocatedSize; }
    unsigned GetNetAllocatedSizeHigh() override {
        return m_allocator.m_statistics.m_netAllocatedSizeHigh;
    }
    unsigned GetFragmentationSize() override { return m_allocator.GetFragmentationSize(); }
    unsigned GetUnusedSize() override { return m_allocator.GetUnusedSize(); }
    unsigned GetUnallocatedSize() override { return m_allocator.GetUnallocatedSize(); }
    unsigned GetLargestAvailableBlockSize() override {
        return m_allocator.GetLargestAvailableBlockSize();
    }

    bool DisplayStatisticsShort(bool heading) override {
        return m_allocator.DisplayStatisticsShort(heading);
    }
    bool DisplayStatisticsLong(const char* title) override {
        return m_allocator.DisplayStatisticsLong(title);
    }
    bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* format) override {
        return m_allocator.DisplayMemoryInformation(criteria, format);
    }
    const char* GetDefaultFormatSpecifier() const override {
        return m_allocator.m_formatter.GetDefaultFormatSpecifier();
    }
    bool SetDefaultFormatSpecifier(const char* specifier) override {
        m_allocator.m_formatter.SetDefaultFormatSpecifier(specifier);
        return true;
    }
    char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                              const char* format) override {
        return MemoryFormatter::FormatMemoryMessage(out, size, info, format);
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) override {
        return m_allocator.m_formatter.FormatDefaultMemoryMessage(out, size, info);
    }

    // Gives direct access to the state behind the interface. Changes made through it do not take
    // the lock by themselves.
    MemoryPageAllocator& Allocator() { return m_allocator; }

private:
    static bool Store(unsigned& field, unsigned value) {
        field = value;
        return true;
    }
    // The pointer leads into the arena array, so use it at once and do not keep it across calls
    // that add or remove arenas.
    MemoryPagerArenaItem* Arena(unsigned i) {
        return i < m_allocator.m_arenaCount ? &m_allocator.m_arenas[i] : nullptr;
    }
};

typedef MemoryPagerTemplate<MemoryPager, __MemoryStringMemoryPagerDefault, MemoryPageAllocator>
    MemoryPagerDefault;

}  // namespace Memory
