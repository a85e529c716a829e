// ResourceManager: creates resources on the top record allocator, fills them from the top data
// allocator, and completes them from the loaders' callbacks.
#pragma once

#include <cstdint>

#include "Fp/FwSingleton.h"
#include "Memory/Allocator.h"
#include "Resources/Resource.h"

class ResourceManager : public FwSingleton<ResourceManager> {
public:
    ResourceManager() = default;

    AllocatorStack& DataAllocators() { return m_dataAllocators; }
    AllocatorStack& RecordAllocators() { return m_recordAllocators; }

    // A requested resource whose file the asynchronous loader reads at the priority.
    ResourcePtr Request(char const* path, int priority, Resource::Callback callback,
                        unsigned int user);
    // A caller's block as a loaded resource whose data allocator is the given one.
    ResourcePtr Request(char* data, unsigned int size, bool owns, Allocator* allocator);
    // A requested resource and the holder that carries its reference to the completion; null
    // when the record or the holder cannot be allocated.
    Resource** CreateForLoad(Resource::Callback callback, void* user);
    // Starts the asynchronous read of the file into a holder from CreateForLoad, for callers
    // that must keep the resource before its completion can run; a refused read completes it
    // failed at once.
    void StartLoad(Resource** holder, char const* path, int priority);

    // The asynchronous loader's callback; the completion follows a pause of 1,000 microseconds.
    static void LoadCompleteCallBack(char* data, unsigned int size, uintptr_t holder);
    // The archive manager's load callback; a cancelled load arrives without data.
    static void LoadArcMgrCallback(int requestId, bool cancelled, char* data, unsigned int size,
                                   void* holder);

    void ReplaceUnderlyingData(ResourcePtr& resource, char* data, unsigned int size, bool owns,
                               Allocator* allocator);
    ResourcePtr DuplicateResource(ResourcePtr resource);

private:
    Resource* NewRecord(Resource::State state);
    static void Complete(Resource** holder, char* data, unsigned int size, bool fromLoader);

    AllocatorStack m_dataAllocators;
    AllocatorStack m_recordAllocators;
};
