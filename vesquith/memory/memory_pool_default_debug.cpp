// The debugging steps of "MemoryPoolDefaultDebug": trailers, fills, monitor, tracker, checks
// and walks over the generic allocator's blocks, through the pool's debug policies.
#include "memory/memory_pool_default_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Memory {

namespace {

// Keeps debug data behind the caller's bytes in the generic allocator's blocks. Layout works out
// where each part goes, WriteTrailer writes it, and the checks, handle calls and walks find it
// again through LayoutOf, from the requested size and the flags in force. Allocation and
// reallocation ask for the request plus its trailer, and released memory takes the free fill so
// that later writes to it show up. Block operations hold the allocator's lock while they change a
// block. Damage is reported through Corrupt, whose answer decides whether the operation or walk
// goes on.
constexpr unsigned kShapeFlags =
    kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate | kMemoryPoolCompactable;

// Gives 16 for 13 and leaves 16 as it is. The 64-bit type keeps sizes near the 32-bit limit from
// wrapping to a small offset.
uint64_t RoundUp4(uint64_t value) {
    return (value + 3) & ~uint64_t(3);
}

// Offset of the first byte in [from, from + count) that differs from `fill`, or -1.
int64_t FirstDifference(const unsigned char* from, uint64_t count, unsigned fill) {
    uint64_t i = 0;
    // Single bytes up to the first address divisible by four, so that the loop below reads aligned
    // words.
    while (i < count && (uintptr_t(from + i) & 3)) {
        if (from[i] != fill) return int64_t(i);
        ++i;
    }
    // Repeats the fill in all four bytes: 0xAB becomes 0xABABABAB. The fill must fit in one byte.
    const uint32_t pattern = fill * 0x01010101u;
    for (; i + 4 <= count; i += 4)
        if (MemoryReadWord(reinterpret_cast<const char*>(from + i)) != pattern) break;
    // Does two jobs: after a mismatching word it finds the exact byte within it, and otherwise it
    // covers the last one to three bytes that make no full word.
    for (; i < count; ++i)
        if (from[i] != fill) return int64_t(i);
    return -1;
}

}  // namespace

// The allocator has to find a block's handle word on its own, and in this pool that word lies
// behind a trailer of varying length, so it is given the function that knows the layout.
MemoryPoolDefaultDebug::MemoryPoolDefaultDebug() {
    Allocator().m_handleWordOf = &HandleWordOf;
}

// The allocator is taken down here, while the trailer layout can still be read.
MemoryPoolDefaultDebug::~MemoryPoolDefaultDebug() {
    Allocator().Destroy();
}

// Offsets count from the caller's pointer, and parts that are switched off stay kAbsent. The
// sentinel follows the last byte directly, so that even a one-byte overrun hits it; the other
// parts are aligned to four. For 13 bytes with 4-byte words the sentinel is at 13, the checksum at
// 20 and the annotation at 24.
MemoryPoolDefaultDebug::Trailer MemoryPoolDefaultDebug::Layout(uint64_t size,
                                                               unsigned annotationMask) const {
    Trailer t;
    uint64_t at = size;
    if (m_debug.m_sentinel.IsOn()) {
        t.sentinel = at;
        at += m_debug.m_sentinel.Bytes();
    }
    if (m_debug.m_checksum.IsOn()) {
        t.checksum = at = RoundUp4(at);
        at += m_debug.m_checksum.Bytes();
    }
    if (m_debug.m_annotator.IsOn()) {
        t.annotation = at = RoundUp4(at);
        at += MemoryAnnotator::RecordSize(annotationMask);
    }
    // The end is taken before the handle word is placed, so t.handle lies at or past t.end.
    t.end = at;
    if (Allocator().Compactable()) t.handle = RoundUp4(at);
    return t;
}

// Two passes, because the annotation's length depends on a mask stored in the annotation itself.
// Its start does not, so a layout with mask 0 finds the word, and the low 7 bits of that word then
// give the true end and handle offsets.
MemoryPoolDefaultDebug::Trailer MemoryPoolDefaultDebug::LayoutOf(const char* pointer,
                                                                 unsigned size) const {
    Trailer t = Layout(size, 0);
    if (t.annotation != kAbsent) t = Layout(size, MemoryReadWord(pointer + t.annotation) & 0x7F);
    return t;
}

// Called by the allocator without a pool object, so the pool is reached through m_self. The result
// has a meaning only while the allocator is compactable; otherwise the layout contains no handle
// word.
uint32_t* MemoryPoolDefaultDebug::HandleWordOf(const Generic& allocator, MemoryHeader8* block) {
    const auto& pool = *static_cast<const MemoryPoolDefaultDebug*>(allocator.m_self);
    const char* pointer = block->Bytes() + allocator.m_granularity;
    const Trailer t = pool.LayoutOf(pointer, allocator.RequestedSize(block));
    return reinterpret_cast<uint32_t*>(const_cast<char*>(pointer) + t.handle);
}

// The checksum covers the words from the caller's pointer up to the checksum word.
bool MemoryPoolDefaultDebug::ChecksumMatches(const char* pointer, const Trailer& t) const {
    // The sum starts at the caller's pointer, so t.checksum serves as both the word's offset and
    // the length covered.
    return m_debug.m_checksum.Matches(pointer + t.checksum, pointer, t.checksum);
}

// The layout must have been made for this size and this annotation's mask, or parts would overlap.
// The sentinel and the padding go in before the checksum, which covers both.
void MemoryPoolDefaultDebug::WriteTrailer(char* pointer, unsigned size, const Trailer& t,
                                          const MemoryAnnotation* annotation, uint32_t handle) {
    if (t.sentinel != kAbsent) m_debug.m_sentinel.Write(pointer + t.sentinel);
    if (t.checksum != kAbsent) {
        // With 13 bytes and a sentinel, 17 bytes are in use and the checksum sits at 20, so three
        // bytes are cleared. That way the sum does not depend on leftovers in the gap.
        const uint64_t covered = t.sentinel != kAbsent ? size + 4 : size;
        std::memset(pointer + covered, 0, t.checksum - covered);  // padding up to the word
        m_debug.m_checksum.Write(pointer + t.checksum, pointer, t.checksum);
    }
    if (t.annotation != kAbsent) m_debug.m_annotator.Write(pointer + t.annotation, annotation);
    if (t.handle != kAbsent) MemoryWriteWord(pointer + t.handle, handle);
}

bool MemoryPoolDefaultDebug::ReadAnnotation(const char* pointer, unsigned size,
                                            MemoryAnnotation& a) const {
    const Trailer t = LayoutOf(pointer, size);
    // Reset before the test, so the caller gets an empty annotation along with a false result.
    a = MemoryAnnotation(0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0xFFFFFFFFu);
    if (t.annotation == kAbsent) return false;
    return m_debug.m_annotator.Read(pointer + t.annotation, a);
}

// The user bytes of a free block that its links and footer leave alone.
void MemoryPoolDefaultDebug::FillFreeRegion(MemoryHeader8* block) {
    const unsigned granularity = Allocator().m_granularity;
    // A smaller block would make the unsigned length below wrap to a huge count.
    if (block->State() != MemoryHeader8::kStateFree || block->m_size < granularity + 12) return;
    // Skips the header, 8 bytes of links and the 4-byte footer. In a 64-byte block with
    // granularity 16 the fill starts at offset 24 and runs for 36 bytes, up to offset 60.
    m_debug.m_filler.FillFree(block->Bytes() + granularity + 8, block->m_size - granularity - 12);
}

// An aligned block can leave a fresh free fragment in front of it; it takes the free fill so
// that post-free checks hold. Fragments are smaller than the alignment plus the minimum gap.
void MemoryPoolDefaultDebug::FillFreeFragmentBelow(MemoryHeader8* block,
                                                   MemoryAlignment alignment) {
    if (!m_debug.m_filler.IsOn() || !alignment || !block->BelowFree()) return;
    MemoryHeader8* below = block->Below();
    if (below->m_size <= alignment + 2 * Allocator().m_minimumGap) FillFreeRegion(below);
}

// Returns the error callback's answer, or kMemoryErrorResponseNone when errors are filtered out.
// Callers that look at the answer treat only kMemoryErrorResponseContinue as leave to go on. A
// null address or a zero size is left out of the record's valid bits.
MemoryErrorResponse MemoryPoolDefaultDebug::Corrupt(void* address, unsigned size,
                                                    const char* format, ...) {
    Generic& a = Allocator();
    MemoryInformation info(1 | 0xE00 | (address ? unsigned(kMemoryInformationAddress) : 0u) |
                               (size ? unsigned(kMemoryInformationSize) : 0u),
                           address, size, a.m_granularity,
                           a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount,
                           a.m_objectId);
    if (!a.m_messager.Passes(kMemorySeverityError)) return kMemoryErrorResponseNone;
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return a.m_messager.DispatchMemoryError(kMemorySeverityError, kMemoryErrorReasonCorruption,
                                            info, 0, text);
}

// The answer kMemoryErrorResponseContinue stands for an intact sentinel, for sentinels being off,
// and for damage that the callback chose to pass over. With testState the block must also be in
// the allocated state.
MemoryErrorResponse MemoryPoolDefaultDebug::CheckSentinel(MemoryHeader8* block, bool testState) {
    if (!m_debug.m_sentinel.IsOn()) return kMemoryErrorResponseContinue;
    char* pointer = Payload(block);
    const unsigned size = Allocator().RequestedSize(block);
    const uint32_t word = MemoryReadWord(pointer + size);
    if (word == kMemorySentinelWord &&
        (!testState || block->State() == MemoryHeader8::kStateAllocated))
        return kMemoryErrorResponseContinue;
    return Corrupt(pointer, size, "Bad signature or sentinel 0x%08x detected in block 0x%08x.\n",
                   word, MemoryAddressWord(pointer + size));
}

// Unlike the chunky debug pool, this one hands the annotation to the monitor as well as to the
// tracker.
void MemoryPoolDefaultDebug::Report(unsigned kind, void* pointer, unsigned size,
                                    MemoryAlignment alignment, const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    if (!alignment) alignment = a.m_granularity;  // what the block got
    const unsigned ordinal = a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount;
    m_debug.m_monitor.Notify(kind, pointer, size, alignment, ordinal, a.m_objectId, annotation);
    m_debug.m_tracker.Track(a.m_messager, kind, pointer, size, alignment, ordinal, a.m_objectId,
                            annotation);
}

// ---- Block operations ------------------------------------------------------------------

void* MemoryPoolDefaultDebug::MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                      const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    MemoryLockHold hold(a.m_lock);
    // Laid out before there is a block, since the allocator must reserve t.end bytes while it
    // records only the caller's size. The mask is cut to the same 7 bits that LayoutOf reads back.
    const Trailer t = Layout(size, annotation ? annotation->m_valid & 0x7F : 0);
    MemoryHeader8* block = a.AllocateBlock(t.end, size, alignment, annotation);
    if (!block) return nullptr;
    char* pointer = Payload(block);
    m_debug.m_filler.FillNew(pointer, size);
    WriteTrailer(pointer, size, t, annotation, kMemoryNoHandle);
    // Has to come before the check below, which could otherwise take the fragment's old bytes for
    // a post-free write.
    FillFreeFragmentBelow(block, alignment);
    m_debug.m_checker.DoOnTheFlyArenaHeaderPoolCheck(block, *this);
    Report(1, pointer, size, alignment, annotation);
    return pointer;
}

// Fills a block that leaves the caller and gives it back; merges keep the fill (the free
// cache copies it over the seams it absorbs).
void MemoryPoolDefaultDebug::ReleaseFilled(MemoryHeader8* block) {
    const unsigned granularity = Allocator().m_granularity;
    // Covers the trailer as well as the caller's bytes. It must run before FreeBlock, which writes
    // its links and footer into the same memory.
    m_debug.m_filler.FillFree(block->Bytes() + granularity, block->m_size - granularity);
    Allocator().FreeBlock(block);
}

bool MemoryPoolDefaultDebug::MemoryDeallocateOperation(void* pointer,
                                                       const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    // Null has no header to look at, so the allocator decides the result.
    if (!pointer) return a.MemoryDeallocateOperation(pointer, annotation);
    MemoryHeader8* block;
    // Validates the pointer and yields its block; on failure nothing has been changed.
    if (!a.CheckBlock(pointer, 4, kMemoryErrorReasonDeallocate, annotation, block)) return false;
    MemoryLockHold hold(a.m_lock);
    const unsigned size = a.RequestedSize(block);
    m_debug.DoArenaHeaderDeallocationDebugOperations(4, block, pointer, size, a.m_granularity,
                                                     annotation, *this);
    // Recorded while block->m_size is still the size of this block, as merging on release can
    // change it.
    if (a.m_statistics.Updating()) a.m_statistics.RecordDeallocation(size, block->m_size);
    // The handle word lies in the trailer, so the handle must be given up before the fill wipes
    // it.
    if (a.Compactable()) a.ReleaseHandle(block, pointer);
    // The answer is ignored and the block is released in either case. After the fill the sentinel
    // would be gone.
    CheckSentinel(block, false);
    ReleaseFilled(block);
    return true;
}

void* MemoryPoolDefaultDebug::MemoryReallocateOperation(void* pointer, unsigned size,
                                                        MemoryAlignment alignment,
                                                        const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    if (!pointer) return a.MemoryReallocateOperation(pointer, size, alignment, annotation);
    MemoryHeader8* block;
    if (!a.CheckBlock(pointer, 2, kMemoryErrorReasonReallocate, annotation, block)) return nullptr;
    MemoryLockHold hold(a.m_lock);
    // Both sizes are noted now because shrinking in place changes the block, and the statistics
    // and the copy need the old values.
    const unsigned oldSize = a.RequestedSize(block);
    const unsigned oldBlockSize = block->m_size;
    // Read through the old layout, before the new trailer or the fill can overwrite it. The value
    // is carried over into the new trailer, so the caller's handle outlives the reallocation.
    const uint32_t handle =
        a.Compactable() ? MemoryReadWord(static_cast<char*>(pointer) +
                                         LayoutOf(static_cast<char*>(pointer), oldSize).handle)
                        : kMemoryNoHandle;
    m_debug.DoArenaHeaderDeallocationDebugOperations(6, block, pointer, oldSize, a.m_granularity,
                                                     annotation, *this);

    const Trailer t = Layout(size, annotation ? annotation->m_valid & 0x7F : 0);
    const uint64_t wanted = a.BlockSizeFor(t.end);
    // The block is kept when it has room for the new size with its trailer and already meets the
    // alignment, so a block can also grow into its own slack. A pointer at 0x1010 passes for
    // alignment 16, but for 32 the remainder is 16 and the block moves.
    const bool inPlace =
        wanted <= block->m_size && (alignment <= 1 || uintptr_t(pointer) % alignment == 0);
    MemoryHeader8* result = block;
    if (inPlace) {
        a.ShrinkInPlace(block, unsigned(wanted));
        if (m_debug.m_filler.IsOn() && block->Above()->State() == MemoryHeader8::kStateFree)
            FillFreeRegion(block->Above());  // the tail given back held the caller's bytes
        // Slack is everything behind the caller's bytes, trailer included: a 96-byte block with
        // granularity 16 and 40 requested bytes has 40. It follows the shrink because m_size may
        // have changed there, and it must be right for the trailer to be found again.
        block->SetSlack(block->m_size - a.m_granularity - size);
        // Counted as a release of the old block and an allocation of the new one, although the
        // address stays the same.
        if (a.m_statistics.Updating()) {
            a.m_statistics.RecordDeallocation(oldSize, oldBlockSize);
            a.m_statistics.RecordAllocation(size, block->m_size);
        }
    } else {
        result = a.AllocateBlock(t.end, size, alignment, annotation);
        // The old block has not been released at this point, so the caller's pointer still refers
        // to it after a failure.
        if (!result) return nullptr;
        // Copies the smaller of the two sizes: going from 100 to 40 bytes copies 40. The trailer
        // is not copied, since its offsets depend on the size.
        std::memcpy(Payload(result), pointer, oldSize < size ? oldSize : size);
        if (a.m_statistics.Updating()) a.m_statistics.RecordDeallocation(oldSize, oldBlockSize);
        // Only after the copy, because the fill destroys the old contents.
        ReleaseFilled(block);
        FillFreeFragmentBelow(result, alignment);
    }
    char* moved = Payload(result);
    // Only the bytes gained are filled: from 40 to 100 that is 60 bytes from offset 40. When the
    // block grew in place, this also covers the old trailer that now lies within the caller's
    // bytes.
    if (size > oldSize) m_debug.m_filler.FillNew(moved + oldSize, size - oldSize);
    WriteTrailer(moved, size, t, annotation, handle);
    // The low 24 bits of a handle are its index in the table: 0x05000012 gives entry 0x12. The
    // range test below keeps an index past the table from being written.
    const unsigned entry = handle & 0xFFFFFFu;
    // The entry must follow the block, or the handle would lead to the released address.
    if (a.Compactable() && entry < a.m_handleCapacity)
        a.m_handleTable[entry] = MemoryAddressWord(moved);
    m_debug.m_checker.DoOnTheFlyArenaHeaderPoolCheck(result, *this);
    Report(3, moved, size, alignment, annotation);
    return moved;
}

// The checksum is verified before locking, since the caller may write to the block afterwards. The
// pool's lock is held for this test only and is dropped before the allocator's own HandleLock.
void* MemoryPoolDefaultDebug::HandleLock(unsigned handle) {
    Generic& a = Allocator();
    if (m_debug.m_checksum.IsOn()) {
        MemoryLockHold hold(a.m_lock);
        const unsigned entry = handle & 0xFFFFFFu;
        // An entry of 0 is an unused one. Such handles, and those beyond the table, skip the test
        // and are left for the allocator to judge.
        if (entry < a.m_handleCapacity && a.m_handleTable[entry]) {
            char* pointer = reinterpret_cast<char*>(uintptr_t(a.m_handleTable[entry]));
            MemoryHeader8* block = HeaderOf(pointer);
            const Trailer t = LayoutOf(pointer, a.RequestedSize(block));
            // Only a movable block has a current checksum; one that is already locked may have
            // been written to. A mismatch refuses the lock unless the callback answered to
            // continue.
            if (block->Movable() && !ChecksumMatches(pointer, t) &&
                Corrupt(pointer, a.RequestedSize(block), "Bad checksum detected in block 0x%08x.\n",
                        MemoryAddressWord(pointer)) != kMemoryErrorResponseContinue)
                return nullptr;
        }
    }
    return a.HandleLock(handle);
}

bool MemoryPoolDefaultDebug::HandleUnlock(unsigned handle) {
    Generic& a = Allocator();
    // The unlock comes first, and when it fails no trailer is touched, as the handle may not lead
    // to a block.
    if (!a.HandleUnlock(handle)) return false;
    if (m_debug.m_checksum.IsOn()) {
        MemoryLockHold hold(a.m_lock);
        char* pointer = reinterpret_cast<char*>(uintptr_t(a.m_handleTable[handle & 0xFFFFFFu]));
        const Trailer t = LayoutOf(pointer, a.RequestedSize(HeaderOf(pointer)));
        // Takes in what the caller wrote while the handle was locked. The sentinel is not
        // rewritten, so an overrun from that time still shows in the sentinel check.
        m_debug.m_checksum.Write(pointer + t.checksum, pointer, t.checksum);
    }
    return true;
}

// ---- Flags -----------------------------------------------------------------------------

// Blocks move with their trailers; what they leave behind takes the free fill like freed
// memory: the free blocks and the arena tails given back to the arenas.
bool MemoryPoolDefaultDebug::Compact() {
    Generic& a = Allocator();
    // A copy of the arena items is needed, because compaction lowers m_used and the old value
    // tells how far stale bytes reach.
    std::vector<MemoryArenaItem> before;
    {
        MemoryLockHold hold(a.m_lock);
        before.assign(a.m_arenas, a.m_arenas + a.m_arenaCount);
    }
    const bool moved = a.Compact();
    if (!m_debug.m_filler.IsOn()) return moved;
    MemoryLockHold hold(a.m_lock);
    // Goes over all free blocks on the lists, not just those the move created; filling an already
    // filled one again does no harm.
    for (MemoryHeader8* list : a.m_lists)
        for (MemoryHeader8* block = list; block; block = MemoryHeader8::FromWord(block->Next()))
            FillFreeRegion(block);
    // Arenas are compared by position, so the loop stays within both the old and the new count.
    for (unsigned i = 0; i < a.m_arenaCount && i < before.size(); ++i) {
        const MemoryArenaItem& now = a.m_arenas[i];
        // A trimmed or released arena is not written.
        if (now.m_base != before[i].m_base || before[i].m_used > now.m_size ||
            now.m_used >= before[i].m_used)
            continue;
        // If an arena used 0x3000 bytes before and 0x2000 now, the 0x1000 bytes from offset 0x2000
        // are filled.
        m_debug.m_filler.FillFree(static_cast<char*>(now.m_base) + now.m_used,
                                  before[i].m_used - now.m_used);
    }
    return moved;
}

// The flags that shape a block's trailer stay as they are while blocks are out: the trailer
// of each block is found again from them.
bool MemoryPoolDefaultDebug::RefuseShapeChange(unsigned oldFlags, unsigned newFlags) {
    // The compactable flag counts as a shape flag because it adds the handle word. Fills do not
    // alter the layout, so they may change while blocks are out.
    if (!((oldFlags ^ newFlags) & kShapeFlags) || Allocator().m_statistics.m_netAllocatedCount == 0)
        return false;
    Allocator().m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
        "Attempted to change an option flag that can only be changed when deactivated.\n");
    return true;
}

bool MemoryPoolDefaultDebug::SetFlags(unsigned flags) {
    if (RefuseShapeChange(GetFlags(), flags)) return false;
    return Base::SetFlags(flags);
}

bool MemoryPoolDefaultDebug::SetFlag(unsigned flags, bool on) {
    const unsigned current = GetFlags();
    // Tests the set that would result, not the bits passed in: switching on a flag that is already
    // set changes nothing and is not refused.
    if (RefuseShapeChange(current, on ? current | flags : current & ~flags)) return false;
    return Base::SetFlag(flags, on);
}

// Null restores the library's default specifier.
bool MemoryPoolDefaultDebug::SetDefaultFormatSpecifier(const char* specifier) {
    return m_debug.m_formatter.SetDefaultFormatSpecifier(
        specifier ? specifier : g_memoryStringDefaultFormatSpecifier);
}

// ---- Checks ------------------------------------------------------------------------------

bool MemoryPoolDefaultDebug::InArenaWithEnd(MemoryHeader8* block) {
    Generic& a = Allocator();
    MemoryArenaItem* arena = a.ArenaContaining(block);
    if (!arena) return false;
    const char* base = static_cast<const char*>(arena->m_base);
    // A block that starts at the arena's used end is accepted without looking at its size. Others
    // must end within the arena: offset 0x100 with size 0x40 needs an m_size of at least 0x140.
    // The sum is 64 bits wide, so a damaged size cannot wrap round and pass.
    return block->Bytes() == base + arena->m_used ||
           uint64_t(block->Bytes() - base) + block->m_size <= arena->m_size;
}

// Tests one block, either within a walk or alone. With a functorResult, failures clear it and the
// return value says whether the walk goes on; with null there is no walk and a reported failure
// returns false. Ownership and bounds come first, because the later tests rely on the block's size
// and links.
bool MemoryCheckHeaderBlock(MemoryPoolDefaultDebug& allocator, MemoryHeader8* block,
                            bool* functorResult) {
    MemoryAllocatorGeneric& a = allocator.Allocator();
    char* pointer = allocator.Payload(block);
    // A damaged header can hold a size below the granularity, in which case 0 is used instead of a
    // size worked out from it.
    const unsigned size = block->m_size >= a.m_granularity ? a.RequestedSize(block) : 0;
    // A failure clears the walk's result; the walk goes on only when the answer was 2.
    auto fail = [&](MemoryErrorResponse response) {
        if (functorResult) *functorResult = false;
        return functorResult && response == kMemoryErrorResponseContinue;
    };
    if (!MemoryIndexMatches(block->Index(), a.m_objectIndex) || !allocator.InArenaWithEnd(block))
        return fail(allocator.Corrupt(
            pointer, size, "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
            MemoryAddressWord(pointer), a.m_name.Get()));
    if (block->State() == MemoryHeader8::kStateAllocated) {
        const MemoryErrorResponse sentinel = allocator.CheckSentinel(block, false);
        if (sentinel != kMemoryErrorResponseContinue) {
            // Within a walk a bad sentinel does not end the test, and the checksum is still looked
            // at. A single check stops here.
            if (functorResult)
                *functorResult = false;
            else
                return false;
        }
        if (allocator.m_debug.m_checksum.IsOn() && block->Movable() &&
            !allocator.ChecksumMatches(pointer, allocator.LayoutOf(pointer, size)))
            return fail(allocator.Corrupt(pointer, size, "Bad checksum detected in block 0x%08x.\n",
                                          MemoryAddressWord(pointer)));
        return true;
    }
    if (block->State() == MemoryHeader8::kStateFree) {
        const MemoryFillerOptional& filler = allocator.m_debug.m_filler;
        // The 12 bytes are the links in front and the footer at the end. The guard keeps the
        // unsigned subtraction from wrapping; at exactly 12 the range is empty and passes.
        if (filler.IsOn() && size >= 12) {
            const int64_t at = FirstDifference(reinterpret_cast<unsigned char*>(pointer + 8),
                                               size - 12, filler.FreeFill());
            if (at >= 0)
                return fail(allocator.Corrupt(
                    pointer, size,
                    "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                    MemoryAddressWord(pointer), size, int(at)));
        }
        // A free block that hangs on no list could never be handed out again, so it counts as
        // damage even when its fill is intact.
        if (!a.IsLinked(block))
            return fail(allocator.Corrupt(
                pointer, size,
                "Pool possibly corrupt, block 0x%08x, size 0x%x not found in cache.\n",
                MemoryAddressWord(pointer), block->m_size));
        return true;
    }
    return fail(allocator.Corrupt(pointer, size, "Bad checksum detected in block 0x%08x.\n",
                                  MemoryAddressWord(pointer)));
}

// The free block below (when the header says so) must end at the block, the block above must
// start a block or be the fence, both inside the pool's arenas.
bool MemoryPoolDefaultDebug::CheckNeighbours(MemoryHeader8* block, bool headerResult) {
    Generic& a = Allocator();
    MemoryHeader8* below = block->Below();
    MemoryHeader8* above = block->Above();
    MemoryHeader8* failing = nullptr;
    // The tests run from left to right, so the size of the block below is read only once its
    // address is known to lie in an arena. It must end exactly here: at 0x1000 with size 0x40 it
    // needs this block at 0x1040.
    if (!a.InArena(below) || below->Bytes() + below->m_size != block->Bytes() ||
        !InArenaWithEnd(below))
        failing = below;
    else if (!a.InArena(above) ||
             (above->State() != MemoryHeader8::kStateFence && !InArenaWithEnd(above)))
        failing = above;
    // With sound neighbours the result of the earlier header check is passed on, so a failure
    // found there is not lost.
    if (!failing) return headerResult;
    char* pointer = Payload(failing);
    // The size is read only when the failing block lies in an arena. Otherwise 0 is passed, which
    // leaves the size out of the record.
    const MemoryErrorResponse response =
        Corrupt(pointer, a.InArena(failing) ? failing->m_size : 0,
                "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
                MemoryAddressWord(pointer), a.m_name.Get());
    // A header failure stays a failure, whatever the callback answers here.
    return headerResult && response == kMemoryErrorResponseContinue;
}

// Reports each differing byte and never stops early, whatever the callback answers. It neither
// tests whether fills are on nor takes the lock, so both are up to the caller.
bool MemoryPoolDefaultDebug::ScanFreeLists() {
    Generic& a = Allocator();
    bool result = true;
    for (MemoryHeader8* list : a.m_lists)
        for (MemoryHeader8* block = list; block; block = MemoryHeader8::FromWord(block->Next())) {
            char* pointer = Payload(block);
            const unsigned size = a.RequestedSize(block);
            // No bytes are left between the links and the footer, and size - 12 would wrap.
            if (size < 12) continue;
            const unsigned char* bytes = reinterpret_cast<unsigned char*>(pointer + 8);
            for (unsigned i = 0; i < size - 12; ++i)
                if (bytes[i] != m_debug.m_filler.FreeFill()) {
                    result = false;
                    // The record points at the damaged byte itself. The offset in the text counts
                    // from the caller's pointer, hence the 8 added for the links.
                    Corrupt(pointer + 8 + i, size - 12 - i,
                            "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                            MemoryAddressWord(pointer), size, int(8 + i));
                }
        }
    return result;
}

// ---- Walks -------------------------------------------------------------------------------

MemoryInformation MemoryPoolDefaultDebug::RecordOf(MemoryHeader8* block) {
    Generic& a = Allocator();
    const bool allocated = block->State() == MemoryHeader8::kStateAllocated;
    char* pointer = Payload(block);
    const unsigned size = a.RequestedSize(block);
    // Walk records carry no ordinal: address, size, alignment and pool id are valid.
    MemoryInformation info((allocated ? 1 : 4) | 0xB80, pointer, size, a.m_granularity, 0,
                           a.m_objectId);
    // Free blocks are left out because their trailer has been overwritten by the fill or by later
    // use.
    if (allocated && m_debug.m_annotator.IsOn() && ReadAnnotation(pointer, size, info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    return info;
}

bool MemoryPoolDefaultDebug::CheckPool() {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryCheckerFunctor<MemoryPoolDefaultDebug> checker(*this);
    const bool walked =
        m_debug.m_walker.DoWalkArenaHeaderPool(checker, MemoryCriteria(), nullptr, *this);
    // A walk that ran to its end may still have met failures that the callback let pass, so the
    // functor's own result is needed too.
    return walked && checker.Result();
}

// The lock is held throughout, so the block list cannot change under the callback, and other
// threads wait until it is done.
bool MemoryPoolDefaultDebug::WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                                      void* user) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryCallbackFunctor functor(callback);
    return m_debug.m_walker.DoWalkArenaHeaderPool(functor, criteria, user, *this);
}

bool MemoryPoolDefaultDebug::DisplayMemoryInformation(const MemoryCriteria& criteria,
                                                      const char* specifier) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryDisplayerFunctor<MemoryPoolDefaultDebug> displayer(*this, specifier);
    return m_debug.m_walker.DoWalkArenaHeaderPool(displayer, criteria, nullptr, *this);
}

bool MemoryPoolDefaultDebug::FindMemoryBlock(const MemoryCriteria& criteria,
                                             MemoryInformation& info) {
    // Taken before the search starts and held until the record has been filled in. The chunky
    // debug pool's search takes no lock.
    MemoryLockHold hold(Allocator().m_lock);
    return m_debug.m_finder.FindMemoryBlock(info, [&](MemoryFinderFunctor& finder) {
        return m_debug.m_walker.DoWalkArenaHeaderPool(finder, criteria, nullptr, *this);
    });
}

bool MemoryPoolDefaultDebug::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    // The header is read only after the allocator has accepted the pointer; a foreign pointer has
    // none in front of it.
    if (!Allocator().GetMemoryInformation(pointer, info)) return false;
    MemoryHeader8* block = HeaderOf(pointer);
    // The annotation bit is set only when this pool's own trailer yields a record, and is cleared
    // in all other cases, whatever the allocator put there.
    if (m_debug.m_annotator.IsOn() && block->State() == MemoryHeader8::kStateAllocated &&
        ReadAnnotation(static_cast<const char*>(pointer), Allocator().RequestedSize(block),
                       info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    else
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

}  // namespace Memory
