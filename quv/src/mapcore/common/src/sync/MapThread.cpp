// The map's kernel thread wrapper.
#include "mapcore/common/src/sync/MapThread.h"

#include <cstring>

namespace Map::Ui::common {

namespace {

// Wraps one kernel thread: the constructor creates it, Start launches it with the object's address
// as its argument, and ThreadFunc recovers that address and calls Run. A thread that was never
// started is deleted by the destructor, while one that has run deletes itself.
constexpr int c_cpuAffinityMask = 0x70000;
constexpr KivUsec c_joinTimeoutUsec = 3000000;
constexpr KivUsec c_defaultSleepUsec = 3000000;

MapThread::DelayFunc s_delay = &kivKernelDelayThread;

}  // namespace

MapThread::MapThread(int32_t priority, uint32_t stackSize, const char* name)
    : thid(kivKernelCreateThread(name, &MapThread::ThreadFunc, priority, stackSize, 0,
                                 c_cpuAffinityMask, nullptr)) {}

MapThread::~MapThread() {
    if (!started.load() && thid >= 0) kivKernelDeleteThread(thid);
}

int32_t MapThread::Start() {
    if (started.load()) return 5;
    // A failed creation leaves its negative error code in thid, which is handed on here.
    if (thid < 0) return thid;
    // The argument block carries the object's address at its full width.
    MapThread* self = this;
    started.store(true);
    // Set before the launch because the new thread may finish before the start call returns;
    // setting it afterwards would leave a finished thread marked as running.
    alive.store(true);
    const int result = kivKernelStartThread(thid, sizeof self, &self);
    if (result < 0) {
        alive.store(false);
        return result;
    }
    return 0;
}

void MapThread::Join() {
    int exitStatus = 0;
    KivUsec timeout = c_joinTimeoutUsec;
    kivKernelWaitThreadEnd(thid, &exitStatus, &timeout);
}

int32_t MapThread::Cancel() {
    // This just raises a flag; a Run that is to stop early has to poll IsCanceled itself.
    if (canceled.exchange(true)) return 7;
    return 0;
}

void MapThread::TSleep(uint32_t us) {
    s_delay(us == 0 ? c_defaultSleepUsec : us);
}

MapThread::DelayFunc MapThread::SetDelayFunction(DelayFunc delay) {
    DelayFunc previous = s_delay;
    s_delay = delay ? delay : &kivKernelDelayThread;
    return previous;
}

int MapThread::ThreadFunc(KivSize argSize, void* argBlock) {
    MapThread* self = nullptr;
    if (argSize == sizeof self) std::memcpy(&self, argBlock, sizeof self);
    if (self) {
        self->Run();
        // The last touch of the object: after this its owner may delete it.
        self->alive.store(false);
    }
    kivKernelExitDeleteThread(0);
    return 0;
}

}  // namespace Map::Ui::common
