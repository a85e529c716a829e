// ISyncLoader and SyncLoader: whole files from a file server into a buffer, synchronously.
#pragma once

#include <atomic>

#include "Fp/FwSingleton.h"
#include "Fs/FileServerStack.h"
#include "Memory/Allocator.h"

class ISyncLoader {
public:
    explicit ISyncLoader(char const* allocatorName) : m_defaultAllocator(allocatorName) {}
    virtual ~ISyncLoader() {}
    // LoadFs on the current file server with the default allocator.
    virtual void* Load(char const* path, unsigned int* size);
    // The whole file in a buffer (alignment 16) from the allocator, or the default one when
    // none is given; null with *size 0 when the file cannot be opened, is empty, gets no
    // buffer or reads short, and always without a file manager (said once, on the first).
    virtual void* LoadFs(FileServerStack::FileServerType type, char const* path, unsigned int* size,
                         Allocator* allocator);

    Allocator* GetDefaultAllocator() { return &m_defaultAllocator; }

protected:
    Allocator m_defaultAllocator;

private:
    std::atomic<bool> m_noFileManagerReported{false};
};

// The engine's loader: one instance, made by the kernel.
class SyncLoader : public ISyncLoader, public FwSingleton<SyncLoader> {
public:
    SyncLoader() : ISyncLoader("DefaultLoadAllocator") {}
    ~SyncLoader() override {}
};
