// NukMemAllocatorWrapper: the engine allocator interface over FwMem.
#pragma once

#include "Fp/FwSingleton.h"
#include "memory/nuk_allocator.h"

// The instance registers itself as FwSingleton<NukMemAllocatorWrapper>; it does so in its own
// constructor, where the object already is a wrapper (the singleton base's constructor would
// cast a polymorphic object that is not built yet).
class NukMemAllocatorWrapper : public NUK::Memory::Allocator {
public:
    NukMemAllocatorWrapper() { FwSingleton<NukMemAllocatorWrapper>::ms_pSingleton = this; }
    // `alignment` is a power of two's exponent; an exponent of 32 or more asks for the default.
    void* Allocate(unsigned size, unsigned alignment, const char* file, int line) override;
    void Deallocate(void* pointer, unsigned size, const char* file, int line) override;
    void* Reallocate(void* pointer, unsigned size, unsigned alignment, const char* file,
                     int line) override;
    ~NukMemAllocatorWrapper() override {
        FwSingleton<NukMemAllocatorWrapper>::ms_pSingleton = nullptr;
    }

    static unsigned AlignmentOf(unsigned exponent) {
        return (exponent & 0xFF) >= 32 ? 0 : 1u << (exponent & 0xFF);
    }
};
