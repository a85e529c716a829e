// Synchronous file loader (stand-in until the loaders are built); it allocates through its
// allocator.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"
#include "Memory/Allocator.h"

class SyncLoader : public FwSingleton<SyncLoader>, ServiceShell {
public:
    explicit SyncLoader(Allocator* allocator)
        : ServiceShell("SyncLoader"), m_allocator(allocator) {}
    Allocator* GetAllocator() const { return m_allocator; }

private:
    Allocator* m_allocator;
};
