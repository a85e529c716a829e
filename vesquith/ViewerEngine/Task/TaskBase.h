// A unit of background work: Run on the worker thread, Cancel when cancelled, Terminate on the
// main thread (or the cancelling thread) just before it is destroyed.
#pragma once

#include "System/LinkedList.h"

class TaskBase {
public:
    virtual ~TaskBase() = default;
    virtual void Run() = 0;
    virtual void Cancel() = 0;
    virtual void Terminate() = 0;

    ListLink<TaskBase> m_link;
    unsigned m_taskId = 0;
};

using TaskList = LinkedList<TaskBase, &TaskBase::m_link>;
