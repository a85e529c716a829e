// A thin wrapper around one kernel thread: created at once, started at most once, joined with
// a 3-second limit; the kernel thread deletes itself when its Run ends, the object stays.
#pragma once

#include <kiv/kernel.h>

#include <atomic>
#include <cstdint>

namespace Map::Ui::common {

class MapThread {
public:
    using DelayFunc = int (*)(KivUsec usec);

    MapThread(int32_t priority, uint32_t stackSize, const char* name);
    // A thread that never started is deleted with its object; a started one deletes itself.
    virtual ~MapThread();
    MapThread(const MapThread&) = delete;
    MapThread& operator=(const MapThread&) = delete;

    virtual void Run() {}

    // 0; 5 when already started; the creation error when the kernel thread was not made.
    int32_t Start();
    // Waits at most 3 seconds for the thread's end.
    void Join();
    // 0; 7 when already cancelled.
    int32_t Cancel();
    bool IsCanceled() const { return canceled.load(); }
    bool IsRunning() const { return alive.load(); }
    KivUID ThreadId() const { return thid; }

    // Sleeps `us` microseconds, 3 seconds for 0.
    static void TSleep(uint32_t us);
    // Replaces the delay TSleep uses (null: the kernel's); returns the previous one.
    static DelayFunc SetDelayFunction(DelayFunc delay);

    static int ThreadFunc(KivSize argSize, void* argBlock);

protected:
    KivUID thid;
    std::atomic<bool> started{false};
    std::atomic<bool> alive{false};
    std::atomic<bool> canceled{false};
};

}  // namespace Map::Ui::common
