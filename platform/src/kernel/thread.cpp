// Threads: created dormant, started with a copy of the argument block, waited for with a
// time-out, deleted once dormant or ended. Priorities and affinity are recorded only.
#include "kernel/thread.h"

#include <kiv/kernel.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/deadline.h"
#include "kernel/object_table.h"

namespace kivhost::kernel {
namespace {

enum class ThreadState { kDormant, kRunning, kEnded };

class Thread : public KernelObject {
public:
    Thread(const char* name, KivKernelThreadEntry entry, int priority, KivSize stack_size)
        : KernelObject(name), entry(entry), priority(priority), stack_size(stack_size) {}

    const KivKernelThreadEntry entry;
    const int priority;
    const KivSize stack_size;
    KivUID id = 0;

    std::mutex lock;
    std::condition_variable ended;
    ThreadState state = ThreadState::kDormant;
    int exit_status = 0;
    std::vector<unsigned char> arguments;
};

// Record of the calling thread; null until it is known. A plain pointer, so that it stays
// readable in exit hooks that run after the thread's thread-local objects are destroyed; the
// record itself is owned by the running thread (kernel threads) or by the object table.
thread_local Thread* t_self = nullptr;
// A kernel thread's own hold on its record, so that it outlives a self-deletion.
thread_local std::shared_ptr<Thread> t_own;

// Marks the record ended with the status, wakes its waiters and deletes it when asked.
void MarkEnded(Thread& thread, int status, bool delete_record) {
    {
        std::lock_guard<std::mutex> guard(thread.lock);
        thread.exit_status = status;
        thread.state = ThreadState::kEnded;
    }
    thread.ended.notify_all();
    if (delete_record) Remove(thread.id, Kind::kThread);
}

// A kernel thread is over only when the C library is done with it: thread-local destructors
// (a library's per-thread state among them) still run after its entry returns. So the end is
// reported by a joiner of its own, once the thread is gone; a waiter that returned earlier
// could see the process end with that state neither freed nor reachable.
class Joiner {
public:
    static void Hand(std::shared_ptr<Thread> thread, int status, bool delete_record) {
        Joiner* joiner = Get();
        {
            std::lock_guard<std::mutex> guard(joiner->lock_);
            joiner->ended_.push_back({pthread_self(), std::move(thread), status, delete_record});
        }
        joiner->wake_.notify_one();
    }

private:
    struct Ended {
        pthread_t handle;
        std::shared_ptr<Thread> thread;
        int status;
        bool delete_record;
    };
    // Never destroyed: the joiner thread may still be waiting when the process exits. A forked
    // child, which has none of its parent's threads, starts a joiner of its own.
    static Joiner* Get() {
        static std::atomic<Joiner*> current{nullptr};
        static std::once_flag forks;
        std::call_once(forks, [] { pthread_atfork(nullptr, nullptr, [] { current = nullptr; }); });
        if (Joiner* joiner = current.load()) return joiner;
        static std::mutex making;
        std::lock_guard<std::mutex> guard(making);
        if (!current.load()) current = new Joiner;
        return current.load();
    }
    Joiner() {
        std::thread([this] { Run(); }).detach();
    }
    void Run() {
        for (;;) {
            Ended next;
            {
                std::unique_lock<std::mutex> lock(lock_);
                wake_.wait(lock, [this] { return !ended_.empty(); });
                next = std::move(ended_.front());
                ended_.pop_front();
            }
            pthread_join(next.handle, nullptr);
            MarkEnded(*next.thread, next.status, next.delete_record);
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Ended> ended_;
};

// Ends the calling thread's record: a kernel thread's through the joiner, another's at once.
void FinishSelf(int status, bool delete_record) {
    Thread* self = t_self;
    if (!self) return;
    if (t_own)
        Joiner::Hand(t_own, status, delete_record);
    else
        MarkEnded(*self, status, delete_record);
}

void* Trampoline(void* raw) {
    std::unique_ptr<std::shared_ptr<Thread>> handed(static_cast<std::shared_ptr<Thread>*>(raw));
    t_own = *handed;
    handed.reset();
    t_self = t_own.get();
    Thread& self = *t_self;
    int status =
        self.entry(self.arguments.size(), self.arguments.empty() ? nullptr : self.arguments.data());
    FinishSelf(status, false);
    t_self = nullptr;
    t_own.reset();
    return nullptr;
}

bool IsMainThread() {
    return gettid() == getpid();
}

Thread* Self() {
    if (!t_self) {
        // A thread the kernel did not start: give it a record that is already running.
        auto record =
            std::make_shared<Thread>("", nullptr, KIV_KERNEL_THREAD_PRIORITY_USER_DEFAULT, 0);
        record->state = ThreadState::kRunning;
        record->id = Register(Kind::kThread, record);
        t_self = record.get();
        // The main thread's record lives as long as the process, since exit hooks still ask for
        // it; another foreign thread's record is dropped when that thread ends.
        if (!IsMainThread()) {
            struct ForeignRecordRelease {
                ~ForeignRecordRelease() {
                    if (!t_self) return;
                    Remove(t_self->id, Kind::kThread);
                    t_self = nullptr;
                }
            };
            thread_local ForeignRecordRelease release;
            (void)release;
        }
    }
    return t_self;
}

// Ends the calling thread when the kernel started it; otherwise returns.
int ExitSelf(int status, bool delete_record) {
    bool ours = t_self && t_self->entry;
    FinishSelf(status, delete_record);
    if (!ours) return KIV_KERNEL_ERROR_ERROR;
    t_self = nullptr;
    pthread_exit(nullptr);
}

}  // namespace

KivUID CurrentThreadId() {
    return Self()->id;
}

int CurrentThreadPriority() {
    return Self()->priority;
}

}  // namespace kivhost::kernel

using namespace kivhost::kernel;

extern "C" {

KivUID kivKernelCreateThread(const char* name, KivKernelThreadEntry entry, int priority,
                             KivSize stackSize, KivUInt32 attr, int cpuAffinityMask,
                             const KivKernelThreadOptParam* opt) {
    if (!entry) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    auto thread = std::make_shared<Thread>(
        name, entry, priority, std::max<KivSize>(stackSize, KIV_KERNEL_THREAD_MIN_STACK_SIZE));
    KivUID id = Register(Kind::kThread, thread);
    if (id > 0) thread->id = id;
    return id;
}

int kivKernelStartThread(KivUID thid, KivSize argSize, const void* argBlock) {
    auto thread = FindAs<Thread>(thid, Kind::kThread);
    if (!thread) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    if (argSize > 0 && !argBlock) return KIV_KERNEL_ERROR_ILLEGAL_ADDR;
    std::lock_guard<std::mutex> guard(thread->lock);
    if (thread->state != ThreadState::kDormant || !thread->entry)
        return KIV_KERNEL_ERROR_NOT_DORMANT;
    const auto* bytes = static_cast<const unsigned char*>(argBlock);
    thread->arguments.assign(bytes, bytes + argSize);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, thread->stack_size);
    auto* handed = new std::shared_ptr<Thread>(thread);
    pthread_t handle;
    int rc = pthread_create(&handle, &attr, Trampoline, handed);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete handed;
        return KIV_KERNEL_ERROR_NO_MEMORY;
    }
    thread->state = ThreadState::kRunning;
    return 0;
}

int kivKernelWaitThreadEnd(KivUID thid, int* status, KivUsec* timeout) {
    auto thread = FindAs<Thread>(thid, Kind::kThread);
    if (!thread) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    if (thread.get() == t_self) return KIV_KERNEL_ERROR_WAIT_SELF;
    Deadline deadline(timeout);
    std::unique_lock<std::mutex> lock(thread->lock);
    if (thread->state == ThreadState::kDormant) return KIV_KERNEL_ERROR_NOT_DORMANT;
    if (!deadline.Wait(thread->ended, lock, [&] { return thread->state == ThreadState::kEnded; }))
        return KIV_KERNEL_ERROR_WAIT_TIMEOUT;
    if (status) *status = thread->exit_status;
    return 0;
}

int kivKernelDeleteThread(KivUID thid) {
    auto thread = FindAs<Thread>(thid, Kind::kThread);
    if (!thread) return KIV_KERNEL_ERROR_UNKNOWN_UID;
    {
        std::lock_guard<std::mutex> guard(thread->lock);
        if (thread->state == ThreadState::kRunning) return KIV_KERNEL_ERROR_RUNNING;
    }
    return Remove(thid, Kind::kThread);
}

int kivKernelExitThread(int status) {
    return ExitSelf(status, false);
}

int kivKernelExitDeleteThread(int status) {
    return ExitSelf(status, true);
}

int kivKernelDelayThread(KivUsec usec) {
    if (usec == 0) {
        sched_yield();
        return 0;
    }
    timespec ts{time_t(usec / 1000000), long(usec % 1000000) * 1000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
    return 0;
}

KivUID kivKernelGetThreadId(void) {
    return CurrentThreadId();
}

int kivKernelGetThreadCurrentPriority(void) {
    return CurrentThreadPriority();
}

}  // extern "C"
