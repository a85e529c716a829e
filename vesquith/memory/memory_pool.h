// The two large interfaces of the library: MemoryPool (allocation) and MemoryPager (pages),
// and the pool-aware array operators.
#pragma once

#include "memory/memory_base.h"
#include "memory/nuk_allocator.h"

namespace Memory {

// Declares the abstract contracts for allocating from a pool and for obtaining pages, plus array
// operators that draw on a pool. In the pool contract, the short allocate, deallocate and
// reallocate calls, for pointers and for handles, have bodies that fill in what the caller left
// out and forward to a matching pure virtual Operation method. A concrete pool can therefore serve
// them all by implementing six such methods. A left-out alignment travels as 0 and a left-out
// annotation as null. The array operators enter through the same short calls, so their traffic
// reaches the same Operation methods.
class MemoryPager;
class MemoryPool;

// There is no user argument: a client has the handle and the two addresses to find its own state
// by.
typedef void (*MemoryMoveCallback)(unsigned handle, void* from, void* to, MemoryMoveAction action);
// Both records come as pointers to const, so a walker reads them without changing them. The user
// pointer is the one channel for caller state; it is the last argument of WalkPool and
// MonitorPool.
typedef bool (*MemoryWalkCallback)(const MemoryInformation*, const MemoryCriteria*, void* user);
// This and the next three types are installed and read as one set by SetAllocationCallbacks and
// GetAllocationCallbacks. None of them receives the pool or an alignment, so a function installed
// in two pools cannot tell from its arguments which one is calling.
typedef void* (*MemoryAllocationCallback)(unsigned size);
// Has the parameter shape of MemoryPager::AllocateExtend: an end address and the size wanted.
typedef void* (*MemoryExtendCallback)(void* end, unsigned size);
typedef void (*MemoryDeallocationCallback)(void* pointer);
typedef void* (*MemoryReallocationCallback)(void* pointer, unsigned size);

// The failure value is all ones, not zero, so a handle must be compared with this constant. A
// plain truth test would accept 0xFFFFFFFF as a good handle.
constexpr unsigned kMemoryNoHandle = 0xFFFFFFFFu;

// Sizes are 32-bit throughout, so a size_t must be range-checked before the call: 0x100000010
// would narrow to 0x10 and ask for 16 bytes. The short forms are virtual too; an override that
// does not end in its Operation method splits that call from the path the other forms share.
class MemoryPool : public MemoryBaseAbstract {
public:
    // The forwarding forms do not consult this value. They pass 0 and leave it to the Operation
    // method to decide what 0 means.
    virtual MemoryAlignment GetDefaultAlignment() const = 0;
    virtual bool SetDefaultAlignment(MemoryAlignment alignment) = 0;
    virtual MemoryPager* GetPager() = 0;
    virtual bool SetPager(MemoryPager* pager) = 0;
    virtual MemoryPool* GetParentPool() = 0;
    virtual bool SetParentPool(MemoryPool* parent) = 0;
    virtual unsigned GetChildPoolCount() const = 0;
    virtual MemoryPool* GetIndexedChildPool(unsigned index) = 0;
    virtual bool AddChildPool(MemoryPool* child) = 0;
    virtual bool RemoveIndexedChildPool(unsigned index) = 0;
    virtual bool RemoveReferencedChildPool(MemoryPool* child) = 0;
    // Both outputs are references, so a single call hands back the pair that SetParentAllocator
    // takes. The bool has to be checked first: the bootstrap pool returns false with null and 0
    // written.
    virtual bool GetParentAllocator(NUK::Memory::Allocator*& allocator, unsigned& alignment) = 0;
    virtual bool SetParentAllocator(NUK::Memory::Allocator* allocator, unsigned alignment) = 0;
    virtual bool GetAllocationCallbacks(MemoryAllocationCallback& allocate,
                                        MemoryExtendCallback& extend,
                                        MemoryDeallocationCallback& deallocate,
                                        MemoryReallocationCallback& reallocate) = 0;
    // The four functions are replaced in one call because they must agree with each other: a block
    // from one allocate function must not end in the deallocate function of a different heap.
    virtual bool SetAllocationCallbacks(MemoryAllocationCallback allocate,
                                        MemoryExtendCallback extend,
                                        MemoryDeallocationCallback deallocate,
                                        MemoryReallocationCallback reallocate) = 0;
    virtual bool DefaultConfigure() = 0;
    virtual bool Clean() = 0;
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual bool Reset(bool full) = 0;
    virtual bool Trim() = 0;
    virtual bool Compact() = 0;

    virtual void* MemoryAllocate(unsigned size) {
        return MemoryAllocateOperation(size, 0, nullptr);
    }
    // The alignment is forwarded unchecked. The unannotated array new comes in here with its
    // padding already added to size.
    virtual void* MemoryAllocateAligned(unsigned size, MemoryAlignment alignment) {
        return MemoryAllocateOperation(size, alignment, nullptr);
    }
    // The Operation method receives the address of the caller's annotation. If that is a
    // temporary, it dies at the end of the calling expression, so an implementation must not keep
    // the pointer after it returns.
    virtual void* MemoryAllocateAnnotated(unsigned size, const MemoryAnnotation& annotation) {
        return MemoryAllocateOperation(size, 0, &annotation);
    }
    virtual void* MemoryAllocateAlignedAnnotated(unsigned size, MemoryAlignment alignment,
                                                 const MemoryAnnotation& annotation) {
        return MemoryAllocateOperation(size, alignment, &annotation);
    }
    // Implementations must accept alignment 0 and a null annotation, since MemoryAllocate passes
    // both.
    virtual void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                          const MemoryAnnotation* annotation) = 0;
    // The pointer is not tested for null in any forwarding form, so the Operation method is the
    // place where null is dealt with.
    virtual bool MemoryDeallocate(void* pointer) {
        return MemoryDeallocateOperation(pointer, nullptr);
    }
    virtual bool MemoryDeallocateAnnotated(void* pointer, const MemoryAnnotation& annotation) {
        return MemoryDeallocateOperation(pointer, &annotation);
    }
    // Neither size nor alignment is supplied, so a pool that needs them must recover them from the
    // pointer or from its own records.
    virtual bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation) = 0;
    // Passes alignment 0 even if the block was first allocated with a stricter one. A block
    // obtained with alignment 64 needs MemoryReallocateAligned with 64 again for the request to
    // reach the pool.
    virtual void* MemoryReallocate(void* pointer, unsigned size) {
        return MemoryReallocateOperation(pointer, size, 0, nullptr);
    }
    virtual void* MemoryReallocateAligned(void* pointer, unsigned size, MemoryAlignment alignment) {
        return MemoryReallocateOperation(pointer, size, alignment, nullptr);
    }
    virtual void* MemoryReallocateAnnotated(void* pointer, unsigned size,
                                            const MemoryAnnotation& annotation) {
        return MemoryReallocateOperation(pointer, size, 0, &annotation);
    }
    virtual void* MemoryReallocateAlignedAnnotated(void* pointer, unsigned size,
                                                   MemoryAlignment alignment,
                                                   const MemoryAnnotation& annotation) {
        return MemoryReallocateOperation(pointer, size, alignment, &annotation);
    }
    virtual void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                            const MemoryAnnotation* annotation) = 0;

    virtual bool HandlePresize(unsigned count) = 0;
    // The handle calls mirror the pointer calls, with the same defaults, but report failure as
    // kMemoryNoHandle where the pointer calls return null.
    virtual unsigned HandleAllocate(unsigned size) {
        return HandleAllocateOperation(size, 0, nullptr);
    }
    virtual unsigned HandleAllocateAligned(unsigned size, MemoryAlignment alignment) {
        return HandleAllocateOperation(size, alignment, nullptr);
    }
    virtual unsigned HandleAllocateAnnotated(unsigned size, const MemoryAnnotation& annotation) {
        return HandleAllocateOperation(size, 0, &annotation);
    }
    virtual unsigned HandleAllocateAlignedAnnotated(unsigned size, MemoryAlignment alignment,
                                                    const MemoryAnnotation& annotation) {
        return HandleAllocateOperation(size, alignment, &annotation);
    }
    virtual unsigned HandleAllocateOperation(unsigned size, MemoryAlignment alignment,
                                             const MemoryAnnotation* annotation) = 0;
    virtual bool HandleDeallocate(unsigned handle) {
        return HandleDeallocateOperation(handle, nullptr);
    }
    virtual bool HandleDeallocateAnnotated(unsigned handle, const MemoryAnnotation& annotation) {
        return HandleDeallocateOperation(handle, &annotation);
    }
    virtual bool HandleDeallocateOperation(unsigned handle, const MemoryAnnotation* annotation) = 0;
    // As with MemoryReallocate, an alignment given at allocation is not carried over. The result
    // is a handle in its own right and must be checked against kMemoryNoHandle before it replaces
    // the old one.
    virtual unsigned HandleReallocate(unsigned handle, unsigned size) {
        return HandleReallocateOperation(handle, size, 0, nullptr);
    }
    virtual unsigned HandleReallocateAligned(unsigned handle, unsigned size,
                                             MemoryAlignment alignment) {
        return HandleReallocateOperation(handle, size, alignment, nullptr);
    }
    virtual unsigned HandleReallocateAnnotated(unsigned handle, unsigned size,
                                               const MemoryAnnotation& annotation) {
        return HandleReallocateOperation(handle, size, 0, &annotation);
    }
    virtual unsigned HandleReallocateAlignedAnnotated(unsigned handle, unsigned size,
                                                      MemoryAlignment alignment,
                                                      const MemoryAnnotation& annotation) {
        return HandleReallocateOperation(handle, size, alignment, &annotation);
    }
    virtual unsigned HandleReallocateOperation(unsigned handle, unsigned size,
                                               MemoryAlignment alignment,
                                               const MemoryAnnotation* annotation) = 0;
    virtual void* HandleLock(unsigned handle) = 0;
    virtual bool HandleUnlock(unsigned handle) = 0;
    virtual void* HandleGetPointer(unsigned handle) = 0;
    virtual unsigned HandleGetHandle(void* pointer) = 0;
    // Registration is per handle. The callback gets both the old and the new address, so that
    // pointers derived from the block can be rebased.
    virtual bool HandleRegisterMoveCallback(unsigned handle, MemoryMoveCallback callback) = 0;

    virtual bool IsMemoryOwner(const void* pointer) = 0;
    virtual MemoryPool* GetOwningMemoryPool(const void* pointer) = 0;
    virtual unsigned GetMemorySize(const void* pointer) = 0;
    // The result arrives through info, which may be left unwritten when the call returns false, as
    // in the bootstrap pool.
    virtual bool GetMemoryInformation(const void* pointer, MemoryInformation& info) = 0;
    virtual bool FindMemoryBlock(const MemoryCriteria& criteria, MemoryInformation& info) = 0;

    virtual unsigned GetSize() = 0;
    virtual bool SetSize(unsigned size) = 0;
    virtual unsigned GetMinimumSize() = 0;
    virtual bool SetMinimumSize(unsigned size) = 0;
    virtual unsigned GetMaximumSize() = 0;
    virtual bool SetMaximumSize(unsigned size) = 0;
    virtual unsigned GetGrowthSize() = 0;
    virtual bool SetGrowthSize(unsigned size) = 0;
    virtual unsigned GetTrimThresholdSize() = 0;
    virtual bool SetTrimThresholdSize(unsigned size) = 0;
    virtual unsigned GetTrimRemainderSize() = 0;
    virtual bool SetTrimRemainderSize(unsigned size) = 0;

    // The count bounds a loop over the indexed arena calls; a pool without arenas returns 0 and
    // such a loop does nothing.
    virtual unsigned GetArenaCount() = 0;
    virtual void* GetArenaPointer(unsigned index) = 0;
    virtual void* GetArenaFreePointer(unsigned index) = 0;
    virtual void* GetArenaEndPointer(unsigned index) = 0;
    virtual unsigned GetArenaSize(unsigned index) = 0;
    virtual bool AddArena(void* base, unsigned size, unsigned flags) = 0;
    virtual bool RemoveArena(unsigned index) = 0;

    // A pool need not keep these statistics. The bootstrap pool answers each of them, down to
    // GetLargestAvailableBlockSize, with kMemoryNotProvided, so compare with that marker before
    // adding or printing a value.
    virtual unsigned GetAllocatedCount() = 0;
    virtual unsigned GetDeallocatedCount() = 0;
    virtual unsigned GetNetAllocatedCount() = 0;
    virtual unsigned GetNetAllocatedCountHigh() = 0;
    virtual unsigned GetOrdinal() = 0;
    virtual unsigned GetAllocatedSize() = 0;
    virtual unsigned GetDeallocatedSize() = 0;
    virtual unsigned GetNetAllocatedSize() = 0;
    virtual unsigned GetNetAllocatedSizeHigh() = 0;
    virtual unsigned GetAllocatedOverheadSize() = 0;
    virtual unsigned GetDeallocatedOverheadSize() = 0;
    virtual unsigned GetNetAllocatedOverheadSize() = 0;
    virtual unsigned GetNetAllocatedOverheadSizeHigh() = 0;
    virtual unsigned GetFragmentationSize() = 0;
    virtual unsigned GetUnusedSize() = 0;
    virtual unsigned GetUnallocatedSize() = 0;
    virtual unsigned GetLargestAvailableBlockSize() = 0;

    virtual bool DisplayStatisticsShort(bool labels) = 0;
    virtual bool DisplayStatisticsLong(const char* title) = 0;
    virtual bool CheckPool() = 0;
    // The criteria and the user pointer accompany the callback, so one callback function can serve
    // several walks with different state.
    virtual bool WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                          void* user) = 0;
    virtual bool MonitorPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                             void* user) = 0;
    virtual bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* format) = 0;

    virtual const char* GetDefaultFormatSpecifier() const = 0;
    virtual bool SetDefaultFormatSpecifier(const char* specifier) = 0;
    virtual char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                                      const char* format) = 0;
    virtual char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                             const MemoryInformation& info) = 0;
};

// Not related to MemoryPool except through the common base: members with equal names are separate
// virtuals, and a pager cannot be passed where a pool is expected. It has no handles, annotations
// or alignment arguments.
class MemoryPager : public MemoryBaseAbstract {
public:
    virtual bool DefaultConfigure() = 0;
    virtual bool Clean() = 0;
    virtual bool Activate() = 0;
    virtual bool Deactivate() = 0;
    virtual bool Reset(bool full) = 0;
    virtual bool Trim() = 0;
    virtual void* AllocateExtend(void* end, unsigned size) = 0;
    virtual void* Allocate(unsigned size) = 0;
    // Unlike a pool's deallocation, this takes the size, so the user of a pager must remember how
    // much it obtained at each address.
    virtual bool Deallocate(void* pointer, unsigned size) = 0;
    virtual bool IsMemoryOwner(const void* pointer) = 0;
    virtual unsigned GetMemoryRunSize(const void* pointer, bool committed) = 0;

    virtual unsigned GetSize() = 0;
    virtual bool SetSize(unsigned size) = 0;
    virtual unsigned GetMinimumSize() = 0;
    virtual bool SetMinimumSize(unsigned size) = 0;
    virtual unsigned GetMaximumSize() = 0;
    virtual bool SetMaximumSize(unsigned size) = 0;
    virtual unsigned GetGrowthSize() = 0;
    virtual bool SetGrowthSize(unsigned size) = 0;
    virtual unsigned GetTrimThresholdSize() = 0;
    virtual bool SetTrimThresholdSize(unsigned size) = 0;
    virtual unsigned GetTrimRemainderSize() = 0;
    virtual bool SetTrimRemainderSize(unsigned size) = 0;
    // The page size exists on the pager alone; a pool has no counterpart and must ask its pager.
    virtual unsigned GetPageSize() = 0;
    virtual bool SetPageSize(unsigned size) = 0;

    virtual unsigned GetArenaCount() = 0;
    virtual void* GetArenaPointer(unsigned index) = 0;
    virtual void* GetArenaFreePointer(unsigned index) = 0;
    virtual void* GetArenaEndPointer(unsigned index) = 0;
    virtual unsigned GetArenaSize(unsigned index) = 0;
    virtual bool AddArena(void* base, unsigned size, unsigned flags) = 0;
    virtual bool RemoveArena(unsigned index) = 0;

    // The pager reports sizes only, with none of the allocation counts or overhead figures that a
    // pool has.
    virtual unsigned GetAllocatedSize() = 0;
    virtual unsigned GetDeallocatedSize() = 0;
    virtual unsigned GetNetAllocatedSize() = 0;
    virtual unsigned GetNetAllocatedSizeHigh() = 0;
    virtual unsigned GetFragmentationSize() = 0;
    virtual unsigned GetUnusedSize() = 0;
    virtual unsigned GetUnallocatedSize() = 0;
    virtual unsigned GetLargestAvailableBlockSize() = 0;

    virtual bool DisplayStatisticsShort(bool heading) = 0;
    virtual bool DisplayStatisticsLong(const char* title) = 0;
    virtual bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* format) = 0;
    virtual const char* GetDefaultFormatSpecifier() const = 0;
    virtual bool SetDefaultFormatSpecifier(const char* specifier) = 0;
    virtual char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                                      const char* format) = 0;
    virtual char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                             const MemoryInformation& info) = 0;
};

// The first pager of the master: the arena source of last resort before the runtime heap.
extern MemoryPager* g_pDefaultPager;

}  // namespace Memory

// Array new and delete on a pool that keep the elements, not the count in front, aligned.
void* operator new[](size_t size, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                     int cookie);
// The size already includes the compiler's count, and cookie must be the bytes that count really
// takes, or 0 if there is none. With alignment 16, cookie 4 and size 100, the offset is 12 and 112
// bytes are requested. The result is block + 12, the count fills 4 bytes, and the elements start
// at block + 16, which is aligned.
void* operator new[](size_t size, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                     int cookie, const Memory::MemoryAnnotation& annotation);
// An ordinary delete[] expression does not select this form; it is called by name, with the
// address of the first element and the same alignment and cookie as at allocation. It runs no
// destructors. The step back is the larger of the two values: 16 and 4 give 16, undoing the
// example above, while 4 and 8 give 8, because then no padding was added.
void operator delete[](void* elements, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                       int cookie);
// Finds the block in the same way, then hands the annotation to MemoryDeallocateAnnotated.
void operator delete[](void* elements, Memory::MemoryPool* pool, Memory::MemoryAlignment alignment,
                       int cookie, const Memory::MemoryAnnotation& annotation);
