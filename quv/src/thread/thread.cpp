#include "thread/thread.h"

#include <cstring>

namespace quv::thread {
namespace {
constexpr int32_t kErrorAlreadyStarted = static_cast<int32_t>(0x80AF0702);
}

Thread::Thread(int32_t priority, uint32_t stack_size, const char* name, Option* /*option*/)
    : thid(kivKernelCreateThread(name, &Thread::Entry, priority, stack_size, 0, 0, nullptr)) {}

Thread::~Thread() {
    kivKernelDeleteThread(thid);
}

int32_t Thread::Start() {
    if (started.load(std::memory_order_acquire)) return kErrorAlreadyStarted;
    if (thid < 0) return thid;
    // Raised before the body can run, so that a body that returns at once leaves it cleared.
    alive.store(true, std::memory_order_release);
    Thread* self = this;
    int32_t result = kivKernelStartThread(thid, sizeof(self), &self);
    if (result < 0) {
        alive.store(false, std::memory_order_release);
        return result;
    }
    started.store(true, std::memory_order_release);
    return 0;
}

void Thread::Join() {
    kivKernelWaitThreadEnd(thid, nullptr, nullptr);
}

int Thread::Entry(KivSize /*arg_size*/, void* arg_block) {
    Thread* self;
    std::memcpy(&self, arg_block, sizeof(self));
    self->Run();
    self->alive.store(false, std::memory_order_release);
    kivKernelExitThread(0);
    return 0;
}

}  // namespace quv::thread
