// The debugging steps of "MemoryPoolDefaultDebug": trailers, fills, monitor, tracker, checks
// and walks over the generic allocator's blocks.
#include "memory/memory_pool_default_debug.h"
#include "memory/memory_annotation_record.h"
#include "memory/memory_debug_tracker.h"
#include "memory/memory_debug_visitors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Memory {

namespace {

constexpr uint32_t kSentinelWord = 0xEEEEEEEEu;
constexpr unsigned kShapeFlags =
    kMemoryPoolSentinels | kMemoryPoolChecksumBlocks | kMemoryPoolAnnotate | kMemoryPoolCompactable;
constexpr unsigned kCheckLevels =
    kMemoryPoolLightChecking | kMemoryPoolModerateChecking | kMemoryPoolHeavyChecking;
constexpr unsigned kDebugFlags = kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks |
                                 kMemoryPoolChecksumBlocks | kMemoryPoolSentinels |
                                 kMemoryPoolAnnotate | kMemoryPoolTrackMemory | kCheckLevels;

uint64_t RoundUp4(uint64_t value) {
    return (value + 3) & ~uint64_t(3);
}

uint32_t ReadWord(const char* at) {
    uint32_t word;
    std::memcpy(&word, at, 4);
    return word;
}

void WriteWord(char* at, uint32_t word) {
    std::memcpy(at, &word, 4);
}

// Offset of the first byte in [from, from + count) that differs from `fill`, or -1.
int64_t FirstDifference(const unsigned char* from, uint64_t count, unsigned fill) {
    uint64_t i = 0;
    while (i < count && (uintptr_t(from + i) & 3)) {
        if (from[i] != fill) return int64_t(i);
        ++i;
    }
    const uint32_t pattern = fill * 0x01010101u;
    for (; i + 4 <= count; i += 4)
        if (ReadWord(reinterpret_cast<const char*>(from + i)) != pattern) break;
    for (; i < count; ++i)
        if (from[i] != fill) return int64_t(i);
    return -1;
}

}  // namespace

MemoryPoolDefaultDebug::MemoryPoolDefaultDebug() {
    Allocator().m_handleWordOf = &HandleWordOf;
}

// The allocator is taken down here, while the trailer layout can still be read.
MemoryPoolDefaultDebug::~MemoryPoolDefaultDebug() {
    Allocator().Destroy();
}

unsigned MemoryPoolDefaultDebug::AnnotationRecordSize(unsigned mask) {
    return MemoryAnnotationRecordSize(mask);
}

MemoryPoolDefaultDebug::Trailer MemoryPoolDefaultDebug::Layout(uint64_t size,
                                                               unsigned annotationMask) const {
    Trailer t;
    uint64_t at = size;
    if (m_sentinelFlags) {
        t.sentinel = at;
        at += 4;
    }
    if (m_checksumFlags) {
        t.checksum = at = RoundUp4(at);
        at += 4;
    }
    if (m_annotatorFlags) {
        t.annotation = at = RoundUp4(at);
        at += AnnotationRecordSize(annotationMask);
    }
    t.end = at;
    if (Allocator().Compactable()) t.handle = RoundUp4(at);
    return t;
}

MemoryPoolDefaultDebug::Trailer MemoryPoolDefaultDebug::LayoutOf(const char* pointer,
                                                                 unsigned size) const {
    Trailer t = Layout(size, 0);
    if (t.annotation != kAbsent) t = Layout(size, ReadWord(pointer + t.annotation) & 0x7F);
    return t;
}

uint32_t* MemoryPoolDefaultDebug::HandleWordOf(const Generic& allocator, MemoryHeader8* block) {
    const auto& pool = *static_cast<const MemoryPoolDefaultDebug*>(allocator.m_self);
    const char* pointer = block->Bytes() + allocator.m_granularity;
    const Trailer t = pool.LayoutOf(pointer, allocator.RequestedSize(block));
    return reinterpret_cast<uint32_t*>(const_cast<char*>(pointer) + t.handle);
}

uint32_t MemoryPoolDefaultDebug::Sum(const char* pointer, uint64_t bytes) {
    uint32_t sum = 0;
    for (uint64_t i = 0; i + 4 <= bytes; i += 4) sum += ReadWord(pointer + i);
    return sum;
}

void MemoryPoolDefaultDebug::WriteTrailer(char* pointer, unsigned size, const Trailer& t,
                                          const MemoryAnnotation* annotation, uint32_t handle) {
    if (t.sentinel != kAbsent) WriteWord(pointer + t.sentinel, kSentinelWord);
    if (t.checksum != kAbsent) {
        const uint64_t covered = t.sentinel != kAbsent ? size + 4 : size;
        std::memset(pointer + covered, 0, t.checksum - covered);  // padding up to the word
        WriteWord(pointer + t.checksum, Sum(pointer, t.checksum));
    }
    if (t.annotation != kAbsent) MemoryWriteAnnotationRecord(pointer + t.annotation, annotation);
    if (t.handle != kAbsent) WriteWord(pointer + t.handle, handle);
}

bool MemoryPoolDefaultDebug::ReadAnnotation(const char* pointer, unsigned size,
                                            MemoryAnnotation& a) const {
    const Trailer t = LayoutOf(pointer, size);
    a = MemoryAnnotation(0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, 0xFFFFFFFFu);
    if (t.annotation == kAbsent) return false;
    return MemoryReadAnnotationRecord(pointer + t.annotation, a);
}

// The user bytes of a free block that its links and footer leave alone.
void MemoryPoolDefaultDebug::FillFreeRegion(MemoryHeader8* block) {
    const unsigned granularity = Allocator().m_granularity;
    if (block->State() != MemoryHeader8::kStateFree || block->m_size < granularity + 12) return;
    std::memset(block->Bytes() + granularity + 8, int(FreeFill()),
                block->m_size - granularity - 12);
}

// An aligned block can leave a fresh free fragment in front of it; it takes the free fill so
// that post-free checks hold. Fragments are smaller than the alignment plus the minimum gap.
void MemoryPoolDefaultDebug::FillFreeFragmentBelow(MemoryHeader8* block,
                                                   MemoryAlignment alignment) {
    if (!m_fillFlags || !alignment || !block->BelowFree()) return;
    MemoryHeader8* below = block->Below();
    if (below->m_size <= alignment + 2 * Allocator().m_minimumGap) FillFreeRegion(below);
}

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

MemoryErrorResponse MemoryPoolDefaultDebug::CheckSentinel(MemoryHeader8* block, bool testState) {
    if (!m_sentinelFlags) return kMemoryErrorResponseContinue;
    char* pointer = Payload(block);
    const unsigned size = Allocator().RequestedSize(block);
    const uint32_t word = ReadWord(pointer + size);
    if (word == kSentinelWord && (!testState || block->State() == MemoryHeader8::kStateAllocated))
        return kMemoryErrorResponseContinue;
    return Corrupt(pointer, size, "Bad signature or sentinel 0x%08x detected in block 0x%08x.\n",
                   word, MemoryAddressWord(pointer + size));
}

void MemoryPoolDefaultDebug::Report(unsigned kind, void* pointer, unsigned size,
                                    MemoryAlignment alignment, const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    if (!alignment) alignment = a.m_granularity;  // what the block got
    const unsigned ordinal = a.m_statistics.m_allocatedCount + a.m_statistics.m_deallocatedCount;
    if (m_monitorCallback &&
        (annotation
             ? m_monitorCriteria.IsMatch(kind, pointer, size, ordinal, a.m_objectId, *annotation)
             : m_monitorCriteria.IsMatch(kind, pointer, size, ordinal, a.m_objectId))) {
        MemoryInformation info(kind | 0xF80, pointer, size, alignment, ordinal, a.m_objectId);
        if (annotation) {
            info.m_flags |= kMemoryInformationAnnotation;
            info.m_annotation = *annotation;
        }
        m_monitorCallback(&info, &m_monitorCriteria, m_monitorUser);
    }
    if (m_trackerFlags)
        MemoryTrackOperation(a.m_messager, kind, pointer, size, alignment, ordinal, a.m_objectId,
                             annotation);
}

// ---- Block operations ------------------------------------------------------------------

void* MemoryPoolDefaultDebug::MemoryAllocateOperation(unsigned size, MemoryAlignment alignment,
                                                      const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    MemoryLockHold hold(a.m_lock);
    const Trailer t = Layout(size, annotation ? annotation->m_valid & 0x7F : 0);
    MemoryHeader8* block = a.AllocateBlock(t.end, size, alignment, annotation);
    if (!block) return nullptr;
    char* pointer = Payload(block);
    if (m_fillFlags) std::memset(pointer, int(NewFill()), size);
    WriteTrailer(pointer, size, t, annotation, kMemoryNoHandle);
    FillFreeFragmentBelow(block, alignment);
    DoOnTheFlyArenaHeaderPoolCheck(block);
    Report(1, pointer, size, alignment, annotation);
    return pointer;
}

// Fills a block that leaves the caller and gives it back; merges keep the fill (the free
// cache copies it over the seams it absorbs).
void MemoryPoolDefaultDebug::ReleaseFilled(MemoryHeader8* block) {
    const unsigned granularity = Allocator().m_granularity;
    if (m_fillFlags)
        std::memset(block->Bytes() + granularity, int(FreeFill()), block->m_size - granularity);
    Allocator().FreeBlock(block);
}

bool MemoryPoolDefaultDebug::MemoryDeallocateOperation(void* pointer,
                                                       const MemoryAnnotation* annotation) {
    Generic& a = Allocator();
    if (!pointer) return a.MemoryDeallocateOperation(pointer, annotation);
    MemoryHeader8* block;
    if (!a.CheckBlock(pointer, 4, kMemoryErrorReasonDeallocate, annotation, block)) return false;
    MemoryLockHold hold(a.m_lock);
    const unsigned size = a.RequestedSize(block);
    CheckSentinel(block, true);
    Report(4, pointer, size, a.m_granularity, annotation);
    DoOnTheFlyArenaHeaderPoolCheck(block);
    if (a.m_statistics.Updating()) a.m_statistics.RecordDeallocation(size, block->m_size);
    if (a.Compactable()) a.ReleaseHandle(block, pointer);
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
    const unsigned oldSize = a.RequestedSize(block);
    const unsigned oldBlockSize = block->m_size;
    const uint32_t handle = a.Compactable()
                                ? ReadWord(static_cast<char*>(pointer) +
                                           LayoutOf(static_cast<char*>(pointer), oldSize).handle)
                                : kMemoryNoHandle;
    CheckSentinel(block, true);
    Report(6, pointer, oldSize, a.m_granularity, annotation);
    DoOnTheFlyArenaHeaderPoolCheck(block);

    const Trailer t = Layout(size, annotation ? annotation->m_valid & 0x7F : 0);
    const uint64_t wanted = a.BlockSizeFor(t.end);
    const bool inPlace =
        wanted <= block->m_size && (alignment <= 1 || uintptr_t(pointer) % alignment == 0);
    MemoryHeader8* result = block;
    if (inPlace) {
        a.ShrinkInPlace(block, unsigned(wanted));
        if (m_fillFlags && block->Above()->State() == MemoryHeader8::kStateFree)
            FillFreeRegion(block->Above());  // the tail given back held the caller's bytes
        block->SetSlack(block->m_size - a.m_granularity - size);
        if (a.m_statistics.Updating()) {
            a.m_statistics.RecordDeallocation(oldSize, oldBlockSize);
            a.m_statistics.RecordAllocation(size, block->m_size);
        }
    } else {
        result = a.AllocateBlock(t.end, size, alignment, annotation);
        if (!result) return nullptr;
        std::memcpy(Payload(result), pointer, oldSize < size ? oldSize : size);
        if (a.m_statistics.Updating()) a.m_statistics.RecordDeallocation(oldSize, oldBlockSize);
        ReleaseFilled(block);
        FillFreeFragmentBelow(result, alignment);
    }
    char* moved = Payload(result);
    if (m_fillFlags && size > oldSize) std::memset(moved + oldSize, int(NewFill()), size - oldSize);
    WriteTrailer(moved, size, t, annotation, handle);
    const unsigned entry = handle & 0xFFFFFFu;
    if (a.Compactable() && entry < a.m_handleCapacity)
        a.m_handleTable[entry] = MemoryAddressWord(moved);
    DoOnTheFlyArenaHeaderPoolCheck(result);
    Report(3, moved, size, alignment, annotation);
    return moved;
}

void* MemoryPoolDefaultDebug::HandleLock(unsigned handle) {
    Generic& a = Allocator();
    if (m_checksumFlags) {
        MemoryLockHold hold(a.m_lock);
        const unsigned entry = handle & 0xFFFFFFu;
        if (entry < a.m_handleCapacity && a.m_handleTable[entry]) {
            char* pointer = reinterpret_cast<char*>(uintptr_t(a.m_handleTable[entry]));
            MemoryHeader8* block = HeaderOf(pointer);
            const Trailer t = LayoutOf(pointer, a.RequestedSize(block));
            if (block->Movable() && ReadWord(pointer + t.checksum) != Sum(pointer, t.checksum) &&
                Corrupt(pointer, a.RequestedSize(block), "Bad checksum detected in block 0x%08x.\n",
                        MemoryAddressWord(pointer)) != kMemoryErrorResponseContinue)
                return nullptr;
        }
    }
    return a.HandleLock(handle);
}

bool MemoryPoolDefaultDebug::HandleUnlock(unsigned handle) {
    Generic& a = Allocator();
    if (!a.HandleUnlock(handle)) return false;
    if (m_checksumFlags) {
        MemoryLockHold hold(a.m_lock);
        char* pointer = reinterpret_cast<char*>(uintptr_t(a.m_handleTable[handle & 0xFFFFFFu]));
        const Trailer t = LayoutOf(pointer, a.RequestedSize(HeaderOf(pointer)));
        WriteWord(pointer + t.checksum, Sum(pointer, t.checksum));
    }
    return true;
}

// ---- Flags -----------------------------------------------------------------------------

// Blocks move with their trailers; what they leave behind takes the free fill like freed
// memory: the free blocks and the arena tails given back to the arenas.
bool MemoryPoolDefaultDebug::Compact() {
    Generic& a = Allocator();
    std::vector<MemoryArenaItem> before;
    {
        MemoryLockHold hold(a.m_lock);
        before.assign(a.m_arenas, a.m_arenas + a.m_arenaCount);
    }
    const bool moved = a.Compact();
    if (!m_fillFlags) return moved;
    MemoryLockHold hold(a.m_lock);
    for (MemoryHeader8* list : a.m_lists)
        for (MemoryHeader8* block = list; block; block = MemoryHeader8::FromWord(block->Next()))
            FillFreeRegion(block);
    for (unsigned i = 0; i < a.m_arenaCount && i < before.size(); ++i) {
        const MemoryArenaItem& now = a.m_arenas[i];
        // A trimmed or released arena is not written.
        if (now.m_base != before[i].m_base || before[i].m_used > now.m_size ||
            now.m_used >= before[i].m_used)
            continue;
        std::memset(static_cast<char*>(now.m_base) + now.m_used, int(FreeFill()),
                    before[i].m_used - now.m_used);
    }
    return moved;
}

unsigned MemoryPoolDefaultDebug::GetFlags() const {
    return Allocator().GetFlags() | m_fillFlags | m_annotatorFlags | m_sentinelFlags |
           m_checksumFlags | m_trackerFlags | m_checkLevel;
}

// The flags that shape a block's trailer stay as they are while blocks are out: the trailer
// of each block is found again from them.
bool MemoryPoolDefaultDebug::RefuseShapeChange(unsigned oldFlags, unsigned newFlags) {
    if (!((oldFlags ^ newFlags) & kShapeFlags) || Allocator().m_statistics.m_netAllocatedCount == 0)
        return false;
    Allocator().m_messager.DispatchFormatMemoryError(
        kMemorySeverityError, kMemoryErrorReasonNotDeactivated, g_emptyMemoryInformation, 0,
        "Attempted to change an option flag that can only be changed when deactivated.\n");
    return true;
}

bool MemoryPoolDefaultDebug::SetFlags(unsigned flags) {
    if (RefuseShapeChange(GetFlags(), flags)) return false;
    Allocator().SetFlags(flags);
    m_fillFlags = flags & (kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks);
    m_annotatorFlags = flags & kMemoryPoolAnnotate;
    m_sentinelFlags = flags & kMemoryPoolSentinels;
    m_checksumFlags = flags & kMemoryPoolChecksumBlocks;
    m_trackerFlags = flags & kMemoryPoolTrackMemory;
    m_checkLevel = flags & kCheckLevels;
    return true;
}

bool MemoryPoolDefaultDebug::SetFlag(unsigned flags, bool on) {
    const unsigned current = GetFlags();
    if (RefuseShapeChange(current, on ? current | flags : current & ~flags)) return false;
    bool touched = Allocator().SetFlag(flags, on);
    auto own = [&](unsigned& word, unsigned kept) {
        if (!(flags & kept)) return;
        word = on ? word | (flags & kept) : word & ~(flags & kept);
        touched = true;
    };
    own(m_fillFlags, kMemoryPoolZeroBlocks | kMemoryPoolFillBlocks);
    own(m_annotatorFlags, kMemoryPoolAnnotate);
    own(m_sentinelFlags, kMemoryPoolSentinels);
    own(m_checksumFlags, kMemoryPoolChecksumBlocks);
    own(m_trackerFlags, kMemoryPoolTrackMemory);
    if (flags & kCheckLevels) {
        m_checkLevel = on ? flags & kCheckLevels : m_checkLevel & ~flags;
        touched = true;
    }
    return touched;
}

bool MemoryPoolDefaultDebug::MonitorPool(MemoryWalkCallback callback,
                                         const MemoryCriteria& criteria, void* user) {
    m_monitorCallback = callback;
    m_monitorCriteria = criteria;
    m_monitorUser = user;
    return true;
}

bool MemoryPoolDefaultDebug::SetDefaultFormatSpecifier(const char* specifier) {
    m_formatter.SetDefaultFormatSpecifier(specifier ? specifier
                                                    : g_memoryStringDefaultFormatSpecifier);
    return true;
}

// ---- Checks ------------------------------------------------------------------------------

bool MemoryPoolDefaultDebug::InArenaWithEnd(MemoryHeader8* block) {
    Generic& a = Allocator();
    MemoryArenaItem* arena = a.ArenaContaining(block);
    if (!arena) return false;
    const char* base = static_cast<const char*>(arena->m_base);
    return block->Bytes() == base + arena->m_used ||
           uint64_t(block->Bytes() - base) + block->m_size <= arena->m_size;
}

bool MemoryPoolDefaultDebug::MemoryCheckHeaderBlock(MemoryHeader8* block, bool* functorResult) {
    Generic& a = Allocator();
    char* pointer = Payload(block);
    const unsigned size = block->m_size >= a.m_granularity ? a.RequestedSize(block) : 0;
    // A failure clears the walk's result; the walk goes on only when the answer was 2.
    auto fail = [&](MemoryErrorResponse response) {
        if (functorResult) *functorResult = false;
        return functorResult && response == kMemoryErrorResponseContinue;
    };
    if (!MemoryIndexMatches(block->Index(), a.m_objectIndex) || !InArenaWithEnd(block))
        return fail(Corrupt(pointer, size,
                            "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
                            MemoryAddressWord(pointer), a.m_name.Get()));
    if (block->State() == MemoryHeader8::kStateAllocated) {
        const MemoryErrorResponse sentinel = CheckSentinel(block, false);
        if (sentinel != kMemoryErrorResponseContinue) {
            if (functorResult)
                *functorResult = false;
            else
                return false;
        }
        if (m_checksumFlags && block->Movable()) {
            const Trailer t = LayoutOf(pointer, size);
            if (ReadWord(pointer + t.checksum) != Sum(pointer, t.checksum))
                return fail(Corrupt(pointer, size, "Bad checksum detected in block 0x%08x.\n",
                                    MemoryAddressWord(pointer)));
        }
        return true;
    }
    if (block->State() == MemoryHeader8::kStateFree) {
        if (m_fillFlags && size >= 12) {
            const int64_t at = FirstDifference(reinterpret_cast<unsigned char*>(pointer + 8),
                                               size - 12, FreeFill());
            if (at >= 0)
                return fail(
                    Corrupt(pointer, size,
                            "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                            MemoryAddressWord(pointer), size, int(at)));
        }
        if (!a.IsLinked(block))
            return fail(
                Corrupt(pointer, size,
                        "Pool possibly corrupt, block 0x%08x, size 0x%x not found in cache.\n",
                        MemoryAddressWord(pointer), block->m_size));
        return true;
    }
    return fail(Corrupt(pointer, size, "Bad checksum detected in block 0x%08x.\n",
                        MemoryAddressWord(pointer)));
}

// The free block below (when the header says so) must end at the block, the block above must
// start a block or be the fence, both inside the pool's arenas.
bool MemoryPoolDefaultDebug::CheckNeighbours(MemoryHeader8* block, bool headerResult) {
    Generic& a = Allocator();
    MemoryHeader8* below = block->Below();
    MemoryHeader8* above = block->Above();
    MemoryHeader8* failing = nullptr;
    if (!a.InArena(below) || below->Bytes() + below->m_size != block->Bytes() ||
        !InArenaWithEnd(below))
        failing = below;
    else if (!a.InArena(above) ||
             (above->State() != MemoryHeader8::kStateFence && !InArenaWithEnd(above)))
        failing = above;
    if (!failing) return headerResult;
    char* pointer = Payload(failing);
    const MemoryErrorResponse response =
        Corrupt(pointer, a.InArena(failing) ? failing->m_size : 0,
                "Pool possibly corrupt, block 0x%08x, doesn't belong to pool %s.\n",
                MemoryAddressWord(pointer), a.m_name.Get());
    return headerResult && response == kMemoryErrorResponseContinue;
}

bool MemoryPoolDefaultDebug::ScanFreeLists() {
    Generic& a = Allocator();
    bool result = true;
    for (MemoryHeader8* list : a.m_lists)
        for (MemoryHeader8* block = list; block; block = MemoryHeader8::FromWord(block->Next())) {
            char* pointer = Payload(block);
            const unsigned size = a.RequestedSize(block);
            if (size < 12) continue;
            const unsigned char* bytes = reinterpret_cast<unsigned char*>(pointer + 8);
            for (unsigned i = 0; i < size - 12; ++i)
                if (bytes[i] != FreeFill()) {
                    result = false;
                    Corrupt(pointer + 8 + i, size - 12 - i,
                            "Post-free write detected in block 0x%08x size %d at offset %d.\n",
                            MemoryAddressWord(pointer), size, int(8 + i));
                }
        }
    return result;
}

bool MemoryPoolDefaultDebug::HeavyCheck(bool& functorResult) {
    MemoryCheckerFunctor<MemoryPoolDefaultDebug> checker(*this);
    const bool walked = DoWalkArenaHeaderPool(checker, MemoryCriteria(), nullptr);
    functorResult = checker.Result();
    return walked;
}

bool MemoryPoolDefaultDebug::DoOnTheFlyArenaHeaderPoolCheck(MemoryHeader8* block) {
    if (m_checkLevel < kMemoryPoolLightChecking) return true;
    bool result = MemoryCheckHeaderBlock(block, nullptr);
    if (block->BelowFree()) {
        const bool neighbours = CheckNeighbours(block, result);
        if (!neighbours) return false;
    }
    if (m_checkLevel >= kMemoryPoolModerateChecking && m_fillFlags && !ScanFreeLists())
        result = false;
    if (m_checkLevel >= kMemoryPoolHeavyChecking) {
        bool functorResult;
        if (!HeavyCheck(functorResult) || !functorResult) result = false;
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
    if (allocated && m_annotatorFlags && ReadAnnotation(pointer, size, info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    return info;
}

bool MemoryPoolDefaultDebug::Walk(const MemoryCriteria& criteria, Visit visit, void* user) {
    Generic& a = Allocator();
    for (unsigned i = 0; i < a.m_arenaCount; ++i) {
        const MemoryArenaItem& arena = a.m_arenas[i];
        char* base = static_cast<char*>(arena.m_base);
        char* limit = base + arena.m_used;
        char* at = base;
        char* last = nullptr;
        while (at < limit) {
            MemoryHeader8* block = MemoryHeader8::At(at);
            if (block->State() == MemoryHeader8::kStateFence) break;
            const MemoryInformation info = RecordOf(block);
            if ((criteria.m_bits == 0 || criteria.IsMatch(info)) && !visit(*this, info, user))
                return false;
            if (block->m_size == 0 || at + block->m_size <= at) break;
            last = at;
            at += block->m_size;
        }
        const bool onFence = at < base + arena.m_size &&
                             MemoryHeader8::At(at)->State() == MemoryHeader8::kStateFence;
        if (at != limit && !onFence) {
            const unsigned size = at < limit ? MemoryHeader8::At(at)->m_size : 0;
            if (Corrupt(at, size,
                        "Pool possibly corrupt, block 0x%08x, arena end 0x%08x, last block "
                        "0x%08x.\n",
                        MemoryAddressWord(at), MemoryAddressWord(limit),
                        MemoryAddressWord(last)) != kMemoryErrorResponseContinue)
                return false;
        }
    }
    return true;
}

bool MemoryPoolDefaultDebug::CheckPool() {
    MemoryLockHold hold(Allocator().m_lock);
    bool functorResult;
    const bool walked = HeavyCheck(functorResult);
    return walked && functorResult;
}

bool MemoryPoolDefaultDebug::WalkPool(MemoryWalkCallback callback, const MemoryCriteria& criteria,
                                      void* user) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryCallbackFunctor functor(callback);
    return DoWalkArenaHeaderPool(functor, criteria, user);
}

bool MemoryPoolDefaultDebug::DisplayMemoryInformation(const MemoryCriteria& criteria,
                                                      const char* specifier) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryDisplayerFunctor<MemoryPoolDefaultDebug> displayer(*this, specifier);
    return DoWalkArenaHeaderPool(displayer, criteria, nullptr);
}

bool MemoryPoolDefaultDebug::FindMemoryBlock(const MemoryCriteria& criteria,
                                             MemoryInformation& info) {
    MemoryLockHold hold(Allocator().m_lock);
    MemoryFinderFunctor finder;
    DoWalkArenaHeaderPool(finder, criteria, nullptr);
    info = finder.Found() ? finder.Block() : MemoryInformation();
    return finder.Found();
}

bool MemoryPoolDefaultDebug::GetMemoryInformation(const void* pointer, MemoryInformation& info) {
    if (!Allocator().GetMemoryInformation(pointer, info)) return false;
    MemoryHeader8* block = HeaderOf(pointer);
    if (m_annotatorFlags && block->State() == MemoryHeader8::kStateAllocated &&
        ReadAnnotation(static_cast<const char*>(pointer), Allocator().RequestedSize(block),
                       info.m_annotation))
        info.m_flags |= kMemoryInformationAnnotation;
    else
        info.m_flags &= ~kMemoryInformationAnnotation;
    return true;
}

}  // namespace Memory
