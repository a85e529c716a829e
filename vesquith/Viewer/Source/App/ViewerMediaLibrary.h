// ViewerMediaLibrary: the program's library for the Viewer: the media manager's database and
// reading positions, and the browse model over it with its check and rebuild tasks, item window
// and cover vault.
#pragma once

#include "App/ViewerLibrary.h"

// Serves the Viewer's library calls behind the ViewerLibrary interface, overriding that base for
// everything except construction, destruction and the deleted copying. The Viewer calls Create
// early in its start-up and Initialise later, once the save-data handler and pictures exist, with
// AcquireVault just before it. Opening a reader calls CancelLoadTasks and ReleaseVault, and
// dropping back to the top menu calls AcquireVault again, so the two vault calls bracket a reading
// session. The class declares no fields here and its destructor is defaulted, so the end of the
// library's work is asked for explicitly through Close at shutdown.
class ViewerMediaLibrary : public ViewerLibrary {
public:
    ViewerMediaLibrary() = default;
    ~ViewerMediaLibrary() override = default;
    ViewerMediaLibrary(const ViewerMediaLibrary&) = delete;
    ViewerMediaLibrary& operator=(const ViewerMediaLibrary&) = delete;

    void Create(const char* mediaDir, const char* databaseDir) override;
    void Close() override;
    void Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                    ResourcePtr picture) override;
    bool IsDbInitialised() const override;
    void Update() override;
    void LoadDb() override;
    // A false result leaves the save owed: the Viewer keeps its pending flag set and asks again
    // later. It passes true when the program is exiting.
    bool SaveDb(bool synchronous) override;
    unsigned GetDbSaveSize() const override;
    void RefreshLanguage() override;
    void RemoveFromUnreadList(const MediaItem& item) override;
    void SetLastPositionInfo(MediaItem& item, const char* launchData,
                             const MediaPosition& position) override;
    void ClearLastPositionInfo(MediaItem& item) override;
    bool GetLastPositionInfo(const MediaItem& item, const char*& launchData,
                             MediaPosition& position) override;
    void ClearLastReadMedia() override;
    bool GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool) override;
    bool HasNextIssue(const MediaItem& item, MediaItem& next, Memory::MemoryPool* pool) override;
    // Callers treat a negative index as an item that is not in the list.
    int GetListIndex(const MediaItem& item) override;
    int GetNumTypes() const override;
    const char* GetFirstTypeTag() const override;
    UpdateReport GetUpdateReport() const override;

    bool IsBusy() const override;
    void Refresh(int mediaState, bool notify, bool reset) override;
    void CancelLoadTasks() override;
    void ReleaseVault() override;
    void AcquireVault() override;
    void ClearFilter(bool refresh) override;
    void RebuildDb(bool clearFirst, bool clearUnread) override;
    bool CheckStatus() override;
    void OnKxEjected() override;
    void SetKxStatus(int status) override;
    void CheckOnMediaStateChange(int state) override;
    void AttachObserver(MediaLoadedSetObserver* observer) override;
    void DetachObserver(MediaLoadedSetObserver* observer) override;
};
