// FwMem: forwards allocations to the installed callbacks under "FwMem::accessLock".
#include "Fp/FwMem.h"

#include <kiv/kernel.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
KivUID s_accessLock = -1;
}

FwMemConfig FwMem::ms_memConfig = {nullptr, nullptr};
const FwMemConfig FwMem::ms_defaultMemConfig = {FwMem::DefaultAllocCallback,
                                                FwMem::DefaultFreeCallback};
bool FwMem::ms_useLocking = false;
bool FwMem::ms_isInitialised = false;

void FwMem::Initialise(const FwMemConfig* config, bool useLocking) {
    KivKernelSemaOptParam option = {sizeof(KivKernelSemaOptParam)};
    s_accessLock =
        kivKernelCreateSema("FwMem::accessLock", KIV_KERNEL_SEMA_ATTR_PRIORITY, 1, 1, &option);
    ms_memConfig = config ? *config : ms_defaultMemConfig;
    ms_useLocking = useLocking;
    ms_isInitialised = true;
}

void FwMem::Shutdown() {
    kivKernelDeleteSema(s_accessLock);
    s_accessLock = -1;
    ms_isInitialised = false;
}

void FwMem::Lock() {
    kivKernelWaitSemaCB(s_accessLock, 1, nullptr);
}

void FwMem::Unlock() {
    kivKernelSignalSema(s_accessLock, 1);
}

void* FwMem::CallAllocCallback(unsigned size, unsigned alignment, const char* file, short line) {
    // Before the first Initialise there is no heap to take from: the request fails as one
    // that finds no memory does, and the caller's out-of-memory path handles it.
    if (!ms_memConfig.m_allocCallback) return nullptr;
    if (ms_useLocking) Lock();
    void* block = ms_memConfig.m_allocCallback(size, alignment, file, line);
    if (ms_useLocking) Unlock();
    return block;
}

void FwMem::CallFreeCallback(void* block) {
    if (!ms_memConfig.m_freeCallback) return;  // nothing was allocated through it
    if (ms_useLocking) Lock();
    ms_memConfig.m_freeCallback(block);
    if (ms_useLocking) Unlock();
}

void* FwMem::DefaultAllocCallback(unsigned size, unsigned alignment, const char* file, short line) {
    // Alignment 0 (what a shift of 32 or more gives) would make the mask clear the whole address.
    if (alignment == 0) alignment = 8;
    const uint32_t extra = alignment + 7u;
    if (extra < alignment || size > UINT32_MAX - extra) return nullptr;  // the sum would wrap
    auto* base = static_cast<unsigned char*>(std::malloc(size_t(size) + extra));
    if (!base) return nullptr;
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(base) + extra) & ~uintptr_t(alignment - 1);
    // A 64-bit address needs the whole pointer word; at R - 8 there is room for it.
    std::memcpy(reinterpret_cast<void*>(aligned - 8), &base, sizeof base);
    return reinterpret_cast<void*>(aligned);
}

void FwMem::DefaultFreeCallback(void* block) {
    if (!block) return;
    uintptr_t address = reinterpret_cast<uintptr_t>(block) & ~uintptr_t(3);
    void* base;
    std::memcpy(&base, reinterpret_cast<void*>(address - 8), sizeof base);
    std::free(base);
}
