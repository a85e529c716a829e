// A cache manager's entries, memory and eviction by age, under the global cache mutex.
#include "misc/cache/cache_manager_impl.h"

#include <new>

#include "graphics/surface/surface.h"
#include "job/job_queue.h"
#include "misc/cache/cache_job_runner.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "thread/drain_wait.h"

namespace quv::cache {

thread::RMutex& CacheManagerImpl::GetMutex() {
    static thread::RMutex mutex("CacheManRMutex");
    return mutex;
}

CacheManagerImpl::CacheManagerImpl(const CacheManager::Params& params)
    : m_longlife_heap(params.longlife_heap),
      m_instant_heap(params.instant_heap),
      m_cache_instance_heap(params.cache_instance_heap),
      m_longlife_align_size(params.longlife_heap_align_size),
      m_instant_align_size(params.instant_heap_align_size),
      m_name(params.name),
      m_cancel_func(params.cancel_func),
      m_cancel_userdata(params.cancel_userdata),
      m_cache_longlife_heap(params.cache_longlife_heap),
      m_image_cache_divide_thread(params.image_cache_divide_thread),
      m_http_file_open_flag(params.http_file_open_flag),
      m_https_flag(params.https_flag),
      m_surface_pool(params.surface_pool) {}

int32_t CacheManagerImpl::CountRunningJobs() const {
    int32_t count = 0;
    for (const auto& path : m_caches)
        for (const quv::intrusive_ptr<CacheBase>& entry : path.second)
            if (entry->m_job) ++count;
    return count;
}

CacheManagerImpl::~CacheManagerImpl() {
    {
        CacheLock lock(GetMutex());
        for (const auto& path : m_caches)
            for (const quv::intrusive_ptr<CacheBase>& entry : path.second)
                if (entry->m_job) entry->m_job->Cancel();
    }
    // An entry that never got a job (a refused first enqueue) has nothing to wait for.
    thread::WaitDrained(
        [this] {
            CacheLock lock(GetMutex());
            return CountRunningJobs();
        },
        [] { job::JobQueue::CheckAllQueues(); });
    CacheLock lock(GetMutex());
    // Users may hold entries longer than the manager: they are left without it.
    ClearCacheAll(this);
    m_lookup.clear();
    m_caches.clear();
}

int32_t CacheManagerImpl::AddCache(CacheBase* entry, job::JobQueue* q) {
    CacheLock lock(GetMutex());
    if (!entry || !q || entry->m_path.empty()) return kCacheBadArgument;
    if (!entry->m_regist_manager) {
        const auto [slot, added] = m_caches.try_emplace(entry->m_path);
        if (added) m_lookup.emplace(std::string_view(slot->first), &slot->second);
        slot->second.push_back(quv::intrusive_ptr<CacheBase>(entry));
        entry->m_regist_manager = true;
    }
    const int32_t result = EnqueueCache(entry, q, false);
    return result < 0 ? result : 0;
}

int32_t CacheManagerImpl::EnqueueCache(CacheBase* entry, job::JobQueue* q, bool is_some_job) {
    CacheLock lock(GetMutex());
    if (!entry || !q) return kCacheBadArgument;
    if (entry->m_job_state == CACHE_JOB_STATE_RUNNING && !is_some_job) return 0;
    const uint8_t state = entry->m_job_state;
    CacheJobRunner* const job = entry->m_job;
    CacheJobRunner* runner = new (std::nothrow) CacheJobRunner(entry);
    if (!runner) return kCacheNoMemory;
    job::JobItemPtr item(runner);
    entry->m_jobq = q;
    const int32_t result = q->Enqueue(item);
    if (result < 0) {
        // The refused runner dies with `item`: the entry must not point to it.
        entry->m_job_state = state;
        entry->m_job = job;
        return result;
    }
    return 0;
}

int32_t CacheManagerImpl::RemoveCache(CacheBase* entry) {
    CacheLock lock(GetMutex());
    if (!entry) return kCacheMissingObject;
    if (entry->m_job_state != CACHE_JOB_STATE_FINISHED) return 0;
    const auto found = m_caches.find(entry->m_path);
    if (found == m_caches.end()) return 0;
    // The map's reference may be the last one: keep the entry alive until the end.
    quv::intrusive_ptr<CacheBase> keep(entry);
    found->second.remove_if(
        [entry](const quv::intrusive_ptr<CacheBase>& e) { return e.get() == entry; });
    entry->m_regist_manager = false;
    if (found->second.empty()) {
        m_lookup.erase(std::string_view(found->first));
        m_caches.erase(found);
    }
    return 0;
}

bool CacheManagerImpl::CheckCacheAll(CheckFunc func, CacheBase** found) {
    CacheLock lock(GetMutex());
    *found = nullptr;
    if (m_caches.empty()) return true;
    const int32_t now = CacheManager::GetTicks();
    CacheBase* oldest = nullptr;
    int32_t oldest_age = 0;
    for (const auto& path : m_caches) {
        for (const quv::intrusive_ptr<CacheBase>& entry : path.second) {
            if (entry->m_job_state == CACHE_JOB_STATE_RUNNING || !func(entry.get())) continue;
            const int32_t age = now - entry->m_ticks;
            if (age > oldest_age) oldest = entry.get(), oldest_age = age;
        }
    }
    *found = oldest;
    return oldest != nullptr;
}

int32_t CacheManagerImpl::GetCacheCount() const {
    CacheLock lock(GetMutex());
    int32_t count = 0;
    for (const auto& path : m_caches) count += int32_t(path.second.size());
    return count;
}

void* CacheManagerImpl::Allocate(memory::HeapAllocator* heap, uint8_t align, size_t size) {
    if (heap) return align ? heap->kiv_quv_memalign(align, size) : heap->kiv_quv_malloc(size);
    return align ? kiv_quv_memalign(align, size) : kiv_quv_malloc(size);
}

void CacheManagerImpl::Free(memory::HeapAllocator* heap, void* addr) {
    if (!addr) return;
    if (heap)
        heap->kiv_quv_free(addr);
    else
        kiv_quv_free(addr);
}

void* CacheManagerImpl::AllocLongLifeHeap(size_t size) {
    CacheLock lock(GetMutex());
    const uint8_t align = m_longlife_heap ? m_longlife_align_size : m_instant_align_size;
    for (;;) {
        if (void* p = Allocate(m_longlife_heap, align, size)) return p;
        CacheBase* victim = nullptr;
        if (!CheckCacheAll(CacheBase::CheckLongLifeHeap, &victim) || !victim) return nullptr;
        victim->Clear();
        if (victim->IsEnableReleaseInstance()) RemoveCache(victim);
    }
}

void CacheManagerImpl::FreeLongLifeHeap(void* addr) {
    Free(m_longlife_heap, addr);
}

void* CacheManagerImpl::AllocInstantHeap(size_t size) {
    return Allocate(m_instant_heap, m_instant_align_size, size);
}

void CacheManagerImpl::FreeInstantHeap(void* addr) {
    Free(m_instant_heap, addr);
}

int32_t CacheManagerImpl::MakeSpaceSurfacePool(size_t size, size_t align_bytes) {
    CacheLock lock(GetMutex());
    if (!m_surface_pool) return kCacheMissingObject;
    // Releasing may remove nothing from the map, so plain iteration stays valid.
    for (const auto& path : m_caches) {
        for (const quv::intrusive_ptr<CacheBase>& entry : path.second) {
            if (entry->m_cache_type != CACHE_TYPE_IMAGE) continue;
            const int32_t answer =
                graph::Surface::IsAllocatableSurfacePool(m_surface_pool, size, align_bytes);
            if (answer != graph::kSurfaceNoMemory) return answer;
            CacheImage::CheckSurfacePool(entry.get());
        }
    }
    return kCacheNothingToRelease;
}

int32_t CacheManagerImpl::MakeSpaceSurfacePool() {
    CacheLock lock(GetMutex());
    if (!m_surface_pool) return kCacheMissingObject;
    for (const auto& path : m_caches)
        for (const quv::intrusive_ptr<CacheBase>& entry : path.second)
            if (entry->m_cache_type == CACHE_TYPE_IMAGE) CacheImage::CheckSurfacePool(entry.get());
    return 0;
}

void CacheManagerImpl::ClearCacheAll(CacheManagerImpl* manager) {
    if (!manager) return;
    CacheLock lock(GetMutex());
    for (const auto& path : manager->m_caches) {
        for (const quv::intrusive_ptr<CacheBase>& entry : path.second) {
            // Loaded bytes belong to this manager's memory: they go before the link does.
            entry->Clear();
            entry->m_manager = nullptr;
        }
    }
}

void CacheManagerImpl::SetShutdownFlag(bool flag) {
    CacheLock lock(GetMutex());
    m_is_shutdown = flag;
}

}  // namespace quv::cache
