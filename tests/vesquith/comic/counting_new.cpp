// The global operator new of the comic tests, counting its calls.
#include "counting_new.h"

#include <cstdlib>
#include <new>

namespace comic_test {
std::atomic<long> g_newCalls{0};
}  // namespace comic_test

void* operator new(std::size_t size) {
    comic_test::g_newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
