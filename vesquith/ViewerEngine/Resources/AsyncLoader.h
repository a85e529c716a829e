// AsyncLoader: whole-file loads queued at three priorities and served one at a time on the
// thread "LoadingThread", each result handed to its callback there.
#pragma once

#include <kiv/kernel.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "Fp/FwCrc.h"
#include "Fp/FwSingleton.h"
#include "Fs/FileServerStack.h"
#include "System/LinkedList.h"

class Allocator;
class ISyncLoader;

struct AsyncLoadItem {
    // The user value is pointer-sized on this host: it carries holders and objects.
    using Callback = void (*)(char* data, unsigned int size, uintptr_t user);

    char path[256];
    uint32_t key;
    FileServerStack::FileServerType type;
    Allocator* allocator;
    Callback callback;
    uintptr_t user;
    ListLink<AsyncLoadItem> link;
};

class AsyncLoader : public FwSingleton<AsyncLoader> {
public:
    using List = LinkedList<AsyncLoadItem, &AsyncLoadItem::link>;
    static constexpr int kPriorities = 3;
    static constexpr unsigned kMaxPath = 255;

    explicit AsyncLoader(ISyncLoader* loader);
    ~AsyncLoader();
    AsyncLoader(const AsyncLoader&) = delete;
    AsyncLoader& operator=(const AsyncLoader&) = delete;

    // Waits for room at the priority; false for a path over 255 characters, a priority outside
    // 0 to 2, or a wait the loader thread would have to end itself.
    bool Load(char const* path, Allocator* allocator, int priority,
              AsyncLoadItem::Callback callback, uintptr_t user);
    bool IsRoomForLoad(int priority);
    bool ChangePriority(FwHashedString key, int from, int to);
    bool RemoveFromLoadList(FwHashedString key, int priority);
    void CancelUnstartedLoadsOfPriority(int priority);
    void CancelAndFlushAllLoads();
    void LockLoadLists();
    void UnlockLoadLists();
    List& GetLockedLoadList(int priority) { return m_lists[priority]; }
    bool IsCurrentThreadAsyncLoadThread() const;
    // rooms[1] and rooms[2] are clamped to rooms[0], which is the number of items.
    void Resize(int rooms[kPriorities]);
    bool IsBusy() const { return m_busy.load(); }
    // A load runs or waits to run: one asked for counts from the moment it is queued, before
    // the loader thread has woken for it.
    bool HasWorkInHand() const;
    ISyncLoader* GetLoader() const { return m_loader; }

private:
    static int ThreadEntry(void* self);
    void ServeOnce();
    unsigned QueuedCount() const;
    bool AllocateItems(int count);
    // Takes the items of the priorities out under the mutex; their callbacks run after it.
    void Cancel(int firstPriority, int lastPriority, FwHashedString const* key);
    void CallCancelled(AsyncLoadItem* items, int count);
    void TakeQueued(int firstPriority, int lastPriority, FwHashedString const* key,
                    std::vector<AsyncLoadItem>& taken);

    std::atomic<bool> m_quit{false};
    KivUID m_thread = -1;
    KivUID m_mutex = -1;
    ISyncLoader* m_loader;
    int m_rooms[kPriorities] = {15, 10, 5};
    AsyncLoadItem* m_items = nullptr;
    int m_itemCount = 0;
    List m_lists[kPriorities];
    List m_free;
    std::atomic<bool> m_locked{false};
    std::atomic<bool> m_busy{false};
};
