// Runs with the framework's global allocation operators installed and a global heap size
// of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <new>
#include <string>

#include "misc/allocator/heap_allocator.h"
#include "misc/allocator/heap_registry.h"
#include "std/stdc++/kiv_quv_malloc.h"
#include "std/stdc++/kiv_quv_new.h"

KivUInt32 kiv_quv_global_heap_size = 32 * 1024 * 1024;

namespace {

using quv::memory::FindHeapOf;
using quv::memory::HeapAllocator;

struct Counted {
    static inline int constructed = 0;
    Counted() { ++constructed; }
    char payload[64];
};

TEST(GlobalHeap, IsNamedAndSizedByTheApplication) {
    HeapAllocator* heap = GetGlobalHeapAllocator();
    ASSERT_NE(heap, nullptr);
    EXPECT_STREQ(heap->GetName(), "KivQuvGlobalHeapAllocator");
    void* addr = nullptr;
    size_t size = 0;
    heap->GetRange(&addr, &size);
    EXPECT_EQ(size, 32u * 1024 * 1024);
}

TEST(GlobalOperators, PlainNewAndDeleteUseTheGlobalHeap) {
    HeapAllocator* heap = GetGlobalHeapAllocator();
    auto* text = new std::string(100, 'x');
    EXPECT_EQ(FindHeapOf(text), heap);
    EXPECT_EQ(FindHeapOf(text->data()), heap);
    delete text;
    int* numbers = new int[10];
    EXPECT_EQ(FindHeapOf(numbers), heap);
    delete[] numbers;
    delete static_cast<int*>(nullptr);
    kiv_quv_free(nullptr);
}

TEST(GlobalOperators, PluginHeapBlockReleasedThroughPlainDeleteGoesHome) {
    HeapAllocator plugin(nullptr, 64 * 1024, "PluginHeap");
    const size_t plugin_free = plugin.GetFreeSize();
    const size_t global_free = GetGlobalHeapAllocator()->GetFreeSize();
    Counted* object = new (&plugin) Counted;
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(FindHeapOf(object), &plugin);
    EXPECT_LT(plugin.GetFreeSize(), plugin_free);
    delete object;
    EXPECT_EQ(plugin.GetFreeSize(), plugin_free);
    EXPECT_EQ(GetGlobalHeapAllocator()->GetFreeSize(), global_free);
}

TEST(GlobalOperators, NullHeapGivesNullAndConstructsNothing) {
    const int before = Counted::constructed;
    const size_t global_free = GetGlobalHeapAllocator()->GetFreeSize();
    Counted* object = new (static_cast<HeapAllocator*>(nullptr)) Counted;
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Counted::constructed, before);
    EXPECT_EQ(GetGlobalHeapAllocator()->GetFreeSize(), global_free);
    operator delete(nullptr, static_cast<HeapAllocator*>(nullptr));
}

TEST(GlobalOperators, ExhaustedHeapGivesNullWithoutConstructing) {
    HeapAllocator tiny(nullptr, 4096, "TinyHeap");
    const int before = Counted::constructed;
    testing::internal::CaptureStdout();
    Counted* many = new (&tiny) Counted[100];
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 40),
              "warning : couldn't allocate memory 6400 ");
    EXPECT_EQ(many, nullptr);
    EXPECT_EQ(Counted::constructed, before);
}

// The C++ library writes into whatever a plain new gives, so a block the global heap cannot
// serve is never handed out: the plain forms throw, the nothrow forms give null.
TEST(GlobalOperators, APlainNewTheGlobalHeapCannotServeThrows) {
    const size_t beyond = size_t(64) * 1024 * 1024;
    testing::internal::CaptureStdout();
    void* block = nullptr;
    EXPECT_THROW(block = ::operator new(beyond), std::bad_alloc);
    EXPECT_THROW(block = ::operator new[](beyond), std::bad_alloc);
    EXPECT_EQ(block, nullptr);
    EXPECT_THROW(std::string(beyond, 'x'), std::bad_alloc);
    EXPECT_EQ(::operator new(beyond, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](beyond, std::nothrow), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("warning : couldn't allocate memory"),
              std::string::npos);
    // The heap is as usable as before.
    auto* text = new std::string(100, 'x');
    EXPECT_EQ(FindHeapOf(text), GetGlobalHeapAllocator());
    delete text;
}

TEST(GlobalOperators, AlignedFormsAlign) {
    HeapAllocator plugin(nullptr, 64 * 1024, "AlignedHeap");
    void* global = operator new(100, 256u);
    void* local = operator new(100, 512u, &plugin);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(global) % 256, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(local) % 512, 0u);
    EXPECT_EQ(FindHeapOf(global), GetGlobalHeapAllocator());
    EXPECT_EQ(FindHeapOf(local), &plugin);
    operator delete(global, 256u);
    operator delete(local, 512u, &plugin);
}

TEST(GlobalEntries, BlocksOfNoHeapGoToTheCLibrary) {
    void* c_block = malloc(32);
    ASSERT_NE(c_block, nullptr);
    EXPECT_TRUE(FindHeapOf(c_block) == nullptr);
    c_block = kiv_quv_realloc(c_block, 64);
    ASSERT_NE(c_block, nullptr);
    kiv_quv_free(c_block);
}

TEST(GlobalEntries, RouteToTheGlobalHeap) {
    HeapAllocator* heap = GetGlobalHeapAllocator();
    void* p = kiv_quv_malloc(20);
    EXPECT_EQ(FindHeapOf(p), heap);
    EXPECT_EQ(kiv_quv_musable_size(p), 24u);
    p = kiv_quv_realloc(p, 5000);
    EXPECT_EQ(FindHeapOf(p), heap);
    kiv_quv_free(p);
    void* zeroed = kiv_quv_calloc(4, 8);
    EXPECT_EQ(static_cast<uint64_t*>(zeroed)[3], 0u);
    kiv_quv_free(zeroed);
    void* aligned = kiv_quv_memalign(1024, 10);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 1024, 0u);
    kiv_quv_free(aligned);
    EXPECT_EQ(kiv_quv_check_memorybounds(), 0);
}

}  // namespace
