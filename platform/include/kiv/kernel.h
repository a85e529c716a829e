/* Kernel: threads, locks, semaphores, event flags, message pipes, memory blocks, system
 * time, asynchronous-operation events, the process and code modules.
 *
 * Every call returns 0 (or a non-negative id or count) on success and a negative
 * KIV_KERNEL_ERROR_* code on failure. Time-outs are pointers to microseconds; a null
 * pointer waits without limit, and a wait that ends early writes the time left back.
 * Kernel objects carry a name and the named kinds (semaphores, event flags, message pipes,
 * mutexes, conditions) can be opened by name from anywhere in the process. */
#ifndef KIV_KERNEL_H
#define KIV_KERNEL_H

#include <kiv/types.h>

KIV_EXTERN_C_BEGIN

/* ---- Result codes ---- */
#define KIV_KERNEL_ERROR_ERROR ((int32_t)0x80020001)
#define KIV_KERNEL_ERROR_NOT_IMPLEMENTED ((int32_t)0x80020002)
#define KIV_KERNEL_ERROR_INVALID_ARGUMENT ((int32_t)0x80020003)
#define KIV_KERNEL_ERROR_ILLEGAL_ADDR ((int32_t)0x80020004)
#define KIV_KERNEL_ERROR_ILLEGAL_SIZE ((int32_t)0x80020005)
#define KIV_KERNEL_ERROR_ILLEGAL_ATTR ((int32_t)0x80020006)
#define KIV_KERNEL_ERROR_ILLEGAL_MODE ((int32_t)0x80020007)
/* An id that names no live object (or an object of another kind). */
#define KIV_KERNEL_ERROR_UNKNOWN_UID ((int32_t)0x80024402)
/* Open by name: no object of that kind has the name. */
#define KIV_KERNEL_ERROR_UNKNOWN_NAME ((int32_t)0x8002450A)
#define KIV_KERNEL_ERROR_NO_MEMORY ((int32_t)0x8002710B)
#define KIV_KERNEL_ERROR_WAIT_TIMEOUT ((int32_t)0x80028008)
/* The object was deleted while the caller waited on it. */
#define KIV_KERNEL_ERROR_WAIT_DELETE ((int32_t)0x80028009)
/* A delay cut short; callers tolerate it, this host never reports it. */
#define KIV_KERNEL_ERROR_DELAY_INTERRUPTED ((int32_t)0x8002800D)
/* Semaphore: fewer units than asked for (poll); a signal past the maximum. */
#define KIV_KERNEL_ERROR_SEMA_ZERO ((int32_t)0x80028022)
#define KIV_KERNEL_ERROR_SEMA_OVERFLOW ((int32_t)0x80028023)
/* Event flag: a poll whose condition is not met. */
#define KIV_KERNEL_ERROR_EVF_COND ((int32_t)0x80028030)
/* Message pipe: a try form that would have to wait. */
#define KIV_KERNEL_ERROR_MPP_EMPTY ((int32_t)0x80028040)
#define KIV_KERNEL_ERROR_MPP_FULL ((int32_t)0x80028041)
/* Mutexes: unlock by a thread that does not own it or more often than locked; a second
 * lock of a non-recursive mutex by its owner; a try-lock of a mutex held elsewhere. */
#define KIV_KERNEL_ERROR_MUTEX_NOT_OWNED ((int32_t)0x80028050)
#define KIV_KERNEL_ERROR_MUTEX_UNLOCK_UDF ((int32_t)0x80028051)
#define KIV_KERNEL_ERROR_MUTEX_RECURSIVE ((int32_t)0x80028052)
#define KIV_KERNEL_ERROR_MUTEX_FAILED_TO_OWN ((int32_t)0x80028053)
/* Threads: start of a thread that is not dormant; delete of a running thread; a thread
 * waiting for its own end. */
#define KIV_KERNEL_ERROR_NOT_DORMANT ((int32_t)0x80028060)
#define KIV_KERNEL_ERROR_RUNNING ((int32_t)0x80028061)
#define KIV_KERNEL_ERROR_WAIT_SELF ((int32_t)0x80028062)
/* Code modules: the file cannot be loaded; it lacks an entry point; the start entry
 * reported failure; stop or unload in the wrong state. */
#define KIV_KERNEL_ERROR_MODULE_LOAD ((int32_t)0x80028070)
#define KIV_KERNEL_ERROR_MODULE_NO_ENTRY ((int32_t)0x80028071)
#define KIV_KERNEL_ERROR_MODULE_START_FAILED ((int32_t)0x80028072)
#define KIV_KERNEL_ERROR_MODULE_STATE ((int32_t)0x80028073)
/* Asynchronous-operation events: a poll of an operation that has not finished. It is the
 * file layer's "busy" code (KIV_IO_ERROR_BUSY), so file callers treat it alike. */
#define KIV_KERNEL_ERROR_EVENT_PENDING ((int32_t)0x80010010)

/* Option blocks start with their size in bytes (32 bits). This host reads only the memory
 * block options; the others are accepted and ignored. */

/* ---- Threads ---- */
/* Thread entry: receives the size and address of the host's copy of the argument block;
 * its return value is the exit status. */
typedef int (*KivKernelThreadEntry)(KivSize argSize, void* argBlock);

typedef struct KivKernelThreadOptParam {
    KivUInt32 size;
    KivUInt32 attr;
} KivKernelThreadOptParam;

#define KIV_KERNEL_THREAD_PRIORITY_USER_HIGH 64
#define KIV_KERNEL_THREAD_PRIORITY_USER_DEFAULT 160
#define KIV_KERNEL_THREAD_PRIORITY_USER_LOW 191
/* Stacks smaller than this are raised to it, so that library code runs on any thread. */
#define KIV_KERNEL_THREAD_MIN_STACK_SIZE (256 * 1024)

/* Creates a dormant thread; priority and affinity are recorded only. */
KivUID kivKernelCreateThread(const char* name, KivKernelThreadEntry entry, int priority,
                             KivSize stackSize, KivUInt32 attr, int cpuAffinityMask,
                             const KivKernelThreadOptParam* opt);
/* Starts a dormant thread; the entry gets a copy of the argBlock's argSize bytes. */
int kivKernelStartThread(KivUID thid, KivSize argSize, const void* argBlock);
/* Waits for the thread's end and stores its exit status. */
int kivKernelWaitThreadEnd(KivUID thid, int* status, KivUsec* timeout);
/* Deletes a thread that is dormant or has ended. */
int kivKernelDeleteThread(KivUID thid);
/* Ends the calling thread; the second form also deletes its record. Neither returns when
 * called on a thread that the kernel started. */
int kivKernelExitThread(int status);
int kivKernelExitDeleteThread(int status);
/* Suspends the caller; 0 yields the processor. */
int kivKernelDelayThread(KivUsec usec);
/* Id of the calling thread (> 0; the main thread and foreign threads get one too). */
KivUID kivKernelGetThreadId(void);
/* Priority recorded for the calling thread (the default for threads not made here). */
int kivKernelGetThreadCurrentPriority(void);

/* ---- Lightweight mutexes (work area in caller storage, which must not move) ---- */
typedef struct KivKernelLwMutexWork {
    KivUInt64 data[4];
} KivKernelLwMutexWork;

typedef struct KivKernelLwMutexOptParam {
    KivUInt32 size;
} KivKernelLwMutexOptParam;

/* Attributes: waiters are woken first-in first-out unless PRIORITY is set. */
#define KIV_KERNEL_MUTEX_ATTR_FIFO 0x0000
#define KIV_KERNEL_MUTEX_ATTR_RECURSIVE 0x0002
#define KIV_KERNEL_MUTEX_ATTR_PRIORITY 0x2000

int kivKernelCreateLwMutex(KivKernelLwMutexWork* work, const char* name, KivUInt32 attr,
                           int initCount, const KivKernelLwMutexOptParam* opt);
int kivKernelDeleteLwMutex(KivKernelLwMutexWork* work);
int kivKernelLockLwMutex(KivKernelLwMutexWork* work, int count, KivUsec* timeout);
int kivKernelTryLockLwMutex(KivKernelLwMutexWork* work, int count);
int kivKernelUnlockLwMutex(KivKernelLwMutexWork* work, int count);

/* ---- Lightweight condition variables, bound to one lightweight mutex ---- */
typedef struct KivKernelLwCondWork {
    KivUInt64 data[4];
} KivKernelLwCondWork;

typedef struct KivKernelLwCondOptParam {
    KivUInt32 size;
} KivKernelLwCondOptParam;

int kivKernelCreateLwCond(KivKernelLwCondWork* work, const char* name, KivUInt32 attr,
                          KivKernelLwMutexWork* mutex, const KivKernelLwCondOptParam* opt);
int kivKernelDeleteLwCond(KivKernelLwCondWork* work);
/* The caller holds the mutex; it is released while waiting and held again on return,
 * also after a time-out. */
int kivKernelWaitLwCond(KivKernelLwCondWork* work, KivUsec* timeout);
int kivKernelSignalLwCond(KivKernelLwCondWork* work);
int kivKernelSignalLwCondAll(KivKernelLwCondWork* work);

/* ---- Named mutexes and conditions ---- */
typedef struct KivKernelMutexOptParam {
    KivUInt32 size;
    int ceilingPriority;
} KivKernelMutexOptParam;

typedef struct KivKernelCondOptParam {
    KivUInt32 size;
} KivKernelCondOptParam;

KivUID kivKernelCreateMutex(const char* name, KivUInt32 attr, int initCount,
                            const KivKernelMutexOptParam* opt);
KivUID kivKernelOpenMutex(const char* name);
/* Close drops this handle; the mutex ends when its creator's handle and all opened ones
 * are closed or it is deleted. */
int kivKernelCloseMutex(KivUID mutexId);
int kivKernelDeleteMutex(KivUID mutexId);
int kivKernelLockMutex(KivUID mutexId, int count, KivUsec* timeout);
int kivKernelTryLockMutex(KivUID mutexId, int count);
int kivKernelUnlockMutex(KivUID mutexId, int count);

KivUID kivKernelCreateCond(const char* name, KivUInt32 attr, KivUID mutexId,
                           const KivKernelCondOptParam* opt);
KivUID kivKernelOpenCond(const char* name);
int kivKernelCloseCond(KivUID condId);
int kivKernelDeleteCond(KivUID condId);
int kivKernelWaitCond(KivUID condId, KivUsec* timeout);
int kivKernelSignalCond(KivUID condId);
int kivKernelSignalCondAll(KivUID condId);

/* ---- Semaphores ---- */
typedef struct KivKernelSemaOptParam {
    KivUInt32 size;
} KivKernelSemaOptParam;

#define KIV_KERNEL_SEMA_ATTR_FIFO 0x0000
#define KIV_KERNEL_SEMA_ATTR_PRIORITY 0x2000

KivUID kivKernelCreateSema(const char* name, KivUInt32 attr, int initCount, int maxCount,
                           const KivKernelSemaOptParam* opt);
KivUID kivKernelOpenSema(const char* name);
/* Close drops a handle; closing the creator's handle ends the semaphore like Delete. */
int kivKernelCloseSema(KivUID semaId);
int kivKernelDeleteSema(KivUID semaId);
int kivKernelWaitSema(KivUID semaId, int needCount, KivUsec* timeout);
/* As WaitSema; this host has no notification callbacks to run while waiting. */
int kivKernelWaitSemaCB(KivUID semaId, int needCount, KivUsec* timeout);
/* Takes needCount units if available now, else KIV_KERNEL_ERROR_SEMA_ZERO. */
int kivKernelPollSema(KivUID semaId, int needCount);
int kivKernelSignalSema(KivUID semaId, int signalCount);

/* ---- Event flags ---- */
typedef struct KivKernelEventFlagOptParam {
    KivUInt32 size;
} KivKernelEventFlagOptParam;

#define KIV_KERNEL_EVF_ATTR_SINGLE 0x0000
#define KIV_KERNEL_EVF_ATTR_MULTI 0x1000

/* Wait modes: all bits (AND) or any bit (OR) of the pattern, optionally clearing all bits
 * or just the pattern's bits when the wait is satisfied (atomically with the wake-up). */
#define KIV_KERNEL_EVF_WAITMODE_AND 0x0
#define KIV_KERNEL_EVF_WAITMODE_OR 0x1
#define KIV_KERNEL_EVF_WAITMODE_CLEAR_ALL 0x2
#define KIV_KERNEL_EVF_WAITMODE_CLEAR_PAT 0x4

KivUID kivKernelCreateEventFlag(const char* name, KivUInt32 attr, KivUInt32 initPattern,
                                const KivKernelEventFlagOptParam* opt);
KivUID kivKernelOpenEventFlag(const char* name);
int kivKernelCloseEventFlag(KivUID evfId);
int kivKernelDeleteEventFlag(KivUID evfId);
/* Sets the given bits. */
int kivKernelSetEventFlag(KivUID evfId, KivUInt32 bitPattern);
/* Keeps only the given bits (the pattern is ANDed in). */
int kivKernelClearEventFlag(KivUID evfId, KivUInt32 bitPattern);
/* Waits for the condition; resultPattern (may be null) receives the bits as they were
 * when the condition was met, before any clearing. */
int kivKernelWaitEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern, KivUsec* timeout);
/* As Wait without waiting: KIV_KERNEL_ERROR_EVF_COND when the condition is not met. */
int kivKernelPollEventFlag(KivUID evfId, KivUInt32 bitPattern, KivUInt32 waitMode,
                           KivUInt32* resultPattern);

/* ---- Message pipes (byte streams of a fixed capacity) ---- */
typedef struct KivKernelMsgPipeOptParam {
    KivUInt32 size;
} KivKernelMsgPipeOptParam;

/* Wait modes: ASAP moves what it can (at least one byte); FULL moves the whole size. */
#define KIV_KERNEL_MSG_PIPE_MODE_ASAP 0x0
#define KIV_KERNEL_MSG_PIPE_MODE_FULL 0x1

/* memType and attr are recorded only. */
KivUID kivKernelCreateMsgPipe(const char* name, int memType, int attr, KivSize bufSize,
                              const KivKernelMsgPipeOptParam* opt);
KivUID kivKernelOpenMsgPipe(const char* name);
int kivKernelCloseMsgPipe(KivUID msgPipeId);
int kivKernelDeleteMsgPipe(KivUID msgPipeId);
/* result (may be null) receives the bytes moved, also when the call fails part way. */
int kivKernelSendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                         KivUInt32 waitMode, KivUInt32* result, KivUsec* timeout);
/* Try forms: KIV_KERNEL_ERROR_MPP_FULL / _EMPTY instead of waiting. */
int kivKernelTrySendMsgPipe(KivUID msgPipeId, const void* sendBuf, KivUInt32 sendSize,
                            KivUInt32 waitMode, KivUInt32* result);
int kivKernelReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize, KivUInt32 waitMode,
                            KivUInt32* result, KivUsec* timeout);
int kivKernelTryReceiveMsgPipe(KivUID msgPipeId, void* recvBuf, KivUInt32 recvSize,
                               KivUInt32 waitMode, KivUInt32* result);

/* ---- Memory blocks ---- */
#define KIV_KERNEL_MEMBLOCK_TYPE_USER_RW 0x0C208060u
#define KIV_KERNEL_MEMBLOCK_TYPE_USER_RW_UNCACHE 0x0C20D060u
#define KIV_KERNEL_MEMBLOCK_TYPE_USER_CDRAM_RW 0x09408060u
#define KIV_KERNEL_MEMBLOCK_TYPE_USER_MAIN_PHYCONT_NC_RW 0x0E20D060u
/* Video blocks come in multiples of this size. */
#define KIV_KERNEL_MEMBLOCK_CDRAM_UNIT (256 * 1024)

/* With KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT in attr, the base is aligned to
 * `alignment` (a power of two); otherwise to 4 KiB (video blocks: 256 KiB). */
#define KIV_KERNEL_ALLOC_MEMBLOCK_ATTR_HAS_ALIGNMENT 0x00000004u
typedef struct KivKernelAllocMemBlockOpt {
    KivUInt32 size;
    KivUInt32 attr;
    KivSize alignment;
} KivKernelAllocMemBlockOpt;

/* The size must be a non-zero multiple of 4 KiB (of 256 KiB for the video type). */
KivUID kivKernelAllocMemBlock(const char* name, KivUInt32 type, KivSize size,
                              const KivKernelAllocMemBlockOpt* opt);
int kivKernelGetMemBlockBase(KivUID blockId, void** base);
int kivKernelFreeMemBlock(KivUID blockId);

/* ---- Events of asynchronous operations (the file layer's asynchronous calls) ---- */
/* Waits for the operation `id` to finish; outBits (may be null) gets the pattern, result
 * (may be null) the operation's 64-bit result. The operation stays collectable until it
 * is released (kivIoComplete). */
int kivKernelWaitEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result,
                       KivUsec* timeout);
/* As Wait without waiting: KIV_KERNEL_ERROR_EVENT_PENDING while the operation runs. */
int kivKernelPollEvent(KivUID id, KivUInt32 waitPattern, KivUInt32* outBits, KivInt64* result);

/* ---- System time ---- */
/* Microseconds of a monotonic clock (the host's virtual clock under KIV_CLOCK=virtual). */
KivUInt64 kivKernelGetSystemTimeWide(void);
KivUInt32 kivKernelGetSystemTimeLow(void);

/* ---- Process ---- */
/* Host-named: checks the run's settings before the program starts anything, and every
 * program's main calls it first. A setting the run cannot do without that is wrong (KIV_ROOT
 * no folder, KIV_FRAMES no number of frames, a KIV_INPUT script that cannot be read) prints
 * its message and ends the process here with status 2. */
void kivKernelCheckRunSettings(void);
KivUID kivKernelGetProcessId(void);
KivUID kivKernelGetCurrentProcess(void);
/* Ends the process with the status; does not return. */
void kivKernelExitProcess(int status);
/* Hook the C runtime calls on its way out; nothing to do on this host. */
int kivKernelCallModuleExit(int flags);

/* ---- Code modules (shared objects loaded with the host's dynamic loader) ----
 * A module file exports two C entry points of type KivKernelModuleEntry:
 *   "kiv_module_start"  called by kivKernelStartModule with its argument block;
 *   "kiv_module_stop"   called by kivKernelStopModule (optional: absent means 0).
 * Each returns the module's status: KIV_KERNEL_MODULE_SUCCESS or KIV_KERNEL_MODULE_FAILED. */
typedef int (*KivKernelModuleEntry)(KivSize argSize, const void* argBlock);
#define KIV_KERNEL_MODULE_START_SYMBOL "kiv_module_start"
#define KIV_KERNEL_MODULE_STOP_SYMBOL "kiv_module_stop"
#define KIV_KERNEL_MODULE_SUCCESS 0
#define KIV_KERNEL_MODULE_FAILED 2

/* Load flag: the module belongs to a common dialog (recorded only). */
#define KIV_KERNEL_MODULE_LOAD_COMMON_DIALOG 0x10

typedef struct KivKernelLoadModuleOpt {
    KivUInt32 size;
} KivKernelLoadModuleOpt;

typedef struct KivKernelStartModuleOpt {
    KivUInt32 size;
    KivUInt32 flags;
    KivUInt32 reserved[2];
} KivKernelStartModuleOpt;

typedef struct KivKernelUnloadModuleOpt {
    KivUInt32 size;
} KivKernelUnloadModuleOpt;

/* Loads a module file: a device path ("app0:…") through the file layer's device map, or
 * a host path. Returns the module id. */
KivUID kivKernelLoadModule(const char* path, int flags, const KivKernelLoadModuleOpt* opt);
/* Calls the start entry; status (may be null) receives its return value. Fails with
 * KIV_KERNEL_ERROR_MODULE_START_FAILED when that value is not SUCCESS. */
int kivKernelStartModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                         const KivKernelStartModuleOpt* opt, int* status);
int kivKernelStopModule(KivUID modId, KivSize argSize, const void* argBlock, int flags,
                        const KivKernelStartModuleOpt* opt, int* status);
int kivKernelUnloadModule(KivUID modId, int flags, const KivKernelUnloadModuleOpt* opt);

KIV_EXTERN_C_END

#endif
