// The lightweight mutex "KivLibIpmi" that serialises the threads of one client process.
#pragma once

#include <kiv/kernel.h>

#include <cstdint>

namespace IPMI::impl {

class Mutex {
public:
    int initialize();
    int finalize();
    int lock();
    int tryLock();
    int unlock();

private:
    int32_t m_result = -1;
    KivKernelLwMutexWork m_work{};
};

}  // namespace IPMI::impl
