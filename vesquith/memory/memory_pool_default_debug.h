// MemoryPoolDefaultDebug: the generic pool with fills, block trailers (sentinel, checksum,
// annotation record), a monitor, a trace of every operation, heap checks and block walks.
#pragma once

#include "memory/memory_debug_visitors.h"
#include "memory/memory_pool_template.h"

namespace Memory {

struct __MemoryStringMemoryPoolDefaultDebug {
    static const char* Name() { return "MemoryPoolDefaultDebug"; }
};

class MemoryPoolDefaultDebug
    : public MemoryPoolTemplate<MemoryPool, __MemoryStringMemoryPoolDefaultDebug,
                                MemoryAllocatorGeneric> {
public:
    MemoryPoolDefaultDebug();
    ~MemoryPoolDefaultDebug() override;

    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolDefaultDebug; }
    unsigned GetFlags() const override;
    bool SetFlags(unsigned flags) override;
    bool IsFlag(unsigned flags) const override { return (GetFlags() & flags) == flags; }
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
    bool MonitorPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                     void* user) override;
    bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* specifier) override;
    const char* GetDefaultFormatSpecifier() const override {
        return m_formatter.GetDefaultFormatSpecifier();
    }
    bool SetDefaultFormatSpecifier(const char* specifier) override;
    char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                              const char* specifier) override {
        return MemoryFormatter::FormatMemoryMessage(out, size, info, specifier);
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) override {
        return m_formatter.FormatDefaultMemoryMessage(out, size, info);
    }

    // Where the parts behind the caller's n bytes lie (offsets from the caller's pointer);
    // kAbsent for a part whose flag is off. `end` is the first byte behind the trailer.
    static constexpr uint64_t kAbsent = ~uint64_t(0);
    struct Trailer {
        uint64_t sentinel = kAbsent, checksum = kAbsent, annotation = kAbsent, handle = kAbsent;
        uint64_t end = 0;
    };
    Trailer Layout(uint64_t size, unsigned annotationMask) const;
    Trailer LayoutOf(const char* pointer, unsigned size) const;  // reads the stored mask
    static unsigned AnnotationRecordSize(unsigned mask);

private:
    using Generic = MemoryAllocatorGeneric;
    using Visit = bool (*)(MemoryPoolDefaultDebug&, const MemoryInformation&, void*);

    static uint32_t* HandleWordOf(const Generic& allocator, MemoryHeader8* block);
    unsigned FreeFill() const { return (m_fillFlags & kMemoryPoolZeroBlocks) ? 0x00 : 0xFE; }
    unsigned NewFill() const { return (m_fillFlags & kMemoryPoolZeroBlocks) ? 0x00 : 0xDB; }
    char* Payload(MemoryHeader8* block) { return block->Bytes() + Allocator().m_granularity; }
    MemoryHeader8* HeaderOf(const void* pointer) {
        return MemoryHeader8::At(static_cast<const char*>(pointer) - Allocator().m_granularity);
    }

    void WriteTrailer(char* pointer, unsigned size, const Trailer& trailer,
                      const MemoryAnnotation* annotation, uint32_t handle);
    static uint32_t Sum(const char* pointer, uint64_t bytes);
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

    // Heap checks. With `functorResult`, failures clear it and answer whether the walk goes on.
    template <typename>
    friend class MemoryCheckerFunctor;
    bool MemoryCheckHeaderBlock(MemoryHeader8* block, bool* functorResult);
    bool CheckNeighbours(MemoryHeader8* block, bool headerResult);
    bool ScanFreeLists();
    // The checks of the check level on a block just allocated or about to be freed.
    bool DoOnTheFlyArenaHeaderPoolCheck(MemoryHeader8* block);
    bool InArenaWithEnd(MemoryHeader8* block);
    MemoryInformation RecordOf(MemoryHeader8* block);
    bool Walk(const MemoryCriteria& criteria, Visit visit, void* user);
    // The walk of every block that hands each qualifying one to the functor's DoOperation.
    template <typename Functor>
    bool DoWalkArenaHeaderPool(Functor& functor, const MemoryCriteria& criteria, void* user) {
        MemoryFunctorVisit<Functor> visit{functor, criteria, user};
        return Walk(criteria, MemoryVisitFunctor<MemoryPoolDefaultDebug, Functor>, &visit);
    }
    bool HeavyCheck(bool& functorResult);
    bool RefuseShapeChange(unsigned oldFlags, unsigned newFlags);

    unsigned m_fillFlags = 0;
    unsigned m_annotatorFlags = 0;
    unsigned m_sentinelFlags = 0;
    unsigned m_checksumFlags = 0;
    MemoryWalkCallback m_monitorCallback = nullptr;
    MemoryCriteria m_monitorCriteria;
    void* m_monitorUser = nullptr;
    unsigned m_trackerFlags = 0;
    unsigned m_checkLevel = 0;
    MemoryFormatter m_formatter;
};

}  // namespace Memory
