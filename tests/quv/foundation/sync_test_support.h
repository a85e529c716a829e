// Helpers of the concurrency tests: bounded polling and a way to make kernel object creation
// fail.
#pragma once

#include <kiv/kernel.h>

#include <chrono>
#include <thread>
#include <vector>

namespace sync_test {

// Polls `done` every millisecond for at most five seconds; true when it became true.
template <class Done>
bool WaitUntil(Done done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Occupies every free kernel object slot while it lives, so that creations fail.
class KernelTableFiller {
public:
    KernelTableFiller() {
        for (int i = 0; i < 100000; ++i) {
            KivUID id = kivKernelCreateSema("FillerSema", 0, 0, 1, nullptr);
            if (id < 0) {
                m_full = true;
                return;
            }
            m_ids.push_back(id);
        }
    }
    ~KernelTableFiller() {
        for (KivUID id : m_ids) kivKernelDeleteSema(id);
    }
    KernelTableFiller(const KernelTableFiller&) = delete;
    KernelTableFiller& operator=(const KernelTableFiller&) = delete;

    // False when the kernel never refused a creation.
    bool full() const { return m_full; }

private:
    std::vector<KivUID> m_ids;
    bool m_full = false;
};

}  // namespace sync_test
