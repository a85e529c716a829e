// A counting semaphore.
#pragma once

#include <kiv/kernel.h>

namespace quv::thread {

class Semaphore {
public:
    // `option` is accepted and ignored.
    Semaphore(const char* name, int init_count, int max_count, int option = 0);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    ~Semaphore();

    void Acquire();
    void Release();

private:
    KivUID sema;
};

}  // namespace quv::thread
