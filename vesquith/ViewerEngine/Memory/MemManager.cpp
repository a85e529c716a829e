// The engine memory manager: set-up and teardown of the system and media-cache pools,
// allocation entries, summaries, the error callback and the allocation dump.
#include "Memory/MemManager.h"

#include <kiv/clib.h>
#include <kiv/io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Fp/FwBaseAssert.h"
#include "Fp/FwMemAllocator.h"
#include "Fp/FwString.h"
#include "memory/memory_master.h"
#include "memory/memory_pool_template.h"

// Builds a small pool hierarchy over one block of low memory and sends FwMem's traffic into its
// root. The constructor creates the library objects, takes the heap, turns it into the system pool
// with the media-cache pool as child, and then starts FwMem; the destructor undoes this in
// reverse. Afterwards the static callbacks reach the system pool through the singleton pointer,
// while direct callers name their pool. The reports read the same pools, either as totals or by
// walking their blocks. This table supplies id, name and size by id; size 0 for the system pool
// reflects that its arena sets its extent.
const MemManager::PoolDefinition MemManager::kPoolDefinitions[4] = {
    {0, "", 0},
    {1, "SystemPool", 0},
    {3, "UiPool", 0x80000},
    {4, "MediaCachePool", 0x4000000},
};

// FwMem receives this table in the constructor, which ties its allocations to the two static
// functions below.
FwMemConfig MemManager::ms_fwMemConfig = {MemManager::FwAllocCb, MemManager::FwFreeCb};
const char* MemManager::ms_dumpPath = "host0:MemDump.txt";

// Indexed directly by severity, so MemoryErrorCb checks for a value below 3 first.
const char* g_paSeverity[3] = {"Informational", "Warning", "Error"};

namespace {

// Searches by id because ids are not indexes: id 4 sits at index 3, and id 2 has no row, so it
// gives nullptr.
const MemManager::PoolDefinition* Row(unsigned id) {
    for (const MemManager::PoolDefinition& row : MemManager::kPoolDefinitions)
        if (row.m_id == id) return &row;
    return nullptr;
}

// Shared by all allocations made here. Its pointers are null, so those blocks appear in the dumps
// with an empty tag.
const Memory::MemoryAnnotation kEmptyAnnotation(0, nullptr, 0, nullptr, nullptr, 0, 0, nullptr,
                                                0xFFFFFFFFu);

// Free bytes in total, not in one piece: 1000 bytes with 600 allocated and 50 of overhead give
// 350, though the largest block may be smaller.
unsigned FreeSizeOf(Memory::MemoryPool* pool) {
    return pool->GetSize() - pool->GetNetAllocatedSize() - pool->GetNetAllocatedOverheadSize();
}

}  // namespace

// The order is fixed: pool objects before the heap, the heap as arena before FwMem starts, and
// FwMem before its first allocation. FwAllocCb dereferences ms_pSingleton, so that pointer must
// already be set while this body runs.
MemManager::MemManager() {
    PreInitLibMem();
    unsigned size = 0;
    void* heap = AcquireSystemHeap(size);
    InitLibMem(heap, size);
    FwMem::Initialise(&ms_fwMemConfig, true);
    // The default allocator lives in FwMem's own memory, hence the placement new here and the
    // explicit destructor call at teardown. Without a block it is simply not created.
    void* place = FwMem::CallAllocCallback(sizeof(FwMemAllocator), 16, nullptr, 0);
    if (place) new (place) FwMemAllocator("FwMemAllocator Default");
    ReportAvailableMem("Available system memory following setup of libmem");
}

MemManager::~MemManager() {
    // Must come before FwMem::Shutdown, since the allocator's block goes back through the FwMem
    // free callback.
    if (FwMemAllocator* allocator = FwMemAllocator::ms_pSingleton) {
        allocator->~FwMemAllocator();
        FwMem::CallFreeCallback(allocator);
        FwMemAllocator::ms_pSingleton = nullptr;
    }
    FwMem::Shutdown();
    // The media-cache pool gives its arena back to the system pool before the heap goes.
    m_mediaCachePool->Reset(true);
    m_mediaCachePool->Deactivate();
    m_systemPool->RemoveReferencedChildPool(m_mediaCachePool);
    m_systemPool->Reset(true);
    m_systemPool->Deactivate();
    // Last, because the system pool's arena lies in this block and the pools must be finished with
    // it.
    ReleaseSystemHeap();
}

void MemManager::PreInitLibMem() {
    // Library objects come from the bootstrap allocation, which is also where they go back
    // when their last reference is released.
    m_systemPool = new Memory::MemoryPoolDefault;
    Memory::MemoryMaster* master = new Memory::MemoryMaster;
    if (Memory::MemoryMaster* old = Memory::g_pMemoryMaster.Peek()) old->DecrementReference();
    Memory::g_pMemoryMaster.Set(master);
}

// Asks for the smaller of the C library's heap size and kHeapSize, so a 64 MiB library heap gives
// 64 MiB and a larger one at most 118 MiB. Failure ends the process, so the caller gets a usable
// block without checking.
void* MemManager::AcquireSystemHeap(unsigned& size) {
    const uint64_t wanted = uint64_t(kivLibcHeapSize) < kHeapSize ? kivLibcHeapSize : kHeapSize;
    // Pool blocks keep 32-bit addresses: the heap block comes from the low-address heap.
    void* block = kivClibLowAlloc(wanted, 0);
    if (!block) {
        std::printf("MemManager: the system heap of %u bytes cannot be had.\n", unsigned(wanted));
        std::fflush(stdout);
        std::exit(EXIT_FAILURE);
    }
    m_heap = block;
    size = unsigned(wanted);
    return block;
}

void MemManager::ReleaseSystemHeap() {
    kivClibLowFree(m_heap);
    // Back to the all-ones value that marks no heap held.
    m_heap = reinterpret_cast<void*>(~uintptr_t(0));
}

void MemManager::InitLibMem(void* heap, unsigned size) {
    m_systemPool->AddArena(heap, size, 0);
    m_systemPool->SetFlag(Memory::kMemoryPoolFixedSize, true);
    // The row is used without a null check, so the table must keep an entry with id 1.
    m_systemPool->SetName(Row(1)->m_name);
    m_systemPool->SetObjectID(1);
    m_systemPool->SetFlag(Memory::kMemoryPoolFillBlocks, false);
    Memory::g_pMemoryMaster->AdoptMemoryPool(m_systemPool);
    // Needs the system pool set up and the memory master in place, as the new pool is attached to
    // both.
    m_mediaCachePool = SetupMemoryPool(4);
    m_systemPool->Activate();
    Memory::g_pMemoryMaster->SetMemoryErrorCallback(MemoryErrorCb);
}

// Gives nullptr for an id without a row. The pool gets its size from the table and is fixed at it,
// then is linked to the system pool in both directions before the master adopts it.
// ReleaseMemoryPool is the counterpart.
Memory::MemoryPool* MemManager::SetupMemoryPool(unsigned id) {
    const PoolDefinition* row = Row(id);
    if (!row) return nullptr;
    Memory::MemoryPool* pool = new Memory::MemoryPoolDefault;
    if (!pool) return nullptr;
    pool->SetSize(row->m_size);
    pool->SetFlag(Memory::kMemoryPoolFixedSize, true);
    pool->SetName(row->m_name);
    pool->SetObjectID(row->m_id);
    m_systemPool->AddChildPool(pool);
    pool->SetParentPool(m_systemPool);
    Memory::g_pMemoryMaster->AdoptMemoryPool(pool);
    return pool;
}

// Empties the pool before detaching it, the order the destructor also follows for the media-cache
// pool.
bool MemManager::ReleaseMemoryPool(Memory::MemoryPool* pool) {
    pool->Reset(true);
    return m_systemPool->RemoveReferencedChildPool(pool);
}

void MemManager::SetupDebugOnPool(Memory::MemoryPool* pool) {
    pool->SetFlag(Memory::kMemoryPoolFillBlocks, false);
}

// File and line are dropped in favour of the empty annotation. The pool must not be null: there is
// no fallback to the system pool here, and EngineAllocate sends null pools to FwMem instead.
void* MemManager::Alloc(Memory::MemoryPool* pool, unsigned size, unsigned alignment, const char*,
                        short) {
    return pool->MemoryAllocateAlignedAnnotated(size, alignment, kEmptyAnnotation);
}

void MemManager::Free(Memory::MemoryPool* pool, void* pointer) {
    pool->MemoryDeallocate(pointer);
}

// The memory must outlive the system pool's use of it, and ReleaseSystemHeap does not free it:
// that returns only m_heap.
bool MemManager::AddArena(void* pointer, unsigned size) {
    return m_systemPool->AddArena(pointer, size, 0);
}

// This and the next three queries take a null pool to mean the system pool.
unsigned MemManager::GetLargestAvailableBlockSize(Memory::MemoryPool* pool) const {
    return Resolve(pool)->GetLargestAvailableBlockSize();
}
unsigned MemManager::GetAllocatedSize(Memory::MemoryPool* pool) const {
    return Resolve(pool)->GetAllocatedSize();
}
unsigned MemManager::GetFreeSize(Memory::MemoryPool* pool) const {
    return FreeSizeOf(Resolve(pool));
}
unsigned MemManager::GetFragWaste(Memory::MemoryPool* pool) const {
    return Resolve(pool)->GetFragmentationSize();
}

// Runs for FwMem without a manager argument, so the singleton must exist for as long as FwMem is
// in use.
void* MemManager::FwAllocCb(unsigned size, unsigned alignment, const char*, short) {
    MemManager* manager = ms_pSingleton;
    return manager->m_systemPool->MemoryAllocateAlignedAnnotated(size, alignment, kEmptyAnnotation);
}

void MemManager::FwFreeCb(void* pointer) {
    ms_pSingleton->m_systemPool->MemoryDeallocate(pointer);
}

// ---- Summaries and dumps -----------------------------------------------------------------------

void MemManager::PrintPool(Memory::MemoryPool* pool) const {
    FwBasePrintf("=== %s ===\n", pool->GetName());
    FwBasePrintf("\tMax: %d\n", pool->GetSize());
    FwBasePrintf("\tAlloced: %d\n", pool->GetNetAllocatedSize());
    FwBasePrintf("\tFree: %d\n", FreeSizeOf(pool));
    FwBasePrintf("\tLargest: %d\n", pool->GetLargestAvailableBlockSize());
    FwBasePrintf("\tFrag waste: %d\n", pool->GetFragmentationSize());
    FwBasePrintf("\tNet high size: %d\n", pool->GetNetAllocatedSizeHigh());
    FwBasePrintf("\n");
}

void MemManager::PrintStats(const char* caption) {
    FwBasePrintf("\n%s\n", caption ? caption : "");
    PrintPool(m_systemPool);
    PrintPool(m_mediaCachePool);
}

// Closes without flushing; bytes still buffered are lost, which is why WalkPool ends with a flush.
MemManager::WriteData::~WriteData() {
    if (m_file >= 0) kivIoClose(m_file);
}

void MemManager::WriteData::Flush() {
    if (m_file >= 0 && m_length > 0) kivIoWrite(m_file, m_buffer, KivSize(m_length));
    // Emptied even when there was no file or the write failed, so the buffer always has room
    // again.
    m_length = 0;
}

// The header is written at the buffer's start, over whatever was there, so earlier text must have
// been flushed. The final flush allows one WriteData to serve several pools in turn.
void MemManager::WalkPool(Memory::MemoryPool* pool, WriteData& data) {
    FwStrFormat(data.m_buffer, sizeof(data.m_buffer),
                "=== %s ===\nHex Address,Address,Size,Tag + Line\n", pool->GetName());
    data.m_length = int(std::strlen(data.m_buffer));
    pool->WalkPool(PrintIndividualAllocCb, Memory::MemoryCriteria(), &data);
    data.Flush();
}

void MemManager::PrintIndividualAllocStats() {
    FwBasePrintf("\n%s\n", "Dumping individual allocs to MemDump.txt...");
    PrintPool(m_systemPool);
    PrintPool(m_mediaCachePool);
    // The development host's folder; a file that does not open gives no dump.
    WriteData* data = new WriteData;
    // Truncation makes each dump replace the previous one. Deleting data closes the file.
    data->m_file = kivIoOpen(ms_dumpPath, KIV_O_WRONLY | KIV_O_CREAT | KIV_O_TRUNC, 0666);
    if (data->m_file >= 0) {
        WalkPool(m_systemPool, *data);
        WalkPool(m_mediaCachePool, *data);
    }
    delete data;
}

bool MemManager::PrintIndividualAllocCb(const Memory::MemoryInformation* info,
                                        const Memory::MemoryCriteria*, void* user) {
    WriteData& data = *static_cast<WriteData*>(user);
    // Only records with this flag bit set are listed; the rest are passed over.
    if (!(info->m_flags & 0x1)) return true;
    const char* file = info->m_annotation.m_file ? info->m_annotation.m_file : "";
    const unsigned address = Memory::MemoryAddressWord(info->m_address);
    // Appends behind the text already buffered, bounded by the room left. The address goes out
    // twice to fill the header's hex and decimal columns.
    FwStrFormat(data.m_buffer + data.m_length, unsigned(sizeof(data.m_buffer) - data.m_length),
                "0x%08x, %d, %8d, %s %d\n", address, address, info->m_size, file,
                info->m_annotation.m_line);
    data.m_length += int(std::strlen(data.m_buffer + data.m_length));
    // Flushing from 7937 on leaves each new line at least 256 bytes: at 7936 the room is 8192 -
    // 7936 = 256.
    if (data.m_length >= 7937) data.Flush();
    return true;
}

// Covers the system pool alone and prints each line directly, so it needs neither file nor buffer.
void MemManager::PrintIndividualAllocStatsTty() {
    FwBasePrintf("\n%s\n", "Alloc Stats");
    m_systemPool->WalkPool(PrintIndividualAllocCbTty, Memory::MemoryCriteria(), nullptr);
    FwBasePrintf("\n");
}

bool MemManager::PrintIndividualAllocCbTty(const Memory::MemoryInformation* info,
                                           const Memory::MemoryCriteria*, void*) {
    if (!(info->m_flags & 0x1)) return true;
    const char* file = info->m_annotation.m_file ? info->m_annotation.m_file : "";
    FwBasePrintf("0x%08x, %d, %s, %d\n", Memory::MemoryAddressWord(info->m_address), info->m_size,
                 file, info->m_annotation.m_line);
    return true;
}

// The two out-of-memory reasons are tested first and win over the severity. Otherwise severity 1
// on the system pool prints "Memory Warning (pool SystemPool):" and the text. Every path answers
// with continue.
Memory::MemoryErrorResponse MemoryErrorCb(Memory::MemorySeverity severity,
                                          Memory::MemoryErrorReason reason,
                                          const Memory::MemoryInformation& info, int,
                                          const char* text) {
    // An id that yields no pool is reported as "unknown", and the pool figures are left out.
    Memory::MemoryPool* pool = Memory::MemoryPoolID(info.m_poolId).GetPool();
    const char* name = pool ? pool->GetName() : "unknown";
    if (reason == Memory::kMemoryErrorReasonSystemAllocate ||
        reason == Memory::kMemoryErrorReasonSourceOutOfMemory) {
        FwBasePrintf("Memory error (%s):  Allocation of %d bytes failed.  Out of memory.\n", name,
                     info.m_size);
    } else if (severity < 3) {
        FwBasePrintf("Memory %s (pool %s):  %s.\n", g_paSeverity[severity], name, text ? text : "");
    } else {
        // Reports (severity 3) have no severity name: their text is printed as it is.
        FwBasePrintf("%s", text ? text : "");
    }
    if (pool) {
        FwBasePrintf("=== %s ===\n", name);
        FwBasePrintf("\tMax: %d\n", pool->GetSize());
        FwBasePrintf("\tAlloced: %d\n", pool->GetNetAllocatedSize());
        FwBasePrintf("\tFree: %d\n", FreeSizeOf(pool));
        FwBasePrintf("\tFrag waste: %d\n", pool->GetFragmentationSize());
    }
    return Memory::kMemoryErrorResponseContinue;
}
