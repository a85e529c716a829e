// Plain cache entries: creation in the manager's memory, counting, reading and loading a file.
#include "misc/cache/cache_base.h"

#include <cstring>
#include <new>

#include "misc/cache/cache_job_runner.h"
#include "misc/cache/cache_manager_impl.h"
#include "misc/file/http_file.h"
#include "misc/file/local_file.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace quv::cache {

namespace {

constexpr uint32_t kReadOnly = 1;

}  // namespace

CacheBase::CacheBase(CacheManagerImpl* manager, const Option* option, uint8_t cache_type)
    : m_manager(manager),
      m_cache_type(cache_type),
      m_auto_delete(true),
      m_regist_manager(false),
      m_instance_heap(false) {
    if (option) {
        m_auto_delete = option->auto_delete;
        m_read_size = option->read_size;
        m_read_offset = option->read_offset;
    }
}

CacheBase::~CacheBase() {
    Clear();
}

void* CacheBase::AllocInstance(CacheManagerImpl* manager, size_t size,
                               memory::HeapAllocator** heap) {
    *heap = manager ? manager->GetInstanceHeap() : nullptr;
    return *heap ? (*heap)->kiv_quv_malloc(size) : kiv_quv_malloc(size);
}

CacheBase* CacheBase::CreateCacheInstance(CacheManagerImpl* manager, const Option* option) {
    memory::HeapAllocator* heap = nullptr;
    void* memory = AllocInstance(manager, sizeof(CacheBase), &heap);
    if (!memory) return nullptr;
    CacheBase* entry = new (memory) CacheBase(manager, option, CACHE_TYPE_NONE);
    entry->m_home_heap = heap;
    entry->m_instance_heap = heap != nullptr;
    return entry;
}

void CacheBase::DestroyCacheInstance(CacheBase* entry) {
    if (entry) entry->DestroyInstance();
}

void CacheBase::DestroyInstance() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    memory::HeapAllocator* heap = m_home_heap;
    void* memory = this;
    this->~CacheBase();
    if (heap)
        heap->kiv_quv_free(memory);
    else
        kiv_quv_free(memory);
}

bool CacheBase::DiffOption(const Option*) const {
    return false;
}

uint64_t CacheBase::GetSize() const {
    CacheLock lock(CacheManagerImpl::GetMutex());
    return m_size;
}

// A count that reaches 0 belongs to an entry the map no longer holds, so nothing can find and
// raise it again while it is destroyed.
int32_t CacheBase::AddRef() {
    return m_ref_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t CacheBase::Release() {
    const int32_t count = m_ref_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) DestroyInstance();
    return count;
}

void CacheBase::Touch() {
    m_ticks = CacheManager::GetTicks();
}

void* CacheBase::GetData() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_manager || !m_regist_manager) return nullptr;
    if (!m_data && RestartJob() < 0) return nullptr;
    Touch();
    return m_data;
}

void CacheBase::Clear() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (m_data && m_manager) m_manager->FreeLongLifeHeap(m_data);
    m_data = nullptr;
    m_size = 0;
}

job::JobQueue* CacheBase::DefaultQueue() const {
    return CacheManager::GetJobQueue(CacheManager::IsHttpFile(m_path)
                                         ? CacheManager::JOBQ_TYPE_NET
                                         : CacheManager::JOBQ_TYPE_LOCAL);
}

int32_t CacheBase::StartJob(bool is_some_job) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_jobq || !m_manager) return kCacheMissingObject;
    if (m_manager->IsShutdown()) return kCacheShuttingDown;
    const int32_t result = m_manager->EnqueueCache(this, m_jobq, is_some_job);
    return result < 0 ? result : 0;
}

int32_t CacheBase::RestartJob() {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (m_data || m_job_state != CACHE_JOB_STATE_FINISHED) return 0;
    return StartJob(false);
}

int32_t CacheBase::JobRun() {
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (!m_manager) return kCacheDetached;
        if (m_manager->IsShutdown()) return kCacheShuttingDown;
    }
    return LoadFile();
}

int32_t CacheBase::JobFinish(int32_t result, bool& is_finished) {
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (!m_manager) return kCacheDetached;
    if (result < 0) Clear();
    m_error = result;
    is_finished = true;
    Touch();
    return 0;
}

bool CacheBase::IsEnableReleaseInstance() const {
    return m_ref_count == 1;
}

bool CacheBase::CheckLongLifeHeap(CacheBase* entry) {
    return entry->m_auto_delete && entry->m_size != 0 && entry->m_ref_count == 1;
}

bool CacheBase::IsCancel(void* userdata) {
    auto* entry = static_cast<CacheBase*>(userdata);
    if (!entry) return false;
    CacheLock lock(CacheManagerImpl::GetMutex());
    CacheManagerImpl* manager = entry->m_manager;
    if (!manager) return false;
    if (manager->GetCancelFunc() && manager->GetCancelFunc()(manager->GetCancelUserdata()))
        return true;
    return manager->IsShutdown();
}

quv::string CacheBase::GetExtension(const quv::string& path) {
    const size_t dot = path.rfind('.');
    return dot == quv::string::npos ? quv::string() : path.substr(dot + 1);
}

FilePtr CacheBase::OpenFile(int32_t* result) const {
    if (CacheManager::IsHttpFile(m_path)) {
        uint32_t flag = 0, https = 0;
        {
            CacheLock lock(CacheManagerImpl::GetMutex());
            if (m_manager)
                flag = m_manager->GetHttpFileOpenFlag(), https = m_manager->GetHttpsFlag();
        }
        return HttpFile::Open(m_path.c_str(), result, flag, https);
    }
    return LocalFile::Open(m_path.c_str(), kReadOnly, 0, result);
}

namespace {

// Reads `size` bytes at the file's position, in as many pieces as the file hands out; fewer
// bytes before the end of the file are an error.
int32_t ReadFully(File& file, uint8_t* dst, size_t size) {
    size_t total = 0;
    while (total < size) {
        const int32_t got = file.Read(dst + total, size - total);
        if (got < 0) return got;
        if (got == 0) break;
        total += size_t(got);
    }
    return total == size ? 0 : kCacheShortRead;
}

}  // namespace

int32_t CacheBase::LoadFile() {
    if (GetSize() != 0) return 0;
    int32_t result = 0;
    FilePtr file = OpenFile(&result);
    if (!file) return result < 0 ? result : kCacheMissingObject;
    const int64_t size = file->GetFileSize();
    if (size < 0) {
        file->Close();
        return int32_t(size);
    }
    uint8_t* buffer;
    size_t read_size, read_offset;
    {
        CacheLock lock(CacheManagerImpl::GetMutex());
        if (!m_manager) return kCacheDetached;
        m_size = uint64_t(size);
        if (m_read_offset > m_size) m_read_offset = size_t(m_size);
        if (m_read_offset + m_read_size > m_size) m_read_size = size_t(m_size - m_read_offset);
        if (m_read_size == 0) m_read_size = size_t(m_size - m_read_offset);
        read_size = m_read_size, read_offset = m_read_offset;
        buffer =
            static_cast<uint8_t*>(m_manager->AllocLongLifeHeap(size_t(size) ? size_t(size) : 1));
    }
    if (!buffer) {
        file->Close();
        return kCacheNoMemory;
    }
    // No byte of the buffer outside the read range carries old heap contents.
    std::memset(buffer, 0, read_offset);
    std::memset(buffer + read_offset + read_size, 0, size_t(size) - read_offset - read_size);
    const int64_t at = read_offset ? file->Seek(int64_t(read_offset), File::SEEK_FROM_START) : 0;
    result = at < 0 ? int32_t(at) : 0;
    if (result >= 0) result = ReadFully(*file, buffer + read_offset, read_size);
    file->Close();
    CacheLock lock(CacheManagerImpl::GetMutex());
    if (result < 0 || !m_manager) {
        if (m_manager) m_manager->FreeLongLifeHeap(buffer);
        return result < 0 ? result : kCacheDetached;
    }
    m_data = buffer;
    return 0;
}

}  // namespace quv::cache
