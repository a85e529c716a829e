// MediaManager: the application's one entry to the media database: the block and its save data
// under "DbLock", the check and rebuild tasks, the filtered lists the library screens browse, the
// media items built from records, reading positions and deletes.
#pragma once

#include <cstdint>

#include "App/DatabaseHandler.h"
#include "App/DatabaseRegistry.h"
#include "App/DatabaseStoreSdu.h"
#include "App/MetadataInfo.h"
#include "App/TaskDbCheck.h"
#include "App/TaskDbUpdate.h"
#include "Comic/MediaPosition.h"
#include "Fp/FwSingleton.h"
#include "Resources/Resource.h"

#include <kiv/types.h>

class MediaItem;
class SduHandler;
class TagOrderTable;
namespace Memory {
class MemoryPool;
}

class MediaManager : public Task<TaskDbCheck>::Observer,
                     public Task<TaskDbUpdate>::Observer,
                     public FwSingleton<MediaManager> {
public:
    static constexpr unsigned kFolderSize = 1024;
    static constexpr unsigned kMaxListEntries = DatabaseHandler::kMaxListEntries;
    // Answer of the counting queries when the database is busy or the index is outside a list.
    static constexpr int kBusy = -2;

    MediaManager(const char* mediaFolder, Memory::MemoryPool* pool);
    ~MediaManager() override;
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;

    // Set-up and storage.
    void Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                    ResourcePtr picture);
    bool IsInitialised() const { return m_initialised; }
    void LoadDb();
    bool SaveDb(bool synchronous);
    uint32_t GenerateDbId();
    void ClearDb();
    void Reset();
    void AcquireDb();
    void ReleaseDb();
    unsigned RequestCheckDb(Task<TaskDbCheck>::Observer* observer);
    TaskDbUpdate* RequestUpdateDb(unsigned progressTotal, Task<TaskDbUpdate>::Observer* observer,
                                  bool clearFirst, bool clearUnreadAndRecentlyAdded);
    void OnComplete(const TaskDbCheck& task) override;
    void OnComplete(const TaskDbUpdate& task) override;
    void Update();
    void Refresh() { m_refreshPending = true; }
    void DoRefresh();
    void UpdateTypeList();
    void UpdateGenreList();

    // Filters and lists: no lock; callers use them while the database is available.
    void PushFilterType(MetadataInfo::TypeFlags type, bool apply);
    void PushFilterGenre(MetadataInfo::GenreFlags genre, bool apply);
    void UpdateSeriesList();
    void PushFilterSeries() { UpdateSeriesList(); }
    void PushSeries(int index);
    void UpdatePublisherList();
    void PushFilterPublishers() { UpdatePublisherList(); }
    void PushPublisher(const char* name);
    void UpdateFilterCounts();
    void UpdateCurrentList();
    // The current filter's list now, or, while a task holds the database, as soon as the task
    // has let it go (a check that keeps the records), so the list is never read from records a
    // task is rewriting.
    void RefreshCurrentFilter();
    unsigned FetchCurrentList(unsigned short (&list)[kMaxListEntries]) const;
    void RemoveFromUnreadList(const MediaItem& item);

    // Counts and list entries: a try-lock each, the busy answer when it fails.
    int GetMaxNumItems() const;
    int GetTotalNumItems() const;
    int GetNumItems() const;
    int GetNumRecentItems() const;
    int GetNumUnreadItems() const;
    const char* GetTypeTag(unsigned i) const;
    const char* GetFirstTypeTag() const;
    const char* GetGenreTag(unsigned i) const;
    const char* GetPublisherName(unsigned i) const;
    int GetTypeCount(unsigned i) const;
    int GetGenreCount(unsigned i) const;
    int GetSeriesCount(unsigned i) const;
    int GetPublisherCount(unsigned i) const;
    // Built on first use while the database is available (no lock).
    int GetNumGenres();
    int GetNumSeries();
    int GetNumPublishers();
    // Comic types among the valid records (no all-types record); -2 when busy.
    int GetNumTypes() const;
    // Records in the type list: -2 until built; after a delete, the number of types until the
    // next refresh rebuilds the list.
    int GetTypeListCount() const { return m_typeCount; }

    // Media items from records, without reading their archives.
    bool GetMedia(unsigned listIndex, MediaItem& item, Memory::MemoryPool* pool);
    bool GetSeries(unsigned seriesIndex, MediaItem& item, Memory::MemoryPool* pool);
    bool GetTagOrderTable(TagOrderTable* table);
    bool GetSeriesTagOrderTable(TagOrderTable* table);
    bool FindMedia(MediaItem& item);
    bool HasNextIssue(const MediaItem& item, MediaItem& next, Memory::MemoryPool* pool);
    // The item's index in the current list, -1 when it is not in it.
    int GetListIndex(const MediaItem& item);
    // The caller holds the lock.
    bool DeleteDbEntry(unsigned recordIndex);
    bool DeleteMedia(unsigned listIndex);
    bool DeleteSeries(unsigned seriesIndex);

    // Reading status.
    bool GetLastPositionInfo(const MediaItem& item, const char*& launchData,
                             MediaPosition& position);
    void SetLastPositionInfo(MediaItem& item, const char* launchData,
                             const MediaPosition& position);
    void ClearLastPositionInfo(MediaItem& item);
    bool HasLastReadMedia();
    bool GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool);
    void ClearLastReadMedia();

    static int LocaliseAndCompareTypes(const void* a, const void* b);
    static int LocaliseAndCompareGenres(const void* a, const void* b);

    // State the application reads.
    bool IsDbAvailable() const { return m_dbAvailable; }
    bool IsRefreshPending() const { return m_refreshPending; }
    unsigned GetTaskPending() const { return m_taskPending; }
    uint32_t GetDbId() const { return m_dbId; }
    const DbUpdateReport& GetReport() const { return m_report; }
    const char* GetMediaFolder() const { return m_mediaFolder; }
    // Bytes the database image takes in save data.
    unsigned GetDbSaveSize() const { return m_store.GetBufferSize(); }
    DatabaseRegistry& GetRegistry() { return m_registry; }
    DatabaseStoreSdu& GetStore() { return m_store; }
    DatabaseHandler& GetHandler() { return m_handler; }
    unsigned GetFilterType() const { return m_filterType; }
    unsigned GetFilterGenre() const { return m_filterGenre; }
    int GetFilterSeries() const { return m_filterSeries; }
    const char* GetFilterPublisher() const { return m_filterPublisher; }

private:
    void ResetListsAndFilters();
    // The current list under the four filters into `list`; its length.
    unsigned BuildCurrentList(unsigned short (&list)[kMaxListEntries]) const;
    // Fills the item from record `index` with the media folder before its file name; false when
    // the path does not fit (a cut path would name another file).
    bool InitialiseItemFromRecord(unsigned index, MediaItem& item, Memory::MemoryPool* pool,
                                  bool withFolder);
    // The record of the item's catalogue name (series cache, issue, language).
    bool FindItemRecord(const MediaItem& item, unsigned& index);
    // Waiting lock for the calls that may wait: fails at once while a task holds the lock.
    bool LockWaiting();
    bool TryLock() const;
    void Unlock() const;
    // Takes the lock for a task about to be issued; without a task manager or the lock the task
    // goes back to task memory and nothing is held.
    template <class T>
    bool LockForTask(T* task);
    // Issues a task that holds the lock; a refused one is freed and the lock released, as no
    // completion will release it.
    template <class T>
    bool IssueLockedTask(T* task);

    char m_mediaFolder[kFolderSize];
    Memory::MemoryPool* m_pool;
    DatabaseStoreSdu m_store;
    DatabaseRegistry m_registry;
    DatabaseHandler m_handler;
    KivUID m_dbLock;
    bool m_dbAvailable = false;
    bool m_dbLoading = false;  // the save-data worker is filling the records
    bool m_initialised = false;
    unsigned m_taskPending = 0;
    uint32_t m_dbId = 0;
    DbUpdateReport m_report;
    bool m_refreshPending = false;
    bool m_currentListPending = false;
    int m_typeCount = kBusy;
    DatabaseHandler::ListRecord m_typeList[DatabaseHandler::kMaxTypes] = {};
    int m_genreCount = kBusy;
    DatabaseHandler::ListRecord m_genreList[DatabaseHandler::kMaxGenres] = {};
    int m_seriesCount = kBusy;
    int m_publisherCount = kBusy;
    DatabaseHandler::SeriesListRecord m_seriesList[kMaxListEntries] = {};
    DatabaseHandler::EntryListRecord m_publisherList[kMaxListEntries] = {};
    unsigned m_filterType = 0;
    unsigned m_filterGenre = 0;
    int m_filterSeries = -1;
    const char* m_filterPublisher = nullptr;
    unsigned short m_currentList[kMaxListEntries] = {};
    int m_currentCount = 0;
};
