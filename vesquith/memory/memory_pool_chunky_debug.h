// MemoryPoolChunkyDebug: the chunky pool with fills of new and freed slots, checks of the
// slots on the fly and by CheckPool, block walks, searches, a monitor and the listing of
// outstanding blocks.
#pragma once

#include "memory/memory_debug_visitors.h"
#include "memory/memory_formatter.h"
#include "memory/memory_pool_chunky.h"

namespace Memory {

struct __MemoryStringMemoryPoolChunkyDebug {
    static const char* Name() { return "MemoryPoolChunkyDebug"; }
};

class MemoryPoolChunkyDebug : public MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunkyDebug>,
                              private MemoryChunkyTrailer {
    using Base = MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunkyDebug>;

public:
    MemoryPoolChunkyDebug();
    // Taken down here, while the slots' trailers can still be read.
    ~MemoryPoolChunkyDebug() override {
        Allocator().Destroy();
        Chunky().m_trailer = nullptr;
    }

    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolChunkyDebug; }
    unsigned GetFlags() const override {
        return Base::GetFlags() | m_fillFlags | m_sentinelFlags | m_checksumFlags |
               m_annotatorFlags | m_trackerFlags | m_checkLevel;
    }
    bool SetFlags(unsigned flags) override;
    bool IsFlag(unsigned flags) const override { return (GetFlags() & flags) == flags; }
    bool SetFlag(unsigned flags, bool on) override;

    void* MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                  const MemoryAnnotation* annotation) override;
    bool MemoryDeallocateOperation(void* pointer, const MemoryAnnotation* annotation) override;
    void* HandleLock(unsigned handle) override;
    bool HandleUnlock(unsigned handle) override;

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
    bool SetDefaultFormatSpecifier(const char* specifier) override {
        m_formatter.SetDefaultFormatSpecifier(specifier);
        return true;
    }
    char* FormatMemoryMessage(char* out, unsigned size, const MemoryInformation& info,
                              const char* specifier) override {
        return MemoryFormatter::FormatMemoryMessage(out, size, info, specifier);
    }
    char* FormatDefaultMemoryMessage(char* out, unsigned size,
                                     const MemoryInformation& info) override {
        return m_formatter.FormatDefaultMemoryMessage(out, size, info);
    }

private:
    // Answers whether the walk goes on.
    using Visit = bool (*)(MemoryPoolChunkyDebug&, const MemoryInformation&, void* user);

    unsigned FreeFill() const { return (m_fillFlags & kMemoryPoolZeroBlocks) ? 0x00 : 0xFE; }
    unsigned NewFill() const { return (m_fillFlags & kMemoryPoolZeroBlocks) ? 0x00 : 0xDB; }
    unsigned BytesFor(const MemoryAnnotation* annotation) const override;
    unsigned BytesOf(const char* slot, unsigned requested) const override;
    unsigned WordBytes() const { return (m_sentinelFlags ? 4 : 0) + (m_checksumFlags ? 4 : 0); }
    bool ReadAnnotation(MemoryChunk* chunk, unsigned index, MemoryAnnotation& annotation);
    void KeepFills(unsigned flags);
    // The sentinel and checksum words behind a block's requested bytes.
    void KeepTrailer(unsigned flags);
    bool RefuseShapeChange(unsigned newFlags);
    void WriteTrailer(MemoryChunk* chunk, unsigned index);
    uint32_t ChecksumOf(MemoryChunk* chunk, unsigned index) const;
    // Whether the word is intact; a damaged one is reported, the answer kept in `response`
    // (a damaged checksum with the valid bits `record`).
    bool CheckSentinel(MemoryChunk* chunk, unsigned index, MemoryErrorResponse* response);
    bool CheckChecksum(MemoryChunk* chunk, unsigned index, MemoryErrorResponse* response,
                       unsigned record);
    MemoryInformation RecordOf(MemoryChunk* chunk, unsigned index);
    bool Walk(const MemoryCriteria& criteria, Visit visit, void* user);
    // The walk of every block that hands each qualifying one to the functor's DoOperation.
    template <typename Functor>
    bool DoWalkChunkyPool(Functor& functor, const MemoryCriteria& criteria, void* user) {
        MemoryFunctorVisit<Functor> visit{functor, criteria, user};
        return Walk(criteria, MemoryVisitFunctor<MemoryPoolChunkyDebug, Functor>, &visit);
    }
    // The free-slot fill test; reports the first differing byte (or each, with `every`).
    bool CheckFreeSlot(MemoryChunk* chunk, unsigned index, bool every,
                       MemoryErrorResponse* response);
    template <typename>
    friend class MemoryChunkyCheckerFunctor;
    bool MemoryCheckChunkBlock(MemoryChunk* chunk, unsigned index, bool& functorResult);
    void OnTheFlyCheck(void* pointer);
    void Report(unsigned kind, void* pointer, unsigned size, MemoryAlignment alignment,
                const MemoryAnnotation* annotation);

    unsigned m_fillFlags = 0;
    unsigned m_sentinelFlags = 0;
    unsigned m_checksumFlags = 0;
    unsigned m_annotatorFlags = 0;
    unsigned m_trackerFlags = 0;
    unsigned m_checkLevel = 0;
    MemoryWalkCallback m_monitorCallback = nullptr;
    MemoryCriteria m_monitorCriteria;
    void* m_monitorUser = nullptr;
    MemoryFormatter m_formatter;
};

}  // namespace Memory
