#include "thread/semaphore.h"

namespace quv::thread {

Semaphore::Semaphore(const char* name, int init_count, int max_count, int /*option*/)
    : sema(kivKernelCreateSema(name, KIV_KERNEL_SEMA_ATTR_PRIORITY, init_count, max_count,
                               nullptr)) {}

Semaphore::~Semaphore() {
    kivKernelDeleteSema(sema);
}

void Semaphore::Acquire() {
    kivKernelWaitSema(sema, 1, nullptr);
}

void Semaphore::Release() {
    kivKernelSignalSema(sema, 1);
}

}  // namespace quv::thread
