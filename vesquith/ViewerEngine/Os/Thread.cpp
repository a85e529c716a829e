// Thread table: "ThrMapLock" guards the records and their count; a record's own mutex guards
// its sleeping flag and pending wake-up together with its condition variable. The map lock is
// never held while a record's mutex is taken.
#include "Os/Thread.h"

#include <cstdio>
#include <cstring>

#include "Os/Mutex.h"

// Records are reserved by AllocateThreadInfo, given their thread id by Spawn and handed back by
// ReleaseThreadInfo. They never move, so the address of one can be passed to a new thread as its
// start argument and used after the map lock is let go.
Thread::ThreadInfo Thread::ms_thrMap[kMaxThreads];
int Thread::ms_nThreads = 0;
// The -1 also tells InitialiseEnvironment that the table has not been set up yet.
KivUID Thread::ms_thrMapLock = -1;

bool Thread::InitialiseEnvironment() {
    if (Mutex::IsValidHandle(ms_thrMapLock)) return true;  // set up once for the process
    for (ThreadInfo& info : ms_thrMap) info.threadId = -1;
    ms_nThreads = 0;
    // Not recursive: ReleaseThreadInfo and FindThreadInfo therefore rely on their caller's lock
    // and must not take it themselves.
    ms_thrMapLock = Mutex::Create("ThrMapLock", 2);
    if (!Mutex::IsValidHandle(ms_thrMapLock)) return false;
    // The calling thread did not come through Spawn, so it gets its record here; without one its
    // Sleep would return false. It takes one of the 20 places, which leaves 19 to Spawn.
    ThreadInfo* main = AllocateThreadInfo("user_main");
    if (!main) return false;
    main->threadId = GetThreadHandle();
    return main->threadId > 0;
}

Thread::ThreadInfo* Thread::AllocateThreadInfo(const char* name) {
    Mutex::Lock(ms_thrMapLock);
    ThreadInfo* found = nullptr;
    if (ms_nThreads < kMaxThreads) {
        // A reserved record keeps the thread id -1 until its caller fills it in. Its valid mutex
        // is what stops another thread from picking the same record in between, so both fields are
        // tested.
        for (ThreadInfo& info : ms_thrMap)
            if (info.threadId == -1 && !Mutex::IsValidHandle(info.mutex)) {
                found = &info;
                break;
            }
    }
    if (found) {
        char lockName[32];
        // A long name is cut: 32 bytes less the prefix of 5 and the terminator leave 26 characters
        // of it.
        std::snprintf(lockName, sizeof lockName, "lk_s_%s", name);
        found->mutex = Mutex::Create(lockName, 2);
        // Only the first two letters change, so "lk_s_user_main" becomes "cv_s_user_main".
        lockName[0] = 'c';
        lockName[1] = 'v';
        found->condVar =
            Mutex::IsValidHandle(found->mutex) ? CondVar::Create(lockName, found->mutex) : 0;
        // A refused mutex leaves the condition variable at 0, so this one test catches the failure
        // of either.
        if (!CondVar::IsValidHandle(found->condVar)) {
            // Delete puts the mutex back to -1, which makes the record free again.
            if (Mutex::IsValidHandle(found->mutex)) Mutex::Delete(found->mutex);
            found = nullptr;
        } else {
            found->sleeping = false;
            // The record may have served a thread that ended with a wake-up still pending; left
            // set, it would make the first Sleep of the new thread return at once.
            found->wakePending = false;
            ++ms_nThreads;
        }
    }
    Mutex::Unlock(ms_thrMapLock);
    return found;
}

// Under "ThrMapLock".
void Thread::ReleaseThreadInfo(ThreadInfo* info) {
    // The condition variable was created on the mutex, so it goes first.
    CondVar::Delete(info->condVar);
    Mutex::Delete(info->mutex);
    info->entry = nullptr;
    info->argument = nullptr;
    info->threadId = -1;
    --ms_nThreads;
}

// Under "ThrMapLock".
Thread::ThreadInfo* Thread::FindThreadInfo(KivUID threadId) {
    // Free records hold -1, so without this test a search for an invalid id would return a free
    // record.
    if (threadId <= 0) return nullptr;
    for (ThreadInfo& info : ms_thrMap)
        if (info.threadId == threadId) return &info;
    return nullptr;
}

int Thread::ThreadEntryFunc(KivSize argSize, void* argBlock) {
    ThreadInfo* info = nullptr;
    // The block holds the address of the record, not the record itself, so one pointer is copied
    // out of it.
    if (argSize >= sizeof info) std::memcpy(&info, argBlock, sizeof info);
    const int result = info && info->entry ? info->entry(info->argument) : 0;
    // The record goes back to the table from the ending thread itself, so nobody has to call
    // Destroy to free its place.
    Mutex::Lock(ms_thrMapLock);
    // The thread is not asleep here, so it holds no lock of its record to give back.
    if (ThreadInfo* own = FindThreadInfo(GetThreadHandle())) ReleaseThreadInfo(own);
    Mutex::Unlock(ms_thrMapLock);
    return result;
}

KivUID Thread::Spawn(const char* name, Entry entry, int priority, unsigned stackSize,
                     void* argument, unsigned) {
    ThreadInfo* info = AllocateThreadInfo(name);
    if (!info) return -1;
    KivKernelThreadOptParam option = {4, 0};
    const KivUID id =
        kivKernelCreateThread(name, ThreadEntryFunc, priority, stackSize, 0, 0x70000, &option);
    // No thread exists to run ThreadEntryFunc, so the reserved record is given back here.
    if (id <= 0) {
        Mutex::Lock(ms_thrMapLock);
        ReleaseThreadInfo(info);
        Mutex::Unlock(ms_thrMapLock);
        return -1;
    }
    // The record is filled in before the thread starts, because ThreadEntryFunc reads the entry
    // and argument without the lock, and Sleep finds its record by the id.
    Mutex::Lock(ms_thrMapLock);
    info->threadId = id;
    info->entry = entry;
    info->argument = argument;
    Mutex::Unlock(ms_thrMapLock);
    if (kivKernelStartThread(id, sizeof info, &info) != 0) {
        // The thread exists but never ran, so both it and its record have to be undone here.
        kivKernelDeleteThread(id);
        Mutex::Lock(ms_thrMapLock);
        ReleaseThreadInfo(info);
        Mutex::Unlock(ms_thrMapLock);
        return -1;
    }
    return id;
}

// Works only while the id has a record. ThreadEntryFunc gives the record up when the thread ends,
// so the id of an ended thread yields false.
bool Thread::Start(KivUID threadId, Entry entry, void* argument) {
    Mutex::Lock(ms_thrMapLock);
    ThreadInfo* info = FindThreadInfo(threadId);
    if (info) {
        info->entry = entry;
        info->argument = argument;
    }
    Mutex::Unlock(ms_thrMapLock);
    return info && kivKernelStartThread(threadId, sizeof info, &info) == 0;
}

bool Thread::Delay(unsigned microseconds) {
    const int result = kivKernelDelayThread(microseconds);
    // A delay cut short counts as success, so callers cannot rely on the full time having passed.
    return result == 0 || result == KIV_KERNEL_ERROR_DELAY_INTERRUPTED;
}

KivUID Thread::GetThreadHandle() {
    return kivKernelGetThreadId();
}

bool Thread::Sleep() {
    Mutex::Lock(ms_thrMapLock);
    ThreadInfo* info = FindThreadInfo(GetThreadHandle());
    Mutex::Unlock(ms_thrMapLock);
    if (!info || info->sleeping) return false;
    if (!Mutex::Lock(info->mutex)) return false;
    if (info->wakePending) {  // woken before it slept: that wake-up counts
        info->wakePending = false;
        return Mutex::Unlock(info->mutex);
    }
    // This flag, not the signal, decides when the sleep is over: a wait that returns while it is
    // still set goes round again until WakeUp clears it or the wait fails.
    info->sleeping = true;
    bool waited = true;
    while (info->sleeping && waited) waited = CondVar::Wait(info->condVar);
    // Unlock stands first so that it runs even when the wait failed; the other order would skip it
    // and keep the mutex.
    return Mutex::Unlock(info->mutex) && waited;
}

bool Thread::WakeUp(KivUID threadId) {
    Mutex::Lock(ms_thrMapLock);
    ThreadInfo* info = FindThreadInfo(threadId);
    Mutex::Unlock(ms_thrMapLock);
    if (!info) return false;
    if (!Mutex::Lock(info->mutex)) return false;
    bool signalled = true;
    if (info->sleeping) {
        // Cleared under the record's mutex before the signal, so the sleeper finds it false when
        // its wait returns.
        info->sleeping = false;
        signalled = CondVar::Signal(info->condVar);
    } else {
        // Wake-ups do not add up: three of them before a Sleep let just one Sleep pass.
        info->wakePending = true;
    }
    return Mutex::Unlock(info->mutex) && signalled;
}

bool Thread::WaitEnd(KivUID threadId, unsigned timeoutMicroseconds) {
    int status = 0;
    KivUsec timeout = timeoutMicroseconds;
    return kivKernelWaitThreadEnd(threadId, &status, timeoutMicroseconds ? &timeout : nullptr) == 0;
}

bool Thread::Destroy(KivUID& threadId) {
    const bool deleted = kivKernelDeleteThread(threadId) == 0;
    threadId = -1;
    return deleted;
}

void Thread::Exit(int code) {
    kivKernelExitThread(code);
}

int Thread::GetCurrentPriority() {
    return kivKernelGetThreadCurrentPriority();
}

int Thread::GetThreadCount() {
    Mutex::Lock(ms_thrMapLock);
    // Includes the record InitialiseEnvironment made for its own caller, so the count is 1 before
    // the first Spawn.
    const int count = ms_nThreads;
    Mutex::Unlock(ms_thrMapLock);
    return count;
}
