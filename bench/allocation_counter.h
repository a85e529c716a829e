// Counts the heap allocations the calling thread makes while counting is on: every operator new
// and every block of the engine's allocation entry (FwMem).
#pragma once

namespace kiv_bench {

class AllocationCounter {
public:
    // Starts counting on the calling thread from zero.
    static void Start();
    // Stops counting and returns what was counted since Start.
    static unsigned long long Stop();
};

}  // namespace kiv_bench
