// ViewerMediaItemLoader: makes the screens' display items and loads them with media item load
// tasks on the engine's task worker; completions reach the screens on the main loop.
#pragma once

#include <vector>

#include "App/TaskMediaItemLoad.h"
#include "Frontend/MediaitemGadget.h"

class ViewerMediaItemLoader : public MediaItemLoader, private TaskMediaItemLoad::Observer {
public:
    ViewerMediaItemLoader() = default;
    // Loads still queued are removed, started ones waited for; nothing more is delivered.
    ~ViewerMediaItemLoader() override;
    ViewerMediaItemLoader(const ViewerMediaItemLoader&) = delete;
    ViewerMediaItemLoader& operator=(const ViewerMediaItemLoader&) = delete;

    DisplayMediaItem* CreateItem() override;
    void DestroyItem(DisplayMediaItem* item) override;
    // Load types are the task's: 0 metadata and cover, 1 metadata, 2 cover.
    unsigned IssueLoad(DisplayMediaItem* item, int loadType,
                       MediaItemLoadObserver* observer) override;
    bool CancelLoad(unsigned& id) override;
    void WaitForLoad(unsigned id) override;
    // Whether the path names a file on the current file server.
    bool FileExists(const char* path) const override;

private:
    struct Load {
        unsigned id;
        const TaskMediaItemLoad* task;  // alive until its completion reaches OnComplete
        DisplayMediaItem* item;
        MediaItemLoadObserver* observer;  // null once the load is no one's to hear of
    };

    // The task manager's update on the main loop, or its cancel: delivers at most once.
    void OnComplete(const TaskMediaItemLoad& task) override;
    Load* Find(unsigned id);
    // Blocks until the worker has finished with the load's task.
    static void WaitUntilRun(const TaskMediaItemLoad& task);

    std::vector<Load> m_loads;
};
