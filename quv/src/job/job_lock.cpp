#include "job/job_lock.h"

namespace quv::job {

thread::RMutex& JobLock() {
    // Made on first use, so that queues built during static initialisation find it.
    static thread::RMutex lock("KivQuvJob");
    return lock;
}

}  // namespace quv::job
