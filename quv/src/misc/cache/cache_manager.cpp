// The cache managers' shared state (list, clock, job queues) and their public requests.
#include "misc/cache/cache_manager.h"

#include <new>

#include "job/job_queue.h"
#include "misc/cache/cache_manager_impl.h"
#include "thread/drain_wait.h"

namespace quv::cache {

std::list<CacheManager*> CacheManager::m_cache_list;
std::atomic<int32_t> CacheManager::m_ticks{0};
job::JobQueue* CacheManager::m_jobq_local = nullptr;
job::JobQueue* CacheManager::m_jobq_net = nullptr;
job::JobQueue* CacheManager::m_jobq_operating = nullptr;

namespace {

const job::JobQueue::Option kQueueOption{160, 16384, 1};

int32_t CreateQueue(job::JobQueue*& q, const char* name) {
    if (q) return 0;
    q = new (std::nothrow) job::JobQueue(name, &kQueueOption);
    return q ? 0 : kCacheNoMemory;
}

// Cancels the queue's items and waits until they have left it (serving the queues when this
// is the main thread, whose check is the only way out), then deletes it.
void DestroyQueue(job::JobQueue*& q) {
    if (!q) return;
    q->CancelAllItems();
    thread::WaitDrained([q] { return int64_t(q->NumItems()); },
                        [] { job::JobQueue::CheckAllQueues(); });
    CacheLock lock(CacheManagerImpl::GetMutex());
    delete q;
    q = nullptr;
}

}  // namespace

CacheManager::CacheManager(const Params* params) {
    if (params) m_pimpl = new (std::nothrow) CacheManagerImpl(*params);
    CacheLock lock(CacheManagerImpl::GetMutex());
    CreateDefaultJobQueue();
    m_cache_list.push_back(this);
}

CacheManager::~CacheManager() {
    bool last;
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (m_pimpl) m_pimpl->SetShutdownFlag(true);
        last = m_cache_list.size() == 1 && m_cache_list.front() == this;
    }
    if (last) DestroyDefaultJobQueue();
    delete m_pimpl;
    CacheLock lock(CacheManagerImpl::GetMutex());
    m_pimpl = nullptr;
    m_cache_list.remove(this);
}

CacheManager* CacheManager::GetCacheManager(const quv::string& name) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    for (CacheManager* manager : m_cache_list)
        if (manager->GetName() == name) return manager;
    return nullptr;
}

uint32_t CacheManager::GetCacheManagerCount() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    return uint32_t(m_cache_list.size());
}

void CacheManager::Touch() {
    m_ticks.fetch_add(1, std::memory_order_relaxed);
}

int32_t CacheManager::GetTicks() {
    return m_ticks.load(std::memory_order_relaxed);
}

bool CacheManager::IsHttpFile(const quv::string& path) {
    return path.compare(0, 4, "http") == 0;
}

job::JobQueue* CacheManager::GetJobQueue(JobQueueType type) {
    switch (type) {
        case JOBQ_TYPE_LOCAL:
            return m_jobq_local;
        case JOBQ_TYPE_NET:
            return m_jobq_net;
        case JOBQ_TYPE_OPERATING:
            return m_jobq_operating;
        default:
            return nullptr;
    }
}

int32_t CacheManager::CreateDefaultJobQueue() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    int32_t result = CreateQueue(m_jobq_local, "CacheLocalFileJob");
    const int32_t net = CreateQueue(m_jobq_net, "CacheNetFileJob");
    const int32_t operating = CreateQueue(m_jobq_operating, "CacheOperatingJob");
    if (result == 0) result = net;
    return result == 0 ? operating : result;
}

int32_t CacheManager::DestroyDefaultJobQueue() {
    DestroyQueue(m_jobq_local);
    DestroyQueue(m_jobq_net);
    DestroyQueue(m_jobq_operating);
    return 0;
}

quv::string CacheManager::GetName() const {
    return m_pimpl ? m_pimpl->GetName() : quv::string();
}

uint32_t CacheManager::GetQueuedJobCount() const {
    uint32_t count = 0;
    for (job::JobQueue* q : {m_jobq_local, m_jobq_net, m_jobq_operating})
        if (q) count += q->NumItems();
    return count;
}

int32_t CacheManager::CheckUsable() const {
    if (!m_pimpl) return kCacheMissingObject;
    return m_pimpl->IsShutdown() ? kCacheShuttingDown : 0;
}

int32_t CacheManager::GetCacheCount() const {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_pimpl) return kCacheMissingObject;
    return m_pimpl->IsShutdown() ? 0 : m_pimpl->GetCacheCount();
}

job::JobQueue* CacheManager::GetJobQueue(const quv::string& path, job::JobQueue* q) {
    if (q) return q;
    return IsHttpFile(path) ? m_jobq_net : m_jobq_local;
}

template <class Entry>
int32_t CacheManager::CreateEntry(const quv::string& path, quv::intrusive_ptr<Entry>& ptr,
                                  const typename Entry::Option* option, job::JobQueue* q) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (const int32_t refused = CheckUsable()) {
        ptr = nullptr;
        return refused;
    }
    return m_pimpl->CreateCache(path, ptr, option, GetJobQueue(path, q));
}

int32_t CacheManager::CreateCache(const quv::string& path, quv::intrusive_ptr<CacheBase>& ptr,
                                  const CacheBase::Option* option, job::JobQueue* q) {
    return CreateEntry(path, ptr, option, q);
}

int32_t CacheManager::CreateCache(const quv::string& path, quv::intrusive_ptr<CacheImage>& ptr,
                                  const CacheImage::Option* option, job::JobQueue* q) {
    return CreateEntry(path, ptr, option, q);
}

int32_t CacheManager::FindCache(const quv::string& path, quv::intrusive_ptr<CacheBase>& ptr) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (const int32_t refused = CheckUsable()) return refused;
    ptr = quv::intrusive_ptr<CacheBase>(m_pimpl->FindCache<CacheBase>(path, nullptr));
    return 0;
}

int32_t CacheManager::FindCache(const quv::string& path, quv::intrusive_ptr<CacheImage>& ptr,
                                const CacheImage::Option* option) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (const int32_t refused = CheckUsable()) return refused;
    ptr = quv::intrusive_ptr<CacheImage>(m_pimpl->FindCache<CacheImage>(path, option));
    return 0;
}

void CacheManager::RequestShutdown() {
    if (m_pimpl) m_pimpl->SetShutdownFlag(true);
}

int32_t CacheManager::MakeSpaceSurfacePool(size_t size, size_t align_bytes) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (const int32_t refused = CheckUsable()) return refused;
    return m_pimpl->MakeSpaceSurfacePool(size, align_bytes);
}

int32_t CacheManager::MakeSpaceSurfacePool() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (const int32_t refused = CheckUsable()) return refused;
    return m_pimpl->MakeSpaceSurfacePool();
}

}  // namespace quv::cache
