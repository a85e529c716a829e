// Counts the global operator new calls of this test program, so that a test can show that a
// stretch of work allocates nothing.
#pragma once

#include <atomic>

namespace comic_test {
extern std::atomic<long> g_newCalls;
}  // namespace comic_test
