// Creating, completing, replacing and duplicating resources.
#include "Resources/ResourceManager.h"

#include <cstring>
#include <new>

#include "Fp/FwMem.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"

// Makes resource records and carries each from creation to its final state. A caller's own block
// becomes a loaded resource at once, while a file load begins as a requested record whose
// reference travels in a small heap cell, the holder, through the loader to Complete. Complete
// stores the data, runs the callback, sets the final state, then gives up the reference and the
// cell. Both allocator stacks are read when a record is made, and the record keeps what it found,
// so later changes to the stacks do not affect how it is freed.
Resource* ResourceManager::NewRecord(Resource::State state) {
    Allocator* records = m_recordAllocators.Get();
    void* block = records ? records->Alloc(int(sizeof(Resource)), 16)
                          : FwMem::CallAllocCallback(sizeof(Resource), 16, nullptr, 0);
    return block ? new (block) Resource(m_dataAllocators.Get(), records, state) : nullptr;
}

// The last release frees the block only if owns is true, and through the given allocator, so that
// must be the one it came from. An empty result means the record could not be made and the block
// is still the caller's.
ResourcePtr ResourceManager::Request(char* data, unsigned int size, bool owns,
                                     Allocator* allocator) {
    Resource* resource = NewRecord(Resource::kLoaded);
    if (!resource) return ResourcePtr();
    resource->m_data = data;
    resource->m_size = size;
    resource->m_owns = owns;
    resource->m_dataAllocator = allocator;
    // The record starts with a count of 1, which this pointer takes over instead of adding
    // another.
    return ResourcePtr(resource, false);
}

Resource** ResourceManager::CreateForLoad(Resource::Callback callback, void* user) {
    Resource* resource = NewRecord(Resource::kRequested);
    if (!resource) return nullptr;
    resource->m_callback = callback;
    resource->m_user = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(user));
    // The holder is a pointer-sized cell on this 64-bit host.
    void* cell = FwMem::CallAllocCallback(sizeof(Resource*), 16, nullptr, 0);
    if (!cell) {
        // Release waits on a record that is still requested, and no loader will ever finish this
        // one, so it is marked failed first.
        resource->m_state.store(Resource::kFailed);
        resource->Release();
        return nullptr;
    }
    return new (cell) Resource*(resource);
}

// Uses up the holder: after this call neither the cell nor the reference in it may be used again.
void ResourceManager::Complete(Resource** holder, char* data, unsigned int size, bool fromLoader) {
    Resource* resource = *holder;
    resource->m_data = data;
    resource->m_size = size;
    resource->m_state.store(Resource::kArrived, std::memory_order_release);
    if (fromLoader) Thread::Delay(1000);
    // The callback runs on failed loads too, and while the state is still arrived, so calling
    // WaitForLoad on this resource from inside it would never return.
    if (resource->m_callback) resource->m_callback(resource->m_user);
    resource->m_archiveRequestId = -1;
    // The final state is written before the holder lets go of its reference.
    resource->m_state.store(data ? Resource::kLoaded : Resource::kFailed,
                            std::memory_order_release);
    resource->Release();
    FwMem::CallFreeCallback(holder);
}

// The request id and the cancelled flag are not read; null data alone makes the load fail.
void ResourceManager::LoadArcMgrCallback(int, bool, char* data, unsigned int size, void* holder) {
    Complete(static_cast<Resource**>(holder), data, size, false);
}

void ResourceManager::LoadCompleteCallBack(char* data, unsigned int size, uintptr_t holder) {
    Complete(reinterpret_cast<Resource**>(holder), data, size, true);
}

ResourcePtr ResourceManager::Request(char const* path, int priority, Resource::Callback callback,
                                     unsigned int user) {
    Resource** holder = CreateForLoad(callback, nullptr);
    if (!holder) return ResourcePtr();
    (*holder)->m_user = user;
    // Takes a second reference before the load starts, because the completion drops the holder's
    // and may run before StartLoad returns. The count goes 1, 2, then back to 1 for the caller.
    ResourcePtr resource(*holder);
    StartLoad(holder, path, priority);
    return resource;
}

void ResourceManager::StartLoad(Resource** holder, char const* path, int priority) {
    AsyncLoader* loader = AsyncLoader::ms_pSingleton;
    if (!loader || !loader->Load(path, (*holder)->m_dataAllocator, priority, LoadCompleteCallBack,
                                 reinterpret_cast<uintptr_t>(holder)))
        Complete(holder, nullptr, 0, false);  // refused: failed at once, its callback runs
}

// Swaps the block inside the existing record, so everyone sharing the resource sees the new data,
// while state, count and callback stay as they are. Pointers taken earlier from GetData go stale
// if the old block was owned.
void ResourceManager::ReplaceUnderlyingData(ResourcePtr& resource, char* data, unsigned int size,
                                            bool owns, Allocator* allocator) {
    if (!resource) {
        resource = Request(data, size, owns, allocator);
        return;
    }
    // Must come before the assignments, since it reads the old ownership flag and allocator to
    // free the old block.
    resource->FreeData();
    resource->m_data = data;
    resource->m_size = size;
    resource->m_owns = owns;
    resource->m_dataAllocator = allocator;
}

ResourcePtr ResourceManager::DuplicateResource(ResourcePtr resource) {
    if (!resource) return ResourcePtr();
    Allocator* data = m_dataAllocators.Get();
    unsigned int size = resource->GetSize();
    char* copy = static_cast<char*>(data ? data->Alloc(int(size), 64)
                                         : FwMem::CallAllocCallback(size, 64, nullptr, 0));
    if (!copy) return ResourcePtr();
    std::memcpy(copy, resource->GetData(), size);
    // The copy is owned and tied to the allocator it came from, so its release returns it there.
    ResourcePtr duplicate = Request(copy, size, true, data);
    if (!duplicate) {
        // Without a record nobody owns the copy, so it is given back here.
        if (data)
            data->Free(copy);
        else
            FwMem::CallFreeCallback(copy);
    }
    return duplicate;
}
