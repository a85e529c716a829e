// Task manager: priority and issue order, cancel and bump, newest-first finishing, teardown
// with tasks left, and a task that calls the manager from under its lock.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include "Fp/FwBaseAssert.h"
#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskManager.h"
#include "Task/TaskProgress.h"

namespace {

std::mutex g_logLock;
std::string g_log;
void Log(const std::string& text) {
    std::lock_guard<std::mutex> hold(g_logLock);
    g_log += text;
}
std::string LogText() {
    std::lock_guard<std::mutex> hold(g_logLock);
    return g_log;
}
std::atomic<bool> g_gate{true};
std::atomic<bool> g_started{false};  // a gated task is running

class RecordingTask : public TaskBase {
public:
    RecordingTask(char name, bool waitForGate = false, bool callsManager = false)
        : m_name(name), m_wait(waitForGate), m_callsManager(callsManager) {}
    void Run() override {
        if (m_wait) g_started = true;
        while (m_wait && !g_gate) Thread::Delay(100);
        Log(std::string("r") + m_name);
    }
    void Cancel() override {
        Log(std::string("c") + m_name);
        if (m_callsManager) {
            unsigned other = 12345;
            TaskManager::ms_pSingleton->CancelTask(other);  // under the manager's lock
        }
    }
    void Terminate() override { Log(std::string("t") + m_name); }

private:
    char m_name;
    bool m_wait, m_callsManager;
};

int g_asserts = 0;
bool CountAssert(const char*, const char*, const char*, int) {
    ++g_asserts;
    return false;
}

class TaskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FwMem::Initialise(nullptr, true);
        ASSERT_TRUE(Thread::InitialiseEnvironment());
    }
    void SetUp() override {
        g_log.clear();
        g_gate = true;
        g_started = false;
    }
    static unsigned Issue(TaskManager& manager, char name, int priority, bool wait = false) {
        return manager.IssueTask(TaskAllocator::New<RecordingTask>(name, wait), priority);
    }
    // The names of the tasks in the order they ran.
    static std::string RunOrder() {
        const std::string log = LogText();
        std::string runs;
        for (size_t i = 0; i + 1 < log.size(); i += 2)
            if (log[i] == 'r') runs += log[i + 1];
        return runs;
    }
    static void Drain(TaskManager& manager) {
        while (manager.HasTaskInProgress()) {
            manager.Update();
            Thread::Delay(100);
        }
    }
};

TEST_F(TaskTest, RunsByPriorityThenIssueOrderAndFinishesOnUpdate) {
    TaskManager manager;
    g_gate = false;
    EXPECT_EQ(Issue(manager, 'X', 3, true), 1u);  // keeps the worker busy
    while (!g_started) Thread::Delay(100);
    EXPECT_EQ(Issue(manager, 'A', 2), 2u);
    EXPECT_EQ(Issue(manager, 'B', 0), 3u);
    EXPECT_EQ(Issue(manager, 'C', 2), 4u);
    g_gate = true;
    Drain(manager);
    EXPECT_EQ(RunOrder(), "XBAC");
    EXPECT_FALSE(manager.HasTaskInProgress());
}

TEST_F(TaskTest, CancelAndBumpActOnQueuedTasksOnly) {
    TaskManager manager;
    g_gate = false;
    unsigned blocker = Issue(manager, 'X', 0, true);
    while (!g_started) Thread::Delay(100);
    unsigned queued = Issue(manager, 'Q', 2);
    unsigned one = Issue(manager, 'O', 1);
    unsigned three = Issue(manager, 'T', 3);
    EXPECT_FALSE(manager.BumpUpPriorityTask(one));
    EXPECT_TRUE(manager.BumpUpPriorityTask(three));     // 3 -> 2, behind Q
    EXPECT_FALSE(manager.BumpUpPriorityTask(blocker));  // running
    unsigned id = queued;
    EXPECT_TRUE(manager.CancelTask(id));
    EXPECT_EQ(id, 0u);
    id = queued;
    EXPECT_FALSE(manager.CancelTask(id));
    EXPECT_EQ(id, queued);
    EXPECT_EQ(g_log, "cQtQ");
    g_gate = true;
    Drain(manager);
    // Ends ("t") interleave with runs as the main thread's updates meet the worker.
    EXPECT_EQ(RunOrder(), "XOT") << LogText();
}

TEST_F(TaskTest, TasksThatCompleteInOneFrameAreTerminatedNewestFirst) {
    TaskManager manager;
    Issue(manager, 'A', 2);
    Issue(manager, 'B', 2);
    while (LogText().size() < 4 || manager.IsWorkerBusy()) Thread::Delay(100);  // both completed
    EXPECT_TRUE(manager.HasTaskInProgress());
    manager.Update();
    EXPECT_EQ(g_log, "rArBtBtA");
    EXPECT_FALSE(manager.HasTaskInProgress());
}

TEST_F(TaskTest, TeardownFreesTasksLeftQueuedOrCompletedAndClearCancelsTheRunningOne) {
    {
        TaskManager manager;
        g_gate = false;
        Issue(manager, 'X', 0, true);
        while (!g_started) Thread::Delay(100);
        Issue(manager, 'Q', 1);
        manager.ClearTasks();  // Q is cancelled and freed; X is told to cancel and completes
        g_gate = true;
        while (LogText().find("rX") == std::string::npos) Thread::Delay(100);
        Thread::Delay(1000);
    }  // X, completed and not yet finished, is terminated and freed here
    EXPECT_EQ(g_log, "cQtQcXrXtX");
}

TEST_F(TaskTest, ACallFromUnderTheLockIsAssertedNotADeadlock) {
    FwBaseAssertCtrl::ms_pHandler = CountAssert;
    g_asserts = 0;
    {
        TaskManager manager;
        g_gate = false;
        Issue(manager, 'X', 0, true);
        while (!g_started) Thread::Delay(100);
        unsigned id = manager.IssueTask(TaskAllocator::New<RecordingTask>('K', false, true), 1);
        EXPECT_TRUE(manager.CancelTask(id));
        g_gate = true;
        Drain(manager);
    }
    EXPECT_EQ(g_asserts, 1);
    FwBaseAssertCtrl::ms_pHandler = FwBaseAssertCtrl::DefaultHandler;
}

TEST(TaskProgressTest, StaysWithinItsTotal) {
    TaskProgress progress;
    EXPECT_EQ(progress.GetPercentage(), 0.0f);
    progress.Initialise(200, 0);
    progress.SetPercentage(150);
    EXPECT_EQ(progress.GetCurrent(), 0u);
    progress.SetPercentage(50);
    EXPECT_EQ(progress.GetCurrent(), 100u);
    progress.SetCurrent(300);
    EXPECT_EQ(progress.GetCurrent(), 100u);
    progress.DecByOne();
    progress.IncByOne();
    progress.IncByOne();
    EXPECT_FLOAT_EQ(progress.GetPercentage(), 50.5f);
    progress.SetPercentage(std::nanf(""));
    EXPECT_EQ(progress.GetCurrent(), 101u);
}

}  // namespace
