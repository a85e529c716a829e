// A cache entry: one file of a cache manager, its bytes loaded into the manager's long-life
// memory by a background job; counted by itself and held through intrusive pointers.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/string_types.h"
#include "misc/allocator/heap_allocator.h"
#include "misc/file/file.h"

namespace quv::job {
class JobQueue;
}

namespace quv::cache {

class CacheManagerImpl;
class CacheJobRunner;

enum CacheType : uint8_t {
    CACHE_TYPE_NONE = 0,
    CACHE_TYPE_IMAGE = 1,
    CACHE_TYPE_MODEL = 2,
    CACHE_TYPE_MAX = 255
};

enum CacheJobState : uint8_t {
    CACHE_JOB_STATE_NONE = 0,
    CACHE_JOB_STATE_RUNNING = 1,
    CACHE_JOB_STATE_FINISHED = 2
};

class CacheBase {
public:
    struct Option {
        bool auto_delete = true;  // the entry's data may be evicted
        uint8_t load_type = 0;
        size_t read_size = 0;  // 0 reads the whole file
        size_t read_offset = 0;
    };
    // The entry kind a lookup of this class sees.
    static constexpr uint8_t kCacheType = CACHE_TYPE_NONE;

    // Null when the memory cannot be had.
    static CacheBase* CreateCacheInstance(CacheManagerImpl* manager, const Option* option);
    static void DestroyCacheInstance(CacheBase* entry);

    virtual ~CacheBase();
    CacheBase(const CacheBase&) = delete;
    CacheBase& operator=(const CacheBase&) = delete;

    virtual void DestroyInstance();
    // True when an entry of these options is not this one.
    virtual bool DiffOption(const Option* option) const;
    virtual int32_t RestartJob();
    // Worker thread.
    virtual int32_t JobRun();
    // Main thread, under the cache mutex.
    virtual int32_t JobFinish(int32_t result, bool& is_finished);
    virtual bool IsEnableReleaseInstance() const;

    int32_t AddRef();
    int32_t Release();

    void Touch();
    int32_t GetTicks() const { return m_ticks; }
    void SetTicks(int32_t ticks) { m_ticks = ticks; }

    // The loaded bytes; null while loading, without a manager or when not registered. Starts
    // the load again when the data was evicted.
    void* GetData();
    // Frees the loaded data.
    void Clear();
    void Init() { Clear(); }
    void Term() { Clear(); }

    int32_t StartJob(bool is_some_job);
    int32_t LoadFile();

    // The eviction test of long-life memory: evictable, loaded and held by the manager only.
    static bool CheckLongLifeHeap(CacheBase* entry);
    // The decode-cancel callback; `userdata` is the entry.
    static bool IsCancel(void* userdata);
    static quv::string GetExtension(const quv::string& path);

    CacheManagerImpl* GetManager() const { return m_manager; }
    uint8_t GetCacheType() const { return m_cache_type; }
    uint8_t GetJobState() const { return m_job_state; }
    int32_t GetError() const { return m_error; }
    int32_t GetRefCount() const { return m_ref_count.load(std::memory_order_acquire); }
    job::JobQueue* GetJobQueue() const { return m_jobq; }
    const quv::string& GetPath() const { return m_path; }
    // Under the cache mutex: a worker may be loading.
    uint64_t GetSize() const;
    size_t GetReadSize() const { return m_read_size; }
    size_t GetReadOffset() const { return m_read_offset; }
    bool IsRegistered() const { return m_regist_manager; }
    bool IsAutoDelete() const { return m_auto_delete; }

protected:
    CacheBase(CacheManagerImpl* manager, const Option* option, uint8_t cache_type);

    // Allocates `size` bytes for an entry class from the manager's instance heap or the global
    // allocation functions; `heap` receives where it came from.
    static void* AllocInstance(CacheManagerImpl* manager, size_t size,
                               memory::HeapAllocator** heap);
    // Opens the entry's path as an HTTP or a read-only local file.
    FilePtr OpenFile(int32_t* result) const;
    // The local or network queue, after the path.
    job::JobQueue* DefaultQueue() const;

    friend class CacheManagerImpl;
    friend class CacheJobRunner;

    CacheManagerImpl* m_manager;
    uint8_t m_cache_type;
    uint8_t m_load_type = 1;
    uint8_t m_job_state = CACHE_JOB_STATE_NONE;
    int32_t m_error = 0;
    // Counted atomically; the cache mutex is taken for the destruction only.
    std::atomic<int32_t> m_ref_count{0};
    job::JobQueue* m_jobq = nullptr;
    CacheJobRunner* m_job = nullptr;
    quv::string m_path;
    void* m_data = nullptr;
    uint64_t m_size = 0;
    size_t m_read_size = 0;
    size_t m_read_offset = 0;
    int32_t m_ticks = 0;
    bool m_auto_delete : 1;
    bool m_regist_manager : 1;
    bool m_instance_heap : 1;
    // The heap the object lives in (null: the global allocation functions).
    memory::HeapAllocator* m_home_heap = nullptr;
};

}  // namespace quv::cache
