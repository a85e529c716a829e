#include "misc/buffer/buffer.h"

#include <cstdint>
#include <new>

#include "misc/allocator/heap_allocator.h"
#include "std/stdc++/kiv_quv_malloc.h"

namespace quv {

namespace {

// The slice [addr, addr + size) lies within [base, base + base_size).
bool within(const void* addr, size_t size, const void* base, size_t base_size) {
    auto start = reinterpret_cast<uintptr_t>(addr), low = reinterpret_cast<uintptr_t>(base);
    if (start < low) return false;
    size_t offset = start - low;
    return offset <= base_size && size <= base_size - offset;
}

// Gives a block back to its heap, or to the global allocation entries without one.
void release_to(memory::HeapAllocator* heap, void* memory) {
    if (heap)
        heap->kiv_quv_free(memory);
    else
        kiv_quv_free(memory);
}

// Wraps freshly obtained memory in a new buffer object; when either step fails, the memory goes
// back to its heap and the pointer is empty.
template <typename Make>
BufferPtr wrap_allocation(memory::HeapAllocator* heap, void* memory, Make make) {
    if (!memory) return BufferPtr();
    Buffer* buffer = make(memory);
    if (!buffer) {
        release_to(heap, memory);
        return BufferPtr();
    }
    return BufferPtr(buffer);
}

}  // namespace

BufferPtr SubBuffer::Create(void* addr, unsigned int size, BufferPtr parent) {
    if (!addr || !parent || !parent->GetAddr() ||
        !within(addr, size, parent->GetAddr(), parent->GetSize()))
        return BufferPtr();
    return BufferPtr(new (std::nothrow) SubBuffer(addr, size, parent));
}

ConstBufferPtr SubConstBuffer::Create(const void* addr, unsigned int size, ConstBufferPtr parent) {
    if (!addr || !parent || !parent->GetAddr() ||
        !within(addr, size, parent->GetAddr(), parent->GetSize()))
        return ConstBufferPtr();
    return ConstBufferPtr(new (std::nothrow) SubConstBuffer(addr, size, parent));
}

BufferPtr UnmanagedBuffer::Create(void* addr, unsigned int size) {
    if (!addr) return BufferPtr();
    return BufferPtr(new (std::nothrow) UnmanagedBuffer(addr, size));
}

ConstBufferPtr UnmanagedConstBuffer::Create(const void* addr, unsigned int size) {
    if (!addr) return ConstBufferPtr();
    return ConstBufferPtr(new (std::nothrow) UnmanagedConstBuffer(addr, size));
}

MallocBuffer::~MallocBuffer() {
    release_to(nullptr, addr);
}

BufferPtr MallocBuffer::Allocate(unsigned int size) {
    return wrap_allocation(nullptr, kiv_quv_malloc(size), [size](void* memory) -> Buffer* {
        return new (std::nothrow) MallocBuffer(memory, size);
    });
}

BufferPtr MallocBuffer::Create(void* addr, unsigned int size) {
    if (!addr) return BufferPtr();
    return BufferPtr(new (std::nothrow) MallocBuffer(addr, size));
}

HeapAllocBuffer::~HeapAllocBuffer() {
    release_to(alloc, addr);
}

BufferPtr HeapAllocBuffer::Allocate(unsigned int size, memory::HeapAllocator* heap) {
    void* memory = heap ? heap->kiv_quv_malloc(size) : kiv_quv_malloc(size);
    return wrap_allocation(heap, memory, [size, heap](void* obtained) -> Buffer* {
        return new (std::nothrow) HeapAllocBuffer(obtained, size, heap);
    });
}

BufferPtr HeapAllocBuffer::Create(void* addr, unsigned int size, memory::HeapAllocator* heap) {
    if (!addr) return BufferPtr();
    return BufferPtr(new (std::nothrow) HeapAllocBuffer(addr, size, heap));
}

}  // namespace quv
