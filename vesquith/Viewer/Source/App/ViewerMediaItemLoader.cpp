// ViewerMediaItemLoader: one media item load task per load; the loader remembers each until its
// task is terminated, so that a cancelled or waited-for load is never reported.
#include "App/ViewerMediaItemLoader.h"

#include <algorithm>

#include "App/ViewerMediaItem.h"
#include "Fs/FileManager.h"
#include "Os/Thread.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskManager.h"

namespace {

constexpr int kLoadPriority = 2;
constexpr unsigned kPollMicros = 100;

}  // namespace

ViewerMediaItemLoader::~ViewerMediaItemLoader() {
    TaskManager* tasks = TaskManager::ms_pSingleton;
    for (Load& load : m_loads) load.observer = nullptr;
    for (size_t i = 0; tasks && i < m_loads.size();) {
        unsigned id = m_loads[i].id;
        // A queued load's completion runs inside the cancel and drops its record.
        if (tasks->CancelTask(id)) continue;
        WaitUntilRun(*m_loads[i].task);
        ++i;
    }
    // The finished tasks still name this loader as their observer: they end now.
    if (tasks) tasks->Update();
    if (MediaItemLoader::ms_pSingleton == this) MediaItemLoader::ms_pSingleton = nullptr;
}

DisplayMediaItem* ViewerMediaItemLoader::CreateItem() {
    return new ViewerMediaItem();
}

void ViewerMediaItemLoader::DestroyItem(DisplayMediaItem* item) {
    delete item;
}

unsigned ViewerMediaItemLoader::IssueLoad(DisplayMediaItem* item, int loadType,
                                          MediaItemLoadObserver* observer) {
    TaskManager* tasks = TaskManager::ms_pSingleton;
    auto* target = dynamic_cast<ViewerMediaItem*>(item);
    if (!tasks || !target || !observer || loadType < TaskMediaItemLoad::kLoadAll ||
        loadType > TaskMediaItemLoad::kLoadCover)
        return 0;
    TaskMediaItemLoad* task = TaskAllocator::New<TaskMediaItemLoad>();
    if (!task) return 0;
    task->Initialise(&target->GetMediaItem(), TaskMediaItemLoad::LoadType(loadType));
    const unsigned id = task->AttachObserver(this) ? tasks->IssueTask(task, kLoadPriority) : 0;
    if (!id) {
        TaskAllocator::Delete(task);  // never reached the manager, which would free it
        return 0;
    }
    // The task is terminated on this thread only, so it cannot complete before it is recorded.
    m_loads.push_back({id, task, item, observer});
    return id;
}

bool ViewerMediaItemLoader::CancelLoad(unsigned& id) {
    TaskManager* tasks = TaskManager::ms_pSingleton;
    Load* load = Find(id);
    if (!tasks || !load) return false;
    MediaItemLoadObserver* observer = load->observer;
    load->observer = nullptr;
    // A queued task is terminated inside the cancel, which drops its record.
    if (tasks->CancelTask(id)) return true;
    load->observer = observer;
    return false;
}

void ViewerMediaItemLoader::WaitForLoad(unsigned id) {
    Load* load = Find(id);
    if (!load) return;
    load->observer = nullptr;
    WaitUntilRun(*load->task);
}

bool ViewerMediaItemLoader::FileExists(const char* path) const {
    FileManager* files = FileManager::ms_pSingleton;
    return files && path && path[0] && files->FileExists(path);
}

void ViewerMediaItemLoader::OnComplete(const TaskMediaItemLoad& task) {
    auto found = std::find_if(m_loads.begin(), m_loads.end(),
                              [&task](const Load& load) { return load.task == &task; });
    if (found == m_loads.end()) return;
    const Load load = *found;
    m_loads.erase(found);
    if (load.observer) load.observer->OnComplete(load.item, load.id);
}

ViewerMediaItemLoader::Load* ViewerMediaItemLoader::Find(unsigned id) {
    for (Load& load : m_loads)
        if (load.id == id) return &load;
    return nullptr;
}

void ViewerMediaItemLoader::WaitUntilRun(const TaskMediaItemLoad& task) {
    // A task cancelled while it runs keeps the cancelled state: the worker's busy flag tells
    // when it has let go of it.
    TaskManager* tasks = TaskManager::ms_pSingleton;
    for (;;) {
        const int state = task.GetState();
        if (state == TaskMediaItemLoad::kStateFinished) return;
        if (state == TaskMediaItemLoad::kStateCancelled && (!tasks || !tasks->IsWorkerBusy()))
            return;
        Thread::Delay(kPollMicros);
    }
}
