// Pieces of memory with their size, handed between subsystems as shared pointers. The kinds
// differ in who owns the memory and how it is released when the last pointer goes.
#pragma once

#include <cstddef>

#include "common/shared_ptr.h"

namespace quv {

namespace memory {
class HeapAllocator;
}

class Buffer;
using BufferPtr = common::SharedPtr<Buffer>;
using ConstBufferPtr = common::SharedPtr<const Buffer>;

class Buffer {
public:
    virtual void* GetAddr() { return addr; }
    virtual const void* GetAddr() const { return addr; }
    virtual size_t GetSize() const { return size; }
    virtual ~Buffer() {}

    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

protected:
    Buffer(void* addr, size_t size) : addr(addr), size(size) {}

    void* addr;
    size_t size;
};

// A slice of a parent buffer, which it keeps alive.
class SubBuffer : public Buffer {
public:
    // Empty unless [addr, addr + size) lies within the parent's memory.
    static BufferPtr Create(void* addr, unsigned int size, BufferPtr parent);

private:
    SubBuffer(void* addr, size_t size, BufferPtr parent)
        : Buffer(addr, size), buffer(std::move(parent)) {}

    BufferPtr buffer;
};

// A read-only slice of a read-only parent, which it keeps alive.
class SubConstBuffer : public Buffer {
public:
    static ConstBufferPtr Create(const void* addr, unsigned int size, ConstBufferPtr parent);

    // Read-only: the mutable address is null.
    void* GetAddr() override { return nullptr; }
    const void* GetAddr() const override { return const_addr; }

private:
    SubConstBuffer(const void* addr, size_t size, ConstBufferPtr parent)
        : Buffer(nullptr, size), const_addr(addr), buffer(std::move(parent)) {}

    const void* const_addr;
    ConstBufferPtr buffer;
};

// Foreign memory; nothing is released.
class UnmanagedBuffer : public Buffer {
public:
    static BufferPtr Create(void* addr, unsigned int size);

private:
    UnmanagedBuffer(void* addr, size_t size) : Buffer(addr, size) {}
};

// Foreign read-only memory; nothing is released.
class UnmanagedConstBuffer : public Buffer {
public:
    static ConstBufferPtr Create(const void* addr, unsigned int size);

    void* GetAddr() override { return nullptr; }
    const void* GetAddr() const override { return const_addr; }

private:
    UnmanagedConstBuffer(const void* addr, size_t size) : Buffer(nullptr, size), const_addr(addr) {}

    const void* const_addr;
};

// Memory of kiv_quv_malloc, released with kiv_quv_free.
class MallocBuffer : public Buffer {
public:
    static BufferPtr Allocate(unsigned int size);
    // Adopts memory that came from kiv_quv_malloc.
    static BufferPtr Create(void* addr, unsigned int size);
    ~MallocBuffer() override;

private:
    MallocBuffer(void* addr, size_t size) : Buffer(addr, size) {}
};

// Memory of a heap (the global heap when none is given), given back to it.
class HeapAllocBuffer : public Buffer {
public:
    static BufferPtr Allocate(unsigned int size, memory::HeapAllocator* heap);
    // Adopts memory of `heap`.
    static BufferPtr Create(void* addr, unsigned int size, memory::HeapAllocator* heap);
    ~HeapAllocBuffer() override;

private:
    HeapAllocBuffer(void* addr, size_t size, memory::HeapAllocator* heap)
        : Buffer(addr, size), alloc(heap) {}

    memory::HeapAllocator* alloc;
};

}  // namespace quv
