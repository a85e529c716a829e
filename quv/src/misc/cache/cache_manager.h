// Named caches of loaded files and decoded image surfaces. All managers share three job
// queues, one frame clock and one recursive mutex; each has its own heaps, surface pool and
// entries keyed by path.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "common/intrusive_ptr.h"
#include "common/string_types.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/cache/cache_base.h"
#include "misc/cache/cache_image.h"
#include "misc/cache/cache_result.h"

namespace quv::job {
class JobQueue;
}
namespace quv::graph {
class SurfacePool;
}

namespace quv::cache {

class CacheManagerImpl;

class CacheManager {
public:
    using CancelFunc = bool (*)(void* userdata);

    struct Params {
        quv::string name;
        memory::HeapAllocator* longlife_heap = nullptr;
        memory::HeapAllocator* instant_heap = nullptr;
        memory::HeapAllocator* cache_instance_heap = nullptr;
        uint8_t longlife_heap_align_size = 0;
        uint8_t instant_heap_align_size = 0;
        graph::SurfacePool* surface_pool = nullptr;
        CancelFunc cancel_func = nullptr;
        void* cancel_userdata = nullptr;
        bool cache_longlife_heap = false;  // keep a file's bytes after its image is decoded
        bool image_cache_divide_thread = false;
        uint32_t http_file_open_flag = 0;
        uint32_t https_flag = 0;
    };

    enum JobQueueType : uint8_t {
        JOBQ_TYPE_LOCAL = 0,
        JOBQ_TYPE_NET = 1,
        JOBQ_TYPE_OPERATING = 2,
        JOBQ_TYPE_MAX = 255
    };

    explicit CacheManager(const Params* params);
    // Waits for the entries' jobs; the last manager also ends the shared queues. On the main
    // thread the waits serve the queues themselves.
    virtual ~CacheManager();
    CacheManager(const CacheManager&) = delete;
    CacheManager& operator=(const CacheManager&) = delete;

    static CacheManager* GetCacheManager(const quv::string& name);
    static uint32_t GetCacheManagerCount();
    // Advances the frame clock; the main loop calls it once a frame.
    static void Touch();
    static int32_t GetTicks();
    static bool IsHttpFile(const quv::string& path);
    static job::JobQueue* GetJobQueue(JobQueueType type);
    static int32_t CreateDefaultJobQueue();
    static int32_t DestroyDefaultJobQueue();

    quv::string GetName() const;
    uint32_t GetQueuedJobCount() const;
    int32_t GetCacheCount() const;
    static job::JobQueue* GetJobQueue(const quv::string& path, job::JobQueue* q);

    int32_t CreateCache(const quv::string& path, quv::intrusive_ptr<CacheBase>& ptr,
                        const CacheBase::Option* option = nullptr, job::JobQueue* q = nullptr);
    int32_t CreateCache(const quv::string& path, quv::intrusive_ptr<CacheImage>& ptr,
                        const CacheImage::Option* option = nullptr, job::JobQueue* q = nullptr);
    int32_t FindCache(const quv::string& path, quv::intrusive_ptr<CacheBase>& ptr);
    int32_t FindCache(const quv::string& path, quv::intrusive_ptr<CacheImage>& ptr,
                      const CacheImage::Option* option = nullptr);

    void RequestShutdown();
    int32_t MakeSpaceSurfacePool(size_t size, size_t align_bytes);
    int32_t MakeSpaceSurfacePool();

    CacheManagerImpl* GetImpl() const { return m_pimpl; }

private:
    // The refusal shared by every request: no implementation or shutting down.
    int32_t CheckUsable() const;
    template <class Entry>
    int32_t CreateEntry(const quv::string& path, quv::intrusive_ptr<Entry>& ptr,
                        const typename Entry::Option* option, job::JobQueue* q);

    CacheManagerImpl* m_pimpl = nullptr;

    static std::list<CacheManager*> m_cache_list;
    // Advanced by the main thread only; atomic so that a touch needs no lock.
    static std::atomic<int32_t> m_ticks;
    static job::JobQueue* m_jobq_local;
    static job::JobQueue* m_jobq_net;
    static job::JobQueue* m_jobq_operating;
};

}  // namespace quv::cache
