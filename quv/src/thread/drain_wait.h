// Waiting until a queue has drained. Some queues drain only when the main thread serves them;
// a wait that runs on the main thread itself serves them in the loop, so it cannot hang.
#pragma once

#include "thread/sleep.h"
#include "thread/thread_id_cache.h"

namespace quv::thread {

// Polls `remaining` until it reports 0 or less, sleeping 10 ms between polls. On the main
// thread `serve` runs before every poll and the sleeps are 1 ms.
template <class Remaining, class Serve>
void WaitDrained(Remaining remaining, Serve serve) {
    bool on_main = ThreadIDCache::Check(ThreadIDCache::Type_Main);
    for (;;) {
        if (on_main) serve();
        if (remaining() <= 0) return;
        Sleep(on_main ? 1 : 10);
    }
}

}  // namespace quv::thread
