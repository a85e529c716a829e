// One worker thread runs queued tasks by priority; the main thread terminates and frees the
// completed ones once per frame.
#pragma once

#include <kiv/types.h>

#include <atomic>

#include "Fp/FwSingleton.h"
#include "Task/TaskBase.h"

class TaskManager : public FwSingleton<TaskManager> {
public:
    enum Priority { kPriorityCount = 4 };  // 0 most urgent to 3

    TaskManager();
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    static bool IsValidTaskId(unsigned id) { return id != 0; }
    unsigned IssueTask(TaskBase* task, int priority);  // 0 when refused
    bool CancelTask(unsigned& id);
    bool BumpUpPriorityTask(unsigned id);
    void ClearTasks();
    void WaitForTaskCompletion();
    void CancelAllTasks();
    bool HasTaskInProgress();
    void Update();
    void PurgeCompletedList() { Update(); }
    TaskBase* GetNextCompletedTask();
    TaskBase* GetNextRunnableTask();
    unsigned GetNextTaskIdCounter();
    bool IsWorkerBusy() const { return m_busy; }
    // A task runs or waits to run: a task issued counts from the moment it is issued, before the
    // worker has woken for it.
    bool HasWorkInHand();

private:
    static int ThreadEntry(void* manager);
    void ThreadRun();
    void PokeWorkerThread();
    TaskBase* FindTaskInWaitQueue(unsigned id, bool remove);
    void CancelAndCleanupTask(TaskBase* task);
    static void FreeTask(TaskBase* task);
    // The lock is not reentrant: a task that calls the manager from its Cancel or Terminate
    // under the lock is caught here (an assertion, and the call refused).
    bool Lock();
    void Unlock();

    KivUID m_worker = -1;
    KivUID m_lock = -1;
    std::atomic<KivUID> m_lockOwner{0};
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_stop{false};
    TaskList m_queues[kPriorityCount];
    TaskList m_completed;
    TaskBase* m_running = nullptr;
    unsigned m_idCounter = 0;
    unsigned m_taskCount = 0;
};
