#include "thread/thread_id_cache.h"

#include <atomic>

namespace quv::thread {
namespace {
// Written once on the main thread before other threads start, read from any thread.
std::atomic<ThreadID> s_ids[ThreadIDCache::Type_MAX];
}  // namespace

void ThreadIDCache::SetCurrentType(Type type) {
    s_ids[type].store(kivKernelGetThreadId(), std::memory_order_release);
}

ThreadID ThreadIDCache::Get(Type type) {
    return s_ids[type].load(std::memory_order_acquire);
}

bool ThreadIDCache::Check(Type type) {
    return Get(type) == kivKernelGetThreadId();
}

}  // namespace quv::thread
