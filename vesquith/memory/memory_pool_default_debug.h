// MemoryPoolDefaultDebug: the generic pool with the full debug policy set: fills, block
// trailers (sentinel, checksum, annotation record), a monitor, a trace of every operation,
// heap checks and block walks.
#pragma once

#include "memory/memory_pool_template.h"

namespace Memory {

struct __MemoryStringMemoryPoolDefaultDebug {
    static const char* Name() { return "MemoryPoolDefaultDebug"; }
};

class MemoryPoolDefaultDebug
    : public MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolDefaultDebug,
                                MemoryAllocatorGeneric, MemoryDebugFull> {
    using Base = MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolDefaultDebug,
                                    MemoryAllocatorGeneric, MemoryDebugFull>;

public:
    MemoryPoolDefaultDebug();
    ~MemoryPoolDefaultDebug() override;

    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolDefaultDebug; }
    bool SetFlags(unsigned flags) override;
    bool SetFlag(unsigned flags, bool on) override;

    void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                  const MemoryAnnotation* annotation) override;
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation) override;
    void* MemoryReallocateOperation(void* pointer, unsigned size, MemoryAlignment alignment,
                                    const MemoryAnnotation* annotation) override;
    void* HandleLock(unsigned handle) override;
    bool HandleUnlock(unsigned handle) override;
    bool Compact() override;

    bool GetMemoryInformation(const void* pointer, MemoryInformation& info) override;
    bool FindMemoryBlock(const MemoryCriteria& criteria, MemoryInformation& info) override;
    bool CheckPool() override;
    bool WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria, void* user) override;
    bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* specifier) override;
    bool SetDefaultFormatSpecifier(const char* specifier) override;

    // Where the parts behind the caller's n bytes lie (offsets from the caller's pointer);
    // kAbsent for a part whose flag is off. `end` is the first byte behind the trailer.
    static constexpr uint64_t kAbsent = ~uint64_t(0);
    struct Trailer {
        uint64_t sentinel = kAbsent, checksum = kAbsent, annotation = kAbsent, handle = kAbsent;
        uint64_t end = 0;
    };
    Trailer Layout(uint64_t size, unsigned annotationMask) const;
    Trailer LayoutOf(const char* pointer, unsigned size) const;  // reads the stored mask

private:
    using Generic = MemoryAllocatorGeneric;

    static uint32_t* HandleWordOf(const Generic& allocator, MemoryHeader8* block);
    char* Payload(MemoryHeader8* block) { return block->Bytes() + Allocator().m_granularity; }
    MemoryHeader8* HeaderOf(const void* pointer) {
        return MemoryHeader8::At(static_cast<const char*>(pointer) - Allocator().m_granularity);
    }

    void WriteTrailer(char* pointer, unsigned size, const Trailer& trailer,
                      const MemoryAnnotation* annotation, uint32_t handle);
    bool ChecksumMatches(const char* pointer, const Trailer& trailer) const;
    bool ReadAnnotation(const char* pointer, unsigned size, MemoryAnnotation& annotation) const;
    void FillFreeFragmentBelow(MemoryHeader8* block, MemoryAlignment alignment);
    void FillFreeRegion(MemoryHeader8* block);
    void Report(unsigned kind, void* pointer, unsigned size, MemoryAlignment alignment,
                const MemoryAnnotation* annotation);
    MemoryErrorResponse Corrupt(void* address, unsigned size, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Reports a damaged sentinel; answers the error callback's response, or 2 when intact.
    MemoryErrorResponse CheckSentinel(MemoryHeader8* block, bool testState);
    void ReleaseFilled(MemoryHeader8* block);

    // Heap checks and walks.
    friend MemoryDebugFull;
    friend class MemoryChecker;
    friend class MemoryWalker;
    template <typename>
    friend class MemoryCheckerFunctor;
    friend bool MemoryCheckHeaderBlock(MemoryPoolDefaultDebug& allocator, MemoryHeader8* header,
                                       bool* functorResult);
    // Whether the free block below (the header says there is one) and the block above lie
    // where they should; a break is reported. Answers `headerResult` when both are sound.
    bool CheckNeighbours(MemoryHeader8* block, bool headerResult);
    bool ScanFreeLists();
    bool InArenaWithEnd(MemoryHeader8* block);
    MemoryInformation RecordOf(MemoryHeader8* block);
    bool RefuseShapeChange(unsigned oldFlags, unsigned newFlags);
};

// The checks of one block: owner and place, and by its state the sentinel and checksum or the
// free fill and the free-cache entry. With `functorResult` (a walk's), failures clear it and
// the answer is whether the walk goes on.
bool MemoryCheckHeaderBlock(MemoryPoolDefaultDebug& allocator, MemoryHeader8* header,
                            bool* functorResult);

}  // namespace Memory
