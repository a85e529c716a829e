#include "thread/rwlock.h"

#include "thread/event_flag_wait.h"

namespace quv::thread {
namespace {
constexpr KivUInt32 kNoReaders = 1;
constexpr KivUInt32 kGate = 2;
}  // namespace

RWLock::RWLock(const char* name, int /*option*/)
    : evf(kivKernelCreateEventFlag(name, KIV_KERNEL_EVF_ATTR_MULTI, kNoReaders | kGate, nullptr)) {}

RWLock::~RWLock() {
    kivKernelDeleteEventFlag(evf);
}

void RWLock::ReaderLock() {
    WaitAndClear(evf, kGate);
    if (++reader_count == 1) kivKernelClearEventFlag(evf, ~kNoReaders);
    kivKernelSetEventFlag(evf, kGate);
}

void RWLock::ReaderUnlock() {
    WaitAndClear(evf, kGate);
    if (--reader_count == 0) kivKernelSetEventFlag(evf, kNoReaders);
    kivKernelSetEventFlag(evf, kGate);
}

void RWLock::WriterLock() {
    // No reader inside and the gate free; the writer keeps the gate until WriterUnlock.
    WaitAndClear(evf, kNoReaders | kGate);
    kivKernelSetEventFlag(evf, kNoReaders);
}

void RWLock::WriterUnlock() {
    kivKernelSetEventFlag(evf, kGate);
}

}  // namespace quv::thread
