// One named counting semaphore of the platform, created here or opened by name.
#pragma once

#include <cstdint>

namespace IPMI::impl {

class Semaphore {
public:
    Semaphore() = default;
    ~Semaphore() { m_id = -1; }  // the kernel object outlives the wrapper until disconnect

    // Note the order: the maximum count first, then the initial count.
    int create(const char* name, unsigned max, unsigned initial);
    int connect(const char* name);
    // Deletes the semaphore when this side created it, else closes this handle.
    int disconnect();
    // A null time-out waits without limit; a time-out that runs out gives 0x8002051A.
    int acquire(unsigned* timeout);
    int acquireSome(unsigned count, unsigned* timeout);
    // 0x80020501 when too few units are there now.
    int tryAcquire();
    int tryAcquireSome(unsigned count);
    int release();
    int releaseSome(unsigned count);

private:
    int32_t m_id = -1;
    bool m_owner = false;
};

}  // namespace IPMI::impl
