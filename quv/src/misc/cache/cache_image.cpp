// Image cache entries: decoding a file into a surface of the manager's pool, in one job or in
// a load step and a decode step, with surfaces of unused entries released when the pool is
// full.
#include "misc/cache/cache_image.h"

#include <new>

#include "misc/cache/cache_manager_impl.h"

namespace quv::cache {

namespace {

bool IsEmpty(const quv::image::ImageRect& r) {
    return r.extent.w <= 0 || r.extent.h <= 0;
}

bool SameRect(const quv::image::ImageRect& a, const quv::image::ImageRect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.extent.w == b.extent.w &&
           a.extent.h == b.extent.h;
}

}  // namespace

CacheImage::CacheImage(CacheManagerImpl* manager, const Option* option)
    : CacheBase(manager, option, CACHE_TYPE_IMAGE) {
    if (!option) return;
    CacheLock lock(CacheManagerImpl::GetMutex());
    m_sub_rect = option->sub_rect;
    m_scale = option->scale;
    m_resize_type = option->resize_type;
    m_direct_load = option->direct_load;
    if (manager && manager->IsImageCacheDivideThread()) m_job_status = CACHE_IMAGE_NONE;
    if (m_direct_load) m_job_status = CACHE_IMAGE_1THREAD;
}

CacheImage::~CacheImage() {
    m_surface = nullptr;
}

CacheImage* CacheImage::CreateCacheInstance(CacheManagerImpl* manager, const Option* option) {
    memory::HeapAllocator* heap = nullptr;
    void* memory = AllocInstance(manager, sizeof(CacheImage), &heap);
    if (!memory) return nullptr;
    CacheImage* entry = new (memory) CacheImage(manager, option);
    entry->m_home_heap = heap;
    entry->m_instance_heap = heap != nullptr;
    return entry;
}

void CacheImage::DestroyInstance() {
    CacheBase::DestroyInstance();
}

bool CacheImage::DiffOption(const CacheBase::Option* base_option) const {
    if (!base_option) return false;
    const auto* option = static_cast<const Option*>(base_option);
    if ((!IsEmpty(option->sub_rect) || !IsEmpty(m_sub_rect)) &&
        !SameRect(option->sub_rect, m_sub_rect))
        return true;
    return option->scale.w != m_scale.w || option->scale.h != m_scale.h ||
           option->resize_type != m_resize_type || option->read_size != m_read_size ||
           option->read_offset != m_read_offset || option->direct_load != m_direct_load;
}

int32_t CacheImage::RestartJob() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (m_surface || m_job_state != CACHE_JOB_STATE_FINISHED) return 0;
    return StartJob(false);
}

bool CacheImage::IsEnableReleaseInstance() const {
    const bool surface_unused = !m_surface || m_surface->m_ref_count == 1;
    return !m_data && surface_unused && m_ref_count == 1;
}

bool CacheImage::HasSurface() const {
    CacheLock lock(CacheManagerImpl::GetMutex());
    return bool(m_surface);
}

quv::intrusive_ptr<graph::Surface> CacheImage::GetImage() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_manager || !m_regist_manager) return nullptr;
    if (!m_surface && RestartJob() < 0) return nullptr;
    Touch();
    return m_surface;
}

bool CacheImage::CheckSurfacePool(CacheBase* entry) {
    if (entry->GetCacheType() != CACHE_TYPE_IMAGE || entry->GetRefCount() != 1) return false;
    auto* image = static_cast<CacheImage*>(entry);
    if (!image->m_surface || image->m_surface->m_ref_count != 1) return false;
    image->m_surface = nullptr;
    return true;
}

void* CacheImage::AllocHeap(size_t size, bool* load, void* userdata) {
    auto* entry = static_cast<CacheImage*>(userdata);
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!entry->m_manager) return nullptr;
    if (entry->m_data && entry->m_size) {
        *load = false;
        return entry->m_data;
    }
    return entry->m_manager->AllocLongLifeHeap(size);
}

void CacheImage::FreeHeap(void* buf, void* userdata) {
    auto* entry = static_cast<CacheImage*>(userdata);
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (entry->m_manager && !entry->m_manager->IsCacheLongLifeHeap())
        entry->m_manager->FreeLongLifeHeap(buf);
}

bool CacheImage::ReleaseOneSurface() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    // A detached or stopping entry has no other entries to take from.
    if (!m_surface_retry || !m_manager || m_manager->IsShutdown()) return false;
    CacheBase* victim = nullptr;
    // True with no victim means an empty map: nothing was released, so no retry.
    if (!m_manager->CheckCacheAll(CheckSurfacePool, &victim) || !victim) return false;
    if (victim->IsEnableReleaseInstance()) m_manager->RemoveCache(victim);
    return true;
}

graph::Surface::LoadOption CacheImage::MakeLoadOption() const {
    graph::Surface::LoadOption option;
    option.decode_heap = m_manager ? m_manager->GetInstantHeap() : nullptr;
    option.cancel_func = IsCancel;
    option.cancel_userdata = const_cast<CacheImage*>(this);
    option.sub_rect = m_sub_rect;
    option.scale = m_scale;
    option.resize_type = m_resize_type;
    option.read_size = uint32_t(m_read_size);
    option.read_offset = uint32_t(m_read_offset);
    option.direct_load = m_direct_load;
    return option;
}

template <class Load>
quv::intrusive_ptr<graph::Surface> CacheImage::LoadWithRetry(graph::Surface::LoadOption& option,
                                                             Load load) {
    for (;;) {
        quv::intrusive_ptr<graph::Surface> surface = load(option);
        if (surface || option.error != graph::kSurfaceNoMemory || !ReleaseOneSurface())
            return surface;
    }
}

int32_t CacheImage::RunWholeJob() {
    int32_t opened = 0;
    FilePtr file = OpenFile(&opened);
    if (!file) {
        // A picture that cannot be opened leaves the entry without a surface, not in error.
        Clear();
        return 0;
    }
    graph::Surface::LoadOption option;
    graph::SurfacePool* pool;
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (!m_manager) return kCacheDetached;
        option = MakeLoadOption();
        pool = m_manager->GetSurfacePool();
    }
    option.cb_alloc_heap = AllocHeap;
    option.alloc_heap_userdata = this;
    option.cb_free_heap = FreeHeap;
    option.free_heap_userdata = this;
    quv::intrusive_ptr<graph::Surface> surface =
        LoadWithRetry(option, [&](graph::Surface::LoadOption& o) {
            quv::intrusive_ptr<graph::Surface> s = graph::Surface::Load(pool, file, &o);
            // A kept buffer of a failed try is nobody's once the next try allocates again.
            CacheLock lock(CacheManagerImpl::GetMutex());
            if (!s && o.data_buff && o.data_buff != m_data && m_manager &&
                m_manager->IsCacheLongLifeHeap())
                m_manager->FreeLongLifeHeap(o.data_buff);
            return s;
        });
    file->Close();
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!surface) {
        m_surface = nullptr;
        return option.error < 0 ? option.error : graph::kSurfaceNoMemory;
    }
    m_surface = surface;
    if (!m_manager) return kCacheDetached;
    if (option.data_buff && option.size > 0)
        m_data = option.data_buff, m_size = uint64_t(option.size);
    if (!m_manager->IsCacheLongLifeHeap()) m_data = nullptr;  // the size stays
    return 0;
}

int32_t CacheImage::RunDecodeStep() {
    graph::Surface::LoadOption option;
    graph::SurfacePool* pool;
    void* data;
    long long size;
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (!m_manager) return kCacheDetached;
        option = MakeLoadOption();
        pool = m_manager->GetSurfacePool();
        data = m_data, size = (long long)m_size;
    }
    quv::intrusive_ptr<graph::Surface> surface =
        data ? LoadWithRetry(option,
                             [&](graph::Surface::LoadOption& o) {
                                 return graph::Surface::Load(pool, data, size, &o);
                             })
             : nullptr;
    CacheLock lock(CacheManagerImpl::GetMutex());
    m_surface = surface;
    if (m_manager && !m_manager->IsCacheLongLifeHeap()) Clear();
    if (surface) return 0;
    return option.error < 0 ? option.error : graph::kSurfaceNoMemory;
}

int32_t CacheImage::JobRun() {
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (!m_manager) return kCacheDetached;
        if (m_manager->IsShutdown()) return kCacheShuttingDown;
        if (m_job_status == CACHE_IMAGE_NONE && m_data) return 0;
    }
    switch (m_job_status) {
        case CACHE_IMAGE_1THREAD:
            return RunWholeJob();
        case CACHE_IMAGE_NONE:
            return LoadFile();
        case CACHE_IMAGE_LOADED:
            return RunDecodeStep();
        default:
            return 0;
    }
}

void CacheImage::FinishImage(bool& is_finished) {
    is_finished = true;
    m_jobq = DefaultQueue();
    if (m_job_status == CACHE_IMAGE_LOADED) m_job_status = CACHE_IMAGE_NONE;
    Touch();
}

int32_t CacheImage::JobFinish(int32_t result, bool& is_finished) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_manager) return kCacheDetached;
    if (result < 0) {
        Clear();
        m_error = result;
        FinishImage(is_finished);
        return 0;
    }
    m_error = result;
    if (m_job_status == CACHE_IMAGE_NONE) {
        if (m_manager->IsShutdown()) {
            m_error = kCacheShuttingDown;
            FinishImage(is_finished);
            return 0;
        }
        is_finished = false;
        m_jobq = CacheManager::GetJobQueue(CacheManager::JOBQ_TYPE_OPERATING);
        m_job_status = CACHE_IMAGE_LOADED;
        return 0;
    }
    FinishImage(is_finished);
    return 0;
}

}  // namespace quv::cache
