// MediaLoadedSet: the browse model's window of loaded items, its filters and letter jumps, the
// database tasks after a memory-card change, and its answers to the screens.
#include "App/MediaLoadedSet.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "App/MediaFileHelpers.h"
#include "App/MediaManager.h"
#include "Fp/StringUtils.h"
#include "Memory/MemManager.h"
#include "Os/Mutex.h"
#include "Os/Thread.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskManager.h"

namespace {

constexpr int kWindowPriority = 2;
constexpr int kNeighbourPriority = 1;
constexpr int kFocusPriority = 0;
// How long a dying set waits for a database task that reports to it, and how often it looks.
constexpr int kEndWaitMs = 10000;
constexpr int kEndPollMs = 5;

void* Number(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TaskManager* Tasks() {
    return TaskManager::ms_pSingleton;
}

MediaManager* Media() {
    return MediaManager::ms_pSingleton;
}

}  // namespace

MediaLoadedSet::MediaLoadedSet(Memory::MemoryPool* pool)
    : m_lock(Mutex::Create("ComicLoadedSetLock", 6)), m_pool(pool) {
    if (!m_pool)
        if (MemManager* memory = MemManager::ms_pSingleton) m_pool = memory->GetSystemPool();
    LoadedSetManager::Initialise(kNumSlots, kStep);
    LoadedSetManager::Refresh(kUnchanged, false);
}

MediaLoadedSet::~MediaLoadedSet() {
    // Tasks tell the set of their end when the main thread ends them, so none that reports here
    // may outlive it: queued loads are cancelled, and the running task and a pending database
    // task are waited for and ended now (bounded: the worker runs them one after another).
    CancelLoadTasks();
    if (TaskManager* tasks = Tasks()) {
        for (int waited = 0; m_dbTaskPending && tasks->HasTaskInProgress() && waited < kEndWaitMs;
             waited += kEndPollMs) {
            tasks->Update();
            Thread::Delay(kEndPollMs * 1000);
        }
        tasks->WaitForTaskCompletion();
        tasks->Update();
    }
    m_filters.ClearFilter();
    m_storedFilters.ClearFilter();
    for (Slot& slot : m_slots) slot.item.Reset();
    delete[] m_observers;
    Mutex::Delete(m_lock);
}

void MediaLoadedSet::Initialise(const char* folder, const char* path) {
    m_mediaFolder = folder;
    m_mediaPath = path;
    m_tagTable.Reset();
    m_tagTableValid = false;
}

void MediaLoadedSet::ApplyMediaState(MediaState state) {
    if (state == kUnchanged) return;
    m_mediaState = state;
    if (m_dbTaskPending) return;
    if (state == kNoMedia) {
        if (TaskManager* tasks = Tasks()) tasks->ClearTasks();
    } else if (state == kMediaAvailable) {
        MediaManager* media = Media();
        m_dbTaskPending = true;
        // A check that cannot be issued leaves nothing pending: the counts would stay busy.
        if (!media || media->RequestCheckDb(this) == 0) {
            m_dbTaskPending = false;
            return;
        }
        NotifyObservers(MediaLoadedSetObserver::kEventCheckRequested, nullptr);
    }
}

void MediaLoadedSet::Refresh(MediaState state, bool notify, bool retrieveTags) {
    Lock();
    ApplyMediaState(state);
    Unlock();
    CancelLoadTasks();
    Lock();
    LoadedSetManager::Refresh(kUnchanged, notify);
    m_wasCancelled = false;
    for (unsigned i = 0; i < kNumSlots; ++i) {
        Slot& slot = m_slots[i];
        DonateToVault(i);
        slot.item.Reset();
        slot.reloadPending = false;
        slot.failedLoads = 0;
    }
    for (Slot& slot : m_slots) slot.index = -1;
    // The observers reset their views and ask for rows at once: the media manager's list has
    // to be the new filter's by then, or the window fills with the old list's records.
    if (retrieveTags) {
        m_tagTable.Reset();
        m_tagTableValid = false;
        if (MediaManager* media = Media()) {
            if (IsFilteredBySeries()) {
                m_tagTableValid = media->GetSeriesTagOrderTable(&m_tagTable);
            } else {
                media->RefreshCurrentFilter();
                m_tagTableValid = media->GetTagOrderTable(&m_tagTable);
            }
        }
    }
    NotifyObservers(MediaLoadedSetObserver::kEventRefreshed, Number(notify));
    Unlock();
}

void MediaLoadedSet::CheckOnMediaStateChange(MediaState state) {
    Lock();
    ApplyMediaState(state);
    Unlock();
}

bool MediaLoadedSet::CheckStatus() {
    if (m_updateTask) {
        const int percent = int(m_updateTask->GetProgress().GetPercentage());
        if (percent != m_lastProgressSent) {
            m_lastProgressSent = percent;
            NotifyObservers(MediaLoadedSetObserver::kEventUpdateProgress,
                            Number(uintptr_t(percent)));
        }
    }
    const bool changed = m_statusChanged;
    m_statusChanged = false;
    return changed;
}

bool MediaLoadedSet::RebuildDb(bool forceAll, bool useMaximum) {
    Refresh(kUnchanged, false, false);
    m_mediaState = kMediaAvailable;
    MediaManager* media = Media();
    if (!media) return false;
    m_dbTaskPending = true;
    const int count = useMaximum ? media->GetMaxNumItems() : media->GetTotalNumItems();
    m_updateTask = media->RequestUpdateDb(unsigned(count > 0 ? count : 0), this, true, forceAll);
    if (!m_updateTask) {
        m_dbTaskPending = false;
        return false;
    }
    m_rebuilding = true;
    NotifyObservers(MediaLoadedSetObserver::kEventUpdateStarted, Number(uintptr_t(count)));
    return true;
}

void MediaLoadedSet::RefreshIfWasCancelled() {
    if (m_wasCancelled) Refresh(kUnchanged, false, true);
}

void MediaLoadedSet::RefreshMedia() {
    if (MediaManager* media = Media()) media->RefreshCurrentFilter();
}

void MediaLoadedSet::PushFilter(MetadataInfo::Element element, const char* value, bool noRefresh) {
    m_filters.PushFilter(element, value, nullptr);
    if (!noRefresh) Refresh(kUnchanged, true, true);
}

void MediaLoadedSet::PopFilter(bool noRefresh) {
    m_filters.PopFilter();
    if (!noRefresh) Refresh(kUnchanged, true, true);
}

void MediaLoadedSet::ClearFilter(bool refresh) {
    m_filters.ClearFilter();
    if (refresh) Refresh(kUnchanged, true, true);
}

void MediaLoadedSet::StoreFilters() {
    m_storedFilters.ClearFilter();
    m_storedFilters = m_filters;
}

void MediaLoadedSet::RestoreFilters() {
    m_filters.ClearFilter();
    m_filters = m_storedFilters;
}

void MediaLoadedSet::RefreshUnread() {
    if (GetFilterKeyElement() != MetadataInfo::kElementUnread) return;
    PopFilter(true);
    Refresh(kUnchanged, true, true);
    m_filters.PushFilter(MetadataInfo::kElementUnread, "UN", nullptr);
    Refresh(kUnchanged, true, true);
}

int MediaLoadedSet::GetFilterType() const {
    const Filter* top = m_filters.GetTop();
    return top ? int(top->GetKind()) : 0;
}

MetadataInfo::Element MediaLoadedSet::GetFilterKeyElement() const {
    const Filter* top = m_filters.GetTop();
    return top ? top->GetElement() : MetadataInfo::kElementNone;
}

bool MediaLoadedSet::HasEmptyFilterValue() const {
    const Filter* top = m_filters.GetTop();
    return !top || top->IsEmptyValue();
}

bool MediaLoadedSet::IsFilteredBySeries() const {
    const Filter* top = m_filters.GetTop();
    return top && top->GetElement() == MetadataInfo::kElementSeries && top->IsEmptyValue();
}

int MediaLoadedSet::GetNumFilteredItems() const {
    if (m_mediaState == kNoMedia) return 0;
    if (!m_filters.IsEmpty()) return m_filters.GetNumFilteredItems();
    const MediaManager* media = Media();
    return media ? media->GetTotalNumItems() : -1;
}

int MediaLoadedSet::NormaliseIndex(int index) const {
    return LoadedSetManager::NormaliseIndex(index);
}

bool MediaLoadedSet::IsShown(const Slot& slot) {
    return !TaskManager::IsValidTaskId(slot.taskId) && slot.item.IsReady();
}

void MediaLoadedSet::BumpUp(const Slot& slot) const {
    TaskManager* tasks = Tasks();
    if (tasks && TaskManager::IsValidTaskId(slot.taskId)) tasks->BumpUpPriorityTask(slot.taskId);
}

int MediaLoadedSet::GetMediaItem(int index, const MediaItem** item) {
    if (m_mediaState == kNoMedia) return 0;
    const int count = GetNumFilteredItems();
    if (count == -1) return 1;
    if (index < 0 || index >= count) return 0;
    SyncSet(index);
    const int slot = GetSlotFromIndex(unsigned(index));
    if (slot < 0) return 0;
    if (!IsShown(m_slots[slot])) {
        BumpUp(m_slots[slot]);
        if (item) *item = nullptr;
        return 1;
    }
    if (item) *item = &m_slots[slot].item;
    return 2;
}

int MediaLoadedSet::GetItem(int index, const MetadataInfo** record, TexturePtr* cover) {
    const MediaItem* item = nullptr;
    const int state = GetMediaItem(index, &item);
    if (state != 2) return state;
    if (record) *record = &item->GetMetadata();
    const int slot = GetSlotFromIndex(unsigned(index));
    if (slot >= 0) BumpUp(m_slots[slot]);
    if (cover) *cover = item->GetCover();
    return 2;
}

int MediaLoadedSet::GetDisplayItem(bool, int index, const char**, TexturePtr* cover,
                                   unsigned int& width) {
    if (m_mediaState == kNoMedia) return 0;
    const int count = GetNumFilteredItems();
    if (count == -1) return 1;
    if (index < 0 || index >= count) return 0;
    const int slot = GetSlotFromIndex(unsigned(index));
    if (slot < 0) return 0;
    const MediaItem& item = m_slots[slot].item;
    if (!IsShown(m_slots[slot])) return 1;
    if (!cover) return 2;
    *cover = item.GetCover();
    width = item.GetMetadata().GetThumbImageWidth("cover_sd.dxt3");
    return 2;
}

bool MediaLoadedSet::GetArchiveName(int index, const char** name) {
    Lock();
    const int slot = GetSlotFromIndex(unsigned(NormaliseIndex(index)));
    bool ready = false;
    if (slot >= 0) {
        ready = m_slots[slot].item.IsReady();
        if (name) *name = ready ? m_slots[slot].item.GetArchiveName() : "NOT READY";
    }
    Unlock();
    return ready;
}

int MediaLoadedSet::GetNumRepositoryItems() const {
    if (m_dbTaskPending) return MediaManager::kBusy;
    const MediaManager* media = Media();
    return media ? media->GetTotalNumItems() : -1;
}

int MediaLoadedSet::GetNumRecentItems() const {
    if (m_dbTaskPending) return MediaManager::kBusy;
    const MediaManager* media = Media();
    return media ? media->GetNumRecentItems() : -1;
}

int MediaLoadedSet::GetNumUnreadItems() const {
    if (m_dbTaskPending) return MediaManager::kBusy;
    const MediaManager* media = Media();
    return media ? media->GetNumUnreadItems() : -1;
}

int MediaLoadedSet::GetFilterItemCount(unsigned int i) const {
    const MediaManager* media = Media();
    const int count = GetNumFilteredItems();
    if (!media || m_filters.IsEmpty() || count < 0 || i >= unsigned(count))
        return MediaManager::kBusy;
    switch (GetFilterKeyElement()) {
        case MetadataInfo::kElementSeries:
            return media->GetSeriesCount(i);
        case MetadataInfo::kElementGenre:
            return media->GetGenreCount(i);
        case MetadataInfo::kElementType:
            return media->GetTypeCount(i);
        case MetadataInfo::kElementPublisher:
            return media->GetPublisherCount(i);
        default:
            return MediaManager::kBusy;
    }
}

const char* MediaLoadedSet::GetFilterItem(unsigned int i, int* count) {
    const MediaManager* media = Media();
    if (m_mediaState == kNoMedia || m_filters.IsEmpty() || !media) return nullptr;
    if (count) *count = GetFilterItemCount(i);
    switch (GetFilterKeyElement()) {
        case MetadataInfo::kElementPublisher:
            return media->GetPublisherName(i);
        case MetadataInfo::kElementType:
            return media->GetTypeTag(i);
        case MetadataInfo::kElementGenre:
            return media->GetGenreTag(i);
        default:
            return nullptr;
    }
}

bool MediaLoadedSet::GetNumItemsFromVirtualFilter(int* count, MetadataInfo::Element element,
                                                  const char*) {
    MediaManager* media = Media();
    int n = 0;
    bool known = media && m_mediaState != kNoMedia;
    if (known) {
        switch (element) {
            case MetadataInfo::kElementSeries:
                n = media->GetNumSeries();
                break;
            case MetadataInfo::kElementGenre:
                n = media->GetNumGenres();
                break;
            case MetadataInfo::kElementType:
                n = media->GetNumTypes();
                break;
            case MetadataInfo::kElementPublisher:
                n = media->GetNumPublishers();
                break;
            default:
                known = false;
                break;
        }
    }
    if (count) *count = known ? n : 0;
    return known;
}

bool MediaLoadedSet::IsMediaManagerReady() const {
    const MediaManager* media = Media();
    return media && media->IsDbAvailable();
}

void MediaLoadedSet::PrioritizeLoadCurrentIdx(int index) {
    m_priorityIndex = index;
    m_priorityPrev = index - 1;
    m_priorityNext = index + 1;
}

unsigned int MediaLoadedSet::JumpToNextTag(unsigned int& index, const unsigned int& fallback) {
    if (!m_tagTableValid) return fallback;
    const unsigned int tag = m_tagTable.GetNextTagValueForIndex(index);
    index = m_tagTable.GetNextTagIndexForIndex(index);
    PrioritizeLoadCurrentIdx(int(index));
    return tag;
}

unsigned int MediaLoadedSet::JumpToPrevTag(unsigned int& index, const unsigned int& fallback) {
    if (!m_tagTableValid) return fallback;
    unsigned int tag = m_tagTable.GetPrevTagValueForIndex(index);
    const int start = m_tagTable.GetTagIndexForIndex(index);
    if (start > 0) {
        index = unsigned(start - 1);
    } else if (index != 0) {
        index = 0;
    } else {
        index = m_tagTable.GetLastIndex();
        tag = m_tagTable.GetLastIndexTag();
    }
    PrioritizeLoadCurrentIdx(int(index));
    return tag;
}

bool MediaLoadedSet::DeleteMedia(unsigned int index) {
    if (m_mediaState == kNoMedia) return false;
    const int count = GetNumFilteredItems();
    if (count == -1) return true;
    if (count < 0 || index >= unsigned(count)) return false;
    MediaManager* media = Media();
    if (!media) return false;
    Lock();
    const int slot = GetSlotFromIndex(index);
    TaskManager* tasks = Tasks();
    if (slot >= 0 && tasks && TaskManager::IsValidTaskId(m_slots[slot].taskId))
        tasks->CancelTask(m_slots[slot].taskId);
    Unlock();
    const bool deleted =
        IsFilteredBySeries() ? media->DeleteSeries(index) : media->DeleteMedia(index);
    if (!deleted) return false;
    m_filters.Update();
    Refresh(kUnchanged, true, true);
    return true;
}

void MediaLoadedSet::AcquireVault() {
    Lock();
    MemManager* memory = MemManager::ms_pSingleton;
    m_vaultAcquired = memory && m_vault.Initialise(memory->GetMediaCachePool());
    Unlock();
}

void MediaLoadedSet::ReleaseVault() {
    Lock();
    m_vault.Reset();
    m_vaultAcquired = false;
    Unlock();
}

void MediaLoadedSet::DonateToVault(unsigned int slot) {
    const MediaItem& item = m_slots[slot].item;
    if (!m_vaultAcquired || !item.IsReady()) return;
    const MetadataInfo& metadata = item.GetMetadata();
    const MetadataInfo::Thumb* thumb = metadata.m_thumbs;
    if (!thumb) return;
    char displayName[ArchiveVault::kDisplayNameSize] = {};
    String name(displayName, sizeof displayName);
    metadata.MakeDisplayName(name);
    // The thumb's name without its extension, at most 31 bytes.
    char key[32] = {};
    StringUtils::StrCopy(key, thumb->name, int(sizeof key));
    if (char* dot = std::strrchr(key, '.')) *dot = '\0';
    Lock();
    m_vault.DonateEntry(item.GetArchivePath(), item.GetCover(), displayName,
                        metadata.GetThumbImageWidth(key));
    Unlock();
}

void MediaLoadedSet::CancelLoadTasks() {
    Lock();
    TaskManager* tasks = Tasks();
    bool running = false;
    for (unsigned i = 0; i < m_slotsInUse && i < kNumSlots; ++i) {
        Slot& slot = m_slots[i];
        if (IsShown(slot)) continue;
        // A queued task is cancelled (its id cleared); a running one cannot be.
        if (tasks && TaskManager::IsValidTaskId(slot.taskId) && !tasks->CancelTask(slot.taskId))
            running = true;
        slot.index = -1;
        m_wasCancelled = true;
    }
    if (running) {
        Unlock();
        tasks->WaitForTaskCompletion();
        Lock();
    }
    m_priorityIndex = m_priorityPrev = m_priorityNext = -1;
    Unlock();
}

void MediaLoadedSet::RequestItem(int index, Side side, int priority) {
    MediaManager* media = Media();
    if (!m_cardPresent || !media || !media->IsDbAvailable() || m_filters.IsEmpty() || index < 0)
        return;
    const int count = m_mediaState == kNoMedia ? 0 : m_filters.GetNumFilteredItems();
    if (index >= count) return;
    Lock();
    const int slot = GetNewSetSlot(side);
    if (slot < 0) {
        Unlock();
        return;
    }
    Slot& reused = m_slots[slot];
    TaskManager* tasks = Tasks();
    if (tasks && TaskManager::IsValidTaskId(reused.taskId) && !tasks->CancelTask(reused.taskId)) {
        // The running load keeps the item; its completion loads the new index. The slot
        // counts as used from now on, or the window would not find the index it holds.
        if (reused.index == -1) ++m_slotsInUse;
        reused.index = index;
        reused.reloadPending = true;
        AddItemToSet(side);
        Unlock();
        return;
    }
    DonateToVault(unsigned(slot));
    if (index == m_priorityIndex) {
        priority = kFocusPriority;
    } else if (index == m_priorityPrev) {
        priority = kNeighbourPriority;
        m_priorityPrev = -1;
    } else if (index == m_priorityNext) {
        priority = kNeighbourPriority;
        m_priorityNext = -1;
    }
    CreateTaskLoadItem(unsigned(slot), index, priority);
    if (reused.index == -1) ++m_slotsInUse;
    reused.index = index;
    AddItemToSet(side);
    Unlock();
}

void MediaLoadedSet::RequestItems(int first, int last, Side side) {
    // Nearest the window first on both sides.
    if (side == kRight) {
        for (int i = first; i <= last; ++i) RequestItem(i, side, kWindowPriority);
    } else {
        for (int i = last; i >= first; --i) RequestItem(i, side, kWindowPriority);
    }
}

void MediaLoadedSet::CreateTaskLoadItem(unsigned int slot, int index, int priority) {
    Slot& target = m_slots[slot];
    target.item.Reset();
    MediaManager* media = Media();
    TaskManager* tasks = Tasks();
    if (!media || !tasks) return;
    const bool filled = IsFilteredBySeries()
                            ? media->GetSeries(unsigned(index), target.item, m_pool)
                            : media->GetMedia(unsigned(index), target.item, m_pool);
    if (!filled) return;
    TaskMediaItemLoad* task = TaskAllocator::New<TaskMediaItemLoad>();
    if (!task) return;
    task->Initialise(&target.item, TaskMediaItemLoad::kLoadAll);
    task->AttachObserver(this);
    target.taskId = tasks->IssueTask(task, priority);
    if (!TaskManager::IsValidTaskId(target.taskId)) {
        // Refused: the task never reaches the manager, which would otherwise free it.
        TaskAllocator::Delete(task);
    }
}

void MediaLoadedSet::OnComplete(const TaskMediaItemLoad& task) {
    const int slot = GetSlotByMedia(task.GetMediaItem());
    if (slot < 0) return;
    Slot& done = m_slots[slot];
    done.taskId = 0;
    if (task.GetState() != TaskMediaItemLoad::kStateFinished) return;
    bool reload = false;
    if (done.item.IsReady()) {
        reload = done.reloadPending;
    } else {
        const int failed = done.failedLoads++;
        reload = failed < kMaxFailedLoads && m_cardPresent;
        if (done.failedLoads >= kMaxFailedLoads && m_cardPresent) m_statusChanged = true;
    }
    if (!reload) return;
    CreateTaskLoadItem(unsigned(slot), done.index, kNeighbourPriority);
    done.reloadPending = false;
}

void MediaLoadedSet::OnComplete(const TaskDbCheck& task) {
    m_dbTaskPending = false;
    MediaManager* media = Media();
    const bool completed = task.GetState() == TaskDbCheck::kStateFinished;
    if (completed) NoteFolderResult(task.GetResult());
    if (!m_cardPresent || !completed || !media) {
        if (media) media->ClearDb();
        NotifyObservers(MediaLoadedSetObserver::kEventCheckDone, nullptr);
        if (completed && task.IsDbIdChanged())
            NotifyObservers(MediaLoadedSetObserver::kEventOtherDatabase, nullptr);
        return;
    }
    NotifyObservers(MediaLoadedSetObserver::kEventCheckDone, nullptr);
    if (task.IsDbIdChanged()) NotifyObservers(MediaLoadedSetObserver::kEventOtherDatabase, nullptr);
    if (!task.DbNeedUpdate()) {
        if (task.GetStaleCount() > 0) media->SaveDb(false);
        return;
    }
    m_dbTaskPending = true;
    m_updateTask = media->RequestUpdateDb(task.GetFoundCount(), this, false, false);
    if (!m_updateTask) {
        m_dbTaskPending = false;
        return;
    }
    NotifyObservers(MediaLoadedSetObserver::kEventUpdateStarted,
                    Number(uintptr_t(task.GetChangedCount())));
}

void MediaLoadedSet::NoteFolderResult(int result) {
    m_mediaFolderUnreadable = result == MediaFileHelpers::kUnreadableFolder;
}

void MediaLoadedSet::OnComplete(const TaskDbUpdate& task) {
    if (task.GetState() != TaskDbUpdate::kStateFinished) {
        if (MediaManager* media = Media()) media->ClearDb();
    } else {
        NoteFolderResult(task.GetResult());
    }
    m_dbTaskPending = false;
    NotifyObservers(MediaLoadedSetObserver::kEventUpdateDone, nullptr);
    m_rebuilding = false;
    m_updateTask = nullptr;
}

void MediaLoadedSet::AttachObserver(MediaLoadedSetObserver* observer) {
    Lock();
    if (m_numObservers == m_observerCapacity) {
        const int capacity = m_observerCapacity ? m_observerCapacity * 2 : 4;
        auto** grown = new MediaLoadedSetObserver*[capacity];
        for (int i = 0; i < m_numObservers; ++i) grown[i] = m_observers[i];
        delete[] m_observers;
        m_observers = grown;
        m_observerCapacity = capacity;
    }
    m_observers[m_numObservers++] = observer;
    Unlock();
}

void MediaLoadedSet::DetachObserver(MediaLoadedSetObserver* observer) {
    Lock();
    for (int i = 0; i < m_numObservers; ++i) {
        if (m_observers[i] != observer) continue;
        for (int j = i + 1; j < m_numObservers; ++j) m_observers[j - 1] = m_observers[j];
        --m_numObservers;
        break;
    }
    Unlock();
}

void MediaLoadedSet::NotifyObservers(MediaLoadedSetObserver::Event event, void* argument) {
    for (int i = 0; i < m_numObservers; ++i)
        m_observers[i]->OnDatabaseStatusUpdate(event, argument);
}

void MediaLoadedSet::OnKxEjected() {
    NotifyObservers(MediaLoadedSetObserver::kEventCardEjected, nullptr);
}

void MediaLoadedSet::Lock() {
    Mutex::Lock(m_lock);
}

void MediaLoadedSet::Unlock() {
    Mutex::Unlock(m_lock);
}

void MediaLoadedSet::Reset() {
    Lock();
    for (unsigned i = 0; i < kNumSlots; ++i) {
        DonateToVault(i);
        Slot& slot = m_slots[i];
        slot.item.Reset();
        slot.reloadPending = false;
        slot.failedLoads = 0;
    }
    Unlock();
}

int MediaLoadedSet::GetSlotFromIndex(unsigned int index) const {
    if (m_slotsInUse < 1 || m_slotsInUse > kNumSlots) return -1;
    for (unsigned i = 0; i < m_slotsInUse; ++i)
        if (m_slots[i].index >= 0 && unsigned(m_slots[i].index) == index) return int(i);
    return -1;
}

int MediaLoadedSet::GetSlotByMedia(const MediaItem* item) const {
    for (int i = 0; i < kNumSlots; ++i)
        if (&m_slots[i].item == item) return i;
    return -1;
}

void MediaLoadedSet::GetLowHighIndices(unsigned int& low, unsigned int& high) const {
    low = ~0u;
    int highest = 0;
    for (const Slot& slot : m_slots) {
        if (unsigned(slot.index) < low) low = unsigned(slot.index);
        if (slot.index > highest) highest = slot.index;
    }
    high = unsigned(highest);
}

bool MediaLoadedSet::IsLoadItemReadyForDisplay(unsigned int slot) const {
    return slot < kNumSlots && IsShown(m_slots[slot]);
}

void MediaLoadedSet::DebugDumpAbstractedSet() {
    std::printf(
        "MediaLoadedSet::DebugDumpAbstractedSet(): [SetIdx (listIdx)] Linked order "
        "(left -> right)\n");
    for (const SlotNode* node = m_left; node; node = node->right)
        std::printf(node == m_left ? "%d (%d)" : " -> %d (%d)", node->slot,
                    m_slots[node->slot].index);
    std::printf(
        "\nMediaLoadedSet::DebugDumpAbstractedSet(): [SetIdx (listIdx)] Linked order "
        "(right -> left)\n");
    for (const SlotNode* node = m_right; node; node = node->left)
        std::printf(node == m_right ? "%d (%d)" : " -> %d (%d)", node->slot,
                    m_slots[node->slot].index);
    std::printf("\n");
}

void MediaLoadedSet::DebugDumpVaultContent() {
    Lock();
    if (m_vaultAcquired) m_vault.DumpEntries();
    Unlock();
}
