#include "thread/sleep.h"

#include <kiv/kernel.h>

namespace quv::thread {

void Sleep(int milisec) {
    kivKernelDelayThread(static_cast<KivUsec>(milisec) * 1000u);
}

}  // namespace quv::thread
