// Mounting into a fresh handle and loading through it.
#include "Archive/SyncLodexLoader.h"

#include <new>

#include "Memory/MemManager.h"

// Mounts an archive into a block taken from the request's pool, or from the UI pool when none is
// given, and then serves loads and lookups through the resulting handle. OpenArchive empties the
// handle first, so a failed mount leaves it empty, and LoadHandle and GetFileInfo then answer null
// and false.
int SyncLodexLoader::OpenArchive(NUK::Lodex::Lodex::Request& request, LodexHandle& out) {
    out.Release();
    Memory::MemoryPool* pool =
        request.m_pool ? request.m_pool : MemManager::ms_pSingleton->GetUiPool();
    void* block = MemManager::ms_pSingleton->Alloc(pool, sizeof(NUK::Lodex::Lodex), 16, nullptr, 0);
    if (!block) return kOutOfMemory;
    NUK::Lodex::Lodex* archive = new (block) NUK::Lodex::Lodex(pool);
    if (!archive->Open(request)) {
        // Placement new built the object, so its destructor runs by hand before the block returns
        // to its pool.
        archive->~Lodex();
        MemManager::ms_pSingleton->Free(pool, block);
        return kCorrupted;
    }
    out = LodexHandle(archive);
    if (out.IsEmpty()) {
        archive->~Lodex();
        MemManager::ms_pSingleton->Free(pool, block);
        return kOutOfMemory;
    }
    return kAllOk;
}

void* SyncLodexLoader::LoadHandle(LodexHandle handle, char const* name, unsigned int* size,
                                  Allocator* allocator) {
    *size = 0;
    if (handle.IsEmpty()) return nullptr;
    bool found = false;
    return handle->Load(handle->GetStreamer(), name, allocator, size, &found);
}

bool SyncLodexLoader::GetFileInfo(LodexHandle handle, char const* name, unsigned int& storedSize,
                                  unsigned int& offset) {
    return !handle.IsEmpty() && handle->GetFileInfo(name, storedSize, offset);
}
