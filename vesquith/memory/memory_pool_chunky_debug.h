// MemoryPoolChunkyDebug: the chunky pool with the full debug policy set: fills of new and
// freed slots, slot trailers, checks of the slots on the fly and by CheckPool, block walks,
// searches, a monitor and the listing of outstanding blocks.
#pragma once

#include "memory/memory_pool_chunky.h"

namespace Memory {

struct __MemoryStringMemoryPoolChunkyDebug {
    static const char* Name() { return "MemoryPoolChunkyDebug"; }
};

class MemoryPoolChunkyDebug
    : public MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunkyDebug, MemoryDebugFull>,
      private MemoryChunkyTrailer {
    using Base = MemoryPoolChunkyTemplate<__MemoryStringMemoryPoolChunkyDebug, MemoryDebugFull>;

public:
    MemoryPoolChunkyDebug();
    // Taken down here, while the slots' trailers can still be read.
    ~MemoryPoolChunkyDebug() override {
        Allocator().Destroy();
        Chunky().m_trailer = nullptr;
    }

    MemoryBaseAbstract* CreateInstance() override { return new MemoryPoolChunkyDebug; }
    bool SetFlags(unsigned flags) override;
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
    bool DisplayMemoryInformation(const MemoryCriteria& criteria, const char* specifier) override;

private:
    unsigned BytesFor(const MemoryAnnotation* annotation) const override;
    unsigned BytesOf(const char* slot, unsigned requested) const override;
    unsigned WordBytes() const { return m_debug.m_sentinel.Bytes() + m_debug.m_checksum.Bytes(); }
    bool ReadAnnotation(MemoryChunk* chunk, unsigned index, MemoryAnnotation& annotation);
    // Free slots carry the free fill while fills are on, also those freed before they were:
    // brings them in line once the fill flags have changed from `before`.
    void KeepFills(unsigned before);
    bool RefuseShapeChange(unsigned newFlags);
    void WriteTrailer(MemoryChunk* chunk, unsigned index);
    uint32_t ChecksumOf(MemoryChunk* chunk, unsigned index) const;
    // Whether the word is intact; a damaged one is reported, the answer kept in `response`
    // (a damaged checksum with the valid bits `record`).
    bool CheckSentinel(MemoryChunk* chunk, unsigned index, MemoryErrorResponse* response);
    bool CheckChecksum(MemoryChunk* chunk, unsigned index, MemoryErrorResponse* response,
                       unsigned record);
    void Report(unsigned kind, void* pointer, unsigned size, MemoryAlignment alignment,
                const MemoryAnnotation* annotation);

    // Heap checks and walks.
    friend class MemoryChecker;
    friend class MemoryWalker;
    friend bool MemoryCheckChunkBlock(MemoryPoolChunkyDebug& allocator, MemoryChunk* chunk,
                                      void* slot, bool& functorResult);
    MemoryInformation RecordOf(MemoryChunk* chunk, unsigned index);
    // The free-slot fill test; reports the first differing byte (or each, with `every`).
    bool CheckFreeSlot(MemoryChunk* chunk, unsigned index, bool every,
                       MemoryErrorResponse* response);
    // Every free slot of the chunks on the size-class lists, each differing byte reported.
    void ScanFreeSlots();
};

// The checks of one slot of `chunk`: an allocated one's sentinel and checksum, a free one's
// fill. A failure clears `functorResult`, and the answer is whether a walk goes on (only
// when the error callback answered 2).
bool MemoryCheckChunkBlock(MemoryPoolChunkyDebug& allocator, MemoryChunk* chunk, void* slot,
                           bool& functorResult);

}  // namespace Memory
