// Plain stand-ins beneath the HTTP text readers in their fuzz target, which is built apart from
// the framework and runs on one thread: the framework's allocation entries, debug console and its
// reader-writer lock (no other thread takes it).
#include <cstdlib>

#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc/kiv_quv_stdio.h"
#include "thread/rwlock.h"

void* kiv_quv_malloc(size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void kiv_quv_free(void* p) {
    std::free(p);
}

// The debug console: nothing to show in a fuzz run.
int kiv_quv_printf(const char*, ...) {
    return 0;
}

namespace quv::thread {

RWLock::RWLock(const char*, int) : evf(0) {}
RWLock::~RWLock() = default;
void RWLock::ReaderLock() {}
void RWLock::ReaderUnlock() {}
void RWLock::WriterLock() {}
void RWLock::WriterUnlock() {}

}  // namespace quv::thread
