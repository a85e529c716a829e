#include "thread/sync_call.h"

#include "thread/event_flag_wait.h"
#include "thread/thread_id_cache.h"

namespace quv::thread {
namespace {
constexpr KivUInt32 kRequest = 1;
constexpr KivUInt32 kDone = 2;
constexpr KivUInt32 kFree = 4;
}  // namespace

SyncCall SyncCall::main_thread_synccall("KivQuvMainThreadSyncCall");

SyncCall::SyncCall(const char* name)
    : evf(kivKernelCreateEventFlag(name, KIV_KERNEL_EVF_ATTR_MULTI, kFree, nullptr)) {}

SyncCall::~SyncCall() {
    kivKernelDeleteEventFlag(evf);
}

int SyncCall::Call(Function call_func, void* call_arg) {
    if (ThreadIDCache::Check(ThreadIDCache::Type_Main)) return call_func(call_arg);
    WaitAndClear(evf, kFree);
    func = call_func;
    arg = call_arg;
    result = 0;
    kivKernelSetEventFlag(evf, kRequest);
    WaitAndClear(evf, kDone);
    int32_t call_result = result;
    kivKernelSetEventFlag(evf, kFree);
    return call_result;
}

void SyncCall::Check() {
    if (!PollAndClear(evf, kRequest)) return;
    result = func(arg);
    func = nullptr;
    arg = nullptr;
    kivKernelSetEventFlag(evf, kDone);
}

}  // namespace quv::thread
