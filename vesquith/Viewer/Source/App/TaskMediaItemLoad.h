// TaskMediaItemLoad: loads one media item (metadata, cover or both) on the task worker.
#pragma once

#include "Task/Task.h"

class MediaItem;

class TaskMediaItemLoad : public Task<TaskMediaItemLoad> {
public:
    enum LoadType { kLoadAll = 0, kLoadMetadata = 1, kLoadCover = 2 };

    TaskMediaItemLoad() = default;

    void Initialise(MediaItem* item, LoadType type);
    void Execute() override;

    MediaItem* GetMediaItem() const { return m_item; }
    LoadType GetLoadType() const { return m_loadType; }
    bool HasSucceeded() const { return m_succeeded; }

private:
    MediaItem* m_item = nullptr;
    LoadType m_loadType = kLoadAll;
    bool m_succeeded = false;
};
