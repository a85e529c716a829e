// MediaLoadedSet: the library browser's model: the media database's comics as one indexed list
// under a stack of filters, a window of thirty loaded items around the viewed index, loaded in
// the background, and the database check and update after a memory-card change.
#pragma once

#include <kiv/types.h>

#include "App/ArchiveVault.h"
#include "App/FilterStack.h"
#include "App/LoadedSetManager.h"
#include "App/MediaItem.h"
#include "App/MetadataInfo.h"
#include "App/TagOrderTable.h"
#include "App/TaskDbCheck.h"
#include "App/TaskDbUpdate.h"
#include "App/TaskMediaItemLoad.h"
#include "Fp/FwSingleton.h"
#include "Textures/Texture.h"

namespace Memory {
class MemoryPool;
}

// Hears what the browse model did; the argument is a number passed in the pointer.
class MediaLoadedSetObserver {
public:
    enum Event : int {
        kEventRefreshed = 0,       // the window was rebuilt; argument: 1 = views reset
        kEventCardEjected = 1,     // the memory card was taken out (the views keep their row)
        kEventUpdateStarted = 3,   // argument: number of items to process
        kEventUpdateDone = 4,      // the update completed or was cancelled
        kEventCheckRequested = 5,  // a database check was requested
        kEventCheckDone = 6,       // the check completed, was cancelled or the card is gone
        kEventOtherDatabase = 7,   // the stored database carries another database id
        kEventChangeDone = 8,      // sent by the application once a card change is handled
        kEventUpdateProgress = 12  // argument: the update's progress in whole percent
    };
    virtual ~MediaLoadedSetObserver() = default;
    virtual void OnDatabaseStatusUpdate(Event event, void* argument) = 0;
};

// The screens and renderers reach the model through its virtual calls, so that a test can
// answer them.
class MediaLoadedSet : public Task<TaskMediaItemLoad>::Observer,
                       public Task<TaskDbCheck>::Observer,
                       public Task<TaskDbUpdate>::Observer,
                       public FwSingleton<MediaLoadedSet>,
                       private LoadedSetManager {
public:
    using LoadedSetManager::kMediaAvailable;
    using LoadedSetManager::kNoMedia;
    using LoadedSetManager::kUnchanged;
    using LoadedSetManager::MediaState;
    using LoadedSetManager::Side;

    static constexpr const char* kRecentlyAddedListName = "RA";
    static constexpr int kNumSlots = 30;
    static constexpr int kStep = 5;
    // Loads of one slot that fail this often with the card present are given up.
    static constexpr int kMaxFailedLoads = 10;

    // The window's items come from `pool`; the system pool when null.
    explicit MediaLoadedSet(Memory::MemoryPool* pool = nullptr);
    ~MediaLoadedSet() override;

    void Initialise(const char* folder, const char* path);
    virtual void Refresh(MediaState state, bool notify, bool retrieveTags);
    void CheckOnMediaStateChange(MediaState state);
    bool CheckStatus();
    virtual bool RebuildDb(bool forceAll, bool useMaximum);
    virtual void RefreshIfWasCancelled();
    virtual void RefreshMedia();

    virtual void PushFilter(MetadataInfo::Element element, const char* value, bool noRefresh);
    virtual void PopFilter(bool noRefresh);
    virtual void ClearFilter(bool refresh);
    void StoreFilters();
    void RestoreFilters();
    void RefreshUnread();
    // 0 no filter, 1 virtual, 2 an element with an empty value, 3 an element with a value.
    virtual int GetFilterType() const;
    // kElementNone without filters.
    virtual MetadataInfo::Element GetFilterKeyElement() const;
    virtual bool HasEmptyFilterValue() const;
    // The list shows series, not comics.
    virtual bool IsFilteredBySeries() const;

    // 0 with no media; -2 while the database is busy; -1 while no count is known.
    virtual int GetNumFilteredItems() const;
    virtual int NormaliseIndex(int index) const;
    // 0 no item, 1 loading (its load is moved up), 2 ready; asking moves the window there.
    virtual int GetMediaItem(int index, const MediaItem** item);
    virtual int GetItem(int index, const MetadataInfo** record, TexturePtr* cover = nullptr);
    // The same answers for a window item without moving the window; the first and third
    // arguments are not read.
    virtual int GetDisplayItem(bool hd, int index, const char** name, TexturePtr* cover,
                               unsigned int& width);
    bool GetArchiveName(int index, const char** name);

    // -2 while a database task is pending.
    virtual int GetNumRepositoryItems() const;
    virtual int GetNumRecentItems() const;
    virtual int GetNumUnreadItems() const;
    // Items under value i of the top filter's element; -2 when not known.
    virtual int GetFilterItemCount(unsigned int i) const;
    // Text of value i of the top filter's element (publisher name, type or genre tag).
    virtual const char* GetFilterItem(unsigned int i, int* count);
    // Values the element would list with an empty value; false for other elements.
    virtual bool GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element element,
                                              const char* value);
    // The media manager has its database loaded.
    virtual bool IsMediaManagerReady() const;
    // The last check or rebuild found the comics folder there but could not list it.
    virtual bool IsMediaFolderUnreadable() const { return m_mediaFolderUnreadable; }
    virtual MediaState GetMediaState() const { return m_mediaState; }

    void PrioritizeLoadCurrentIdx(int index);
    // Letter jumps: move `index` to the next or previous letter group; return its tag.
    virtual unsigned int JumpToNextTag(unsigned int& index, const unsigned int& fallback);
    virtual unsigned int JumpToPrevTag(unsigned int& index, const unsigned int& fallback);
    // Deletes the item, or the whole series when the list shows series.
    virtual bool DeleteMedia(unsigned int index);

    void AcquireVault();
    void ReleaseVault();
    void CancelLoadTasks();

    virtual void AttachObserver(MediaLoadedSetObserver* observer);
    virtual void DetachObserver(MediaLoadedSetObserver* observer);
    void NotifyObservers(MediaLoadedSetObserver::Event event, void* argument);
    void OnKxEjected();
    void SetKxStatus(bool present) { m_cardPresent = present; }
    void Lock();
    void Unlock();
    void Reset();

    // Task completions, on the main thread.
    void OnComplete(const TaskMediaItemLoad& task) override;
    void OnComplete(const TaskDbCheck& task) override;
    void OnComplete(const TaskDbUpdate& task) override;

    // Window utilities.
    int GetSlotFromIndex(unsigned int index) const override;
    int GetSlotByMedia(const MediaItem* item) const;
    using LoadedSetManager::GetNewSetSlot;
    void GetLowHighIndices(unsigned int& low, unsigned int& high) const override;
    bool IsLoadItemReadyForDisplay(unsigned int slot) const;
    void RequestItem(int index, Side side, int priority);
    void SyncSet(int index) { LoadedSetManager::SyncSet(index); }
    bool IsVaultAcquired() const { return m_vaultAcquired; }
    ArchiveVault& GetVault() { return m_vault; }
    bool WasCancelled() const { return m_wasCancelled; }
    bool IsDbTaskPending() const { return m_dbTaskPending; }

    void DebugDumpAbstractedSet() override;
    void DebugDumpVaultContent();

private:
    struct Slot {
        int index = -1;
        MediaItem item;
        unsigned taskId = 0;
        bool reloadPending = false;
        int failedLoads = 0;
    };

    int GetNumItems() const override { return GetNumFilteredItems(); }
    void RequestItems(int first, int last, Side side) override;
    // Steps of a media state change shared by Refresh and CheckOnMediaStateChange.
    void ApplyMediaState(MediaState state);
    // What a finished check or rebuild found of the comics folder (its result).
    void NoteFolderResult(int result);
    void CreateTaskLoadItem(unsigned int slot, int index, int priority);
    void DonateToVault(unsigned int slot);
    void BumpUp(const Slot& slot) const;
    // What the screens are given of a slot: its item once the completion of its load has
    // reached the main loop (the worker fills the item while it loads), so that a frame shows
    // the loads handed over before it, however far the worker has gone since.
    static bool IsShown(const Slot& slot);

    KivUID m_lock;
    Memory::MemoryPool* m_pool;
    const char* m_mediaFolder = nullptr;
    const char* m_mediaPath = nullptr;
    bool m_dbTaskPending = false;
    TaskDbUpdate* m_updateTask = nullptr;
    bool m_statusChanged = false;
    Slot m_slots[kNumSlots];
    FilterStack m_filters;
    FilterStack m_storedFilters;
    bool m_wasCancelled = false;
    TagOrderTable m_tagTable;
    bool m_tagTableValid = false;
    int m_priorityIndex = -1;
    int m_priorityPrev = -1;
    int m_priorityNext = -1;
    ArchiveVault m_vault;
    bool m_vaultAcquired = false;
    MediaLoadedSetObserver** m_observers = nullptr;
    int m_numObservers = 0;
    int m_observerCapacity = 0;
    bool m_cardPresent = false;
    bool m_rebuilding = false;
    bool m_mediaFolderUnreadable = false;
    int m_lastProgressSent = 0;
};
