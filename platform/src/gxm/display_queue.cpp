// The display queue: a thread that runs the flip callbacks in the order the entries were added.
// No GL call is made here; the callbacks set the frame buffer and wait for vertical blank.
// On the virtual vertical blank an entry is shown before the call that adds it returns, so that
// the next frame reads the input of the blank after it however far a loaded machine would let
// the display thread fall behind: a scripted run is exact.
#include <kiv/gxm.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "display/vblank.h"
#include "gxm/display_queue.h"

namespace {
// The new buffers of the entries of all queues whose callbacks have not returned.
std::mutex g_unshown_mutex;
std::condition_variable g_unshown_changed;
std::vector<const KivGxmSyncObject*> g_unshown;
std::atomic<unsigned> g_held{0};  // threads in WaitUntilShown

void NoteUnshown(const KivGxmSyncObject* sync) {
    std::lock_guard<std::mutex> lock(g_unshown_mutex);
    g_unshown.push_back(sync);
}

void NoteShown(const KivGxmSyncObject* sync) {
    std::lock_guard<std::mutex> lock(g_unshown_mutex);
    g_unshown.erase(std::find(g_unshown.begin(), g_unshown.end(), sync));
    g_unshown_changed.notify_all();
}
}  // namespace

struct KivGxmDisplayQueue {
    KivGxmDisplayQueueCallback callback = nullptr;
    uint32_t data_size = 0;
    size_t capacity = 1;

    std::mutex mutex;
    std::condition_variable changed;
    struct Entry {
        std::vector<unsigned char> data;
        const KivGxmSyncObject* shows;  // the new buffer's sync object
    };
    std::deque<Entry> pending;
    bool running = false;  // the callback of the front entry is being run
    uint64_t added = 0, shown = 0;
    bool stopping = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !pending.empty(); });
            if (pending.empty()) return;
            running = true;
            std::vector<unsigned char> data = std::move(pending.front().data);
            lock.unlock();
            callback(data.empty() ? nullptr : data.data());
            lock.lock();
            NoteShown(pending.front().shows);
            pending.pop_front();
            running = false;
            ++shown;
            changed.notify_all();
        }
    }
};

namespace {
std::atomic<uint32_t> g_heartbeats{0};
}  // namespace

bool kivhost::gxm::DisplayWillShow(const KivGxmSyncObject* sync) {
    std::lock_guard<std::mutex> lock(g_unshown_mutex);
    if (!sync) return !g_unshown.empty();
    return std::find(g_unshown.begin(), g_unshown.end(), sync) != g_unshown.end();
}

void kivhost::gxm::WaitUntilShown(const KivGxmSyncObject* sync) {
    if (!sync) return;
    std::unique_lock<std::mutex> lock(g_unshown_mutex);
    const auto shown = [&] {
        return std::find(g_unshown.begin(), g_unshown.end(), sync) == g_unshown.end();
    };
    if (shown()) return;
    ++g_held;
    g_unshown_changed.wait(lock, shown);
    --g_held;
}

unsigned kivhost::gxm::ScenesHeldForDisplay() {
    return g_held.load();
}

extern "C" {

int kivGxmDisplayQueueCreate(uint32_t maxPending, KivGxmDisplayQueueCallback callback,
                             uint32_t callbackDataSize, KivGxmDisplayQueue** queue) {
    if (!callback || !queue) return KIV_GXM_ERROR_INVALID_POINTER;
    auto* created = new (std::nothrow) KivGxmDisplayQueue;
    if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
    created->callback = callback;
    created->data_size = callbackDataSize;
    created->capacity = maxPending == 0 ? 1 : maxPending;
    created->thread = std::thread([created] { created->Run(); });
    *queue = created;
    return 0;
}

int kivGxmDisplayQueueAddEntry(KivGxmDisplayQueue* queue, KivGxmSyncObject* oldBuffer,
                               KivGxmSyncObject* newBuffer, const void* callbackData) {
    if (!queue || (queue->data_size && !callbackData)) return KIV_GXM_ERROR_INVALID_POINTER;
    const auto* bytes = static_cast<const unsigned char*>(callbackData);
    std::vector<unsigned char> copy(bytes, bytes + (bytes ? queue->data_size : 0));
    std::unique_lock<std::mutex> lock(queue->mutex);
    // The entry being shown still counts as pending until its callback returns.
    queue->changed.wait(
        lock, [&] { return queue->pending.size() - (queue->running ? 1 : 0) < queue->capacity; });
    NoteUnshown(newBuffer);
    queue->pending.push_back({std::move(copy), newBuffer});
    const uint64_t entry = ++queue->added;
    queue->changed.notify_all();
    if (kivhost::display::VirtualVblank())
        queue->changed.wait(lock, [&] { return queue->shown >= entry; });
    return 0;
}

int kivGxmDisplayQueueFinish(KivGxmDisplayQueue* queue) {
    if (!queue) return KIV_GXM_ERROR_INVALID_POINTER;
    std::unique_lock<std::mutex> lock(queue->mutex);
    queue->changed.wait(lock, [&] { return queue->pending.empty(); });
    return 0;
}

int kivGxmDisplayQueueDestroy(KivGxmDisplayQueue* queue) {
    if (!queue) return KIV_GXM_ERROR_INVALID_POINTER;
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->stopping = true;
        queue->changed.notify_all();
    }
    // Entries still queued are shown before the thread ends.
    queue->thread.join();
    delete queue;
    return 0;
}

int kivGxmPadHeartbeat(const KivGxmColorSurface* displaySurface, KivGxmSyncObject* syncObject) {
    if (!displaySurface || !syncObject) return KIV_GXM_ERROR_INVALID_POINTER;
    g_heartbeats.fetch_add(1);
    return 0;
}

uint32_t kivGxmGetHeartbeatCount(void) {
    return g_heartbeats.load();
}

}  // extern "C"
