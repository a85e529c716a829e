#include "ipmi/zorb/mutex.h"

#include "ipmi/console_output.h"

namespace IPMI::impl {
namespace {
constexpr const char* kFile = "lowlayer/src/ipmi/zorb/mutex.cpp";
}

int Mutex::initialize() {
    m_result =
        kivKernelCreateLwMutex(&m_work, "KivLibIpmi", KIV_KERNEL_MUTEX_ATTR_PRIORITY, 0, nullptr);
    if (m_result < 0) {
        printWrapperFailure(kFile, __LINE__,
                            "  [libipmi] kivKernelCreateLwMutex() failed. %d (0x%x)\n", m_result,
                            unsigned(m_result));
        return m_result;
    }
    return 0;
}

int Mutex::finalize() {
    return kivKernelDeleteLwMutex(&m_work);
}

int Mutex::lock() {
    return kivKernelLockLwMutex(&m_work, 1, nullptr);
}

int Mutex::tryLock() {
    return kivKernelTryLockLwMutex(&m_work, 1);
}

int Mutex::unlock() {
    return kivKernelUnlockLwMutex(&m_work, 1);
}

}  // namespace IPMI::impl
