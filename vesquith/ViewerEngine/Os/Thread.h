// The engine's threads: every thread is spawned into a table of 20 records, each with its own
// mutex and condition variable so that it can sleep until another thread wakes it.
#pragma once

#include <kiv/kernel.h>

#include <atomic>

class Thread {
public:
    using Entry = int (*)(void*);
    static constexpr int kMaxThreads = 20;

    struct ThreadInfo {
        std::atomic<KivUID> threadId{-1};  // -1: the record is free
        KivUID mutex = -1;                 // "lk_s_" + name
        unsigned condVar = 0;              // "cv_s_" + name
        std::atomic<bool> sleeping{false};
        bool wakePending = false;  // a wake-up that came before Sleep; under the mutex
        Entry entry = nullptr;
        void* argument = nullptr;
    };

    static bool InitialiseEnvironment();
    static KivUID Spawn(const char* name, Entry entry, int priority, unsigned stackSize,
                        void* argument, unsigned flags);
    static bool Start(KivUID threadId, Entry entry, void* argument);
    static bool Delay(unsigned microseconds);
    static KivUID GetThreadHandle();
    static bool Sleep();
    static bool WakeUp(KivUID threadId);
    static bool ReleaseWaitThread(KivUID threadId) { return WakeUp(threadId); }
    static bool WaitEnd(KivUID threadId, unsigned timeoutMicroseconds);
    static bool Destroy(KivUID& threadId);
    static bool Delete(KivUID& threadId) { return Destroy(threadId); }
    static void Exit(int code);
    static bool Terminate(KivUID) { return true; }
    static int GetCurrentPriority();
    static int GetUserHighestPriority() { return 64; }
    static int GetUserLowestPriority() { return 191; }
    static bool IsValidHandle(KivUID threadId) { return threadId > 0; }
    static int GetThreadCount();

private:
    static ThreadInfo* AllocateThreadInfo(const char* name);
    static void ReleaseThreadInfo(ThreadInfo* info);
    static ThreadInfo* FindThreadInfo(KivUID threadId);
    static int ThreadEntryFunc(KivSize argSize, void* argBlock);

    static ThreadInfo ms_thrMap[kMaxThreads];
    static int ms_nThreads;
    static KivUID ms_thrMapLock;
};
