// The allocation counter: the calling thread's operator new calls, counted by the program's
// counting operators (tests/common/counting_new.cpp), and the engine's allocation callbacks
// wrapped once counting starts.
#include "allocation_counter.h"

#include "Fp/FwMem.h"
#include "counting_new.h"

namespace {

thread_local bool t_counting = false;
thread_local unsigned long long t_engineBlocks = 0;

FwMemConfig g_engine = {nullptr, nullptr};

void* CountedEngineAlloc(unsigned size, unsigned alignment, const char* file, short line) {
    if (t_counting) ++t_engineBlocks;
    return g_engine.m_allocCallback(size, alignment, file, line);
}

void WrapEngineCallbacks() {
    if (FwMem::ms_memConfig.m_allocCallback == CountedEngineAlloc) return;
    g_engine = FwMem::ms_memConfig;
    if (g_engine.m_allocCallback) FwMem::ms_memConfig.m_allocCallback = CountedEngineAlloc;
}

}  // namespace

// The program's own allocations go through operator new (the engine's through FwMem); the
// host's GPU library below the graphics allocates with malloc for its own work, which is not
// the program's and is not counted.
namespace kiv_bench {

void AllocationCounter::Start() {
    WrapEngineCallbacks();
    t_engineBlocks = 0;
    t_counting = true;
    kivtest::StartCountingThreadNews();
}

unsigned long long AllocationCounter::Stop() {
    t_counting = false;
    return kivtest::StopCountingThreadNews() + t_engineBlocks;
}

}  // namespace kiv_bench
