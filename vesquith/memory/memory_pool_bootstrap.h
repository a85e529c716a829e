// "MemoryPoolBootstrap": the bootstrap allocation seen through the MemoryPool interface, every
// optional feature answered as not supported.
#pragma once

#include "memory/memory_pool_template.h"

namespace Memory {

// The allocator policy of the bootstrap pool.
class MemoryAllocatorBootstrap {
public:
    // The messager is already default-constructed when the body runs; this gives it the pool it
    // reports for. The pointer is only stored, so it may belong to a pool still under
    // construction.
    explicit MemoryAllocatorBootstrap(MemoryPool* self) { m_messager.m_owner = self; }

    // Alignment and annotation are dropped. MemoryAllocate(100) and MemoryAllocateAligned(100, 64)
    // both end as MemoryPoolBootstrapAllocate(100), so a caller gets whatever alignment that
    // function provides.
    void* MemoryAllocateOperation(unsigned size, MemoryAlignment, const MemoryAnnotation*) {
        return MemoryPoolBootstrapAllocate(size);
    }
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation*) {
        return MemoryPoolBootstrapDeallocate(pointer);
    }
    // Here too the alignment goes no further, so a resized block has no stronger guarantee than a
    // new one.
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment,
                                    const MemoryAnnotation*) {
        return MemoryPoolBootstrapReallocate(pointer, size);
    }

    MemoryName m_name;
    // Starts as the named no-ID value, so a new pool claims no ID until one is assigned.
    unsigned m_objectId = kMemoryNoID;
    unsigned m_objectIndex = 0xFFFFFFFFu;
    // A set of bits, empty at the start, changed through SetFlags and SetFlag.
    unsigned m_flags = 0;
    // Holds the owner and the error callback; the pool's error methods all go through it.
    MemoryMessagerLight m_messager;
    // Kept for the getter and setter only; the allocation methods above do not read it.
    MemoryAlignment m_defaultAlignment = 0;
};

// Wraps the name in a type, because a string literal cannot be a template argument. The literal
// has static storage, so the returned pointer stays valid.
struct __MemoryStringMemoryPoolBootstrap {
    static const char* Name() { return "MemoryPoolBootstrap"; }
};

// A full specialization takes nothing from the general template, so every pure virtual of
// MemoryPool must be answered here or in the identity base. A new one added to the interface
// without an answer makes the class abstract, and CreateInstance stops compiling.
template <>
class MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolBootstrap, MemoryAllocatorBootstrap>
    : public MemoryObjectIdentity<MemoryPool, __MemoryStringMemoryPoolBootstrap,
                                  MemoryAllocatorBootstrap> {
public:
    // Inside the class, the bare template name means this same specialization. The new pool starts
    // with default state, copies nothing from this one and does not become the current bootstrap
    // pool.
    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolTemplate; }
    unsigned GetFlags() const override { return m_allocator.m_flags; }
    bool SetFlags(unsigned flags) override {
        m_allocator.m_flags = flags;
        return true;
    }
    // True only if all the requested bits are set: with 0x1 stored, asking for 0x3 gives false.
    // Asking for 0 gives true.
    bool IsFlag(unsigned flags) const override { return (m_allocator.m_flags & flags) == flags; }
    // Changes only the named bits, where SetFlags replaces the whole word. From 0x5, turning 0x4
    // off leaves 0x1, and turning 0x2 on gives 0x7.
    bool SetFlag(unsigned flags, bool on) override {
        m_allocator.m_flags = on ? m_allocator.m_flags | flags : m_allocator.m_flags & ~flags;
        return true;
    }
    // No lock is taken. Success here lets generic code go on, but gives the caller no exclusion
    // from other threads.
    bool Lock() override { return true; }
    bool Poll() override { return true; }
    bool Unlock() override { return true; }
    MemoryErrorResponse MemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                    const MemoryInformation& info, int attempt,
                                    const char* text) override {
        return m_allocator.m_messager.MemoryError(severity, reason, info, attempt, text);
    }
    // The light messager passes texts unformatted.
    MemoryErrorResponse FormatMemoryError(MemorySeverity severity, MemoryErrorReason reason,
                                          const MemoryInformation& info, int attempt,
                                          const char* format, ...) override {
        return m_allocator.m_messager.MemoryError(severity, reason, info, attempt, format);
    }
    // The extra arguments are never read: "size %u" with 16 is reported as "size %u". No block is
    // involved, so the shared empty information record and attempt 0 fill the remaining fields.
    MemoryErrorResponse FormattedMessage(MemorySeverity severity, const char* format,
                                         ...) override {
        return m_allocator.m_messager.MemoryError(severity, kMemoryErrorReasonMessage,
                                                  g_emptyMemoryInformation, 0, format);
    }
    MemoryErrorCallback GetMemoryErrorCallback() override {
        return m_allocator.m_messager.m_callback;
    }
    // There is one slot and the old callback is not returned, so a caller that wants to restore it
    // must read it with GetMemoryErrorCallback first.
    bool SetMemoryErrorCallback(MemoryErrorCallback callback) override {
        m_allocator.m_messager.m_callback = callback;
        return true;
    }

    MemoryAlignment GetDefaultAlignment() const override { return m_allocator.m_defaultAlignment; }
    // Accepts any value without a check. Setting 64 changes what GetDefaultAlignment returns, not
    // how blocks are allocated.
    bool SetDefaultAlignment(MemoryAlignment alignment) override {
        m_allocator.m_defaultAlignment = alignment;
        return true;
    }
    // This pool stands alone, with no pager, parent or children. Getters answer null or 0, and
    // setters return false so that a caller can see that nothing was stored.
    MemoryPager* GetPager() override { return nullptr; }
    bool SetPager(MemoryPager*) override { return false; }
    MemoryPool* GetParentPool() override { return nullptr; }
    bool SetParentPool(MemoryPool*) override { return false; }
    unsigned GetChildPoolCount() const override { return 0; }
    MemoryPool* GetIndexedChildPool(unsigned) override { return nullptr; }
    bool AddChildPool(MemoryPool*) override { return false; }
    bool RemoveIndexedChildPool(unsigned) override { return false; }
    bool RemoveReferencedChildPool(MemoryPool*) override { return false; }
    bool GetParentAllocator(NUK::Memory::Allocator*& allocator, unsigned& alignment) override {
        // The outputs are cleared before the refusal, so a caller that overlooks the result finds
        // null and not an uninitialized pointer.
        allocator = nullptr;
        alignment = 0;
        return false;
    }
    bool SetParentAllocator(NUK::Memory::Allocator*, unsigned) override { return false; }
    bool GetAllocationCallbacks(MemoryAllocationCallback& a, MemoryExtendCallback& e,
                                MemoryDeallocationCallback& d,
                                MemoryReallocationCallback& r) override {
        a = nullptr;
        e = nullptr;
        d = nullptr;
        r = nullptr;
        return false;
    }
    bool SetAllocationCallbacks(MemoryAllocationCallback, MemoryExtendCallback,
                                MemoryDeallocationCallback, MemoryReallocationCallback) override {
        return false;
    }
    // Configuration and life-cycle calls have nothing to do and report success, so generic start
    // and stop sequences pass through. Reset, Trim and Compact report false because no memory is
    // released or moved.
    bool DefaultConfigure() override { return true; }
    bool Clean() override { return true; }
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    bool Reset(bool) override { return false; }
    bool Trim() override { return false; }
    bool Compact() override { return false; }

    // The inherited short forms arrive here by virtual dispatch and go on to the policy object.
    // MemoryAllocate(100) becomes this call with 100, 0 and null.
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
    // Success here does not mean that handles work: every allocation below still returns
    // kMemoryNoHandle.
    bool HandlePresize(unsigned) override { return true; }
    unsigned HandleAllocateOperation(unsigned, MemoryAlignment, const MemoryAnnotation*) override {
        return kMemoryNoHandle;
    }
    bool HandleDeallocateOperation(unsigned, const MemoryAnnotation*) override { return false; }
    unsigned HandleReallocateOperation(unsigned, unsigned, MemoryAlignment,
                                       const MemoryAnnotation*) override {
        return kMemoryNoHandle;
    }
    void* HandleLock(unsigned) override { return nullptr; }
    bool HandleUnlock(unsigned) override { return false; }
    void* HandleGetPointer(unsigned) override { return nullptr; }
    unsigned HandleGetHandle(void*) override { return kMemoryNoHandle; }
    bool HandleRegisterMoveCallback(unsigned, MemoryMoveCallback) override { return false; }
    // False even for blocks that came from this pool, since it keeps no record of them. Ownership
    // searches will not find it, so whoever allocates here must remember where to free.
    bool IsMemoryOwner(const void*) override { return false; }
    MemoryPool* GetOwningMemoryPool(const void*) override { return nullptr; }
    // The 0 is not a real block size and must not be used as a length for copying.
    unsigned GetMemorySize(const void*) override { return 0; }
    // info is left untouched, so its contents mean nothing after this call.
    bool GetMemoryInformation(const void*, MemoryInformation&) override { return false; }
    bool FindMemoryBlock(const MemoryCriteria&, MemoryInformation&) override { return false; }

    // The size settings answer with a marker, not a byte count, and their setters refuse.
    unsigned GetSize() override { return kMemoryNotProvided; }
    bool SetSize(unsigned) override { return false; }
    unsigned GetMinimumSize() override { return kMemoryNotProvided; }
    bool SetMinimumSize(unsigned) override { return false; }
    unsigned GetMaximumSize() override { return kMemoryNotProvided; }
    bool SetMaximumSize(unsigned) override { return false; }
    unsigned GetGrowthSize() override { return kMemoryNotProvided; }
    bool SetGrowthSize(unsigned) override { return false; }
    unsigned GetTrimThresholdSize() override { return kMemoryNotProvided; }
    bool SetTrimThresholdSize(unsigned) override { return false; }
    unsigned GetTrimRemainderSize() override { return kMemoryNotProvided; }
    bool SetTrimRemainderSize(unsigned) override { return false; }
    // With a count of 0, a loop over arenas never reaches the indexed calls.
    unsigned GetArenaCount() override { return 0; }
    void* GetArenaPointer(unsigned) override { return nullptr; }
    void* GetArenaFreePointer(unsigned) override { return nullptr; }
    void* GetArenaEndPointer(unsigned) override { return nullptr; }
    unsigned GetArenaSize(unsigned) override { return 0; }
    bool AddArena(void*, unsigned, unsigned) override { return false; }
    bool RemoveArena(unsigned) override { return false; }
    // Nothing is counted on allocation or release, so every statistic gives the marker. A 0 would
    // wrongly read as a measured value.
    unsigned GetAllocatedCount() override { return kMemoryNotProvided; }
    unsigned GetDeallocatedCount() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedCount() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedCountHigh() override { return kMemoryNotProvided; }
    unsigned GetOrdinal() override { return kMemoryNotProvided; }
    unsigned GetAllocatedSize() override { return kMemoryNotProvided; }
    unsigned GetDeallocatedSize() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedSize() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedSizeHigh() override { return kMemoryNotProvided; }
    unsigned GetAllocatedOverheadSize() override { return kMemoryNotProvided; }
    unsigned GetDeallocatedOverheadSize() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedOverheadSize() override { return kMemoryNotProvided; }
    unsigned GetNetAllocatedOverheadSizeHigh() override { return kMemoryNotProvided; }
    unsigned GetFragmentationSize() override { return kMemoryNotProvided; }
    unsigned GetUnusedSize() override { return kMemoryNotProvided; }
    unsigned GetUnallocatedSize() override { return kMemoryNotProvided; }
    unsigned GetLargestAvailableBlockSize() override { return kMemoryNotProvided; }
    bool DisplayStatisticsShort(bool) override { return false; }
    bool DisplayStatisticsLong(const char*) override { return false; }
    // No check is made, so false is not evidence of a damaged pool.
    bool CheckPool() override { return false; }
    // The callback is never called, so any state behind the user pointer stays as it was.
    bool WalkPool(MemoryWalkCallback, const MemoryCriteria&, void*) override { return false; }
    bool MonitorPool(MemoryWalkCallback, const MemoryCriteria&, void*) override { return false; }
    bool DisplayMemoryInformation(const MemoryCriteria&, const char*) override { return false; }
    // Returns the shared default text, which cannot be replaced through this pool because the
    // setter refuses.
    const char* GetDefaultFormatSpecifier() const override {
        return g_memoryStringDefaultFormatSpecifier;
    }
    bool SetDefaultFormatSpecifier(const char*) override { return false; }
    // Writes an empty string so that a caller can print the result as usual; a null buffer is
    // returned as null.
    char* FormatMemoryMessage(char* out, unsigned, const MemoryInformation&, const char*) override {
        if (out) *out = '\0';
        return out;
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned, const MemoryInformation&) override {
        if (out) *out = '\0';
        return out;
    }
};

// The name by which MemoryGetBootstrapMemoryPool sizes its static storage and constructs the pool
// in it.
typedef MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolBootstrap, MemoryAllocatorBootstrap>
    MemoryPoolBootstrap;

// Null until the first MemoryGetBootstrapMemoryPool call or an explicit set, so read it through
// that function and not directly.
extern MemoryPool* g_pMemoryBootstrapPool;
// Builds the static pool on the first call, but returns it only if no other pool has been set. A
// pool set before the first call is therefore kept.
MemoryPool* MemoryGetBootstrapMemoryPool();
// Stores the pointer without taking ownership, and neither destroys the previous pool nor moves
// its blocks. Null brings the built-in pool back: the next MemoryGetBootstrapMemoryPool finds the
// pointer empty and fills it again.
void MemorySetBootstrapMemoryPool(MemoryPool* pool);

}  // namespace Memory
