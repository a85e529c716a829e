// MemoryPoolTemplate: a concrete pool, the MemoryPool interface over one allocator policy.
#pragma once

#include <cstring>

#include "memory/memory_allocator_generic.h"
#include "memory/memory_debug.h"
#include "memory/memory_object_identity.h"

namespace Memory {

// Puts the virtual MemoryPool interface over one allocator object, so that callers holding a base
// pointer reach non-virtual policy code. The primary template is only declared; the partial
// specialization for MemoryAllocatorGeneric supplies the body, and a combination without a
// specialization fails to compile. Nearly all calls pass straight to m_allocator, which holds
// arenas, limits, lock, children and statistics, while m_debug adds flags, a monitor and message
// formatting. Sizes, ownership and counters are read from the allocator's own fields.
// MemoryPoolFinal closes the hierarchy for the two ready-made pool types at the end, which differ
// only in their name struct.
template <typename Interface, typename TypeName, typename Allocator,
          typename Debug = MemoryDebugNone>
class MemoryPoolTemplate;

// The pools over the generic allocator ("MemoryPoolDefault" and the types built like it). The
// debug policy set keeps the debugging flags, the monitor and the formatter.
template <typename TypeName, typename Debug>
class MemoryPoolTemplate<MemoryPool, TypeName, MemoryAllocatorGeneric, Debug>
    : public MemoryObjectIdentity<MemoryPool, TypeName, MemoryAllocatorGeneric> {
    using Identity = MemoryObjectIdentity<MemoryPool, TypeName, MemoryAllocatorGeneric>;
    using Identity::m_allocator;

public:
    // The allocator deactivates and cleans here, while this class still answers its calls.
    ~MemoryPoolTemplate() override { m_allocator.Destroy(); }

    // Makes a fresh, default-constructed pool of the same template arguments and copies no
    // settings from this one. The caller receives a raw pointer from new. A class derived from
    // this one must override it, as MemoryPoolFinal does, or it would produce its base type.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolTemplate; }
    // The flag word is the union of two stores: bits kept by the allocator and bits kept by the
    // debug policy. A bit reads as set when either side reports it.
    unsigned GetFlags() const override { return m_allocator.GetFlags() | m_debug.GetFlags(); }
    // Both sides are handed the whole word, not a share of it. Only the allocator's answer is
    // returned; the debug policy's result is dropped.
    bool SetFlags(unsigned flags) override {
        m_debug.SetFlags(flags);
        return m_allocator.SetFlags(flags);
    }
    // Asks for all the given bits, not just one of them: with flags 6 and a pool word of 2, 2 & 6
    // is 2, which differs from 6, so the answer is false. A mask of 0 answers true.
    bool IsFlag(unsigned flags) const override { return (GetFlags() & flags) == flags; }
    bool SetFlag(unsigned flags, bool on) override {
        // The allocator's answer is stored first and the debug call stands left of the ||, so both
        // sides see the change. Written as one expression with the allocator on the left, a true
        // there would skip the debug policy.
        const bool touched = m_allocator.SetFlag(flags, on);
        return m_debug.SetFlag(flags, on) || touched;
    }
    // These three work directly on the allocator's own lock, the same one that CheckPool takes.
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
                                          const char* format, ...) override {
        va_list args;
        va_start(args, format);
        // The messager takes a va_list rather than "...", so the arguments are unpacked here. The
        // response is kept in r because va_end has to run before this function returns.
        MemoryErrorResponse r =
            m_allocator.m_messager.FormatMemoryError(severity, reason, info, attempt, format, args);
        va_end(args);
        return r;
    }
    MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format,
                                         ...) override {
        va_list args;
        va_start(args, format);
        // Same pattern as FormatMemoryError, but with no reason, block information or attempt
        // number to pass along.
        MemoryErrorResponse r = m_allocator.m_messager.FormattedMessage(severity, format, args);
        va_end(args);
        return r;
    }
    MemoryErrorCallback GetMemoryErrorCallback() override {
        return m_allocator.m_messager.m_callback;
    }
    bool SetMemoryErrorCallback(MemoryErrorCallback callback) override {
        m_allocator.m_messager.m_callback = callback;
        return true;
    }

    // The granularity doubles as the default alignment. It is also the distance from a block's
    // header to the caller's pointer, which GetOwningMemoryPool and GetMemorySize subtract, so the
    // setter goes through the allocator instead of storing the value here.
    MemoryAlignment GetDefaultAlignment() const override { return m_allocator.m_granularity; }
    bool SetDefaultAlignment(MemoryAlignment alignment) override {
        return m_allocator.SetDefaultAlignment(alignment);
    }
    MemoryPager* GetPager() override { return m_allocator.m_pager; }
    // A pager and a parent pool exclude each other: setting one clears the other, even when the
    // new value is null. The allocation callbacks stay as they were.
    bool SetPager(MemoryPager* pager) override {
        m_allocator.m_pager = pager;
        m_allocator.m_parentPool = nullptr;
        return true;
    }
    MemoryPool* GetParentPool() override { return m_allocator.m_parentPool; }
    // Mirror of SetPager. Only this pool's link is written; the parent's list of children is not
    // touched here, that being the work of AddChildPool on the parent.
    bool SetParentPool(MemoryPool* parent) override {
        m_allocator.m_parentPool = parent;
        m_allocator.m_pager = nullptr;
        return true;
    }
    unsigned GetChildPoolCount() const override { return m_allocator.m_children.Count(); }
    MemoryPool* GetIndexedChildPool(unsigned index) override {
        return m_allocator.m_children.At(index);
    }
    bool AddChildPool(MemoryPool* child) override { return m_allocator.AddChildPool(child); }
    bool RemoveIndexedChildPool(unsigned index) override {
        return m_allocator.RemoveIndexedChildPool(index);
    }
    bool RemoveReferencedChildPool(MemoryPool* child) override {
        return m_allocator.RemoveReferencedChildPool(child);
    }
    // Both outputs are written and the answer is true even when no parent allocator was set; test
    // the returned pointer, not the result.
    bool GetParentAllocator(NUK::Memory::Allocator*& allocator, unsigned& alignment) override {
        allocator = m_allocator.m_parentAllocator;
        alignment = m_allocator.m_parentAlignment;
        return true;
    }
    // Unlike the other memory sources, this one leaves the pager, the parent pool and the
    // callbacks in place.
    bool SetParentAllocator(NUK::Memory::Allocator* allocator, unsigned alignment) override {
        m_allocator.m_parentAllocator = allocator;
        m_allocator.m_parentAlignment = alignment;
        return true;
    }
    bool GetAllocationCallbacks(MemoryAllocationCallback& allocate, MemoryExtendCallback& extend,
                                MemoryDeallocationCallback& deallocate,
                                MemoryReallocationCallback& reallocate) override {
        allocate = m_allocator.m_allocationCallback;
        extend = m_allocator.m_extendCallback;
        deallocate = m_allocator.m_deallocationCallback;
        // The generic allocator policy keeps no reallocation callback, so null is reported
        // whatever was passed to SetAllocationCallbacks.
        reallocate = nullptr;
        return true;
    }
    // Installing callbacks drops both the pager and the parent pool. The unnamed fourth parameter
    // is ignored, so a get after a set does not return it.
    bool SetAllocationCallbacks(MemoryAllocationCallback allocate, MemoryExtendCallback extend,
                                MemoryDeallocationCallback deallocate,
                                MemoryReallocationCallback) override {
        m_allocator.m_allocationCallback = allocate;
        m_allocator.m_extendCallback = extend;
        m_allocator.m_deallocationCallback = deallocate;
        m_allocator.m_pager = nullptr;
        m_allocator.m_parentPool = nullptr;
        return true;
    }
    // Nothing to set up at this level; a pool type with its own defaults can override it.
    bool DefaultConfigure() override { return true; }
    bool Clean() override { return m_allocator.Clean(); }
    bool Activate() override { return m_allocator.Activate(); }
    bool Deactivate() override { return m_allocator.Deactivate(); }
    bool Reset(bool full) override { return m_allocator.Reset(full); }
    bool Trim() override { return m_allocator.Trim(); }
    bool Compact() override { return m_allocator.Compact(); }

    void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                  const MemoryAnnotation* annotation) override {
        return m_allocator.MemoryAllocateOperation(size, alignment, annotation);
    }
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation) override {
        return m_allocator.MemoryDeallocateOperation(pointer, annotation);
    }
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                    const MemoryAnnotation* annotation) override {
        return m_allocator.MemoryReallocateOperation(pointer, size, alignment, annotation);
    }
    bool HandlePresize(unsigned count) override { return m_allocator.HandlePresize(count); }
    unsigned HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                     const MemoryAnnotation* annotation) override {
        return m_allocator.HandleAllocateOperation(size, alignment, annotation);
    }
    bool HandleDeallocateOperation(unsigned handle, const MemoryAnnotation* annotation) override {
        return m_allocator.HandleDeallocateOperation(handle, annotation);
    }
    unsigned HandleReallocateOperation(unsigned handle, unsigned size, MemoryAlignment alignment,
                                       const MemoryAnnotation* annotation) override {
        return m_allocator.HandleReallocateOperation(handle, size, alignment, annotation);
    }
    void* HandleLock(unsigned handle) override { return m_allocator.HandleLock(handle); }
    bool HandleUnlock(unsigned handle) override { return m_allocator.HandleUnlock(handle); }
    void* HandleGetPointer(unsigned handle) override {
        return m_allocator.HandleGetPointer(handle);
    }
    unsigned HandleGetHandle(void* pointer) override {
        return m_allocator.HandleGetHandle(pointer);
    }
    bool HandleRegisterMoveCallback(unsigned handle, MemoryMoveCallback callback) override {
        return m_allocator.HandleRegisterMoveCallback(handle, callback);
    }

    bool IsMemoryOwner(const void* pointer) override {
        return m_allocator.OwnBlock(pointer) != nullptr;
    }
    MemoryPool* GetOwningMemoryPool(const void* pointer) override {
        // Null must be turned away before the subtraction below, which would otherwise form a
        // meaningless header address.
        if (!pointer) return nullptr;
        // The header sits one granularity below the caller's pointer. With a granularity of 16,
        // pointer 0x1010 gives header 0x1000, and it is the header that is tested against the
        // arenas.
        const char* block = static_cast<const char*>(pointer) - m_allocator.m_granularity;
        // A header outside this pool's arenas ends the search at once, without asking the
        // children. The descent therefore relies on a child's memory lying inside its parent's
        // arenas.
        if (!m_allocator.InArena(block)) return nullptr;
        // This pool's own blocks are settled before the children are asked.
        if (m_allocator.OwnBlock(pointer)) return this;
        // Depth-first search: each child repeats the same steps for its own children, and the
        // first owner found wins. Empty child entries are skipped.
        for (unsigned i = 0; i < m_allocator.m_children.Count(); ++i)
            if (MemoryPool* child = m_allocator.m_children.At(i))
                if (MemoryPool* owner = child->GetOwningMemoryPool(pointer)) return owner;
        return nullptr;
    }
    // Gives three kinds of answer: the requested size for a block of this pool, kMemoryNotProvided
    // for an address within its arenas that is not its own block, and 0 for null or a foreign
    // address. Code that adds sizes up must filter out kMemoryNotProvided first.
    unsigned GetMemorySize(const void* pointer) override {
        if (MemoryHeader8* block = m_allocator.OwnBlock(pointer))
            return m_allocator.RequestedSize(block);
        if (pointer &&
            m_allocator.InArena(static_cast<const char*>(pointer) - m_allocator.m_granularity))
            return kMemoryNotProvided;
        return 0;
    }
    bool GetMemoryInformation(const void* pointer, MemoryInformation& info) override {
        return m_allocator.GetMemoryInformation(pointer, info);
    }
    // Searching needs block walks, which this level lacks: it answers false and leaves the output
    // record untouched. MemoryPoolDefaultDebug overrides it.
    bool FindMemoryBlock(const MemoryCriteria&, MemoryInformation&) override { return false; }

    unsigned GetSize() override { return m_allocator.m_size; }
    // The size setters only store the number; no range or cross-check against the other limits
    // happens here, and they answer true for any value.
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

    unsigned GetArenaCount() override { return m_allocator.m_arenaCount; }
    void* GetArenaPointer(unsigned i) override { return Arena(i) ? Arena(i)->m_base : nullptr; }
    // End of the used part of the arena, counted in bytes, hence the cast to char*. With base
    // 0x1000, m_used 0x200 and m_size 0x1000 it gives 0x1200, while GetArenaEndPointer gives
    // 0x2000, one past the last byte. An index out of range gives null.
    void* GetArenaFreePointer(unsigned i) override {
        return Arena(i) ? static_cast<char*>(Arena(i)->m_base) + Arena(i)->m_used : nullptr;
    }
    void* GetArenaEndPointer(unsigned i) override {
        return Arena(i) ? static_cast<char*>(Arena(i)->m_base) + Arena(i)->m_size : nullptr;
    }
    // Zero stands for an index out of range, matching the null that the pointer getters return.
    unsigned GetArenaSize(unsigned i) override { return Arena(i) ? Arena(i)->m_size : 0; }
    bool AddArena(void* base, unsigned size, unsigned flags) override {
        return m_allocator.AddArena(base, size, flags);
    }
    bool RemoveArena(unsigned index) override { return m_allocator.RemoveArena(index); }

    unsigned GetAllocatedCount() override { return Statistics().m_allocatedCount; }
    unsigned GetDeallocatedCount() override { return Statistics().m_deallocatedCount; }
    unsigned GetNetAllocatedCount() override { return Statistics().m_netAllocatedCount; }
    unsigned GetNetAllocatedCountHigh() override { return Statistics().m_netAllocatedCountHigh; }
    // Computed from the two running counters, not stored: 5 allocations and 3 deallocations give
    // 8. The unsigned sum wraps on overflow.
    unsigned GetOrdinal() override {
        return Statistics().m_allocatedCount + Statistics().m_deallocatedCount;
    }
    unsigned GetAllocatedSize() override { return Statistics().m_allocatedSize; }
    unsigned GetDeallocatedSize() override { return Statistics().m_deallocatedSize; }
    unsigned GetNetAllocatedSize() override { return Statistics().m_netAllocatedSize; }
    unsigned GetNetAllocatedSizeHigh() override { return Statistics().m_netAllocatedSizeHigh; }
    unsigned GetAllocatedOverheadSize() override { return Statistics().m_allocatedOverheadSize; }
    unsigned GetDeallocatedOverheadSize() override {
        return Statistics().m_deallocatedOverheadSize;
    }
    unsigned GetNetAllocatedOverheadSize() override {
        return Statistics().m_netAllocatedOverheadSize;
    }
    unsigned GetNetAllocatedOverheadSizeHigh() override {
        return Statistics().m_netAllocatedOverheadSizeHigh;
    }
    // Reports the bytes the allocator holds in its cache, taken from m_cachedBytes rather than
    // from the statistics.
    unsigned GetFragmentationSize() override { return m_allocator.m_cachedBytes; }
    unsigned GetUnusedSize() override { return m_allocator.m_unusedSize; }
    unsigned GetUnallocatedSize() override { return m_allocator.GetUnallocatedSize(); }
    unsigned GetLargestAvailableBlockSize() override {
        return m_allocator.GetLargestAvailableBlockSize();
    }

    // The allocator prints the short form itself, whereas the long form is handed this pool as an
    // object along with the messager.
    bool DisplayStatisticsShort(bool labels) override {
        m_allocator.DisplayStatisticsShort(labels);
        return true;
    }
    bool DisplayStatisticsLong(const char* title) override {
        MemoryDisplayPoolLong(m_allocator.m_messager, *this, title);
        return true;
    }
    // Takes and releases the lock but inspects nothing, so false here means that no check was
    // made, not that damage was found.
    bool CheckPool() override {
        m_allocator.m_lock.Lock();
        m_allocator.m_lock.Unlock();
        return false;
    }
    // Ignores its callback and goes through the virtual CheckPool, so a derived class that
    // overrides only CheckPool changes this answer too, along with that of
    // DisplayMemoryInformation.
    bool WalkPool(MemoryWalkCallback, const MemoryCriteria&, void*) override { return CheckPool(); }
    bool MonitorPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                     void* user) override {
        // Monitoring belongs to the debug policy, so what happens to the callback depends on the
        // Debug argument.
        return m_debug.m_monitor.MonitorPool(callback, criteria, user);
    }
    bool DisplayMemoryInformation(const MemoryCriteria&, const char*) override {
        return CheckPool();
    }
    const char* GetDefaultFormatSpecifier() const override {
        return m_debug.m_formatter.GetDefaultFormatSpecifier();
    }
    bool SetDefaultFormatSpecifier(const char* specifier) override {
        return m_debug.m_formatter.SetDefaultFormatSpecifier(specifier);
    }
    char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                              const char* specifier) override {
        return m_debug.m_formatter.FormatMemoryMessage(out, size, info, specifier);
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) override {
        return m_debug.m_formatter.FormatDefaultMemoryMessage(out, size, info);
    }

    MemoryAllocatorGeneric& Allocator() { return m_allocator; }
    const MemoryAllocatorGeneric& Allocator() const { return m_allocator; }

protected:
    // Protected so that a debugging pool can reach it directly. The policy must offer GetFlags,
    // SetFlags, SetFlag, m_monitor and m_formatter. As a member it outlives the destructor's body,
    // so it still exists while the allocator's Destroy runs.
    Debug m_debug;

private:
    // Shared by the size setters; the constant true fits their bool interface.
    static bool Store(unsigned& field, unsigned value) {
        field = value;
        return true;
    }
    // Bounds check for the arena getters: with 2 arenas, indexes 0 and 1 give an entry and 2 gives
    // null. Callers must test for null before reading the entry.
    MemoryArenaItem* Arena(unsigned i) {
        return i < m_allocator.m_arenaCount ? &m_allocator.m_arenas[i] : nullptr;
    }
    const MemoryStatisticsFull& Statistics() const { return m_allocator.m_statistics; }
};

// A pool type that nothing derives from. Final, so that the convenience calls reach the
// allocator without the second virtual call through the ...Operation members.
template <typename Pool>
class MemoryPoolFinal final : public Pool {
public:
    // Overridden again so that a new instance is the final type, not the Pool it derives from.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolFinal; }
    // Passes 0 for the alignment and no annotation. The this-> is required: Pool is a template
    // parameter, so an unqualified call would not find the inherited member.
    void* MemoryAllocate(unsigned size) override {
        return this->MemoryAllocateOperation(size, 0, nullptr);
    }
    bool MemoryDeallocate(void* pointer) override {
        return this->MemoryDeallocateOperation(pointer, nullptr);
    }
    void* MemoryReallocate(void* pointer, unsigned size) override {
        return this->MemoryReallocateOperation(pointer, size, 0, nullptr);
    }
};

// Carries the type name as a type, since a string literal cannot itself be a template argument.
struct __MemoryStringMemoryPoolDefault {
    static const char* Name() { return "MemoryPoolDefault"; }
};
// Leaves Debug at its default, MemoryDebugNone.
typedef MemoryPoolFinal<
    MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolDefault, MemoryAllocatorGeneric>>
    MemoryPoolDefault;

// Built exactly like "MemoryPoolDefault", under its own type name.
struct __MemoryStringMemoryPoolDefaultNoDebug {
    static const char* Name() { return "MemoryPoolDefaultNoDebug"; }
};
// The separate name struct makes this a distinct class from MemoryPoolDefault, so the two do not
// convert to each other although their behaviour is the same.
typedef MemoryPoolFinal<
    MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolDefaultNoDebug, MemoryAllocatorGeneric>>
    MemoryPoolDefaultNoDebug;

}  // namespace Memory
