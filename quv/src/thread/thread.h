// An abstract kernel thread whose body is the virtual Run.
#pragma once

#include <kiv/kernel.h>

#include <atomic>
#include <cstdint>

namespace quv::thread {

class Thread {
public:
    // Accepted for callers that pass it; carries nothing.
    struct Option {};

    // Creates the kernel thread dormant; a creation failure is kept and reported by Start.
    Thread(int32_t priority, uint32_t stack_size, const char* name, Option* option = nullptr);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Deletes the kernel thread without waiting for it: Join first.
    virtual ~Thread();

    // 0 when the thread runs; 0x80AF0702 on a second call; otherwise the platform's error, and
    // the thread stays not started.
    int32_t Start();
    void Join();
    // Only raises the flag; the body polls IsCanceled.
    void Cancel() { canceled.store(true, std::memory_order_release); }
    bool IsCanceled() const { return canceled.load(std::memory_order_acquire); }
    bool IsAlive() const { return alive.load(std::memory_order_acquire); }

protected:
    virtual int32_t Run() = 0;

private:
    static int Entry(KivSize arg_size, void* arg_block);

    KivUID thid;
    std::atomic<bool> started{false};
    std::atomic<bool> alive{false};
    std::atomic<bool> canceled{false};
};

}  // namespace quv::thread
