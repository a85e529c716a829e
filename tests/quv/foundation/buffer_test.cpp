/*
 * Checks which slices a parent buffer accepts, which addresses and sizes the mutable and read-only
 * buffers report, and how long heap memory stays held. The heap tests judge ownership by free
 * size: it is read before the allocation, must drop while any pointer to the block remains, and
 * must come back to the same number after the last one goes.
 */
#include "misc/buffer/buffer.h"

#include <gtest/gtest.h>

#include "misc/allocator/heap_allocator.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace {

using quv::BufferPtr;
using quv::ConstBufferPtr;

TEST(Buffer, SliceBounds) {
    char memory[16];
    BufferPtr parent = quv::UnmanagedBuffer::Create(memory, sizeof memory);
    ASSERT_TRUE(parent);
    struct Case {
        int offset;
        unsigned size;
        bool accepted;
    } cases[] = {
        {0, 16, true}, {8, 8, true},   {8, 9, false}, {-1, 1, false},
        {16, 0, true}, {17, 0, false}, {0, 0, true},
    };
    // A slice is accepted when offset and size both stay inside the 16 bytes. Offset 8 with size 9
    // ends at 17 and is refused; offset 16 with size 0 is an empty slice at the very end and
    // passes, while offset 17 is refused even when empty.
    for (auto const& c : cases) {
        BufferPtr slice = quv::SubBuffer::Create(memory + c.offset, c.size, parent);
        EXPECT_EQ(static_cast<bool>(slice), c.accepted) << c.offset << "+" << c.size;
        ConstBufferPtr const_parent = quv::UnmanagedConstBuffer::Create(memory, sizeof memory);
        ConstBufferPtr const_slice =
            quv::SubConstBuffer::Create(memory + c.offset, c.size, const_parent);
        EXPECT_EQ(static_cast<bool>(const_slice), c.accepted) << c.offset << "+" << c.size;
    }
    EXPECT_FALSE(quv::SubBuffer::Create(nullptr, 1, parent));
    EXPECT_FALSE(quv::SubBuffer::Create(memory, 1, BufferPtr()));
    EXPECT_FALSE(quv::UnmanagedBuffer::Create(nullptr, 4));
    EXPECT_FALSE(quv::MallocBuffer::Create(nullptr, 4));
}

TEST(Buffer, AddressesAndSizes) {
    char memory[8];
    BufferPtr plain = quv::UnmanagedBuffer::Create(memory, 8);
    EXPECT_EQ(plain->GetAddr(), memory);
    EXPECT_EQ(plain->GetSize(), 8u);
    BufferPtr slice = quv::SubBuffer::Create(memory + 2, 4, plain);
    EXPECT_EQ(slice->GetAddr(), memory + 2);
    EXPECT_EQ(slice->GetSize(), 4u);

    ConstBufferPtr read_only = quv::UnmanagedConstBuffer::Create(memory, 8);
    // The const reference picks the const form of GetAddr; the form called through a mutable
    // reference answers differently.
    const quv::Buffer& view = *read_only;
    EXPECT_EQ(view.GetAddr(), memory);
    // The mutable address of a read-only buffer is null.
    EXPECT_EQ(const_cast<quv::Buffer&>(view).GetAddr(), nullptr);
    ConstBufferPtr const_slice = quv::SubConstBuffer::Create(memory + 1, 2, read_only);
    EXPECT_EQ(static_cast<const quv::Buffer&>(*const_slice).GetAddr(), memory + 1);
}

class BufferHeap : public ::testing::Test {
protected:
    // With null memory the heap obtains its own block. Each test gets a new fixture, so its free
    // size starts fresh.
    quv::memory::HeapAllocator heap{nullptr, 64 * 1024, "BufferTestHeap"};
};

TEST_F(BufferHeap, SliceKeepsItsParentAlive) {
    const size_t free_before = heap.GetFreeSize();
    BufferPtr parent = quv::HeapAllocBuffer::Allocate(4096, &heap);
    ASSERT_TRUE(parent);
    EXPECT_LT(heap.GetFreeSize(), free_before);
    BufferPtr slice =
        quv::SubBuffer::Create(static_cast<char*>(parent->GetAddr()) + 100, 50, parent);
    ASSERT_TRUE(slice);
    // From here the slice is the only holder, so the 4096 bytes may go back only at slice.reset().
    parent.reset();
    EXPECT_LT(heap.GetFreeSize(), free_before);  // still held by the slice
    slice.reset();
    EXPECT_EQ(heap.GetFreeSize(), free_before);
}

TEST_F(BufferHeap, AllocationFailureGivesAnEmptyPointer) {
    // 1 MiB is sixteen times the 64 KiB heap, so the request cannot be met.
    EXPECT_FALSE(quv::HeapAllocBuffer::Allocate(1024 * 1024, &heap));
}

TEST(Buffer, NullHeapMeansTheGlobalHeap) {
    quv::memory::HeapAllocator* global = GetGlobalHeapAllocator();
    ASSERT_NE(global, nullptr);
    const size_t free_before = global->GetFreeSize();
    {
        BufferPtr buffer = quv::HeapAllocBuffer::Allocate(10000, nullptr);
        ASSERT_TRUE(buffer);
        void* begin;
        size_t size;
        global->GetRange(&begin, &size);
        auto* addr = static_cast<char*>(buffer->GetAddr());
        // The block must start in the half-open range from begin to begin + size.
        EXPECT_GE(addr, static_cast<char*>(begin));
        EXPECT_LT(addr, static_cast<char*>(begin) + size);
        EXPECT_LT(global->GetFreeSize(), free_before);
    }
    EXPECT_EQ(global->GetFreeSize(), free_before);

    // The last check also covers this buffer: after its reset no byte of the global heap may
    // remain taken.
    BufferPtr malloced = quv::MallocBuffer::Allocate(256);
    ASSERT_TRUE(malloced);
    EXPECT_EQ(malloced->GetSize(), 256u);
    malloced.reset();
    EXPECT_EQ(global->GetFreeSize(), free_before);
}

}  // namespace
