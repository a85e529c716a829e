// ViewerLibrary: what the Viewer asks of the media library (the media manager's database and
// the browse model over it), as one interface so the module runs over the real library in the
// program and over a recording one in its tests.
#pragma once

#include "Comic/MediaPosition.h"
#include "Resources/Resource.h"

class MediaLoadedSetObserver;
class MediaItem;
class SduHandler;
namespace Memory {
class MemoryPool;
}

class ViewerLibrary {
public:
    // What the last rebuild found.
    struct UpdateReport {
        bool unsupportedFound = false;
        bool maxCapacityReached = false;
        unsigned corruptedCount = 0;
    };

    virtual ~ViewerLibrary() = default;

    // Makes the library over the media folder (start-up, before the save data is ready).
    virtual void Create(const char* mediaDir, const char* databaseDir) = 0;
    // Ends the browse model (shutdown); the database is left to the end of the process.
    virtual void Close() = 0;
    // The media database.
    virtual void Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                            ResourcePtr picture) = 0;
    virtual bool IsDbInitialised() const = 0;
    // The per-frame update (task completions, a pending re-sort).
    virtual void Update() = 0;
    virtual void LoadDb() = 0;
    virtual bool SaveDb(bool synchronous) = 0;
    // Bytes the database takes in save data.
    virtual unsigned GetDbSaveSize() const = 0;
    // Re-sorts and re-labels the library (after a language change).
    virtual void RefreshLanguage() = 0;
    virtual void RemoveFromUnreadList(const MediaItem& item) = 0;
    virtual void SetLastPositionInfo(MediaItem& item, const char* launchData,
                                     const MediaPosition& position) = 0;
    virtual void ClearLastPositionInfo(MediaItem& item) = 0;
    // The stored position of the launch data of `launchData` (with a null one, the stored launch
    // text is handed back there); false while the database is not available. A library that
    // keeps no positions has none.
    virtual bool GetLastPositionInfo(const MediaItem&, const char*&, MediaPosition&) {
        return false;
    }
    virtual void ClearLastReadMedia() = 0;
    virtual bool GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool) = 0;
    virtual bool HasNextIssue(const MediaItem& item, MediaItem& next, Memory::MemoryPool* pool) = 0;
    // The comic's row in the list of comics the library's carousel browses; -1 when it is not in
    // it (or the list shows series).
    virtual int GetListIndex(const MediaItem&) { return -1; }
    virtual int GetNumTypes() const = 0;
    // Null when the database is not initialised.
    virtual const char* GetFirstTypeTag() const = 0;
    virtual UpdateReport GetUpdateReport() const = 0;

    // The browse model.
    virtual bool IsBusy() const = 0;
    virtual void Refresh(int mediaState, bool notify, bool reset) = 0;
    virtual void CancelLoadTasks() = 0;
    virtual void ReleaseVault() = 0;
    virtual void AcquireVault() = 0;
    virtual void ClearFilter(bool refresh) = 0;
    virtual void RebuildDb(bool clearFirst, bool clearUnread) = 0;
    // True when an item of the window failed to load too often: a damaged database.
    virtual bool CheckStatus() = 0;
    virtual void OnKxEjected() = 0;
    virtual void SetKxStatus(int status) = 0;
    virtual void CheckOnMediaStateChange(int state) = 0;
    virtual void AttachObserver(MediaLoadedSetObserver* observer) = 0;
    virtual void DetachObserver(MediaLoadedSetObserver* observer) = 0;
};
