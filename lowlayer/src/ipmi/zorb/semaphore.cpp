#include "ipmi/zorb/semaphore.h"

#include <kiv/kernel.h>

#include "ipmi/console_output.h"
#include "ipmi/zorb/kernel_codes.h"

namespace IPMI::impl {
namespace {
constexpr const char* kFile = "lowlayer/src/ipmi/zorb/semaphore.cpp";
}

int Semaphore::create(const char* name, unsigned max, unsigned initial) {
    int id =
        kivKernelCreateSema(name, KIV_KERNEL_SEMA_ATTR_PRIORITY, int(initial), int(max), nullptr);
    if (id < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelCreateSema(name = %s) failed. %d (0x%x)\n", name,
                            id, unsigned(id));
        return id;
    }
    m_id = id;
    m_owner = true;
    return 0;
}

int Semaphore::connect(const char* name) {
    int id = kivKernelOpenSema(name);
    if (id < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelOpenSema(name = %s) failed. %d (0x%x)\n", name,
                            id, unsigned(id));
        return id;
    }
    m_id = id;
    m_owner = false;
    return 0;
}

int Semaphore::disconnect() {
    return m_owner ? kivKernelDeleteSema(m_id) : kivKernelCloseSema(m_id);
}

int Semaphore::acquire(unsigned* timeout) {
    return acquireSome(1, timeout);
}

int Semaphore::acquireSome(unsigned count, unsigned* timeout) {
    return mapTimeout(kivKernelWaitSema(m_id, int(count), timeout));
}

int Semaphore::tryAcquire() {
    return tryAcquireSome(1);
}

int Semaphore::tryAcquireSome(unsigned count) {
    // Any other failure (a semaphore that is gone) is passed on: taking it for success
    // would make the caller read a frame that was never announced.
    int result = kivKernelPollSema(m_id, int(count));
    if (result == KIV_KERNEL_ERROR_SEMA_ZERO) return kErrorNotReady;
    return result < 0 ? result : 0;
}

int Semaphore::release() {
    return releaseSome(1);
}

int Semaphore::releaseSome(unsigned count) {
    return kivKernelSignalSema(m_id, int(count));
}

}  // namespace IPMI::impl
