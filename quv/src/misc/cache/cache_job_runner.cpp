// Running one step of a cache entry's work and collecting it on the main thread.
#include "misc/cache/cache_job_runner.h"

#include "misc/cache/cache_manager_impl.h"

namespace quv::cache {

CacheJobRunner::CacheJobRunner(CacheBase* entry, const job::JobItem::Option* option)
    : job::JobItem(entry->GetPath().c_str(), option), m_base(entry) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    entry->m_job = this;
    entry->m_job_state = CACHE_JOB_STATE_RUNNING;
}

int32_t CacheJobRunner::Run() {
    if (!m_base) return kCacheMissingObject;
    if (IsCanceled()) return kCacheCanceled;
    const int32_t result = m_base->JobRun();
    return result < 0 ? result : 0;
}

void CacheJobRunner::Finish(int32_t result) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_base) return;
    CacheBase* entry = m_base.get();
    bool is_finished = false;
    entry->JobFinish(IsCanceled() ? kCacheCanceled : result, is_finished);
    if (!is_finished) {
        const int32_t started = entry->StartJob(true);
        if (started >= 0) return;  // the next runner holds the entry now
        // Left RUNNING, the entry would point to this dying runner and never restart.
        entry->Clear();
        entry->m_error = started;
    }
    if (entry->m_job == this) entry->m_job = nullptr;
    entry->m_job_state = CACHE_JOB_STATE_FINISHED;
    m_base = nullptr;
}

}  // namespace quv::cache
