// The private side of a cache manager: its heaps, its path map of entries, eviction by age
// and the global cache mutex.
#pragma once

#include <atomic>
#include <list>
#include <map>
#include <string_view>
#include <unordered_map>

#include "common/intrusive_ptr.h"
#include "misc/cache/cache_manager.h"
#include "thread/mutex.h"

namespace quv::cache {

class CacheManagerImpl {
public:
    using CacheList = std::list<quv::intrusive_ptr<CacheBase>>;
    using CheckFunc = bool (*)(CacheBase*);

    explicit CacheManagerImpl(const CacheManager::Params& params);
    // Waits for the entries that still have a job, then detaches and releases every entry.
    ~CacheManagerImpl();
    CacheManagerImpl(const CacheManagerImpl&) = delete;
    CacheManagerImpl& operator=(const CacheManagerImpl&) = delete;

    // Finds an entry of `path` matching `option` or makes one, and starts its job when needed.
    template <class Entry>
    int32_t CreateCache(const quv::string& path, quv::intrusive_ptr<Entry>& ptr,
                        const typename Entry::Option* option, job::JobQueue* q);
    // The first entry of `path` of the class's kind whose options match.
    template <class Entry>
    Entry* FindCache(const quv::string& path, const typename Entry::Option* option) const;

    int32_t AddCache(CacheBase* entry, job::JobQueue* q);
    int32_t EnqueueCache(CacheBase* entry, job::JobQueue* q, bool is_some_job);
    int32_t RemoveCache(CacheBase* entry);
    // Passes every entry without a running job to `func` and picks, among those it accepts,
    // the oldest of an age above 0. True with *found null when there are no entries.
    bool CheckCacheAll(CheckFunc func, CacheBase** found);
    int32_t GetCacheCount() const;

    void* AllocLongLifeHeap(size_t size);
    void FreeLongLifeHeap(void* addr);
    void* AllocInstantHeap(size_t size);
    void FreeInstantHeap(void* addr);

    int32_t MakeSpaceSurfacePool(size_t size, size_t align_bytes);
    int32_t MakeSpaceSurfacePool();
    static void ClearCacheAll(CacheManagerImpl* manager);

    void SetShutdownFlag(bool flag);
    bool IsShutdown() const { return m_is_shutdown; }
    CacheManager::CancelFunc GetCancelFunc() const { return m_cancel_func; }
    void* GetCancelUserdata() const { return m_cancel_userdata; }
    uint32_t GetHttpFileOpenFlag() const { return m_http_file_open_flag; }
    uint32_t GetHttpsFlag() const { return m_https_flag; }
    memory::HeapAllocator* GetInstanceHeap() const { return m_cache_instance_heap; }
    memory::HeapAllocator* GetInstantHeap() const { return m_instant_heap; }
    graph::SurfacePool* GetSurfacePool() const { return m_surface_pool; }
    bool IsCacheLongLifeHeap() const { return m_cache_longlife_heap; }
    bool IsImageCacheDivideThread() const { return m_image_cache_divide_thread; }
    const quv::string& GetName() const { return m_name; }
    static thread::RMutex& GetMutex();

private:
    static void* Allocate(memory::HeapAllocator* heap, uint8_t align, size_t size);
    static void Free(memory::HeapAllocator* heap, void* addr);
    // Entries whose job has not come back yet.
    int32_t CountRunningJobs() const;

    memory::HeapAllocator* m_longlife_heap;
    memory::HeapAllocator* m_instant_heap;
    memory::HeapAllocator* m_cache_instance_heap;
    uint8_t m_longlife_align_size;
    uint8_t m_instant_align_size;
    quv::string m_name;
    // Entries by path, in path order: eviction and surface release walk them in this order.
    std::map<quv::string, CacheList> m_caches;
    // The same lists hashed by path, for lookups; the keys view m_caches' own keys.
    std::unordered_map<std::string_view, CacheList*> m_lookup;
    CacheManager::CancelFunc m_cancel_func;
    void* m_cancel_userdata;
    std::atomic<bool> m_is_shutdown{false};
    bool m_cache_longlife_heap;
    bool m_image_cache_divide_thread;
    uint32_t m_http_file_open_flag;
    uint32_t m_https_flag;
    graph::SurfacePool* m_surface_pool;
};

using CacheLock = thread::ScopedLock<thread::RMutex>;

template <class Entry>
Entry* CacheManagerImpl::FindCache(const quv::string& path,
                                   const typename Entry::Option* option) const {
    if (path.empty()) return nullptr;
    const auto found = m_lookup.find(std::string_view(path));
    if (found == m_lookup.end()) return nullptr;
    for (const quv::intrusive_ptr<CacheBase>& entry : *found->second) {
        // Options are read as the entry's own class, so each class sees only its own kind.
        if (entry->GetCacheType() != Entry::kCacheType) continue;
        if (!entry->DiffOption(option)) return static_cast<Entry*>(entry.get());
    }
    return nullptr;
}

template <class Entry>
int32_t CacheManagerImpl::CreateCache(const quv::string& path, quv::intrusive_ptr<Entry>& ptr,
                                      const typename Entry::Option* option, job::JobQueue* q) {
    CacheLock lock(GetMutex());
    ptr = nullptr;
    // Held here so that an entry the map refuses goes away again.
    quv::intrusive_ptr<Entry> entry(FindCache<Entry>(path, option));
    if (!entry) {
        entry = quv::intrusive_ptr<Entry>(Entry::CreateCacheInstance(this, option));
        if (!entry) return kCacheInstanceAllocFailed;
        entry->m_path = path;
    }
    int32_t result = 0;
    switch (entry->GetJobState()) {
        case CACHE_JOB_STATE_NONE:
            result = AddCache(entry.get(), q);
            break;
        case CACHE_JOB_STATE_FINISHED:
            result = entry->RestartJob();
            break;
        default:
            break;
    }
    if (result < 0) return result;
    ptr = entry;
    return 0;
}

}  // namespace quv::cache
