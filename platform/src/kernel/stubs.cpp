// Placeholder bodies until the module is written.
#include <kiv/kernel.h>

extern "C" {
// The error code leaves through the KivUID return type, so a caller has to test the result before
// it uses it as a thread id. The entry is not called and none of the arguments is read.
KivUID kivKernelCreateThread(const char* name, KivKernelThreadEntry entry, int priority,
                             KivSize stackSize, KivUInt32 attr, int cpuAffinityMask,
                             const KivKernelThreadOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelStartThread(KivUID thid, KivSize argSize, const void* argBlock) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Returns at once whatever the timeout says and writes neither pointer, so status still holds what
// the caller stored there before the call.
int kivKernelWaitThreadEnd(KivUID thid, int* status, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteThread(KivUID thid) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Control comes back to the caller with the error code, so statements placed after this call do
// run; status is dropped.
int kivKernelExitThread(int status) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelExitDeleteThread(int status) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Comes back without sleeping, whatever usec is: a loop that paces itself by this call alone runs
// at full speed.
int kivKernelDelayThread(KivUsec usec) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The same value comes back on every thread, so it cannot tell two threads apart or serve as a key
// for per-thread data.
KivUID kivKernelGetThreadId(void) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelGetThreadCurrentPriority(void) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The work area is not touched: its bytes stay as the caller left them, and the lock and unlock
// calls below do not read them either. A null work gives the same result as a real one.
int kivKernelCreateLwMutex(KivKernelLwMutexWork* work, const char* name, KivUInt32 attr,
                           int initCount, const KivKernelLwMutexOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteLwMutex(KivKernelLwMutexWork* work) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// No ownership is recorded and the call does not block, even with a null timeout. A caller may
// enter its critical section only on success, which makes checking the result part of using the
// lock.
int kivKernelLockLwMutex(KivKernelLwMutexWork* work, int count, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelTryLockLwMutex(KivKernelLwMutexWork* work, int count) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelUnlockLwMutex(KivKernelLwMutexWork* work, int count) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCreateLwCond(KivKernelLwCondWork* work, const char* name, KivUInt32 attr,
                          KivKernelLwMutexWork* mutex, const KivKernelLwCondOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteLwCond(KivKernelLwCondWork* work) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Returns without blocking and without touching any mutex, so a predicate loop that ignores the
// result spins instead of sleeping.
int kivKernelWaitLwCond(KivKernelLwCondWork* work, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSignalLwCond(KivKernelLwCondWork* work) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSignalLwCondAll(KivKernelLwCondWork* work) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Nothing is entered in the object table, so the name does not become one that Open can find, and
// there is no handle to close afterwards.
KivUID kivKernelCreateMutex(const char* name, KivUInt32 attr, int initCount,
                            const KivKernelMutexOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelOpenMutex(const char* name) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCloseMutex(KivUID mutexId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteMutex(KivUID mutexId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The id is not looked up: a stale id, an id of another kind and 0 all give this same code, not
// KIV_KERNEL_ERROR_UNKNOWN_UID.
int kivKernelLockMutex(KivUID mutexId, int count, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelTryLockMutex(KivUID mutexId, int count) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelUnlockMutex(KivUID mutexId, int count) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelCreateCond(const char* name, KivUInt32 attr, KivUID mutexId,
                           const KivKernelCondOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelOpenCond(const char* name) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCloseCond(KivUID condId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteCond(KivUID condId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelWaitCond(KivUID condId, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSignalCond(KivUID condId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSignalCondAll(KivUID condId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// With C linkage the name alone makes the symbol, so this and the function of the same name in
// semaphore.cpp are one symbol, and a program can hold just one definition of it. The counts are
// not checked here: initCount 5 with maxCount 3 gives this code, where semaphore.cpp answers
// KIV_KERNEL_ERROR_INVALID_ARGUMENT.
KivUID kivKernelCreateSema(const char* name, KivUInt32 attr, int initCount, int maxCount,
                           const KivKernelSemaOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelOpenSema(const char* name) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCloseSema(KivUID semaId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteSema(KivUID semaId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelWaitSema(KivUID semaId, int needCount, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelWaitSemaCB(KivUID semaId, int needCount, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// This differs from KIV_KERNEL_ERROR_SEMA_ZERO, which semaphore.cpp gives when units are short, so
// a caller that retries on that code alone does not retry here.
int kivKernelPollSema(KivUID semaId, int needCount) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSignalSema(KivUID semaId, int signalCount) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelCreateEventFlag(const char* name, KivUInt32 attr, KivUInt32 initPattern,
                                const KivKernelEventFlagOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelOpenEventFlag(const char* name) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCloseEventFlag(KivUID evfId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteEventFlag(KivUID evfId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelSetEventFlag(KivUID evfId, KivUInt32 bitPattern) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelClearEventFlag(KivUID evfId, KivUInt32 bitPattern) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// resultPattern is not written, so a caller that reads it without checking the result sees its own
// earlier value.
int kivKernelWaitEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelPollEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelCreateMsgPipe(const char* name, int memType, int attr, KivSize bufSize,
                              const KivKernelMsgPipeOptParam* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelOpenMsgPipe(const char* name) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelCloseMsgPipe(KivUID msgPipeId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelDeleteMsgPipe(KivUID msgPipeId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// No byte of sendBuf is read and result is not set; the amount sent can't be taken from it after
// an error.
int kivKernelSendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                         KivUInt32 waitMode, KivUInt32* result, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelTrySendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                            KivUInt32 waitMode, KivUInt32* result) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Leaves recvBuf and result as they were, so old buffer contents must not be taken for a received
// message.
int kivKernelReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize, KivUInt32 waitMode,
                            KivUInt32* result, KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelTryReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize,
                               KivUInt32 waitMode, KivUInt32* result) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelAllocMemBlock(const char* name, KivUInt32 type, KivSize size,
                              const KivKernelAllocMemBlockOpt* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The pointer behind base keeps its earlier value; check the result before dereferencing it.
int kivKernelGetMemBlockBase(KivUID blockId, void** base) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelFreeMemBlock(KivUID blockId) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Two outputs and a return code: on this path just the return code carries information, as outBits
// and result are not written.
int kivKernelWaitEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result,
                       KivUsec* timeout) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelPollEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The return type is a plain time, so 0 stands here in place of an error code. Two readings always
// differ by 0, and a loop that waits for this clock to advance does not end. process.cpp defines
// the same C symbol.
KivUInt64 kivKernelGetSystemTimeWide(void) {
    return 0;
}
KivUInt32 kivKernelGetSystemTimeLow(void) {
    return 0;
}
KivUID kivKernelGetProcessId(void) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelGetCurrentProcess(void) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// Returns to its caller and flushes nothing, whereas the function of this name in process.cpp does
// not return.
void kivKernelExitProcess(int status) {}
// A nonzero-means-failure check sees a failure here; the definition in process.cpp returns 0.
int kivKernelCallModuleExit(int flags) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
KivUID kivKernelLoadModule(const char* path, int flags, const KivKernelLoadModuleOpt* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
// The return value tells whether the call itself worked and is separate from status, which stays
// unwritten here.
int kivKernelStartModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                         const KivKernelStartModuleOpt* opt, int* status) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelStopModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                        const KivKernelStartModuleOpt* opt, int* status) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
int kivKernelUnloadModule(KivUID modId, int flags, const KivKernelUnloadModuleOpt* opt) {
    return KIV_KERNEL_ERROR_NOT_IMPLEMENTED;
}
}
