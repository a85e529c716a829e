// MemManager: the reader's engine memory manager: the system pool over one low-heap block,
// the media-cache pool as its child, FwMem routed into the system pool, printed summaries
// and the allocation dump.
#pragma once

#include "Fp/FwMem.h"
#include "Fp/FwSingleton.h"
#include "memory/memory_pool.h"

// Owns the engine's heap block and the pools carved from it, and serves both direct pool requests
// and FwMem's callbacks. Construction does the whole set-up, so the pool getters are valid once it
// returns; destruction invalidates every pool and block. Callers pass a pool to allocate and must
// free through the same pool. The static callbacks carry no object and find the manager through
// the singleton, so FwMem depends on its lifetime.
class MemManager : public FwSingleton<MemManager> {
public:
    struct PoolDefinition {
        unsigned m_id;
        const char* m_name;
        unsigned m_size;
    };
    static const PoolDefinition kPoolDefinitions[4];
    // An upper limit of 118 MiB; AcquireSystemHeap takes less when the C library's heap size is
    // smaller.
    static constexpr unsigned kHeapSize = 0x7600000;
    static FwMemConfig ms_fwMemConfig;
    // Where PrintIndividualAllocStats writes its dump ("host0:MemDump.txt").
    static const char* ms_dumpPath;

    // The dump buffer and the file it is written to.
    struct WriteData {
        ~WriteData();
        void Flush();
        char m_buffer[8192];
        int m_length = 0;
        // Negative means no file: Flush then discards the text and the destructor closes nothing.
        int m_file = -1;
    };

    MemManager();
    ~MemManager();
    MemManager(const MemManager&) = delete;
    MemManager& operator=(const MemManager&) = delete;

    // UI allocations share the system pool, which is why DedicatedUiPool answers false and the
    // table's UiPool row is not set up at construction.
    Memory::MemoryPool* GetUiPool() const { return m_systemPool; }
    bool DedicatedUiPool() const { return false; }
    Memory::MemoryPool* GetSystemPool() const { return m_systemPool; }
    Memory::MemoryPool* GetMediaCachePool() const { return m_mediaCachePool; }

    void* Alloc(Memory::MemoryPool* pool, unsigned size, unsigned alignment, const char* file,
                short line);
    void Free(Memory::MemoryPool* pool, void* pointer);
    bool AddArena(void* pointer, unsigned size);
    // Returns nullptr for an id that is not in kPoolDefinitions.
    Memory::MemoryPool* SetupMemoryPool(unsigned id);
    bool ReleaseMemoryPool(Memory::MemoryPool* pool);
    void SetupDebugOnPool(Memory::MemoryPool* pool);

    unsigned GetLargestAvailableBlockSize(Memory::MemoryPool* pool) const;
    unsigned GetAllocatedSize(Memory::MemoryPool* pool) const;
    unsigned GetFreeSize(Memory::MemoryPool* pool) const;
    unsigned GetFragWaste(Memory::MemoryPool* pool) const;
    void LockSystemPool() { m_systemPoolLocked = 1; }
    void UnLockSystemPool() { m_systemPoolLocked = 0; }
    void ScanForWriteAfterFree() {}

    void PrintPool(Memory::MemoryPool* pool) const;
    void PrintStats(const char* caption);
    void PrintIndividualAllocStats();
    void WalkPool(Memory::MemoryPool* pool, WriteData& data);
    void PrintIndividualAllocStatsTty();
    void ReportAvailableMem(const char*) {}

    // Static so that its plain address fits the FwMemConfig table.
    static void* FwAllocCb(unsigned size, unsigned alignment, const char* file, short line);
    static void FwFreeCb(void* pointer);
    static bool PrintIndividualAllocCb(const Memory::MemoryInformation* info,
                                       const Memory::MemoryCriteria* criteria, void* user);
    static bool PrintIndividualAllocCbTty(const Memory::MemoryInformation* info,
                                          const Memory::MemoryCriteria* criteria, void* user);

private:
    void PreInitLibMem();
    void* AcquireSystemHeap(unsigned& size);
    void InitLibMem(void* heap, unsigned size);
    void ReleaseSystemHeap();
    // Lets the size queries accept null as the system pool. Alloc and Free do not use it.
    Memory::MemoryPool* Resolve(Memory::MemoryPool* pool) const {
        return pool ? pool : m_systemPool;
    }

    // All ones, not null, stands for no heap; ReleaseSystemHeap restores it.
    void* m_heap = reinterpret_cast<void*>(~uintptr_t(0));
    Memory::MemoryPool* m_systemPool = nullptr;
    // A child of the system pool, so it has to be torn down first.
    Memory::MemoryPool* m_mediaCachePool = nullptr;
    int m_systemPoolLocked = 0;
};

extern const char* g_paSeverity[3];

Memory::MemoryErrorResponse MemoryErrorCb(Memory::MemorySeverity severity,
                                          Memory::MemoryErrorReason reason,
                                          const Memory::MemoryInformation& info, int retry,
                                          const char* text);
