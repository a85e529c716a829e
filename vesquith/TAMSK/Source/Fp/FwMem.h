// The reader's single allocation entry: every allocation is forwarded to an installed callback
// pair.
#pragma once

#include <kiv/types.h>

struct FwMemConfig {
    void* (*m_allocCallback)(unsigned size, unsigned alignment, const char* file, short line);
    void (*m_freeCallback)(void* block);
};

class FwMem {
public:
    static void Initialise(const FwMemConfig* config, bool useLocking);
    static void Shutdown();
    static void Lock();
    static void Unlock();

    static void* CallAllocCallback(unsigned size, unsigned alignment, const char* file, short line);
    static void CallFreeCallback(void* block);

    // C library heap callbacks: the block start B is kept in the pointer-sized word at R - 8.
    static void* DefaultAllocCallback(unsigned size, unsigned alignment, const char* file,
                                      short line);
    static void DefaultFreeCallback(void* block);

    static FwMemConfig ms_memConfig;
    static const FwMemConfig ms_defaultMemConfig;
    static bool ms_useLocking;
    static bool ms_isInitialised;
};
