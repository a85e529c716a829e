// The debug chunky pool: slot fills, trailers, on-the-fly and whole-pool slot checks, walks
// and the monitor, through the pool's debug policies.
#include "memory/memory_pool_chunky_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Memory {

namespace {

// The records of damage found by the checks: an allocated block with its alignment, the
// ordinal and the pool id; damage found when a handle is locked names the pool id only.
constexpr unsigned kCheckRecord =
    1 | kMemoryInformationAlignment | kMemoryInformationOrdinal | kMemoryInformationPoolID;
constexpr unsigned kLockRecord = 1 | kMemoryInformationPoolID;

// The printf attribute counts parameters from one, and a free function has no hidden this: the
// format is the fifth, its arguments start at the sixth.
MemoryErrorResponse Corrupt(MemoryAllocatorGeneric& a, unsigned record, void* address,
                            unsigned size, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// Reports damage and returns the error callback's answer. When errors are filtered out the answer
// is kMemoryErrorResponseNone, and since the callers go on only for kMemoryErrorResponseContinue,
// a silenced error still stops a walk or refuses a lock.
MemoryErrorResponse Corrupt(MemoryAllocatorGeneric& a, unsigned record, void* address,
                            unsigned size, const char* format, ...) {
    if (!a.m_messager.Passes(kMemorySeverityError)) return kMemoryErrorResponseNone;
    // A size of zero leaves the size out of the valid bits. The ordinal is the number of
    // operations so far: 10 allocations and 4 releases give 14.
    const MemoryInformation info(
        record | unsigned(kMemoryInformationAddress) |
            (size ? unsigned(kMemoryInformationSize) : 0u),
        address, size, a.m_granularity,
        a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount, a.m_objectId);
    // Longer texts are cut to 255 characters and the terminator.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return a.m_messager.DispatchMemoryError(kMemorySeverityError, kMemoryErrorReasonCorruption,
                                            info, 0, text);
}

}  // namespace

// Registered before the first allocation, so that every slot is sized with room for its trailer.
// The destructor clears the pointer again once the allocator is down.
MemoryPoolChunkyDebug::MemoryPoolChunkyDebug() {
    Chunky().m_trailer = this;
}

// Runs after the flags have changed. Slots freed while fills were off hold arbitrary bytes, which
// CheckFreeSlot would report as post-free writes, so switching fills on has to rewrite every free
// slot in every arena. The lock keeps slots from changing hands during the walk.
void MemoryPoolChunkyDebug::KeepFills(unsigned before) {
    const MemoryFillerOptional& filler = m_debug.m_filler;
    if (filler.GetFlags() == before) return;
    MemoryAllocatorChunky& chunky = Chunky();
    MemoryAllocatorGeneric& a = Allocator();
    MemoryLockHold hold(a.m_lock);
    // The value -1 stands for no fill, as it lies outside the range of a byte.
    chunky.m_freeFill = filler.IsOn() ? int(filler.FreeFill()) : -1;
    if (!filler.IsOn()) return;
    for (unsigned i = 0; i < a.m_arenaCount; ++i)
        chunky.WalkChunks(a.m_arenas[i], [&](MemoryChunk* chunk) {
            // Fills just the span that CheckFreeSlot tests later, the slot's RequestedSize.
            for (unsigned k = 0; k < chunk->m_count; ++k)
                if (!chunk->IsUsed(k))
                    filler.FillFree(chunk->Slot(k), chunky.RequestedSize(chunk, k));
            // Returning true keeps the walk going to the next chunk.
            return true;
        });
}

// The extra bytes a new slot needs behind the caller's bytes: the sentinel and checksum words that
// are on, then the annotation record. BytesOf must arrive at the same sum from the finished slot.
unsigned MemoryPoolChunkyDebug::BytesFor(const MemoryAnnotation* annotation) const {
    return WordBytes() + m_debug.m_annotator.BytesFor(annotation);
}

// Recovers the trailer size from the slot itself. With 20 requested bytes and 8 bytes of words,
// the annotation record is looked up at offset 28.
unsigned MemoryPoolChunkyDebug::BytesOf(const char* slot, unsigned requested) const {
    return WordBytes() + m_debug.m_annotator.BytesAt(slot + requested + WordBytes());
}

bool MemoryPoolChunkyDebug::ReadAnnotation(MemoryChunk* chunk, unsigned index,
                                           MemoryAnnotation& annotation) {
    // The trailer of a free slot no longer describes a block, so it is not read.
    if (!m_debug.m_annotator.IsOn() || !chunk->IsUsed(index)) return false;
    return m_debug.m_annotator.Read(
        chunk->Slot(index) + Chunky().RequestedSize(chunk, index) + WordBytes(), annotation);
}

bool MemoryPoolChunkyDebug::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    if (!Base::GetMemoryInformation(pointer, info)) return false;
    unsigned index;
    MemoryChunk* chunk = Chunky().Lookup(pointer, &index);
    // The base's annotation bit is not relied on: it is set or cleared by whether a record could
    // be read from the slot's trailer.
    if (chunk && ReadAnnotation(chunk, index, info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    else
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

// The flags that shape a slot stay as they are while blocks are out: each block's words are
// found again from them.
bool MemoryPoolChunkyDebug::RefuseShapeChange(unsigned newFlags) {
    // The exclusive or leaves the bits that differ: going from 0x3 to 0x1 leaves 0x2. Only a
    // difference within kTailFlags matters, and even that is allowed once no block is out, so
    // fills and other options may change at any time.
    if (!((GetFlags() ^ newFlags) & MemoryAllocatorChunky::kTailFlags) ||
        Allocator().m_statistics.m_netAllocatedCount == 0)
        return false;
    Allocator().m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
        "Attempted to change an option flag that can only be changed when deactivated.\n");
    return true;
}

// A refusal comes before anything is touched. The fill flags are noted before the base changes
// them, because KeepFills needs the old value to see whether free slots must be rewritten.
bool MemoryPoolChunkyDebug::SetFlags(unsigned flags) {
    if (RefuseShapeChange(flags)) return false;
    const unsigned fills = m_debug.m_filler.GetFlags();
    const bool result = Base::SetFlags(flags);
    KeepFills(fills);
    return result;
}

bool MemoryPoolChunkyDebug::SetFlag(unsigned flags, bool on) {
    const unsigned current = GetFlags();
    // The refusal test works on complete sets, so the set that would result is built first. False
    // can therefore mean a refusal as well as the base's own answer.
    if (RefuseShapeChange(on ? current | flags : current & ~flags)) return false;
    const unsigned fills = m_debug.m_filler.GetFlags();
    const bool touched = Base::SetFlag(flags, on);
    KeepFills(fills);
    return touched;
}

// ---- Trailer ---------------------------------------------------------------------------------

// The words from the block's first byte over the requested size and the sentinel.
uint32_t MemoryPoolChunkyDebug::ChecksumOf(MemoryChunk* chunk, unsigned index) const {
    // The span ends where the checksum word begins: 20 requested bytes and a 4-byte sentinel sum
    // 24 bytes, and the word itself sits at offset 24. The cast is needed only because Chunky() is
    // not const.
    const unsigned span =
        const_cast<MemoryPoolChunkyDebug*>(this)->Chunky().RequestedSize(chunk, index) +
        m_debug.m_sentinel.Bytes();
    return MemoryChecksum::Sum(chunk->Slot(index), span);
}

// The sentinel has to be written before the sum is taken, as the sum covers it. In the other order
// the first CheckChecksum would fail on an undamaged block.
void MemoryPoolChunkyDebug::WriteTrailer(MemoryChunk* chunk, unsigned index) {
    char* at = chunk->Slot(index) + Chunky().RequestedSize(chunk, index);
    if (m_debug.m_sentinel.IsOn()) {
        m_debug.m_sentinel.Write(at);
        at += m_debug.m_sentinel.Bytes();
    }
    if (m_debug.m_checksum.IsOn()) MemoryWriteWord(at, ChecksumOf(chunk, index));
}

// Returns true when sentinels are off. The response is written only on damage, so callers set a
// default first, or pass null when the answer does not matter.
bool MemoryPoolChunkyDebug::CheckSentinel(MemoryChunk* chunk, unsigned index,
                                          MemoryErrorResponse* response) {
    if (!m_debug.m_sentinel.IsOn()) return true;
    char* pointer = chunk->Slot(index);
    const unsigned size = Chunky().RequestedSize(chunk, index);
    const uint32_t word = MemoryReadWord(pointer + size);
    if (word == kMemorySentinelWord) return true;
    // The record names the block, while the text gives the address of the sentinel word behind it.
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
    const char* at = chunk->Slot(index) + size + m_debug.m_sentinel.Bytes();
    // The mark is kept in the last four bytes of the slot, past the trailer: in a 64-byte slot it
    // is the word at offset 60.
    const bool movable = *reinterpret_cast<uint32_t*>(chunk->Slot(index) + chunk->m_slotSize - 4) &
                         MemoryAllocatorChunky::kMovableMark;
    if (!m_debug.m_checksum.IsOn() || !movable || MemoryReadWord(at) == ChecksumOf(chunk, index))
        return true;
    const MemoryErrorResponse answer =
        Corrupt(Allocator(), record, chunk->Slot(index), size,
                "Bad checksum detected in block 0x%08x.\n", MemoryAddressWord(chunk->Slot(index)));
    if (response) *response = answer;
    return false;
}

// The checksum is tested before the lock is taken, because the caller may write to the block from
// then on and the old sum stops being valid. A mismatch returns null without locking, unless the
// callback answered to continue.
void* MemoryPoolChunkyDebug::HandleLock(unsigned handle) {
    if (m_debug.m_checksum.IsOn())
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

// The caller may have changed the bytes while the handle was locked, so the trailer is written
// anew once the unlock has succeeded. Without this the next lock or pool check would report a bad
// checksum.
bool MemoryPoolChunkyDebug::HandleUnlock(unsigned handle) {
    const bool result = Base::HandleUnlock(handle);
    if (m_debug.m_checksum.IsOn() && result)
        if (void* pointer = HandleGetPointer(handle)) {
            MemoryLockHold hold(Allocator().m_lock);
            unsigned index;
            if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index)) WriteTrailer(chunk, index);
        }
    return result;
}

// Tells the monitor and the tracker about one operation; the kind is 1 for an allocation and 4 for
// a release. An alignment of 0 is reported as the granularity.
void MemoryPoolChunkyDebug::Report(unsigned kind, void* pointer, unsigned size,
                                   MemoryAlignment alignment, const MemoryAnnotation* annotation) {
    MemoryAllocatorGeneric& a = Allocator();
    if (!alignment) alignment = a.m_granularity;
    const unsigned ordinal = a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount;
    // The monitor's records of chunk slots carry no annotation.
    m_debug.m_monitor.Notify(kind, pointer, size, alignment, ordinal, a.m_objectId, nullptr);
    m_debug.m_tracker.Track(a.m_messager, kind, pointer, size, alignment, ordinal, a.m_objectId,
                            annotation);
}

// The base picks the slot, then the fill, the trailer and the annotation go in, and only then may
// the on-the-fly check look at it. A pointer that lies in no chunk gets none of these, but is
// still checked and reported.
void* MemoryPoolChunkyDebug::MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                     const MemoryAnnotation* annotation) {
    void* pointer = Base::MemoryAllocateOperation(size, alignment, annotation);
    if (!pointer) return nullptr;
    unsigned index;
    if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index)) {
        // Uses the size the slot records instead of the argument, since the checks find the
        // trailer from that same value.
        m_debug.m_filler.FillNew(pointer, Chunky().RequestedSize(chunk, index));
        WriteTrailer(chunk, index);
        if (m_debug.m_annotator.IsOn())
            m_debug.m_annotator.Write(
                static_cast<char*>(pointer) + Chunky().RequestedSize(chunk, index) + WordBytes(),
                annotation);
    }
    m_debug.m_checker.DoOnTheFlyChunkyPoolCheck(pointer, *this);
    Report(1, pointer, size, alignment, annotation);
    return pointer;
}

// All checks and the report come before the base call, which releases the slot and may overwrite
// its sentinel, size and contents. A null pointer skips them and goes straight to the base.
bool MemoryPoolChunkyDebug::MemoryDeallocateOperation(void* pointer,
                                                      const MemoryAnnotation* annotation) {
    if (pointer) {
        unsigned index;
        if (MemoryChunk* chunk = Chunky().Lookup(pointer, &index))
            if (chunk->IsUsed(index)) CheckSentinel(chunk, index, nullptr);  // freed regardless
        m_debug.m_checker.DoOnTheFlyChunkyPoolCheck(pointer, *this);
        Report(4, pointer, GetMemorySize(pointer), 0, annotation);
    }
    // The chunky release fills the slot (m_freeFill).
    return Base::MemoryDeallocateOperation(pointer, annotation);
}

// ---- Checks -------------------------------------------------------------------------------

bool MemoryPoolChunkyDebug::CheckFreeSlot(MemoryChunk* chunk, unsigned index, bool every,
                                          MemoryErrorResponse* response) {
    // Without fills the contents of a free slot are arbitrary, so there is nothing to compare.
    if (!m_debug.m_filler.IsOn()) return true;
    const unsigned size = Chunky().RequestedSize(chunk, index);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(chunk->Slot(index));
    bool intact = true;
    for (unsigned i = 0; i < size; ++i) {
        if (bytes[i] == m_debug.m_filler.FreeFill()) continue;
        intact = false;
        // The record points at the damaged byte and counts what is left: damage at offset 5 of a
        // 32-byte slot gives the address of byte 5 and a size of 27. The text names the slot's
        // start, the full size and the offset.
        const MemoryErrorResponse answer =
            Corrupt(Allocator(), kCheckRecord, bytes + i, size - i,
                    "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                    MemoryAddressWord(bytes), size, int(i));
        // When every byte is reported, the last answer is the one that stays.
        if (response) *response = answer;
        if (!every) break;
    }
    return intact;
}

bool MemoryCheckChunkBlock(MemoryPoolChunkyDebug& allocator, MemoryChunk* chunk, void* slot,
                           bool& functorResult) {
    // The slot number comes from the distance to the chunk's first slot.
    const unsigned index = chunk->SlotAt(uint32_t(static_cast<char*>(slot) - chunk->Slot(0)));
    MemoryErrorResponse response = kMemoryErrorResponseNone;
    if (chunk->IsUsed(index)) {
        // A damaged sentinel fails the check but never ends the walk.
        if (!allocator.CheckSentinel(chunk, index, nullptr)) functorResult = false;
        // A true result here speaks for the checksum alone. With a damaged sentinel and a good
        // checksum the walk goes on, yet functorResult has already been cleared.
        if (allocator.CheckChecksum(chunk, index, &response, kCheckRecord)) return true;
    } else if (allocator.CheckFreeSlot(chunk, index, false, &response)) {
        return true;
    }
    functorResult = false;
    return response == kMemoryErrorResponseContinue;
}

// Visits only the chunks that hang on the size-class lists. The outcome is the reports; no result
// is kept, and with fills off CheckFreeSlot passes each slot unread.
void MemoryPoolChunkyDebug::ScanFreeSlots() {
    for (MemoryChunk* list : Chunky().m_bins)
        for (MemoryChunk* c = list; c; c = MemoryChunk::FromWord(c->m_next))
            for (unsigned k = 0; k < c->m_count; ++k)
                if (!c->IsUsed(k)) CheckFreeSlot(c, k, true, nullptr);
}

// ---- Walks ---------------------------------------------------------------------------------

MemoryInformation MemoryPoolChunkyDebug::RecordOf(MemoryChunk* chunk, unsigned index) {
    MemoryAllocatorGeneric& a = Allocator();
    MemoryInformation info((chunk->IsUsed(index) ? 1 : 4) | 0x1B80, chunk->Slot(index),
                           Chunky().RequestedSize(chunk, index), a.m_granularity, 0, a.m_objectId);
    // Drops the annotation bit for free slots and for blocks without a readable record, so that a
    // reader of the record does not use an empty annotation.
    if (!ReadAnnotation(chunk, index, info.m_annotation))
        info.m_flags &= ~kMemoryInformationAnnotation;
    return info;
}

bool MemoryPoolChunkyDebug::CheckPool() {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryChunkyCheckerFunctor<MemoryPoolChunkyDebug> checker(*this);
    const bool walked =
        m_debug.m_walker.DoWalkChunkyPool(checker, MemoryCriteria(), nullptr, *this);
    // Both parts are needed. A damaged sentinel clears the functor's result but lets the walk
    // finish, and a walk that was stopped early has not seen every slot.
    return walked && checker.Result();
}

// The callback runs with the pool's lock held, for the whole length of the walk.
bool MemoryPoolChunkyDebug::WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                                     void* user) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryCallbackFunctor functor(callback);
    return m_debug.m_walker.DoWalkChunkyPool(functor, criteria, user, *this);
}

bool MemoryPoolChunkyDebug::DisplayMemoryInformation(const MemoryCriteria& criteria,
                                                     const char* specifier) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryDisplayerFunctor<MemoryPoolChunkyDebug> displayer(*this, specifier);
    return m_debug.m_walker.DoWalkChunkyPool(displayer, criteria, nullptr, *this);
}

// Without the pool lock, as the chunky pool's search has always run.
bool MemoryPoolChunkyDebug::FindMemoryBlock(const MemoryCriteria& criteria,
                                            MemoryInformation& info) {
    // The finder supplies the functor and this pool supplies the walk, so the same search serves
    // differently laid out pools. The lambda holds references and is meant for use within this
    // call only.
    return m_debug.m_finder.FindMemoryBlock(info, [&](MemoryFinderFunctor& finder) {
        return m_debug.m_walker.DoWalkChunkyPool(finder, criteria, nullptr, *this);
    });
}

}  // namespace Memory
