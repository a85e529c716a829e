// Sync objects. A scene's read-back completes before its end returns (once a display entry still
// to show the buffer has run, which the display queue tells by the object), so a sync object has
// nothing else to wait for; shared ones are published under keys within the process.
#include <kiv/gxm.h>
#include <kiv/gxm_internal.h>

#include <map>
#include <mutex>
#include <new>

struct KivGxmSyncObject {
    uint32_t flips;
};

namespace {

struct SharedEntry {
    KivGxmSyncObject* object;
    bool owned;  // made by an open of an unknown key
    uint32_t opens;
};

std::mutex g_shared_mutex;
std::map<uint32_t, SharedEntry> g_shared;

}  // namespace

extern "C" {

int kivGxmSyncObjectCreate(KivGxmSyncObject** syncObject) {
    if (!syncObject) return KIV_GXM_ERROR_INVALID_POINTER;
    *syncObject = new (std::nothrow) KivGxmSyncObject{0};
    return *syncObject ? 0 : KIV_GXM_ERROR_OUT_OF_MEMORY;
}

int kivGxmSyncObjectDestroy(KivGxmSyncObject* syncObject) {
    if (!syncObject) return KIV_GXM_ERROR_INVALID_POINTER;
    delete syncObject;
    return 0;
}

int kivGxmSyncObjectCreateShared(uint32_t key, KivGxmSyncObject* syncObject) {
    if (!syncObject) return KIV_GXM_ERROR_INVALID_POINTER;
    std::lock_guard<std::mutex> lock(g_shared_mutex);
    auto it = g_shared.find(key);
    if (it != g_shared.end() && it->second.owned) delete it->second.object;
    g_shared[key] = SharedEntry{syncObject, false, 0};
    return 0;
}

int kivGxmSyncObjectOpenShared(uint32_t key, KivGxmSyncObject** syncObject) {
    if (!syncObject) return KIV_GXM_ERROR_INVALID_POINTER;
    std::lock_guard<std::mutex> lock(g_shared_mutex);
    auto it = g_shared.find(key);
    if (it == g_shared.end()) {
        auto* created = new (std::nothrow) KivGxmSyncObject{0};
        if (!created) return KIV_GXM_ERROR_OUT_OF_MEMORY;
        it = g_shared.emplace(key, SharedEntry{created, true, 0}).first;
    }
    ++it->second.opens;
    *syncObject = it->second.object;
    return 0;
}

int kivGxmSyncObjectCloseShared(uint32_t key, KivGxmSyncObject* syncObject) {
    std::lock_guard<std::mutex> lock(g_shared_mutex);
    auto it = g_shared.find(key);
    if (it == g_shared.end() || it->second.object != syncObject || it->second.opens == 0) {
        return KIV_GXM_ERROR_INVALID_VALUE;
    }
    if (--it->second.opens == 0 && it->second.owned) {
        delete it->second.object;
        g_shared.erase(it);
    }
    return 0;
}

int kivGxmSyncObjectDeleteShared(uint32_t key) {
    std::lock_guard<std::mutex> lock(g_shared_mutex);
    auto it = g_shared.find(key);
    if (it == g_shared.end()) return KIV_GXM_ERROR_INVALID_VALUE;
    if (it->second.owned) delete it->second.object;
    g_shared.erase(it);
    return 0;
}

}  // extern "C"
