// Kernel threads on pthreads. Threads the kernel did not create (the main thread, threads
// of the host's own libraries) get an id and a record the first time they ask for one.
#pragma once

#include <kiv/types.h>

namespace kivhost::kernel {

// Id of the calling thread (> 0).
KivUID CurrentThreadId();

// Priority recorded for the calling thread.
int CurrentThreadPriority();

}  // namespace kivhost::kernel
