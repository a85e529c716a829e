// The job item that runs one step of a cache entry's work: Run on a cache queue's worker,
// Finish on the main thread, which either finishes the entry or queues its next step.
#pragma once

#include "common/intrusive_ptr.h"
#include "job/job_item.h"
#include "misc/cache/cache_base.h"

namespace quv::cache {

class CacheJobRunner : public job::JobItem {
public:
    CacheJobRunner(CacheBase* entry, const job::JobItem::Option* option = nullptr);
    ~CacheJobRunner() override = default;

    int32_t Run() override;
    void Finish(int32_t result) override;

private:
    quv::intrusive_ptr<CacheBase> m_base;
};

}  // namespace quv::cache
