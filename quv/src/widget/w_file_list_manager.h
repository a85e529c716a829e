// The file lists' shared services: four background job queues fed through call queues, the
// storage path, the count of living file lists and the cache of hidden list items for reuse.
#pragma once

#include <cstdint>

#include "common/string_types.h"

namespace quv::job {
class JobQueue;
}

namespace quv::ui {

class ListItem;
class Widget;

namespace filelist {

class Manager {
public:
    enum QueueType : int32_t {
        Queue_Fast = 0,
        Queue_Normal = 1,
        Queue_Slow = 2,
        Queue_Long = 3,
        Queue_MAX = 4,
    };

    struct InitParam {
        quv::string m_storage_path;
    };

    // Main thread. A second call keeps the running manager and ignores `param`.
    static void Initialize(const InitParam& param);
    // Main thread. Dispatches what is still posted and waits for the queues to drain, then
    // ends the manager. While a file list lives the manager cannot end (only this thread could
    // destroy it): it warns and stays up. Once the UI environment terminates (the framework
    // shuts down) and no file list is left, the manager ends itself in the next frame, since
    // the main loop waits for its queues to go.
    static void Finalize();
    static bool IsInitialized();

    // Null for a type outside the four queues or an uninitialised manager.
    static job::JobQueue* GetJobQueue(QueueType type);
    // Empty when uninitialised.
    static const quv::string& GetStoragePath();
    // Any thread: `func(userdata)` runs on the worker of `type` after the next frame's
    // dispatch, in posting order among the tasks of that queue. A bad type or an uninitialised
    // manager drops the call with a warning.
    static void PostTask(QueueType type, const char* name, void (*func)(void*), void* userdata);

    // Main thread: hides `item` and keeps it for (its parent, type).
    static void PushCacheItem(uint32_t type, ListItem* item);
    // Main thread: the item last pushed for (parent, type), shown at the parent's origin;
    // null when there is none.
    static ListItem* PopCacheItem(uint32_t type, Widget* parent);

    // The file list's constructor and destructor: whether the list was counted (it is not
    // when the manager is not running, and then gives nothing back).
    static bool RetainFileList();
    static void ReleaseFileList();
};

}  // namespace filelist
}  // namespace quv::ui
