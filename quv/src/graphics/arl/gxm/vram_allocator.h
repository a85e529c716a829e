// Allocators of GPU-visible memory and the buffer objects that hold one block each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/shared_ptr.h"
#include "graphics/arl/gxm/arl_types.h"

namespace quv::graph::arl {

class VramAllocator {
public:
    struct MemInfo {
        void* m_addr = nullptr;
        uint32_t m_size = 0;
    };

    explicit VramAllocator(const char* name) : m_name(name ? name : "") {}
    virtual ~VramAllocator() = default;
    // Takes `size` bytes from the graphics system-memory heap; m.m_addr is null when the heap
    // is absent or full, and such a failure is not counted.
    virtual void Alloc(MemInfo& m, size_t size);
    virtual void Free(MemInfo& m);

    uint32_t m_total_allocated = 0;
    std::string m_name;
};

// Hands out one block the caller owns; never allocates or frees.
class VramAllocatorUserMemory : public VramAllocator {
public:
    explicit VramAllocatorUserMemory(void* address) : VramAllocator(""), m_user_addr(address) {}
    void Alloc(MemInfo& m, size_t size) override;
    void Free(MemInfo& m) override;

    void* m_user_addr;
    int32_t m_alloc_count = 0;
};

// One block of graphics memory; destroying it returns the block to its allocator.
class VramBufferObject {
public:
    explicit VramBufferObject(quv::common::SharedPtr<VramAllocator> allocator)
        : m_allocator(std::move(allocator)) {}
    ~VramBufferObject();
    VramBufferObject(const VramBufferObject&) = delete;
    VramBufferObject& operator=(const VramBufferObject&) = delete;

    // Replaces any block held with a new one of `size` bytes; false when none could be had.
    bool Allocate(uint32_t size);
    void Release();
    void* Address() const { return m_mem_info.m_addr; }

    VramAllocator::MemInfo m_mem_info;
    uint32_t m_size = 0;
    quv::common::SharedPtr<VramAllocator> m_allocator;
};

template <BufferTarget target>
struct VramBufferRef {
    quv::common::SharedPtr<VramBufferObject> m_buffer;
};
using ArrayBufferRef = VramBufferRef<ARRAY_BUFFER>;
using ElementArrayBufferRef = VramBufferRef<ELEMENT_ARRAY_BUFFER>;

}  // namespace quv::graph::arl
