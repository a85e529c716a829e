// The asynchronous loader: its queues, its thread and its cancellations.
#include "Resources/AsyncLoader.h"

#include <cstring>
#include <new>
#include <vector>

#include "Fp/FwMem.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Resources/SyncLoader.h"

namespace {

// The step in which Load waits for room and CancelAndFlushAllLoads waits for the load in progress;
// neither is signalled, both look again after each pause.
constexpr unsigned kPollMicroseconds = 100;
constexpr unsigned kServePauseMicroseconds = 1000;
constexpr unsigned kStackSize = 32768;

}  // namespace

AsyncLoader::AsyncLoader(ISyncLoader* loader) : m_loader(loader) {
    // The items and the mutex come before the thread, which may start serving before Spawn
    // returns.
    AllocateItems(m_rooms[0]);
    // Queues waiters by priority but is not recursive, so a method that takes it must not be
    // called by a thread already holding it.
    m_mutex = Mutex::Create("LoadingMutex", 1);
    m_thread = Thread::Spawn("LoadingThread", ThreadEntry, Thread::GetUserHighestPriority() + 32,
                             kStackSize, this, 0);
}

AsyncLoader::~AsyncLoader() {
    // Read only between loads, so a load in progress still finishes and runs its callback before
    // WaitEnd returns.
    m_quit = true;
    if (m_thread > 0) {
        Thread::WaitEnd(m_thread, 0);
        Thread::Destroy(m_thread);
    }
    // Loads the thread did not reach complete as cancelled: a texture or font bound to one
    // waits for its completion when it is released.
    Cancel(0, kPriorities - 1, nullptr);
    // Deleted after the Cancel above, which still locks it.
    Mutex::Delete(m_mutex);
    if (m_items) FwMem::CallFreeCallback(m_items);
}

// Does not free the previous block; Resize does that first. The free list is emptied because its
// links point into that block. False also for a count of 0.
bool AsyncLoader::AllocateItems(int count) {
    m_free = List();
    m_items = count > 0 ? static_cast<AsyncLoadItem*>(FwMem::CallAllocCallback(
                              unsigned(count * sizeof(AsyncLoadItem)), 16, nullptr, 0))
                        : nullptr;
    m_itemCount = m_items ? count : 0;
    // The block is raw memory, so each item is constructed in place before its link is used.
    for (int i = 0; i < m_itemCount; ++i) m_free.PushBack(new (&m_items[i]) AsyncLoadItem{});
    return m_items != nullptr;
}

int AsyncLoader::ThreadEntry(void* self) {
    AsyncLoader* loader = static_cast<AsyncLoader*>(self);
    while (!loader->m_quit) {
        loader->ServeOnce();
        // The pause follows each pass, with or without a load, so queued loads are also at least
        // this far apart.
        Thread::Delay(kServePauseMicroseconds);
    }
    return 0;
}

// Counts the three queues together. The callers hold the mutex; the sum would otherwise mix
// different moments.
unsigned AsyncLoader::QueuedCount() const {
    return m_lists[0].GetCount() + m_lists[1].GetCount() + m_lists[2].GetCount();
}

bool AsyncLoader::HasWorkInHand() const {
    // The loader thread takes a load and marks itself busy under the same lock.
    Mutex::Lock(m_mutex);
    const bool inHand = m_busy.load() || QueuedCount() != 0;
    Mutex::Unlock(m_mutex);
    return inHand;
}

void AsyncLoader::ServeOnce() {
    Mutex::Lock(m_mutex);
    AsyncLoadItem* item = nullptr;
    // The lowest number goes first: a load at priority 2 is served only when queues 0 and 1 are
    // empty.
    for (int priority = 0; priority < kPriorities && !item; ++priority)
        item = m_lists[priority].PopFront();
    if (!item) {
        Mutex::Unlock(m_mutex);
        return;
    }
    // Set before the mutex is let go; otherwise HasWorkInHand could find the queue empty and the
    // loader idle while this load is about to run.
    m_busy = true;
    // The copy lets the item return to the free list at once, and lets Resize free the whole block
    // while this load is still running.
    AsyncLoadItem load = *item;
    m_free.PushBack(item);
    Mutex::Unlock(m_mutex);
    unsigned int size = 0;
    // Runs without the mutex, so other threads can queue loads during a long read.
    char* data = static_cast<char*>(m_loader->LoadFs(load.type, load.path, &size, load.allocator));
    if (load.callback) load.callback(data, size, load.user);
    // Cleared only after the callback, so whoever waits for the loader to go idle also waits for
    // the callback to finish.
    m_busy = false;
}

bool AsyncLoader::Load(char const* path, Allocator* allocator, int priority,
                       AsyncLoadItem::Callback callback, uintptr_t user) {
    // A path of 255 characters and its terminator just fill the item's 256 bytes. A priority
    // without room is refused at once, since waiting for it could not end.
    if (!path || std::strlen(path) > kMaxPath || priority < 0 || priority >= kPriorities ||
        m_rooms[priority] <= 0)
        return false;
    Mutex::Lock(m_mutex);
    // The total of all queues is held against the room of this priority. With rooms of 15, 10 and
    // 5 and seven loads queued, priority 2 waits while priority 1 still gets in, which keeps
    // places for the lower numbers.
    while (QueuedCount() >= unsigned(m_rooms[priority]) || !m_free.GetTail()) {
        // Only the loader thread empties the queue: it must not wait for itself.
        if (IsCurrentThreadAsyncLoadThread()) {
            Mutex::Unlock(m_mutex);
            return false;
        }
        // The loader thread needs the mutex to take a load, so it is released during the pause and
        // the condition is tested afresh.
        Mutex::Unlock(m_mutex);
        Thread::Delay(kPollMicroseconds);
        Mutex::Lock(m_mutex);
    }
    AsyncLoadItem* item = m_free.PopBack();
    std::strcpy(item->path, path);
    // The hash of the path is the key by which ChangePriority and RemoveFromLoadList find the load
    // again.
    item->key = FwHashedString(path).GetHash();
    // Fixed when the load is queued, so the server type current at this moment is used even if the
    // load is served much later.
    item->type =
        FileServerStack::ms_pSingleton ? FileServerStack::ms_pSingleton->GetFileServerType() : 0;
    item->allocator = allocator;
    item->callback = callback;
    item->user = user;
    m_lists[priority].PushBack(item);
    Mutex::Unlock(m_mutex);
    return true;
}

// Only a snapshot: another thread may take the place before the caller's Load, which then waits.
bool AsyncLoader::IsRoomForLoad(int priority) {
    if (priority < 0 || priority >= kPriorities) return false;
    Mutex::Lock(m_mutex);
    bool room = QueuedCount() < unsigned(m_rooms[priority]);
    Mutex::Unlock(m_mutex);
    return room;
}

bool AsyncLoader::ChangePriority(FwHashedString key, int from, int to) {
    if (from < 0 || from >= kPriorities || to < 0 || to >= kPriorities) return false;
    Mutex::Lock(m_mutex);
    AsyncLoadItem* item = m_lists[from].GetHead();
    while (item && item->key != key.GetHash()) item = List::GetNext(item);
    if (item) {
        m_lists[from].Remove(item);
        // Joins the end of the new queue, behind the loads already there. The room of that
        // priority is not consulted, as the total stays the same.
        m_lists[to].PushBack(item);
    }
    Mutex::Unlock(m_mutex);
    return item != nullptr;
}

void AsyncLoader::CallCancelled(AsyncLoadItem* items, int count) {
    // Null data with size 0 is how a callback learns of the cancellation; it still runs, so that
    // what the user value stands for can be dealt with.
    for (int i = 0; i < count; ++i)
        if (items[i].callback) items[i].callback(nullptr, 0, items[i].user);
}

// The caller holds the mutex and runs the callbacks of the taken copies after releasing it.
void AsyncLoader::TakeQueued(int firstPriority, int lastPriority, FwHashedString const* key,
                             std::vector<AsyncLoadItem>& taken) {
    for (int priority = firstPriority; priority <= lastPriority; ++priority) {
        AsyncLoadItem* item = m_lists[priority].GetHead();
        while (item) {
            // Read before the item moves, because the free list reuses the same link.
            AsyncLoadItem* next = List::GetNext(item);
            if (!key || item->key == key->GetHash()) {
                m_lists[priority].Remove(item);
                taken.push_back(*item);
                m_free.PushBack(item);
                // With a key only the first match goes: a path queued twice at this priority stays
                // queued once.
                if (key) return;
            }
            item = next;
        }
    }
}

void AsyncLoader::Cancel(int firstPriority, int lastPriority, FwHashedString const* key) {
    std::vector<AsyncLoadItem> cancelled;
    Mutex::Lock(m_mutex);
    TakeQueued(firstPriority, lastPriority, key, cancelled);
    // Released before the callbacks, since one that calls Load would need this mutex.
    Mutex::Unlock(m_mutex);
    CallCancelled(cancelled.data(), int(cancelled.size()));
}

bool AsyncLoader::RemoveFromLoadList(FwHashedString key, int priority) {
    if (priority < 0 || priority >= kPriorities) return false;
    Mutex::Lock(m_mutex);
    AsyncLoadItem* item = m_lists[priority].GetHead();
    while (item && item->key != key.GetHash()) item = List::GetNext(item);
    // Cancel takes the mutex itself and searches again, so it must be free by then.
    Mutex::Unlock(m_mutex);
    if (!item) return false;
    Cancel(priority, priority, &key);
    return true;
}

void AsyncLoader::CancelUnstartedLoadsOfPriority(int priority) {
    if (priority >= 0 && priority < kPriorities) Cancel(priority, priority, nullptr);
}

void AsyncLoader::CancelAndFlushAllLoads() {
    // Cancelled under the mutex, called back and waited for after it: a callback of the load
    // in progress may queue a load, which needs the mutex.
    Cancel(0, kPriorities - 1, nullptr);
    // On the loader thread this is called from a callback, while the busy flag is set by that very
    // load; waiting there would never end.
    if (!IsCurrentThreadAsyncLoadThread())
        while (m_busy) Thread::Delay(kPollMicroseconds);
}

// The mutex stays held until UnlockLoadLists, so the loader thread takes no new load meanwhile.
// GetLockedLoadList belongs between the two calls; Load or a cancellation from the same thread
// does not, as each takes the mutex again.
void AsyncLoader::LockLoadLists() {
    Mutex::Lock(m_mutex);
    m_locked = true;
}

void AsyncLoader::UnlockLoadLists() {
    // Cleared while the mutex is still held; afterwards it could wipe the flag of the next thread
    // to lock the lists.
    m_locked = false;
    Mutex::Unlock(m_mutex);
}

bool AsyncLoader::IsCurrentThreadAsyncLoadThread() const {
    // Without a loader thread everybody counts as it, so a Load that finds no room returns false
    // instead of waiting for a thread that does not exist.
    return m_thread <= 0 || Thread::GetThreadHandle() == m_thread;
}

void AsyncLoader::Resize(int rooms[kPriorities]) {
    std::vector<AsyncLoadItem> cancelled;
    Mutex::Lock(m_mutex);
    // Every queue has to be empty before the block goes, because the queued items lie in it.
    TakeQueued(0, kPriorities - 1, nullptr, cancelled);
    m_rooms[0] = rooms[0] > 0 ? rooms[0] : 0;
    // Rooms of 8, 10 and 3 become 8, 8 and 3.
    for (int priority = 1; priority < kPriorities; ++priority)
        m_rooms[priority] = rooms[priority] < m_rooms[0] ? rooms[priority] : m_rooms[0];
    // The loader thread copies its item before it lets go of the mutex, so none is in use.
    if (m_items) FwMem::CallFreeCallback(m_items);
    AllocateItems(m_rooms[0]);
    Mutex::Unlock(m_mutex);
    CallCancelled(cancelled.data(), int(cancelled.size()));
}
