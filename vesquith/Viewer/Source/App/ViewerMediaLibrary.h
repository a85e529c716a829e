// ViewerMediaLibrary: the program's library for the Viewer: the media manager's database, its
// check and rebuild tasks, the reading positions and the last-read media. The browse model's
// item window and cover vault join here once it is built (until then its calls do nothing).
#pragma once

#include <vector>

#include "App/TaskDbCheck.h"
#include "App/TaskDbUpdate.h"
#include "App/ViewerLibrary.h"

class ViewerMediaLibrary : public ViewerLibrary,
                           public Task<TaskDbCheck>::Observer,
                           public Task<TaskDbUpdate>::Observer {
public:
    ViewerMediaLibrary() = default;
    ~ViewerMediaLibrary() override = default;
    ViewerMediaLibrary(const ViewerMediaLibrary&) = delete;
    ViewerMediaLibrary& operator=(const ViewerMediaLibrary&) = delete;

    void Create(const char* mediaDir, const char* databaseDir) override;
    void Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                    ResourcePtr picture) override;
    bool IsDbInitialised() const override;
    void Update() override;
    void LoadDb() override;
    bool SaveDb(bool synchronous) override;
    unsigned GetDbSaveSize() const override;
    void RefreshLanguage() override;
    void RemoveFromUnreadList(const MediaItem& item) override;
    void SetLastPositionInfo(MediaItem& item, const char* launchData,
                             const MediaPosition& position) override;
    void ClearLastPositionInfo(MediaItem& item) override;
    void ClearLastReadMedia() override;
    bool GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool) override;
    bool HasNextIssue(const MediaItem& item, MediaItem& next, Memory::MemoryPool* pool) override;
    int GetNumTypes() const override;
    const char* GetFirstTypeTag() const override;
    UpdateReport GetUpdateReport() const override;

    bool IsBusy() const override;
    void Refresh(int, bool, bool) override {}
    void CancelLoadTasks() override {}
    void ReleaseVault() override {}
    void AcquireVault() override {}
    void ClearFilter(bool) override {}
    void RebuildDb(bool clearFirst, bool clearUnread) override;
    bool CheckStatus() override { return false; }
    void OnKxEjected() override {}
    void SetKxStatus(int) override {}
    // A changed card is checked against the database.
    void CheckOnMediaStateChange(int) override;
    void AttachObserver(LoadedSetObserver* observer) override;
    void DetachObserver(LoadedSetObserver* observer) override;

    // The tasks' ends, told to the observers as the browse model would.
    void OnComplete(const TaskDbCheck& task) override;
    void OnComplete(const TaskDbUpdate& task) override;

private:
    void Tell(int event, unsigned value = 0);

    std::vector<LoadedSetObserver*> m_observers;
};
