// Asynchronous file loader (stand-in until the loaders are built) over a synchronous loader.
#pragma once

#include "Fp/FwSingleton.h"
#include "Kernel/Shells/ServiceShell.h"
#include "Kernel/Shells/SyncLoader.h"

class AsyncLoader : public FwSingleton<AsyncLoader>, ServiceShell {
public:
    explicit AsyncLoader(SyncLoader* loader) : ServiceShell("AsyncLoader"), m_loader(loader) {}
    SyncLoader* GetLoader() const { return m_loader; }

private:
    SyncLoader* m_loader;
};
