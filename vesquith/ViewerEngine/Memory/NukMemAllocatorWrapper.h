// NukMemAllocatorWrapper: the engine allocator interface over FwMem.
#pragma once

#include "Fp/FwSingleton.h"
#include "memory/nuk_allocator.h"

class NukMemAllocatorWrapper : public NUK::Memory::Allocator,
                               public FwSingleton<NukMemAllocatorWrapper> {
public:
    // `alignment` is a power of two's exponent; an exponent of 32 or more asks for the default.
    void* Allocate(unsigned size, unsigned alignment, const char* file, int line) override;
    void Deallocate(void* pointer, unsigned size, const char* file, int line) override;
    void* Reallocate(void* pointer, unsigned size, unsigned alignment, const char* file,
                     int line) override;
    static unsigned AlignmentOf(unsigned exponent) {
        return (exponent & 0xFF) >= 32 ? 0 : 1u << (exponent & 0xFF);
    }
};
