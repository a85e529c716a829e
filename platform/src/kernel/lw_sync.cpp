// Lightweight mutexes and condition variables. The caller's work area holds a mark and
// the id of the host object, so a work area that was never created, or was deleted, is
// recognised instead of being followed. A mutex's work area also keeps its lock core's
// address with a check word: locks and unlocks that need not wait go straight to the core,
// without the object table, whose one lock every thread of the process would contend for.
#include <kiv/kernel.h>
#include <kiv/testing.h>

#include <atomic>
#include <cstdint>

#include "kernel/cond_core.h"
#include "kernel/lock_core.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

constexpr KivUInt64 kLwMutexMark = 0x4B49564C574D5458ull;  // "KIVLWMTX"
constexpr KivUInt64 kLwCondMark = 0x4B49564C57434E44ull;   // "KIVLWCND"

template <typename Work>
KivUID IdIn(const Work* work, KivUInt64 mark) {
    if (!work || work->data[0] != mark) return 0;
    return KivUID(work->data[1]);
}

template <typename Work>
void Bind(Work* work, KivUInt64 mark, KivUID id) {
    work->data[0] = mark;
    work->data[1] = KivUInt64(id);
    work->data[2] = 0;
    work->data[3] = 0;
}

std::shared_ptr<LockCore> LwMutexOf(const KivKernelLwMutexWork* work) {
    return FindAs<LockCore>(IdIn(work, kLwMutexMark), Kind::kLwMutex);
}

constexpr KivUInt64 kCoreCheckSalt = 0x9E3779B97F4A7C15ull;

KivUInt64 CoreCheck(const KivKernelLwMutexWork* work) {
    return work->data[0] ^ work->data[1] ^ work->data[2] ^ kCoreCheckSalt;
}

// The lock core of a live work area, or null: stray bytes that carry the mark fail the check
// word, and deleting clears the mark. The work area must not be copied (its header says so).
LockCore* CachedLwMutex(const KivKernelLwMutexWork* work) {
    if (!work || work->data[0] != kLwMutexMark || work->data[2] == 0 ||
        work->data[3] != CoreCheck(work))
        return nullptr;
    return reinterpret_cast<LockCore*>(static_cast<uintptr_t>(work->data[2]));
}

std::shared_ptr<CondCore> LwCondOf(const KivKernelLwCondWork* work) {
    return FindAs<CondCore>(IdIn(work, kLwCondMark), Kind::kLwCond);
}

std::atomic<bool> g_stray_wakeups{false};
constexpr KivUsec kStrayWakeupUsec = 1;

}  // namespace

void ResetTestSwitches() {
    g_stray_wakeups = false;
}
}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

int kivKernelCreateLwMutex(KivKernelLwMutexWork* work, const char* name, KivUInt32 attr,
                           int initCount, const KivKernelLwMutexOptParam* opt) {
    if (!work) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    auto core = std::make_shared<LockCore>(name, attr);
    int rc = InitLockCore(*core, initCount);
    if (rc < 0) return rc;
    LockCore* raw = core.get();
    KivUID id = Register(Kind::kLwMutex, std::move(core));
    if (id < 0) return id;
    Bind(work, kLwMutexMark, id);
    work->data[2] = KivUInt64(reinterpret_cast<uintptr_t>(raw));
    work->data[3] = CoreCheck(work);
    return 0;
}

int kivKernelDeleteLwMutex(KivKernelLwMutexWork* work) {
    int rc = Remove(IdIn(work, kLwMutexMark), Kind::kLwMutex);
    if (rc == 0) work->data[0] = work->data[2] = work->data[3] = 0;
    return rc;
}

int kivKernelLockLwMutex(KivKernelLwMutexWork* work, int count, KivUsec* timeout) {
    LockCore* cached = CachedLwMutex(work);
    if (!cached) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    int rc = cached->LockWithoutSleeping(count, !timeout || *timeout > 0);
    if (rc != KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN) return rc;
    // A waiter holds the object through the table, so that deleting the mutex meanwhile
    // wakes it (KIV_KERNEL_ERROR_WAIT_DELETE) instead of leaving it on a freed core.
    auto core = LwMutexOf(work);
    return core ? core->Lock(count, timeout) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

int kivKernelTryLockLwMutex(KivKernelLwMutexWork* work, int count) {
    LockCore* core = CachedLwMutex(work);
    return core ? core->TryLock(count) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

int kivKernelUnlockLwMutex(KivKernelLwMutexWork* work, int count) {
    LockCore* core = CachedLwMutex(work);
    return core ? core->Unlock(count) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

int kivKernelCreateLwCond(KivKernelLwCondWork* work, const char* name, KivUInt32 attr,
                          KivKernelLwMutexWork* mutex, const KivKernelLwCondOptParam* opt) {
    if (!work) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    auto lock = LwMutexOf(mutex);
    if (!lock) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    KivUID id = Register(Kind::kLwCond, std::make_shared<CondCore>(name, lock));
    if (id < 0) return id;
    Bind(work, kLwCondMark, id);
    return 0;
}

int kivKernelDeleteLwCond(KivKernelLwCondWork* work) {
    int rc = Remove(IdIn(work, kLwCondMark), Kind::kLwCond);
    if (rc == 0) work->data[0] = 0;
    return rc;
}

int kivKernelWaitLwCond(KivKernelLwCondWork* work, KivUsec* timeout) {
    auto cond = LwCondOf(work);
    if (!cond) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    if (!g_stray_wakeups || (timeout && *timeout <= kStrayWakeupUsec)) return cond->Wait(timeout);
    KivUsec stray = kStrayWakeupUsec;
    const int rc = cond->Wait(&stray);
    if (rc != KIV_KERNEL_ERROR_WAIT_TIMEOUT) return rc;
    if (timeout) *timeout -= kStrayWakeupUsec;
    return 0;
}

int kivKernelSignalLwCond(KivKernelLwCondWork* work) {
    auto cond = LwCondOf(work);
    return cond ? cond->Signal(false) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

int kivKernelSignalLwCondAll(KivKernelLwCondWork* work) {
    auto cond = LwCondOf(work);
    return cond ? cond->Signal(true) : KIV_KERNEL_ERROR_UNKNOWN_UID;
}

void kivTestStrayCondWakeups(KivInt32 on) {
    g_stray_wakeups = on != 0;
}

}  // extern "C"
