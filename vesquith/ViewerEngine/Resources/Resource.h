// Resource: a counted record of a loaded data block with its load state and completion
// callback, created and completed by the resource manager.
#pragma once

#include <atomic>

#include "Resources/IntrusivePtr.h"

class Allocator;

class Resource {
public:
    enum State { kRequested = 1, kArrived = 2, kLoaded = 3, kFreed = 4, kFailed = 5 };
    using Callback = void (*)(unsigned int user);

    void AddRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    // The last release destroys the record; one still requested waits for its load first.
    void Release();
    void WaitForLoad() const;  // until loaded or failed, checking every 100 microseconds

    char* GetData() const { return m_data; }
    unsigned int GetSize() const { return m_size; }
    int GetState() const { return m_state.load(std::memory_order_acquire); }
    bool OwnsData() const { return m_owns; }
    Allocator* GetDataAllocator() const { return m_dataAllocator; }  // null: FwMem
    int GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    int GetArchiveRequestId() const { return m_archiveRequestId; }
    void SetArchiveRequestId(int id) { m_archiveRequestId = id; }

private:
    friend class ResourceManager;
    Resource(Allocator* dataAllocator, Allocator* recordAllocator, State state)
        : m_dataAllocator(dataAllocator), m_recordAllocator(recordAllocator), m_state(state) {}
    ~Resource() = default;
    void FreeData();

    bool m_owns = true;
    Allocator* m_dataAllocator;    // null: FwMem
    Allocator* m_recordAllocator;  // null: FwMem
    char* m_data = nullptr;
    unsigned int m_size = 0;
    std::atomic<int> m_state;
    Callback m_callback = nullptr;
    unsigned int m_user = 0;
    std::atomic<int> m_refCount{1};
    int m_archiveRequestId = -1;
};

using ResourcePtr = FwStd::IntrusivePtr<Resource>;
