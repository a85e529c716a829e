// The allocation counter: the program's operator new taken over (forwarding to the C library),
// and the engine's allocation callbacks wrapped once counting starts.
#include "allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#include "Fp/FwMem.h"

namespace {

thread_local bool t_counting = false;
thread_local unsigned long long t_count = 0;

void Note() {
    if (t_counting) ++t_count;
}

FwMemConfig g_engine = {nullptr, nullptr};

void* CountedEngineAlloc(unsigned size, unsigned alignment, const char* file, short line) {
    Note();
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
void* operator new(std::size_t size) {
    Note();
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    Note();
    const std::size_t a = std::size_t(alignment);
    if (void* block = std::aligned_alloc(a, (size + a - 1) / a * a)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Note();
    return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}

namespace kiv_bench {

void AllocationCounter::Start() {
    WrapEngineCallbacks();
    t_count = 0;
    t_counting = true;
}

unsigned long long AllocationCounter::Stop() {
    t_counting = false;
    return t_count;
}

unsigned long long AllocationCounter::Count() {
    return t_count;
}

}  // namespace kiv_bench
