// Allocator object of the reader's containers: FwMem allocations tagged with the current tag.
#pragma once

#include "Fp/FwSingleton.h"

class FwMemAllocator : public FwSingleton<FwMemAllocator> {
public:
    explicit FwMemAllocator(const char* tag = "FwMemAllocator Default") : m_tag(tag) {}

    void* Allocate(unsigned size, unsigned alignment = 16);
    void Free(void* block);
    const char* GetTag() const { return m_tag; }
    void SetTag(const char* tag) { m_tag = tag; }

private:
    const char* m_tag;
};
