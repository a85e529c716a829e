// Task<T>: a task with a state under its own "TaskLock" and observers told of its completion in
// the order they attached; T is the concrete task, which implements Execute.
#pragma once

#include <cstring>

#include "Os/Mutex.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskBase.h"

template <class T>
class Task : public TaskBase {
public:
    enum State {
        kStateMade = 0,
        kStateInitialised = 1,
        kStateRunning = 2,
        kStateFinished = 3,
        kStateCancelled = 5,
    };

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnComplete(const T& task) = 0;
    };

    Task() : m_lock(Mutex::Create("TaskLock", 2)) {}
    ~Task() override {
        TaskAllocator::Deallocate(m_observers);
        Mutex::Delete(m_lock);
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Worker thread: the state says running while Execute works; a cancel during it stays.
    void Run() override {
        SetState(kStateRunning);
        Execute();
        Lock();
        if (m_state == kStateRunning) m_state = kStateFinished;
        Unlock();
    }
    void Cancel() override { SetState(kStateCancelled); }
    // Main thread, once, just before the task is freed.
    void Terminate() override {
        for (unsigned i = 0; i < m_observerCount; ++i)
            m_observers[i]->OnComplete(static_cast<const T&>(*this));
    }
    virtual void Execute() = 0;

    // False once the task has ended; an observer attached before is not added twice.
    bool AttachObserver(Observer* observer) {
        if (!observer) return false;
        Lock();
        bool accepted = m_state <= kStateRunning;
        if (accepted && !IsAttached(observer)) accepted = Append(observer);
        Unlock();
        return accepted;
    }

    int GetState() const {
        Lock();
        int state = m_state;
        Unlock();
        return state;
    }
    bool IsCancelled() const { return GetState() == kStateCancelled; }

protected:
    void SetState(int state) {
        Lock();
        m_state = state;
        Unlock();
    }

private:
    void Lock() const {
        if (Mutex::IsValidHandle(m_lock)) Mutex::Lock(m_lock);
    }
    void Unlock() const {
        if (Mutex::IsValidHandle(m_lock)) Mutex::Unlock(m_lock);
    }
    bool IsAttached(const Observer* observer) const {
        for (unsigned i = 0; i < m_observerCount; ++i)
            if (m_observers[i] == observer) return true;
        return false;
    }
    bool Append(Observer* observer) {
        if (m_observerCount == m_observerCapacity) {
            unsigned capacity = m_observerCapacity ? m_observerCapacity * 2 : 4;
            auto* grown =
                static_cast<Observer**>(TaskAllocator::Allocate(capacity * sizeof(Observer*)));
            if (!grown) return false;
            if (m_observerCount)
                std::memcpy(grown, m_observers, m_observerCount * sizeof(Observer*));
            TaskAllocator::Deallocate(m_observers);
            m_observers = grown;
            m_observerCapacity = capacity;
        }
        m_observers[m_observerCount++] = observer;
        return true;
    }

    KivUID m_lock;
    int m_state = kStateMade;
    Observer** m_observers = nullptr;
    unsigned m_observerCount = 0;
    unsigned m_observerCapacity = 0;
};
