// A unit of work in two steps: Run on a worker thread of a job queue, then Finish on the main
// thread when the main loop checks the queues.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/shared_ptr.h"
#include "common/string_types.h"

namespace quv::job {

class JobItem {
public:
    enum Status {
        Status_None = 0,
        Status_Waiting = 1,
        Status_Running = 2,
        Status_Finished = 3,
    };

    // Accepted for callers that pass it; carries nothing.
    struct Option {};

    explicit JobItem(const char* name, const Option* option = nullptr);
    JobItem(const JobItem&) = delete;
    JobItem& operator=(const JobItem&) = delete;
    virtual ~JobItem() = default;

    // A waiting item that is canceled is finished without running; a running one only sees
    // the flag through IsCanceled.
    virtual void Cancel() { canceled.store(true, std::memory_order_release); }
    bool IsCanceled() const { return canceled.load(std::memory_order_acquire); }

    virtual int32_t Run() = 0;
    virtual void Finish(int32_t result) = 0;

    const quv::string& GetName() const { return name; }
    Status GetStatus() const { return status.load(std::memory_order_acquire); }
    int32_t GetResult() const { return result; }

private:
    friend class JobQueue;
    friend class JobThread;

    quv::string name;
    std::atomic<Status> status{Status_None};
    int32_t result = 0;
    std::atomic<bool> canceled{false};
};

using JobItemPtr = common::SharedPtr<JobItem>;

}  // namespace quv::job
