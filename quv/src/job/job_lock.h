// The one recursive lock of every job queue: it guards the queues' item lists, the list of
// live queues and the hand-over of items to workers, and is held while Finish steps run.
#pragma once

#include "thread/mutex.h"

namespace quv::job {

thread::RMutex& JobLock();

}  // namespace quv::job
