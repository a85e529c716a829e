// FontMapAllocator: the font maps' nodes from FwMem, tagged through the container allocator.
#pragma once

#include <cstddef>

#include "Fp/FwMem.h"
#include "Fp/FwMemAllocator.h"

// Gives the fonts' maps their memory from the tagged allocator when its singleton exists, and from
// the FwMem callbacks otherwise. Release makes the same choice by testing the singleton again.
template <class T>
struct FontMapAllocator {
    using value_type = T;
    FontMapAllocator() = default;
    template <class U>
    FontMapAllocator(FontMapAllocator<U> const&) {}

    T* allocate(size_t count) {
        unsigned size = unsigned(count * sizeof(T));
        FwMemAllocator* tagged = FwMemAllocator::ms_pSingleton;
        void* block = tagged ? tagged->Allocate(size, alignof(T))
                             : FwMem::CallAllocCallback(size, alignof(T), nullptr, 0);
        // Standard containers don't test for null, so failure has to be thrown.
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) {
        if (FwMemAllocator* tagged = FwMemAllocator::ms_pSingleton)
            tagged->Free(block);
        else
            FwMem::CallFreeCallback(block);
    }
    template <class U>
    bool operator==(FontMapAllocator<U> const&) const {
        // There is no state, so a block from one instance may be released through another.
        return true;
    }
    template <class U>
    bool operator!=(FontMapAllocator<U> const&) const {
        return false;
    }
};
