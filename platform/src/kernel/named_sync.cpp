// Named mutexes and conditions: the same cores as the lightweight kinds, reached by id
// and openable by name.
#include <kiv/kernel.h>

#include "kernel/cond_core.h"
#include "kernel/lock_core.h"
#include "kernel/object_table.h"

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelCreateMutex(const char* name, KivUInt32 attr, int initCount,
                            const KivKernelMutexOptParam* opt) {
    auto core = std::make_shared<LockCore>(name, attr);
    int rc = InitLockCore(*core, initCount);
    if (rc < 0) return rc;
    return Register(Kind::kMutex, core);
}

KivUID kivKernelOpenMutex(const char* name) {
    return Open(Kind::kMutex, name);
}

int kivKernelCloseMutex(KivUID mutexId) {
    return Close(mutexId, Kind::kMutex);
}

int kivKernelDeleteMutex(KivUID mutexId) {
    return Remove(mutexId, Kind::kMutex);
}

int kivKernelLockMutex(KivUID mutexId, int count, KivUsec* timeout) {
    return WithObject<LockCore>(mutexId, Kind::kMutex,
                                [&](LockCore& core) { return core.Lock(count, timeout); });
}

int kivKernelTryLockMutex(KivUID mutexId, int count) {
    return WithObject<LockCore>(mutexId, Kind::kMutex,
                                [&](LockCore& core) { return core.TryLock(count); });
}

int kivKernelUnlockMutex(KivUID mutexId, int count) {
    return WithObject<LockCore>(mutexId, Kind::kMutex,
                                [&](LockCore& core) { return core.Unlock(count); });
}

KivUID kivKernelCreateCond(const char* name, KivUInt32 attr, KivUID mutexId,
                           const KivKernelCondOptParam* opt) {
    auto lock = FindAs<LockCore>(mutexId, Kind::kMutex);
    if (!lock) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    return Register(Kind::kCond, std::make_shared<CondCore>(name, lock));
}

KivUID kivKernelOpenCond(const char* name) {
    return Open(Kind::kCond, name);
}

int kivKernelCloseCond(KivUID condId) {
    return Close(condId, Kind::kCond);
}

int kivKernelDeleteCond(KivUID condId) {
    return Remove(condId, Kind::kCond);
}

int kivKernelWaitCond(KivUID condId, KivUsec* timeout) {
    return WithObject<CondCore>(condId, Kind::kCond,
                                [&](CondCore& cond) { return cond.Wait(timeout); });
}

int kivKernelSignalCond(KivUID condId) {
    return WithObject<CondCore>(condId, Kind::kCond,
                                [&](CondCore& cond) { return cond.Signal(false); });
}

int kivKernelSignalCondAll(KivUID condId) {
    return WithObject<CondCore>(condId, Kind::kCond,
                                [&](CondCore& cond) { return cond.Signal(true); });
}

}  // extern "C"
