// A condition variable bound to one Mutex.
#pragma once

#include <kiv/kernel.h>

#include "thread/mutex.h"

namespace quv::thread {

class Cond {
public:
    using Option = Mutex::Option;
    enum { NoError = 0, Timeout = 1 };

    Cond(Mutex& mutex, const char* name, int option = Mutex::Option_Default);
    Cond(const Cond&) = delete;
    Cond& operator=(const Cond&) = delete;
    ~Cond();

    // The caller holds the mutex. A time-out of 0 or less waits without limit; returns Timeout
    // exactly when the wait timed out.
    int Wait(int timeout_msec = 0);
    void Notify();
    void NotifyAll();

private:
    Mutex& mutex;
    KivKernelLwCondWork cond;
};

}  // namespace quv::thread
