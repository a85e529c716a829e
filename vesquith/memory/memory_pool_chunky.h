// The chunky pools ("MemoryPoolChunky", "MemoryPoolChunkyNoDebug"): the pool interface over
// the chunky allocator, which keeps its chunks in the generic allocator's arenas.
#pragma once

#include "memory/memory_allocator_chunky.h"
#include "memory/memory_pool_template.h"

namespace Memory {

// Puts the chunky allocator behind the common pool interface. Allocation, handle and size calls go
// to m_chunky, which works on the generic allocator that the base class owns, so both act on the
// same arenas. Flags live in two places: the base keeps the pool's options and m_chunky keeps its
// tail flags, so the setters must update both. The debug parameter selects the policies in the
// base, and a debug pool derives from this class, wraps the operations and reaches the chunk level
// through Chunky().
template <typename TypeName, typename Debug = MemoryDebugNone>
class MemoryPoolChunkyTemplate
    : public MemoryPoolTemplate<MemoryPool, TypeName, MemoryAllocatorGeneric, Debug> {
    using Base = MemoryPoolTemplate<MemoryPool, TypeName, MemoryAllocatorGeneric, Debug>;

public:
    // Taken down here, while the chunks can still be read.
    ~MemoryPoolChunkyTemplate() override { this->Allocator().Destroy(); }

    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolChunkyTemplate; }
    bool SetFlags(unsigned flags) override {
        m_chunky.SetTailFlags(flags);
        return Base::SetFlags(flags);
    }
    // SetTailFlags takes a whole set of flags, so the single change is merged into the current
    // tail flags first. With 0x5 set, switching 0x1 off passes on 0x4, and switching 0x2 on passes
    // on 0x7.
    bool SetFlag(unsigned flags, bool on) override {
        const bool touched = Base::SetFlag(flags, on);
        const unsigned tail = m_chunky.m_tailFlags;
        m_chunky.SetTailFlags(on ? tail | flags : tail & ~flags);
        return touched;
    }
    bool SetDefaultAlignment(MemoryAlignment alignment) override {
        return m_chunky.SetDefaultAlignment(alignment);
    }
    bool Activate() override { return m_chunky.Activate(); }
    bool Deactivate() override {
        const bool result = Base::Deactivate();
        // Cleared whatever the base answered, while the caller still gets the base's result.
        m_chunky.m_cacheActive = false;
        return result;
    }
    bool Reset(bool trim) override { return m_chunky.Reset(trim); }
    bool Compact() override { return m_chunky.Compact(); }

    // Inline into the final pool's plain calls, whose constant arguments drop some checks.
    [[gnu::always_inline]] void* MemoryAllocateOperation(
        unsigned size, MemoryAlignment alignment, const MemoryAnnotation* annotation) override {
        return m_chunky.MemoryAllocateOperation(size, alignment, annotation);
    }
    [[gnu::always_inline]] bool MemoryDeallocateOperation(
        void* pointer, const MemoryAnnotation* annotation) override {
        return m_chunky.MemoryDeallocateOperation(pointer, annotation);
    }
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                    const MemoryAnnotation* annotation) override {
        return m_chunky.MemoryReallocateOperation(pointer, size, alignment, annotation);
    }
    unsigned HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                     const MemoryAnnotation* annotation) override {
        return m_chunky.HandleAllocateOperation(size, alignment, annotation);
    }
    unsigned HandleReallocateOperation(unsigned handle, unsigned size, MemoryAlignment alignment,
                                       const MemoryAnnotation* annotation) override {
        return m_chunky.HandleReallocateOperation(handle, size, alignment, annotation);
    }
    void* HandleLock(unsigned handle) override { return m_chunky.HandleLock(handle); }
    bool HandleUnlock(unsigned handle) override { return m_chunky.HandleUnlock(handle); }
    unsigned HandleGetHandle(void* pointer) override { return m_chunky.HandleGetHandle(pointer); }

    bool IsMemoryOwner(const void* pointer) override {
        return m_chunky.Lookup(pointer, nullptr, false) != nullptr;
    }
    // The pool's own chunks are tried first, then the child pools, each of which searches its own
    // children in the same way. Empty child entries are skipped, and null means that no pool in
    // this subtree owns the pointer.
    MemoryPool* GetOwningMemoryPool(const void* pointer) override {
        if (IsMemoryOwner(pointer)) return this;
        MemoryAllocatorGeneric& parts = this->Allocator();
        for (unsigned i = 0; i < parts.m_children.Count(); ++i)
            if (MemoryPool* child = parts.m_children.At(i))
                if (MemoryPool* owner = child->GetOwningMemoryPool(pointer)) return owner;
        return nullptr;
    }
    unsigned GetMemorySize(const void* pointer) override {
        unsigned index;
        // The index is set by the lookup and is read only when a chunk was found; otherwise the
        // answer is kMemoryNotProvided rather than 0.
        MemoryChunk* chunk = m_chunky.LookupReported(pointer, &index);
        return chunk ? m_chunky.RequestedSize(chunk, index) : kMemoryNotProvided;
    }
    bool GetMemoryInformation(const void* pointer, MemoryInformation& info) override {
        return m_chunky.GetMemoryInformation(pointer, info);
    }
    unsigned GetFragmentationSize() override { return m_chunky.m_fragmentation; }
    unsigned GetUnallocatedSize() override { return m_chunky.GetUnallocatedSize(); }
    unsigned GetLargestAvailableBlockSize() override {
        return m_chunky.GetLargestAvailableBlockSize();
    }

    MemoryAllocatorChunky& Chunky() { return m_chunky; }

private:
    // Bound to the base's allocator, which is constructed before this member and destroyed after
    // it. The destructor body still runs while both exist, so the allocator has to be taken down
    // there.
    MemoryAllocatorChunky m_chunky{this->Allocator()};
};

// A tag type: it gives the pool its name and makes each instantiation a type of its own.
struct __MemoryStringMemoryPoolChunky {
    static const char* Name() { return "MemoryPoolChunky"; }
};
typedef MemoryPoolFinal<MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunky>> MemoryPoolChunky;

// Differs from the tag above only in name; both pools use the default MemoryDebugNone.
struct __MemoryStringMemoryPoolChunkyNoDebug {
    static const char* Name() { return "MemoryPoolChunkyNoDebug"; }
};
typedef MemoryPoolFinal<MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunkyNoDebug>>
    MemoryPoolChunkyNoDebug;

}  // namespace Memory
