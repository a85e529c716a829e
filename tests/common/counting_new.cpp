// The counting global operators new and delete: every form goes through malloc, aligned_alloc
// and free, so that each new and its delete stay a matching pair.
#include "counting_new.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global allocation operators so that a test can measure how often code allocates.
// The throwing, nothrow and aligned forms of new funnel into three helpers, which call Note before
// asking for memory, so a failed request is counted too. Note feeds a total shared by all threads
// and, between a start and a stop on the same thread, that thread's own tally. The deletes count
// nothing.
std::atomic<long> g_newCalls{0};
thread_local bool t_counting = false;
thread_local unsigned long long t_news = 0;

void Note() {
    // Relaxed order is enough: the total must lose no increment, but it orders no other memory
    // between threads.
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (t_counting) ++t_news;
}

void* Allocate(std::size_t size) noexcept {
    Note();
    // malloc(0) may return null, which AllocateOrThrow would take for exhaustion, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
    Note();
    // Rounds up to a multiple: 20 bytes at alignment 16 give (20 + 15) / 16 * 16 = 32.
    const std::size_t a = std::size_t(alignment);
    // aligned_alloc takes a whole number of alignments, and at least one.
    if (void* block = std::aligned_alloc(a, size ? (size + a - 1) / a * a : a)) return block;
    throw std::bad_alloc();
}

}  // namespace

namespace kivtest {

long NewCalls() {
    return g_newCalls.load();
}

void StartCountingThreadNews() {
    // A second start on the same thread discards the tally so far, so counted spans cannot nest.
    t_news = 0;
    t_counting = true;
}

unsigned long long StopCountingThreadNews() {
    t_counting = false;
    return t_news;
}

}  // namespace kivtest

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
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
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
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
