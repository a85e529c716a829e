// Named mutexes, lightweight mutexes in caller storage, condition variables and the cache hook:
// thin wrappers that turn the platform's results into success flags and invalid handles.
#pragma once

#include <kiv/kernel.h>

// Attribute bits of Create: 1 waiters queued by priority, 2 nothing, 4 recursive.
class Mutex {
public:
    static KivUID Create(const char* name, unsigned attributes);  // -1 when refused
    static bool Delete(KivUID& handle);
    static bool Lock(KivUID handle, unsigned timeoutMicroseconds = 0);  // 0: no limit
    static bool TryLock(KivUID handle);
    static bool Unlock(KivUID handle);
    static bool IsValidHandle(KivUID handle) { return handle > 0; }
};

class LwMutex {
public:
    static bool Create(const char* name, KivKernelLwMutexWork& work, unsigned attributes);
    static bool Delete(KivKernelLwMutexWork& work);
    static bool Lock(KivKernelLwMutexWork& work, unsigned timeoutMicroseconds = 0);
    static bool TryLock(KivKernelLwMutexWork& work);
    static bool Unlock(KivKernelLwMutexWork& work);
    static bool IsValidHandle(const KivKernelLwMutexWork&) { return true; }
};

class CondVar {
public:
    static unsigned Create(const char* name, KivUID mutexHandle);  // 0 when refused
    static bool Delete(unsigned& handle);
    static bool Wait(unsigned handle, unsigned timeoutMicroseconds = 0);  // the mutex is held
    static bool Signal(unsigned handle);
    static bool SignalAll(unsigned handle);
    static bool IsValidHandle(unsigned handle) { return handle != 0; }
};

class Cpu {
public:
    static void CacheWriteBackAll() {}  // host memory needs no write-back
};
