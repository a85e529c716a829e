// Asynchronous file calls: each becomes an operation that a pool of two worker threads
// runs in order of submission; its result is collected through the kernel's event calls.
#include <kiv/io.h>
#include <kiv/kernel.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kernel/async_op.h"
#include "kernel/object_table.h"

using kivhost::kernel::AsyncOp;
using kivhost::kernel::Kind;

namespace {

// Two jobs can run at once, so calls submitted in a row may overlap or finish out of order. A
// caller that needs an order must wait for the first.
constexpr int kWorkers = 2;

// The job shares ownership of `op`, so a worker can still use it after kivIoCancel has removed the
// id.
struct Job {
    std::shared_ptr<AsyncOp> op;
    std::function<KivInt64()> work;
};

class Pool {
public:
    void Submit(Job job) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Tested under the lock, so two first calls at once cannot start the workers twice.
            if (!started_) {
                // The workers live as long as the process; they only ever wait for jobs.
                for (int i = 0; i < kWorkers; ++i) std::thread([this] { Run(); }).detach();
                started_ = true;
            }
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(lock_);
                // The condition covers false wakeups and jobs queued before this worker began to
                // wait.
                ready_.wait(lock, [&] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the lock released, so a slow file call holds up neither Submit nor the
            // other worker. When Start() returns false the work is skipped.
            if (job.op->Start()) job.op->Finish(job.work());
        }
    }

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool started_ = false;
};

Pool& ThePool() {
    // Never deleted, as the detached workers may still use it while the process exits.
    static Pool* pool = new Pool;
    return *pool;
}

KivUID Submit(std::function<KivInt64()> work) {
    auto op = std::make_shared<AsyncOp>();
    KivUID id = kivhost::kernel::Register(Kind::kAsyncOp, op);
    // Without an id nobody could collect the result, so nothing is queued.
    if (id < 0) return id;
    ThePool().Submit(Job{op, std::move(work)});
    return id;
}

}  // namespace

extern "C" {

KivUID kivIoOpenAsync(const char* path, int flags, KivIoMode mode) {
    if (!path) return KIV_IO_ERROR_FAULT;
    // The path is copied because the caller's string may be gone when a worker opens it.
    return Submit(
        [p = std::string(path), flags, mode] { return kivIoOpen(p.c_str(), flags, mode); });
}

KivUID kivIoCloseAsync(int fd) {
    return Submit([fd] { return kivIoClose(fd); });
}

// Only the pointer is kept: the buffer must stay valid until the operation is done.
KivUID kivIoReadAsync(int fd, void* buf, KivSize nbytes) {
    return Submit([=] { return kivIoRead(fd, buf, nbytes); });
}

KivUID kivIoWriteAsync(int fd, const void* buf, KivSize nbytes) {
    return Submit([=] { return kivIoWrite(fd, buf, nbytes); });
}

KivUID kivIoLseekAsync(int fd, KivOff offset, int whence) {
    return Submit([=] { return kivIoLseek(fd, offset, whence); });
}

int kivIoComplete(KivUID opId) {
    auto op = kivhost::kernel::FindAs<AsyncOp>(opId, Kind::kAsyncOp);
    if (!op) return KIV_IO_ERROR_UNKNOWN_OP;
    if (!op->Done()) return KIV_IO_ERROR_BUSY;
    // Another thread may have removed the id since FindAs, so a failed removal is reported as an
    // unknown operation.
    return kivhost::kernel::Remove(opId, Kind::kAsyncOp) == 0 ? 0 : KIV_IO_ERROR_UNKNOWN_OP;
}

int kivIoCancel(KivUID opId) {
    auto op = kivhost::kernel::FindAs<AsyncOp>(opId, Kind::kAsyncOp);
    if (!op) return KIV_IO_ERROR_UNKNOWN_OP;
    // When Cancel() refuses, the id stays registered and can still be completed later.
    if (!op->Cancel()) return KIV_IO_ERROR_BUSY;
    kivhost::kernel::Remove(opId, Kind::kAsyncOp);
    return 0;
}

}  // extern "C"
