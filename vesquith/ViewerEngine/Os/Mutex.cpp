// Lock wrappers over the platform's mutexes, lightweight mutexes and condition variables.
#include "Os/Mutex.h"

namespace {

// The bits are tested one by one, so 5 gives priority queuing and recursion together. The 2 that
// Thread passes sets nothing, and the resulting mutex is not recursive.
KivUInt32 PlatformAttributes(unsigned attributes) {
    KivUInt32 platform = 0;
    if (attributes & 1) platform |= KIV_KERNEL_MUTEX_ATTR_PRIORITY;
    if (attributes & 4) platform |= KIV_KERNEL_MUTEX_ATTR_RECURSIVE;
    return platform;
}

// A time-out of 0 waits without limit.
struct Timeout {
    explicit Timeout(unsigned microseconds) : value(microseconds) {}
    // The pointer leads into this object, so the Timeout must live until the kernel call returns;
    // the callers keep it in a named local for that.
    KivUsec* get() { return value ? &value : nullptr; }
    KivUsec value;
};

}  // namespace

KivUID Mutex::Create(const char* name, unsigned attributes) {
    KivKernelMutexOptParam option = {8, 0};
    const KivUID handle = kivKernelCreateMutex(name, PlatformAttributes(attributes), 0, &option);
    // Every failure becomes -1, so the platform's error code is lost here and IsValidHandle needs
    // only its test for a positive value.
    return handle > 0 ? handle : -1;
}

bool Mutex::Delete(KivUID& handle) {
    const bool closed = kivKernelCloseMutex(handle) == 0;
    // The caller's handle is cleared even when closing failed, so a second Delete cannot reach the
    // same mutex through it.
    handle = -1;
    return closed;
}

bool Mutex::Lock(KivUID handle, unsigned timeoutMicroseconds) {
    Timeout timeout(timeoutMicroseconds);
    // False covers a time-out as well as an error; in both cases the caller does not hold the
    // mutex and must not unlock it.
    return kivKernelLockMutex(handle, 1, timeout.get()) == 0;
}

bool Mutex::TryLock(KivUID handle) {
    return kivKernelTryLockMutex(handle, 1) == 0;
}

bool Mutex::Unlock(KivUID handle) {
    return kivKernelUnlockMutex(handle, 1) == 0;
}

bool LwMutex::Create(const char* name, KivKernelLwMutexWork& work, unsigned attributes) {
    KivKernelLwMutexOptParam option = {4};
    return kivKernelCreateLwMutex(&work, name, PlatformAttributes(attributes), 0, &option) == 0;
}

bool LwMutex::Delete(KivKernelLwMutexWork& work) {
    return kivKernelDeleteLwMutex(&work) == 0;
}

bool LwMutex::Lock(KivKernelLwMutexWork& work, unsigned timeoutMicroseconds) {
    Timeout timeout(timeoutMicroseconds);
    return kivKernelLockLwMutex(&work, 1, timeout.get()) == 0;
}

bool LwMutex::TryLock(KivKernelLwMutexWork& work) {
    return kivKernelTryLockLwMutex(&work, 1) == 0;
}

bool LwMutex::Unlock(KivKernelLwMutexWork& work) {
    return kivKernelUnlockLwMutex(&work, 1) == 0;
}

unsigned CondVar::Create(const char* name, KivUID mutexHandle) {
    KivKernelCondOptParam option = {4};
    const KivUID handle = kivKernelCreateCond(name, 0, mutexHandle, &option);
    // Refusal is 0 here, not -1 as for Mutex, because the handle is unsigned and IsValidHandle
    // compares it with 0.
    return handle > 0 ? unsigned(handle) : 0;
}

bool CondVar::Delete(unsigned& handle) {
    const bool deleted = kivKernelDeleteCond(KivUID(handle)) == 0;
    handle = 0;
    return deleted;
}

bool CondVar::Wait(unsigned handle, unsigned timeoutMicroseconds) {
    Timeout timeout(timeoutMicroseconds);
    // True says only that the wait ended without an error. The condition waited for must be tested
    // again by the caller, as the loop in Thread::Sleep does.
    return kivKernelWaitCond(KivUID(handle), timeout.get()) == 0;
}

bool CondVar::Signal(unsigned handle) {
    return kivKernelSignalCond(KivUID(handle)) == 0;
}

bool CondVar::SignalAll(unsigned handle) {
    return kivKernelSignalCondAll(KivUID(handle)) == 0;
}
