// The debug chunky pool: slot fills, on-the-fly and whole-pool slot checks, walks and the
// monitor.
#include "memory/memory_pool_chunky_debug.h"
#include "memory/memory_annotation_record.h"
#include "memory/memory_debug_tracker.h"
#include "memory/memory_debug_visitors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Memory {

namespace {

constexpr unsigned kCheckLevels =
    kMemoryPoolLightChecking | kMemoryPoolModerateChecking | kMemoryPoolHeavyChecking;
constexpr unsigned kFillFlags = kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks;
constexpr uint32_t kSentinelWord = 0xEEEEEEEEu;

uint32_t ReadWord(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

// The records of damage found by the checks: an allocated block with its alignment, the
// ordinal and the pool id; damage found when a handle is locked names the pool id only.
constexpr unsigned kCheckRecord =
    1 | kMemoryInformationAlignment | kMemoryInformationOrdinal | kMemoryInformationPoolID;
constexpr unsigned kLockRecord = 1 | kMemoryInformationPoolID;

MemoryErrorResponse Corrupt(MemoryAllocatorGeneric& a, unsigned record, void* address,
                            unsigned size, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

MemoryErrorResponse Corrupt(MemoryAllocatorGeneric& a, unsigned record, void* address,
                            unsigned size, const char* format, ...) {
    if (!a.m_messager.Passes(kMemorySeverityError)) return kMemoryErrorResponseNone;
    const MemoryInformation info(
        record | unsigned(kMemoryInformationAddress) |
            (size ? unsigned(kMemoryInformationSize) : 0u),
        address, size, a.m_granularity,
        a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount, a.m_objectId);
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return a.m_messager.DispatchMemoryError(kMemorySeverityError, kMemoryErrorReasonCorruption,
                                            info, 0, text);
}

}  // namespace

MemoryPoolChunkyDebug::MemoryPoolChunkyDebug() {
    Chunky().m_trailer = this;
    m_formatter.SetDefaultFormatSpecifier(g_memoryStringDefaultFormatSpecifier);
}

// Free slots carry the free fill while fills are on, also those freed before they were.
void MemoryPoolChunkyDebug::KeepFills(unsigned flags) {
    const unsigned fills = flags & kFillFlags;
    if (fills == m_fillFlags) return;
    m_fillFlags = fills;
    MemoryAllocatorChunky& chunky = Chunky();
    MemoryAllocatorGeneric& a = Allocator();
    MemoryLockHold hold(a.m_lock);
    chunky.m_freeFill = fills ? int(FreeFill()) : -1;
    if (!fills) return;
    for (unsigned i = 0; i < a.m_arenaCount; ++i)
        chunky.WalkChunks(a.m_arenas[i], [&](MemoryChunk* chunk) {
            for (unsigned k = 0; k < chunk->m_count; ++k)
                if (!chunk->IsUsed(k))
                    std::memset(chunk->Slot(k), int(FreeFill()), chunky.RequestedSize(chunk, k));
            return true;
        });
}

void MemoryPoolChunkyDebug::KeepTrailer(unsigned flags) {
    m_sentinelFlags = flags & kMemoryPoolSentinels;
    m_checksumFlags = flags & kMemoryPoolChecksumBlocks;
    m_annotatorFlags = flags & kMemoryPoolAnnotate;
}

unsigned MemoryPoolChunkyDebug::BytesFor(const MemoryAnnotation* annotation) const {
    if (!m_annotatorFlags) return WordBytes();
    return WordBytes() + MemoryAnnotationRecordSize(annotation ? annotation->m_valid & 0x7F : 0);
}

unsigned MemoryPoolChunkyDebug::BytesOf(const char* slot, unsigned requested) const {
    if (!m_annotatorFlags) return WordBytes();
    return WordBytes() +
           MemoryAnnotationRecordSize(ReadWord(slot + requested + WordBytes()) & 0x7F);
}

bool MemoryPoolChunkyDebug::ReadAnnotation(MemoryChunk* chunk, unsigned index,
                                           MemoryAnnotation& annotation) {
    if (!m_annotatorFlags || !chunk->IsUsed(index)) return false;
    return MemoryReadAnnotationRecord(
        chunk->Slot(index) + Chunky().RequestedSize(chunk, index) + WordBytes(), annotation);
}

bool MemoryPoolChunkyDebug::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    if (!Base::GetMemoryInformation(pointer, info)) return false;
    unsigned index;
    MemoryChunk* chunk = Chunky().Lookup(pointer, &index);
    if (chunk && ReadAnnotation(chunk, index, info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    else
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

// The flags that shape a slot stay as they are while blocks are out: each block's words are
// found again from them.
bool MemoryPoolChunkyDebug::RefuseShapeChange(unsigned newFlags) {
    if (!((GetFlags() ^ newFlags) & MemoryAllocatorChunky::kTailFlags) ||
        Allocator().m_statistics.m_netAllocatedCount == 0)
        return false;
    Allocator().m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
        "Attempted to change an option flag that can only be changed when deactivated.\n");
    return true;
}

bool MemoryPoolChunkyDebug::SetFlags(unsigned flags) {
    if (RefuseShapeChange(flags)) return false;
    const bool result = Base::SetFlags(flags);
    KeepFills(flags);
    KeepTrailer(flags);
    m_trackerFlags = flags & kMemoryPoolTrackMemory;
    m_checkLevel = flags & kCheckLevels;
    return result;
}

bool MemoryPoolChunkyDebug::SetFlag(unsigned flags, bool on) {
    const unsigned current = GetFlags();
    const unsigned wanted = on ? current | flags : current & ~flags;
    if (RefuseShapeChange(wanted)) return false;
    bool touched = Base::SetFlag(flags, on);
    if (flags & kFillFlags) {
        KeepFills(wanted);
        touched = true;
    }
    if (flags & (kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate)) {
        KeepTrailer(wanted);
        touched = true;
    }
    if (flags & kMemoryPoolTrackMemory) {
        m_trackerFlags = wanted & kMemoryPoolTrackMemory;
        touched = true;
    }
    if (flags & kCheckLevels) {
        // One level at a time: setting replaces the level.
        m_checkLevel = on ? flags & kCheckLevels : m_checkLevel & ~flags;
        touched = true;
    }
    return touched;
}

// ---- Trailer ---------------------------------------------------------------------------------

// The words from the block's first byte over the requested size and the sentinel.
uint32_t MemoryPoolChunkyDebug::ChecksumOf(MemoryChunk* chunk, unsigned index) const {
    const unsigned span =
        const_cast<MemoryPoolChunkyDebug*>(this)->Chunky().RequestedSize(chunk, index) +
        (m_sentinelFlags ? 4 : 0);
    const char* bytes = chunk->Slot(index);
    uint32_t sum = 0;
    for (unsigned i = 0; i + 4 <= span; i += 4) sum += ReadWord(bytes + i);
    return sum;
}

void MemoryPoolChunkyDebug::WriteTrailer(MemoryChunk* chunk, unsigned index) {
    char* at = chunk->Slot(index) + Chunky().RequestedSize(chunk, index);
    if (m_sentinelFlags) {
        std::memcpy(at, &kSentinelWord, 4);
        at += 4;
    }
    if (m_checksumFlags) {
        const uint32_t sum = ChecksumOf(chunk, index);
        std::memcpy(at, &sum, 4);
    }
}

bool MemoryPoolChunkyDebug::CheckSentinel(MemoryChunk* chunk, unsigned index,
                                          MemoryErrorResponse* response) {
    if (!m_sentinelFlags) return true;
    char* pointer = chunk->Slot(index);
    const unsigned size = Chunky().RequestedSize(chunk, index);
    const uint32_t word = ReadWord(pointer + size);
    if (word == kSentinelWord) return true;
    const MemoryErrorResponse answer =
        Corrupt(Allocator(), kCheckRecord, pointer, size,
                "Bad signature or sentinel 0x%08x detected in block 0x%08x.\n", word,
                MemoryAddressWord(pointer + size));
    if (response) *response = answer;
    return false;
}

// Only blocks that may move (unlocked handle blocks) keep their checksum.
bool MemoryPoolChunkyDebug::CheckChecksum(MemoryChunk* chunk, unsigned index,
                                          MemoryErrorResponse* response, unsigned record) {
    const unsigned size = Chunky().RequestedSize(chunk, index);
    const char* at = chunk->Slot(index) + size + (m_sentinelFlags ? 4 : 0);
    const bool movable = *reinterpret_cast<uint32_t*>(chunk->Slot(index) + chunk->m_slotSize - 4) &
                         MemoryAllocatorChunky::kMovableMark;
    if (!m_checksumFlags || !movable || ReadWord(at) == ChecksumOf(chunk, index)) return true;
    const MemoryErrorResponse answer =
        Corrupt(Allocator(), record, chunk->Slot(index), size,
                "Bad checksum detected in block 0x%08x.\n", MemoryAddressWord(chunk->Slot(index)));
    if (response) *response = answer;
    return false;
}

void* MemoryPoolChunkyDebug::HandleLock(unsigned handle) {
    if (m_checksumFlags)
        if (void* pointer = HandleGetPointer(handle)) {
            unsigned index;
            MemoryChunk* chunk = Chunky().Lookup(pointer, &index);
            MemoryErrorResponse response = kMemoryErrorResponseNone;
            if (chunk && !CheckChecksum(chunk, index, &response, kLockRecord) &&
                response != kMemoryErrorResponseContinue)
                return nullptr;
        }
    return Base::HandleLock(handle);
}

bool MemoryPoolChunkyDebug::HandleUnlock(unsigned handle) {
    const bool result = Base::HandleUnlock(handle);
    if (m_checksumFlags && result)
        if (void* pointer = HandleGetPointer(handle)) {
            MemoryLockHold hold(Allocator().m_lock);
            unsigned index;
            if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index)) WriteTrailer(chunk, index);
        }
    return result;
}

void MemoryPoolChunkyDebug::Report(unsigned kind, void* pointer, unsigned size,
                                   MemoryAlignment alignment, const MemoryAnnotation* annotation) {
    MemoryAllocatorGeneric& a = Allocator();
    if (!alignment) alignment = a.m_granularity;
    const unsigned ordinal = a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount;
    if (m_monitorCallback &&
        m_monitorCriteria.IsMatch(kind, pointer, size, ordinal, a.m_objectId)) {
        const MemoryInformation info(kind | 0xF80, pointer, size, alignment, ordinal, a.m_objectId);
        m_monitorCallback(&info, &m_monitorCriteria, m_monitorUser);
    }
    if (m_trackerFlags)
        MemoryTrackOperation(a.m_messager, kind, pointer, size, alignment, ordinal, a.m_objectId,
                             annotation);
}

void* MemoryPoolChunkyDebug::MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                     const MemoryAnnotation* annotation) {
    void* pointer = Base::MemoryAllocateOperation(size, alignment, annotation);
    if (!pointer) return nullptr;
    unsigned index;
    if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index)) {
        if (m_fillFlags) std::memset(pointer, int(NewFill()), Chunky().RequestedSize(chunk, index));
        WriteTrailer(chunk, index);
        if (m_annotatorFlags)
            MemoryWriteAnnotationRecord(
                static_cast<char*>(pointer) + Chunky().RequestedSize(chunk, index) + WordBytes(),
                annotation);
    }
    OnTheFlyCheck(pointer);
    Report(1, pointer, size, alignment, annotation);
    return pointer;
}

bool MemoryPoolChunkyDebug::MemoryDeallocateOperation(void* pointer,
                                                      const MemoryAnnotation* annotation) {
    if (pointer) {
        unsigned index;
        if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index))
            if (chunk->IsUsed(index)) CheckSentinel(chunk, index, nullptr);  // freed regardless
        OnTheFlyCheck(pointer);
        Report(4, pointer, GetMemorySize(pointer), 0, annotation);
    }
    // The chunky release fills the slot (m_freeFill).
    return Base::MemoryDeallocateOperation(pointer, annotation);
}

// ---- Checks -------------------------------------------------------------------------------

bool MemoryPoolChunkyDebug::CheckFreeSlot(MemoryChunk* chunk, unsigned index, bool every,
                                          MemoryErrorResponse* response) {
    if (!m_fillFlags) return true;
    const unsigned size = Chunky().RequestedSize(chunk, index);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(chunk->Slot(index));
    bool intact = true;
    for (unsigned i = 0; i < size; ++i) {
        if (bytes[i] == FreeFill()) continue;
        intact = false;
        const MemoryErrorResponse answer =
            Corrupt(Allocator(), kCheckRecord, bytes + i, size - i,
                    "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                    MemoryAddressWord(bytes), size, int(i));
        if (response) *response = answer;
        if (!every) break;
    }
    return intact;
}

// One slot of a walk; a failure clears `functorResult`, and the walk goes on only when the
// error callback answers 2.
bool MemoryPoolChunkyDebug::MemoryCheckChunkBlock(MemoryChunk* chunk, unsigned index,
                                                  bool& functorResult) {
    MemoryErrorResponse response = kMemoryErrorResponseNone;
    if (chunk->IsUsed(index)) {
        // A damaged sentinel fails the check but never ends the walk.
        if (!CheckSentinel(chunk, index, nullptr)) functorResult = false;
        if (CheckChecksum(chunk, index, &response, kCheckRecord)) return true;
    } else if (CheckFreeSlot(chunk, index, false, &response)) {
        return true;
    }
    functorResult = false;
    return response == kMemoryErrorResponseContinue;
}

// The checks of the configured level; their results are not acted on.
void MemoryPoolChunkyDebug::OnTheFlyCheck(void* pointer) {
    if (!m_checkLevel) return;
    MemoryAllocatorGeneric& a = Allocator();
    if (m_checkLevel >= kMemoryPoolHeavyChecking) {
        MemoryLockHold hold(a.m_lock);
        MemoryChunkyCheckerFunctor<MemoryPoolChunkyDebug> checker(*this);
        DoWalkChunkyPool(checker, MemoryCriteria(), nullptr);
        return;
    }
    if (m_checkLevel >= kMemoryPoolModerateChecking) {
        MemoryLockHold hold(a.m_lock);
        for (MemoryChunk* list : Chunky().m_bins)
            for (MemoryChunk* c = list; c; c = MemoryChunk::FromWord(c->m_next))
                for (unsigned k = 0; k < c->m_count; ++k)
                    if (!c->IsUsed(k)) CheckFreeSlot(c, k, true, nullptr);
        return;
    }
    MemoryLockHold hold(a.m_lock);
    bool functorResult = true;
    unsigned index;
    if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index))
        MemoryCheckChunkBlock(chunk, index, functorResult);
}

// ---- Walks ---------------------------------------------------------------------------------

MemoryInformation MemoryPoolChunkyDebug::RecordOf(MemoryChunk* chunk, unsigned index) {
    MemoryAllocatorGeneric& a = Allocator();
    MemoryInformation info((chunk->IsUsed(index) ? 1 : 4) | 0x1B80, chunk->Slot(index),
                           Chunky().RequestedSize(chunk, index), a.m_granularity, 0, a.m_objectId);
    if (!ReadAnnotation(chunk, index, info.m_annotation))
        info.m_flags &= ~kMemoryInformationAnnotation;
    return info;
}

bool MemoryPoolChunkyDebug::Walk(const MemoryCriteria& criteria, Visit visit, void* user) {
    MemoryAllocatorGeneric& a = Allocator();
    bool stopped = false;
    for (unsigned i = 0; i < a.m_arenaCount && !stopped; ++i) {
        const bool intact = Chunky().WalkChunks(a.m_arenas[i], [&](MemoryChunk* chunk) {
            for (unsigned k = 0; k < chunk->m_count; ++k) {
                const MemoryInformation info = RecordOf(chunk, k);
                if ((criteria.m_bits == 0 || criteria.IsMatch(info)) && !visit(*this, info, user)) {
                    stopped = true;
                    return false;
                }
            }
            return true;
        });
        if (!intact) return false;
    }
    return !stopped;
}

bool MemoryPoolChunkyDebug::CheckPool() {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryChunkyCheckerFunctor<MemoryPoolChunkyDebug> checker(*this);
    const bool walked = DoWalkChunkyPool(checker, MemoryCriteria(), nullptr);
    return walked && checker.Result();
}

bool MemoryPoolChunkyDebug::WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                                     void* user) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryCallbackFunctor functor(callback);
    return DoWalkChunkyPool(functor, criteria, user);
}

bool MemoryPoolChunkyDebug::DisplayMemoryInformation(const MemoryCriteria& criteria,
                                                     const char* specifier) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryDisplayerFunctor<MemoryPoolChunkyDebug> displayer(*this, specifier);
    return DoWalkChunkyPool(displayer, criteria, nullptr);
}

bool MemoryPoolChunkyDebug::FindMemoryBlock(const MemoryCriteria& criteria,
                                            MemoryInformation& info) {
    MemoryFinderFunctor finder;
    DoWalkChunkyPool(finder, criteria, nullptr);
    info = finder.Found() ? finder.Block() : MemoryInformation();
    return finder.Found();
}

bool MemoryPoolChunkyDebug::MonitorPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                                        void* user) {
    m_monitorCallback = callback;
    m_monitorCriteria = criteria;
    m_monitorUser = user;
    return true;
}

}  // namespace Memory
