// TaskManager: "TaskMgrLock" guards the queues, the completed list, the running task, the id
// counter and the count; it is never held while a task runs or is terminated after running.
#include "Task/TaskManager.h"

#include "Fp/FwBaseAssert.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Task/TaskAllocator.h"

// Tasks pass through three places under one lock: a priority queue, the running slot and the
// completed list. The worker takes the front task of the most urgent non-empty queue, runs it
// unlocked and moves it to the completed list, from which Update terminates and frees it. A task
// cancelled while waiting skips the run and is cancelled, terminated and freed at once. The task
// count covers the whole path, so it falls only after Terminate.
TaskManager::TaskManager() {
    // The lock must exist before the thread starts, because the worker's first step is to take it.
    m_lock = Mutex::Create("TaskMgrLock", 2);
    m_worker = Thread::Spawn("TaskWorkerThread", ThreadEntry, Thread::GetUserHighestPriority() + 32,
                             204800, this, 0);
}

TaskManager::~TaskManager() {
    if (Thread::IsValidHandle(m_worker)) {
        m_stop = true;
        // A sleeping worker sees m_stop only after a wake-up. Once WaitEnd returns, the lists are
        // emptied without the lock.
        PokeWorkerThread();
        Thread::WaitEnd(m_worker, 0);
        Thread::Destroy(m_worker);
    }
    // Tasks still waiting or completed are cancelled or finished, and freed.
    for (TaskList& queue : m_queues)
        while (TaskBase* task = queue.PopFront()) CancelAndCleanupTask(task);
    while (TaskBase* task = m_completed.PopBack()) {
        task->Terminate();
        FreeTask(task);
        --m_taskCount;
    }
    Mutex::Delete(m_lock);
}

bool TaskManager::Lock() {
    const bool reentered = m_lockOwner.load() == Thread::GetThreadHandle();
    FW_ASSERT(!reentered);
    if (reentered || !Mutex::Lock(m_lock)) return false;
    m_lockOwner = Thread::GetThreadHandle();
    return true;
}

void TaskManager::Unlock() {
    // The owner is cleared while the mutex is still held. Cleared afterwards, it could wipe out
    // the handle of the next holder.
    m_lockOwner = 0;
    Mutex::Unlock(m_lock);
}

int TaskManager::ThreadEntry(void* manager) {
    static_cast<TaskManager*>(manager)->ThreadRun();
    return 0;
}

void TaskManager::ThreadRun() {
    while (!m_stop) {
        // Set before the queues are looked at, so the flag already covers a task at the moment it
        // leaves its queue.
        m_busy = true;
        TaskBase* task = GetNextRunnableTask();
        if (!task) {
            m_busy = false;
            // A wake-up sent since the queues were found empty is kept by the thread's record.
            Thread::Sleep();
            continue;
        }
        task->Run();
        if (Lock()) {
            // Both changes share one lock, so no other holder of it sees the task as running and
            // completed at once, or as neither.
            m_completed.PushBack(task);
            m_running = nullptr;
            Unlock();
        }
    }
}

void TaskManager::PokeWorkerThread() {
    Thread::WakeUp(m_worker);
}

unsigned TaskManager::GetNextTaskIdCounter() {
    // 0 means "no task", so the counter skips it on wrap: 0xFFFFFFFF is followed by 1.
    if (++m_idCounter == 0) m_idCounter = 1;
    return m_idCounter;
}

unsigned TaskManager::IssueTask(TaskBase* task, int priority) {
    if (!task || priority < 0 || priority >= kPriorityCount || !Lock()) return 0;
    task->m_taskId = GetNextTaskIdCounter();
    m_queues[priority].PushBack(task);
    ++m_taskCount;
    // The id is copied before unlocking: from then on the worker may run the task and Update may
    // free it.
    const unsigned id = task->m_taskId;
    Unlock();
    PokeWorkerThread();
    return id;
}

// The caller must hold the lock.
TaskBase* TaskManager::FindTaskInWaitQueue(unsigned id, bool remove) {
    for (TaskList& queue : m_queues)
        for (TaskBase* task = queue.GetHead(); task; task = TaskList::GetNext(task))
            if (task->m_taskId == id) {
                if (remove) queue.Remove(task);
                return task;
            }
    return nullptr;
}

void TaskManager::FreeTask(TaskBase* task) {
    task->~TaskBase();
    TaskAllocator::Deallocate(task);
}

void TaskManager::CancelAndCleanupTask(TaskBase* task) {
    task->Cancel();
    task->Terminate();
    FreeTask(task);
    --m_taskCount;
}

bool TaskManager::CancelTask(unsigned& id) {
    if (!IsValidTaskId(id) || !Lock()) return false;
    TaskBase* task = FindTaskInWaitQueue(id, true);
    if (task) {
        CancelAndCleanupTask(task);
        id = 0;
    }
    Unlock();
    return task != nullptr;
}

// Moves a task from queue 3 to the back of queue 2, or from 2 to the back of 1. A task in queue 0
// or 1, or one already running, stays put and gives false.
bool TaskManager::BumpUpPriorityTask(unsigned id) {
    if (!Lock()) return false;
    bool moved = false;
    if (!(m_running && m_running->m_taskId == id)) {
        for (int priority = 2; priority <= 3 && !moved; ++priority)
            for (TaskBase* task = m_queues[priority].GetHead(); task;
                 task = TaskList::GetNext(task))
                if (task->m_taskId == id) {
                    m_queues[priority].Remove(task);
                    m_queues[priority - 1].PushBack(task);
                    moved = true;
                    break;
                }
    }
    Unlock();
    return moved;
}

bool TaskManager::HasWorkInHand() {
    if (!Lock()) return false;
    bool inHand = m_running != nullptr;
    for (const TaskList& queue : m_queues) inHand = inHand || queue.GetCount() != 0;
    Unlock();
    return inHand;
}

void TaskManager::ClearTasks() {
    if (!Lock()) return;
    for (TaskList& queue : m_queues)
        while (TaskBase* task = queue.PopFront()) CancelAndCleanupTask(task);
    // Holding the lock keeps m_running alive here, since the worker must take it to hand the task
    // over to Update.
    if (m_running) m_running->Cancel();  // it still completes and is terminated by Update
    Unlock();
}

void TaskManager::WaitForTaskCompletion() {
    unsigned waited = 0;
    while (m_busy) {
        Thread::Delay(100);
        waited += 100;
        if (waited > 60000) waited = 0;
    }
    if (waited != 0) Update();
}

void TaskManager::CancelAllTasks() {
    ClearTasks();
    WaitForTaskCompletion();
}

// Unlike HasWorkInHand, this also counts completed tasks that Update has not yet terminated.
bool TaskManager::HasTaskInProgress() {
    if (!Lock()) return false;
    const bool inProgress = m_taskCount != 0;
    Unlock();
    return inProgress;
}

TaskBase* TaskManager::GetNextCompletedTask() {
    if (!Lock()) return nullptr;
    TaskBase* task = m_completed.PopBack();
    Unlock();
    return task;
}

TaskBase* TaskManager::GetNextRunnableTask() {
    if (!Lock()) return nullptr;
    TaskBase* task = nullptr;
    for (TaskList& queue : m_queues)
        if ((task = queue.PopFront())) break;
    // Set under the same lock as the pop, so HasWorkInHand finds no gap between waiting and
    // running.
    m_running = task;
    Unlock();
    return task;
}

void TaskManager::Update() {
    while (TaskBase* task = GetNextCompletedTask()) {
        task->Terminate();
        FreeTask(task);
        if (Lock()) {
            --m_taskCount;
            Unlock();
        }
    }
}
