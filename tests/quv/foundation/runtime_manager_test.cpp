/*
 * Checks the runtime support for exit handlers, guards of function-local statics and fatal stops.
 * Exit records carry a module handle, and finalising a handle runs that module's records, newest
 * first, then frees them. The manager, the global heap and the trace string are shared by the
 * whole process, so tests register under handles of their own and finalise them before they end; a
 * record left behind would upset the pool count that a later test expects. Checks that end the
 * process run in a child.
 */
#include "std/stdc++/runtime_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "std/stdc++/kiv_quv_cxxabi.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace {

using quv::memory::HeapAllocator;

// A module handle of the tests' own: its word's value tags the records.
struct TestModule {
    // The word holds its own address, so objects built separately get different handles and tags.
    // A copy would carry the address of the object it was copied from.
    void* handle_word = &handle_word;
    void* handle() { return &handle_word; }
};

// Shared by the registry tests, so each test that reads it clears it first.
std::string trace;

// The object must point to a character that is still alive when the record runs.
void AppendTag(void* object) {
    trace += *static_cast<const char*>(object);
}

TEST(RuntimeManager, ExistsFromTheFirstStaticInitialiser) {
    ASSERT_NE(QuvCrtMgr::getInstance(), nullptr);
    ASSERT_NE(GetGlobalHeapAllocator(), nullptr) << "the global heap registered its exit";
}

TEST(ExitRegistry, FinalisesOneModuleInReverseOrder) {
    TestModule a, b;
    static const char tags[] = "123xy";
    trace.clear();
    ASSERT_EQ(kiv_quv_cxa_atexit(AppendTag, const_cast<char*>(&tags[0]), a.handle()), 0);
    // This entry point takes the object before the function, the reverse of the call above.
    ASSERT_EQ(kiv_quv_aeabi_atexit(const_cast<char*>(&tags[3]), AppendTag, b.handle()), 0);
    ASSERT_EQ(kiv_quv_cxa_atexit(AppendTag, const_cast<char*>(&tags[1]), a.handle()), 0);
    ASSERT_EQ(kiv_quv_cxa_atexit(AppendTag, const_cast<char*>(&tags[2]), a.handle()), 0);
    // Null matches neither module here, although the Itanium C++ ABI lets a null handle run all
    // records.
    kiv_quv_cxa_finalize(nullptr);
    EXPECT_EQ(trace, "");
    // Module a registered 1, 2, 3 with b's x in between; the result is 321 and x stays pending.
    kiv_quv_cxa_finalize(a.handle());
    EXPECT_EQ(trace, "321");
    kiv_quv_cxa_finalize(a.handle());
    EXPECT_EQ(trace, "321") << "records run once";
    kiv_quv_cxa_finalize(b.handle());
    EXPECT_EQ(trace, "321x");
}

void Nothing(void*) {}

// Registers records until one comes from the global heap; returns how many came from the
// static pool.
int RegisterUntilHeapRecord(void* handle) {
    HeapAllocator* heap = GetGlobalHeapAllocator();
    // Nine tries are enough: with eight static records, the ninth at the latest must come from the
    // heap.
    for (int i = 0; i < 9; ++i) {
        // A drop in the heap's free size is the sign that the record was allocated there. At that
        // moment i equals the number of records served by the pool.
        const size_t before = heap->GetFreeSize();
        EXPECT_EQ(kiv_quv_cxa_atexit(Nothing, nullptr, handle), 0);
        if (heap->GetFreeSize() < before) return i;
    }
    return -1;
}

TEST(ExitRegistry, RecordsBeyondTheStaticPoolComeFromTheHeapAndReturn) {
    TestModule m;
    HeapAllocator* heap = GetGlobalHeapAllocator();
    const size_t initial = heap->GetFreeSize();
    // The manager and the global heap hold two of the eight static records.
    const int from_pool = RegisterUntilHeapRecord(m.handle());
    // Eight less the two already held leaves 6, so the seventh registration is the first to use
    // the heap.
    EXPECT_EQ(from_pool, 6);
    kiv_quv_cxa_finalize(m.handle());
    EXPECT_EQ(heap->GetFreeSize(), initial);
    EXPECT_EQ(RegisterUntilHeapRecord(m.handle()), from_pool) << "static records are free again";
    kiv_quv_cxa_finalize(m.handle());
}

// At file scope because RegisterAnother is a plain function and has no other way to reach the
// handle.
TestModule reentry_module;

void RegisterAnother(void*) {
    trace += 'r';
    kiv_quv_cxa_atexit(AppendTag, const_cast<char*>("n"), reentry_module.handle());
}

TEST(ExitRegistry, RecordRegisteredDuringFinalisationRunsInTheSamePass) {
    trace.clear();
    kiv_quv_cxa_atexit(AppendTag, const_cast<char*>("a"), reentry_module.handle());
    kiv_quv_cxa_atexit(RegisterAnother, nullptr, reentry_module.handle());
    // RegisterAnother is newest and runs first, adding r and a new record. That one is now newest,
    // so n comes before a. The pass must therefore look for the newest record again after each
    // call, not walk a list taken at the start.
    kiv_quv_cxa_finalize(reentry_module.handle());
    EXPECT_EQ(trace, "rna");
}

void WriteFinalised(void*) {
    fprintf(stderr, "finalised main module\n");
}

TEST(ExitRegistryDeathTest, ExitFinalisesTheMainModuleAndEnds) {
    // The statement runs in a child process, so neither its exit record nor its exit reaches the
    // other tests.
    EXPECT_EXIT(
        {
            kiv_quv_cxa_atexit(WriteFinalised, nullptr, kiv_quv_cxa_main_dso_handle());
            kiv_quv_exit(3);
        },
        ::testing::ExitedWithCode(3), "finalised main module");
}

TEST(StaticGuard, TwoThreadsInitialiseOnce) {
    unsigned int guard = 0;
    std::atomic<int> initialisations{0};
    std::atomic<bool> first_inside{false};
    int value = 0;
    // Follows the pattern of a function-local static: a non-zero acquire means this caller must
    // initialise and then release, and zero means the value is ready.
    auto reach_static = [&] {
        if (kiv_quv_cxa_guard_acquire(&guard)) {
            // Lets the second thread start while the guard is held; the sleep below gives it time
            // to arrive and wait.
            first_inside = true;
            ++initialisations;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // A plain int is enough, since the guard orders this write before the second thread's
            // read.
            value = 42;
            kiv_quv_cxa_guard_release(&guard);
        }
        return value;
    };
    int seen_first = 0, seen_second = 0;
    std::thread first([&] { seen_first = reach_static(); });
    while (!first_inside) std::this_thread::yield();
    std::thread second([&] { seen_second = reach_static(); });
    first.join();
    second.join();
    EXPECT_EQ(initialisations, 1);
    EXPECT_EQ(seen_first, 42);
    EXPECT_EQ(seen_second, 42) << "the second waited on the guard lock and saw bit 0";
    EXPECT_EQ(guard, 1u);
}

// An abort clears the in-progress mark, 2, back to 0, so the next acquire returns 1 and
// initialisation is tried again. The nested acquire comes while the outer one is still open on
// this thread, so a lock shared by both guards must let its owner enter again.
TEST(StaticGuard, AbortLetsTheNextCallerInitialiseAndNestingWorks) {
    unsigned int outer = 0, inner = 0;
    ASSERT_EQ(kiv_quv_cxa_guard_acquire(&outer), 1);
    EXPECT_EQ(outer, 2u) << "in progress";
    kiv_quv_cxa_guard_abort(&outer);
    EXPECT_EQ(outer, 0u);
    ASSERT_EQ(kiv_quv_cxa_guard_acquire(&outer), 1);
    // An initialiser may start another static's initialisation on the same thread.
    ASSERT_EQ(kiv_quv_cxa_guard_acquire(&inner), 1);
    kiv_quv_cxa_guard_release(&inner);
    kiv_quv_cxa_guard_release(&outer);
    EXPECT_EQ(kiv_quv_cxa_guard_acquire(&outer), 0);
}

TEST(RuntimeManagerDeathTest, PureVirtualCallReportsAndStops) {
    // This style runs the test binary afresh for the child instead of going on from a bare fork,
    // which matters once a process has used threads. GoogleTest restores its flags after each
    // test, so each death test sets this itself.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(kiv_quv_cxa_pure_virtual(), "");
}

TEST(RuntimeManagerDeathTest, LockIndexOutOfRangeIsAnInternalFailure) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Valid indexes end at NUM_MUTEX - 1, so this is the first one out of range.
    EXPECT_DEATH(QuvCrtMgr::getInstance()->lock(QuvCrtMgr::NUM_MUTEX), "");
}

}  // namespace
