// The file lists' shared services over one hidden instance that lives between Initialize
// and Finalize.
#include "widget/w_file_list_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "common/job_call_queue.h"
#include "common/main_thread_call_list.h"
#include "job/job_queue.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "thread/call_queue.h"
#include "thread/sleep.h"
#include "widget/core/environment.h"
#include "widget/w_file_list_item_cache.h"
#include "widget/wutil.h"

namespace quv::ui::filelist {
namespace {

constexpr int32_t kPriorityFloor = 120;
constexpr int32_t kPriorityCeiling = 160;
constexpr int kFinalizePollMsec = 10;

class ManagerImpl {
public:
    explicit ManagerImpl(const Manager::InitParam& param) : m_storage_path(param.m_storage_path) {
        job::JobQueue::Option option;
        for (int i = 0; i < Manager::Queue_MAX; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "FileList%u", static_cast<unsigned>(i));
            m_job_queue[i] = new job::JobQueue(name, &option);
            m_job_call_queue[i] = new common::JobCallQueue(name, m_job_queue[i]);
            // Each step lowers the number by 10 but the floor holds it: all four run at 120.
            option.priority =
                std::min(std::max(option.priority - 10, kPriorityFloor), kPriorityCeiling);
        }
        common::MainThreadCallList::Register(&ManagerImpl::OnFrame, this);
    }

    ~ManagerImpl() {
        common::MainThreadCallList::Unregister(&ManagerImpl::OnFrame, this);
        for (int i = 0; i < Manager::Queue_MAX; ++i) {
            delete m_job_call_queue[i];
            delete m_job_queue[i];  // waits for its running item and joins its worker
        }
        m_cache.Clear();
    }

    // Only this thread dispatches the batches, so waiting here must dispatch them too.
    void Drain() {
        for (;;) {
            bool busy = false;
            for (int i = 0; i < Manager::Queue_MAX; ++i) {
                m_job_call_queue[i]->Check();
                m_job_queue[i]->Check();
                busy =
                    busy || m_job_call_queue[i]->NumItems() != 0 || m_job_queue[i]->NumItems() != 0;
            }
            if (!busy) return;
            thread::Sleep(kFinalizePollMsec);
        }
    }

    static void OnFrame(void* self) {
        auto* impl = static_cast<ManagerImpl*>(self);
        for (int i = 0; i < Manager::Queue_MAX; ++i) impl->m_job_call_queue[i]->Check();
        impl->EndWithTheEnvironment();
    }

    // The main loop's shutdown ends only once no job queue but the default one is left, and
    // the application has no frame left in which to finalize: once the UI environment
    // terminates with no file list alive, the manager ends itself. Not from inside this
    // callback, though: the main-thread call list's lock is held here, and a task still
    // running may need it (to register its reply) before its queue can drain.
    void EndWithTheEnvironment() {
        if (m_end_queued || m_ref_count.load(std::memory_order_acquire) != 0) return;
        const Environment* env = wutil::TargetEnv();
        if (!env || !env->IsTermRequested()) return;
        m_end_queued = true;
        thread::CallQueue::main_thread_callqueue.Enqueue("filelist::Manager::Finalize",
                                                         &ManagerImpl::EndQueued, this);
    }
    static void EndQueued(void* self);

    job::JobQueue* m_job_queue[Manager::Queue_MAX] = {};
    common::JobCallQueue* m_job_call_queue[Manager::Queue_MAX] = {};
    quv::string m_storage_path;
    std::atomic<int32_t> m_ref_count{0};
    ItemCache m_cache;
    bool m_end_queued = false;
};

// Read by PostTask on any thread; set and cleared only by the main thread.
std::atomic<ManagerImpl*> s_instance{nullptr};

void ManagerImpl::EndQueued(void* self) {
    auto* impl = static_cast<ManagerImpl*>(self);
    // The application may have ended this manager (and started another) meanwhile.
    if (s_instance.load(std::memory_order_acquire) != impl) return;
    if (impl->m_ref_count.load(std::memory_order_acquire) != 0) {
        impl->m_end_queued = false;  // a file list came back; try again once it has gone
        return;
    }
    Manager::Finalize();
}

bool ValidType(Manager::QueueType type) {
    return type >= Manager::Queue_Fast && type < Manager::Queue_MAX;
}

}  // namespace

void Manager::Initialize(const InitParam& param) {
    if (s_instance.load(std::memory_order_acquire)) return;
    s_instance.store(new ManagerImpl(param), std::memory_order_release);
}

void Manager::Finalize() {
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    if (!impl) return;
    if (impl->m_ref_count.load(std::memory_order_acquire) != 0) {
        kiv_quv_printf("filelist::Manager::Finalize: %d file list(s) still alive; not finalized\n",
                       impl->m_ref_count.load(std::memory_order_relaxed));
        return;
    }
    impl->Drain();
    s_instance.store(nullptr, std::memory_order_release);
    delete impl;
}

bool Manager::IsInitialized() {
    return s_instance.load(std::memory_order_acquire) != nullptr;
}

job::JobQueue* Manager::GetJobQueue(QueueType type) {
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    return impl && ValidType(type) ? impl->m_job_queue[type] : nullptr;
}

const quv::string& Manager::GetStoragePath() {
    static const quv::string empty;
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    return impl ? impl->m_storage_path : empty;
}

void Manager::PostTask(QueueType type, const char* name, void (*func)(void*), void* userdata) {
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    if (!impl) {
        kiv_quv_printf("filelist::Manager::PostTask: not initialized; task %s dropped\n",
                       name ? name : "");
        return;
    }
    if (!ValidType(type)) {
        kiv_quv_printf("filelist::Manager::PostTask: queue %d does not exist; task %s dropped\n",
                       static_cast<int>(type), name ? name : "");
        return;
    }
    impl->m_job_call_queue[type]->Enqueue(name, func, userdata);
}

void Manager::PushCacheItem(uint32_t type, ListItem* item) {
    if (ManagerImpl* impl = s_instance.load(std::memory_order_acquire))
        impl->m_cache.Push(type, item);
}

ListItem* Manager::PopCacheItem(uint32_t type, Widget* parent) {
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    return impl ? impl->m_cache.Pop(type, parent) : nullptr;
}

bool Manager::RetainFileList() {
    ManagerImpl* impl = s_instance.load(std::memory_order_acquire);
    if (!impl) {
        kiv_quv_printf("filelist::Manager: a file list was made before Initialize\n");
        return false;
    }
    impl->m_ref_count.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

void Manager::ReleaseFileList() {
    if (ManagerImpl* impl = s_instance.load(std::memory_order_acquire))
        impl->m_ref_count.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace quv::ui::filelist
