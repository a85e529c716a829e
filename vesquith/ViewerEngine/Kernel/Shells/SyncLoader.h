// Synchronous file loader (stand-in until the loaders are built), with its default allocator.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"
#include "Memory/Allocator.h"

class SyncLoader : public FwSingleton<SyncLoader>, ServiceShell {
public:
    SyncLoader() : ServiceShell("SyncLoader") {}
    // Where its blocks come from: no pool, so FwMem.
    Allocator* GetDefaultAllocator() { return &m_defaultAllocator; }

private:
    Allocator m_defaultAllocator{"DefaultLoadAllocator"};
};
