// MediaManager: "DbLock" is taken on the main thread by a task request and released by the
// task's completion, so while a task works the main thread's readers only try it and give up.
#include "App/MediaManager.h"

#include <kiv/kernel.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "App/LocaleManager.h"
#include "App/MediaItem.h"
#include "App/TagOrderTable.h"
#include "Fs/FileManager.h"
#include "Fs/FileServerStack.h"
#include "Os/DateTime.h"
#include "Os/Mutex.h"
#include "System/Network.h"
#include "Task/TaskAllocator.h"
#include "Task/TaskManager.h"

namespace {

constexpr int kTaskPriority = 2;
constexpr unsigned kSeriesTextSize = DatabaseEntry::kMetadataFieldSize;

// "%s/%s" of folder and name; false when it does not fit (a cut path names another file).
bool JoinPath(char* out, unsigned size, const char* folder, const char* name) {
    const int length = std::snprintf(out, size, "%s/%s", folder, name);
    return length >= 0 && unsigned(length) < size;
}

// The item's language code, terminated (the field holds 8 bytes without a terminator).
struct LanguageText {
    explicit LanguageText(const MetadataInfo& metadata) {
        std::memcpy(text, metadata.m_language, sizeof metadata.m_language);
    }
    char text[sizeof(MetadataInfo::m_language) + 1] = {};
};

struct SeriesText {
    explicit SeriesText(const MetadataInfo& metadata) {
        std::memcpy(text, metadata.m_seriesName, sizeof metadata.m_seriesName);
    }
    char text[sizeof(MetadataInfo::m_seriesName) + 1] = {};
};

int CompareLocalisedTags(const char* tagA, const char* tagB) {
    char textA[256] = {}, textB[256] = {};
    String a(textA, sizeof textA), b(textB, sizeof textB);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton) {
        if (!locales->Lookup(FwHashedString(tagA), a, nullptr, kLanguageNone)) a.SetTo(tagA);
        if (!locales->Lookup(FwHashedString(tagB), b, nullptr, kLanguageNone)) b.SetTo(tagB);
    } else {
        a.SetTo(tagA);
        b.SetTo(tagB);
    }
    const size_t longer = std::max(std::strlen(textA), std::strlen(textB));
    return Utf8StrNCaseCmp(textA, textB, int(longer + 1));
}

}  // namespace

MediaManager::MediaManager(const char* mediaFolder, Memory::MemoryPool* pool)
    : m_pool(pool), m_dbLock(Mutex::Create("DbLock", 2)) {
    m_report.Reset();
    ResetListsAndFilters();
    std::snprintf(m_mediaFolder, sizeof m_mediaFolder, "%s", mediaFolder ? mediaFolder : "");
}

MediaManager::~MediaManager() {
    if (Mutex::IsValidHandle(m_dbLock)) Mutex::Delete(m_dbLock);
}

// ---- set-up and storage

void MediaManager::Initialise(const char* dbFolder, SduHandler* handler, ResourcePtr icon,
                              ResourcePtr picture) {
    m_store.Initialise(dbFolder, nullptr);
    m_store.SetSduData(handler, icon, picture);
    m_registry.Initialise(&m_store);
    m_handler.Initialise(&m_registry);
    m_initialised = true;
}

void MediaManager::LoadDb() {
    // A load through the save-data handler fills the records on its worker: the database is
    // available once the handler has handed the finished load back.
    m_dbLoading = m_registry.Load() && !m_store.IsLoadComplete();
    m_dbAvailable = !m_dbLoading;
}

uint32_t MediaManager::GenerateDbId() {
    uint8_t address[8] = {};
    if (Network* network = Network::ms_pSingleton) network->GetEtherAddr(address);
    char text[23] = {};
    int length = 0;
    for (int i = 0; i < 6; ++i)
        length += std::snprintf(text + length, sizeof text - unsigned(length), "%02x", address[i]);
    std::snprintf(text + length, sizeof text - unsigned(length), "%u",
                  unsigned(kivKernelGetSystemTimeWide() & 0xFFFFFFFFu));
    return FwHashedString(text).GetHash();
}

bool MediaManager::SaveDb(bool synchronous) {
    if (m_dbId == 0) m_dbId = GenerateDbId();
    if (synchronous) m_store.SetSynchronousSave(true);
    const bool saved = m_registry.Save(FwHashedString::FromKey(m_dbId), false);
    m_store.SetSynchronousSave(false);
    return saved;
}

void MediaManager::ClearDb() {
    // Forgets unsaved changes too: a cancelled scan's partial registry is never saved.
    m_registry.ClearDb();
    ResetListsAndFilters();
    m_dbLoading = false;
    m_dbAvailable = false;
}

void MediaManager::Reset() {
    ResetListsAndFilters();
}

void MediaManager::ResetListsAndFilters() {
    m_refreshPending = false;
    m_typeCount = m_genreCount = m_seriesCount = m_publisherCount = kBusy;
    m_filterType = m_filterGenre = 0;
    m_filterSeries = -1;
    m_filterPublisher = nullptr;
    m_currentCount = 0;
}

bool MediaManager::LockWaiting() {
    // The engine's mutex refuses a second lock by its owner at once, which is what a waiting call
    // on the main thread meets while a task holds the lock on its behalf.
    return Mutex::IsValidHandle(m_dbLock) && Mutex::Lock(m_dbLock);
}

bool MediaManager::TryLock() const {
    return Mutex::IsValidHandle(m_dbLock) && Mutex::TryLock(m_dbLock);
}

void MediaManager::Unlock() const {
    Mutex::Unlock(m_dbLock);
}

void MediaManager::AcquireDb() {
    LockWaiting();
    m_dbAvailable = false;
}

void MediaManager::ReleaseDb() {
    m_dbAvailable = true;
    Unlock();
}

template <class T>
bool MediaManager::LockForTask(T* task) {
    if (!TaskManager::ms_pSingleton || !LockWaiting()) {
        // A task that was never issued goes back to task memory.
        TaskAllocator::Delete(task);
        return false;
    }
    // From here the task's completion tells when the records are available.
    m_dbLoading = false;
    m_dbAvailable = false;
    return true;
}

template <class T>
bool MediaManager::IssueLockedTask(T* task) {
    m_taskPending = TaskManager::ms_pSingleton->IssueTask(task, kTaskPriority);
    if (m_taskPending) return true;
    TaskAllocator::Delete(task);
    ReleaseDb();
    return false;
}

unsigned MediaManager::RequestCheckDb(Task<TaskDbCheck>::Observer* observer) {
    TaskDbCheck* task = TaskAllocator::New<TaskDbCheck>();
    if (!task || !LockForTask(task)) return 0;
    task->Initialise(&m_registry, FileManager::Current(), m_mediaFolder,
                     FwHashedString::FromKey(m_dbId));
    task->AttachObserver(this);
    if (observer) task->AttachObserver(observer);
    IssueLockedTask(task);
    return m_taskPending;
}

TaskDbUpdate* MediaManager::RequestUpdateDb(unsigned progressTotal,
                                            Task<TaskDbUpdate>::Observer* observer, bool clearFirst,
                                            bool clearUnreadAndRecentlyAdded) {
    TaskDbUpdate* task = TaskAllocator::New<TaskDbUpdate>();
    if (!task || !LockForTask(task)) return nullptr;
    if (clearFirst) m_registry.Clear();
    task->Initialise(&m_registry, FileManager::Current(), m_mediaFolder, m_store.GetPath(), m_pool);
    task->InitialiseProgress(progressTotal);
    task->SetClearUnreadAndRecentlyAdded(clearUnreadAndRecentlyAdded);
    task->SetReport(&m_report);
    task->AttachObserver(this);
    if (observer) task->AttachObserver(observer);
    return IssueLockedTask(task) ? task : nullptr;
}

void MediaManager::OnComplete(const TaskDbCheck& task) {
    const bool finished = task.GetState() == TaskDbCheck::kStateFinished;
    m_dbId = m_registry.GetDbId();
    m_dbAvailable = true;
    Unlock();
    const bool listPending = m_currentListPending;
    m_currentListPending = false;
    if (!finished) {
        ResetListsAndFilters();
    } else if (task.IsDbIdChanged()) {
        ResetListsAndFilters();
        DoRefresh();
    } else if (listPending) {
        RefreshCurrentFilter();
    }
    m_taskPending = 0;
}

void MediaManager::OnComplete(const TaskDbUpdate& task) {
    if (task.GetState() == TaskDbUpdate::kStateFinished) {
        SaveDb(false);
    } else {
        m_report.Reset();
    }
    m_taskPending = 0;
    m_dbAvailable = true;
    Unlock();
    m_currentListPending = false;  // the reset replaces the list
    ResetListsAndFilters();
    DoRefresh();
}

void MediaManager::Update() {
    if (m_dbLoading && m_store.IsLoadComplete()) {
        m_dbLoading = false;
        m_dbAvailable = true;
    }
    if (m_refreshPending && m_dbAvailable) DoRefresh();
}

void MediaManager::DoRefresh() {
    if (!TryLock()) return;
    UpdateTypeList();
    UpdateGenreList();
    m_refreshPending = false;
    Unlock();
}

void MediaManager::UpdateTypeList() {
    m_typeCount = int(m_handler.GetTypeList(m_typeList));
    // Record 0 (all types) stays first.
    if (m_typeCount >= 3)
        std::qsort(m_typeList + 1, unsigned(m_typeCount - 1), sizeof m_typeList[0],
                   &LocaliseAndCompareTypes);
}

void MediaManager::UpdateGenreList() {
    m_genreCount = int(m_handler.GetGenreList(m_genreList, m_filterType));
    if (m_genreCount >= 2)
        std::qsort(m_genreList, unsigned(m_genreCount), sizeof m_genreList[0],
                   &LocaliseAndCompareGenres);
}

// ---- filters and lists

void MediaManager::PushFilterType(MetadataInfo::TypeFlags type, bool apply) {
    m_filterType = type;
    if (!apply) return;
    UpdateFilterCounts();
    m_refreshPending = true;
}

void MediaManager::PushFilterGenre(MetadataInfo::GenreFlags genre, bool apply) {
    m_filterGenre = genre;
    if (apply) UpdateCurrentList();
}

void MediaManager::UpdateSeriesList() {
    m_seriesCount = int(m_handler.GetSeriesList(m_seriesList, m_filterType, m_filterGenre,
                                                m_filterPublisher, false));
}

void MediaManager::PushSeries(int index) {
    m_filterSeries = index;
    if (index < 0)
        UpdateSeriesList();
    else
        UpdateCurrentList();
}

void MediaManager::UpdatePublisherList() {
    m_publisherCount =
        int(m_handler.GetPublisherList(m_publisherList, m_filterType, m_filterGenre));
}

void MediaManager::PushPublisher(const char* name) {
    m_filterPublisher = name;
    UpdateCurrentList();
}

void MediaManager::UpdateFilterCounts() {
    unsigned genres = 0, series = 0, publishers = 0;
    m_currentCount = int(m_handler.GetFilterCounts(m_filterType, genres, series, publishers));
    m_genreCount = int(genres);
    m_seriesCount = int(series);
    m_publisherCount = int(publishers);
}

unsigned MediaManager::BuildCurrentList(unsigned short (&list)[kMaxListEntries]) const {
    char series[kSeriesTextSize + 1] = {};
    const char* seriesName = nullptr;
    if (m_filterSeries >= 0) {
        if (m_filterSeries >= m_seriesCount) {
            std::memset(list, 0, sizeof list);
            return 0;
        }
        DatabaseRecord first = m_handler.GetRecord(m_seriesList[m_filterSeries].recordIndex);
        std::memcpy(series, first.GetSeriesName(), kSeriesTextSize);
        seriesName = series;
    }
    return m_handler.GetList(list, m_filterType, m_filterGenre, m_filterPublisher, seriesName,
                             nullptr);
}

void MediaManager::UpdateCurrentList() {
    m_currentCount = int(BuildCurrentList(m_currentList));
}

void MediaManager::RefreshCurrentFilter() {
    if (!TryLock()) {
        m_currentListPending = true;
        return;
    }
    UpdateCurrentList();
    Unlock();
}

unsigned MediaManager::FetchCurrentList(unsigned short (&list)[kMaxListEntries]) const {
    return BuildCurrentList(list);
}

bool MediaManager::FindItemRecord(const MediaItem& item, unsigned& index) {
    const MetadataInfo& metadata = item.GetMetadata();
    const SeriesText series(metadata);
    const LanguageText language(metadata);
    DatabaseRecord record = m_handler.FindByCatalogueName(
        series.text, unsigned(metadata.m_seriesNumber), language.text, item.GetArchiveName());
    if (!record.GetEntry()) return false;
    index = m_registry.GetEntryIdx(record.GetEntry());
    return true;
}

void MediaManager::RemoveFromUnreadList(const MediaItem& item) {
    if (!LockWaiting()) return;
    unsigned index = 0;
    if (FindItemRecord(item, index)) m_handler.ClearEntryGenre(index, MetadataInfo::kGenreUnread);
    Unlock();
}

// ---- counts and list entries

int MediaManager::GetMaxNumItems() const {
    if (!TryLock()) return int(DatabaseStore::kMaxEntries);
    const int count = int(m_registry.GetNumEntries());
    Unlock();
    return count;
}

int MediaManager::GetTotalNumItems() const {
    if (!TryLock()) return kBusy;
    const int count = int(m_handler.GetNumValidEntries());
    Unlock();
    return count;
}

int MediaManager::GetNumItems() const {
    if (!TryLock()) return kBusy;
    unsigned short list[kMaxListEntries];
    const int count = int(BuildCurrentList(list));
    Unlock();
    return count;
}

int MediaManager::GetNumRecentItems() const {
    if (!TryLock()) return kBusy;
    unsigned short list[kMaxListEntries];
    const int count = int(m_handler.GetList(list, m_filterType, MetadataInfo::kGenreRecentlyAdded,
                                            nullptr, nullptr, nullptr));
    Unlock();
    return count;
}

int MediaManager::GetNumUnreadItems() const {
    if (!TryLock()) return kBusy;
    unsigned short list[kMaxListEntries];
    const int count = int(m_handler.GetList(list, m_filterType, MetadataInfo::kGenreUnread, nullptr,
                                            nullptr, nullptr));
    Unlock();
    return count;
}

const char* MediaManager::GetTypeTag(unsigned i) const {
    if (!TryLock()) return "";
    const unsigned flag = m_typeCount < 1 || i >= unsigned(m_typeCount)
                              ? unsigned(MetadataInfo::kTypePreviews)
                              : m_typeList[i].flag;
    Unlock();
    return MetadataInfo::GetTypeTagByFlag(flag);
}

const char* MediaManager::GetFirstTypeTag() const {
    if (!TryLock()) return "";
    const unsigned flag =
        m_typeCount > 1 ? m_typeList[1].flag : unsigned(MetadataInfo::kTypePreviews);
    Unlock();
    return MetadataInfo::GetTypeTagByFlag(flag);
}

const char* MediaManager::GetGenreTag(unsigned i) const {
    if (!TryLock()) return "";
    const unsigned flag = m_genreCount < 1 || i >= unsigned(m_genreCount)
                              ? unsigned(MetadataInfo::kGenreUnclassified)
                              : m_genreList[i].flag;
    Unlock();
    return MetadataInfo::GetGenreTagByFlag(flag);
}

const char* MediaManager::GetPublisherName(unsigned i) const {
    if (!TryLock()) return "";
    const char* name =
        m_publisherCount > 0 && i < unsigned(m_publisherCount) && m_publisherList[i].name
            ? m_publisherList[i].name
            : "";
    Unlock();
    return name;
}

int MediaManager::GetTypeCount(unsigned i) const {
    if (!TryLock()) return kBusy;
    const int count = m_typeCount > 0 && i < unsigned(m_typeCount) ? m_typeList[i].count : kBusy;
    Unlock();
    return count;
}

int MediaManager::GetGenreCount(unsigned i) const {
    if (!TryLock()) return kBusy;
    const int count = m_genreCount > 0 && i < unsigned(m_genreCount) ? m_genreList[i].count : kBusy;
    Unlock();
    return count;
}

int MediaManager::GetSeriesCount(unsigned i) const {
    if (!TryLock()) return kBusy;
    const int count =
        m_seriesCount > 0 && i < unsigned(m_seriesCount) ? m_seriesList[i].count : kBusy;
    Unlock();
    return count;
}

int MediaManager::GetPublisherCount(unsigned i) const {
    if (!TryLock()) return kBusy;
    const int count = m_publisherCount > 0 && i < unsigned(m_publisherCount)
                          ? int(m_publisherList[i].count)
                          : kBusy;
    Unlock();
    return count;
}

int MediaManager::GetNumGenres() {
    if (m_genreCount == kBusy && m_dbAvailable) UpdateGenreList();
    return m_genreCount;
}

int MediaManager::GetNumSeries() {
    if (m_seriesCount == kBusy && m_dbAvailable) UpdateSeriesList();
    return m_seriesCount;
}

int MediaManager::GetNumPublishers() {
    if (m_publisherCount == kBusy && m_dbAvailable) UpdatePublisherList();
    return m_publisherCount;
}

int MediaManager::GetNumTypes() const {
    if (!TryLock()) return kBusy;
    const int count = int(m_handler.GetNumTypes());
    Unlock();
    return count;
}

// ---- media items

bool MediaManager::InitialiseItemFromRecord(unsigned index, MediaItem& item,
                                            Memory::MemoryPool* pool, bool withFolder) {
    DatabaseRecord record = m_handler.GetRecord(index);
    if (!record.IsValid()) return false;
    char path[MediaItem::kPathSize];
    if (withFolder) {
        if (!JoinPath(path, sizeof path, m_mediaFolder, record.GetArchiveName())) return false;
    } else {
        std::snprintf(path, sizeof path, "%s", record.GetArchiveName());
    }
    item.Initialise(path, pool ? pool : m_pool);
    item.SetArchiveInfo(*record.GetArchiveInfo());
    return true;
}

bool MediaManager::GetMedia(unsigned listIndex, MediaItem& item, Memory::MemoryPool* pool) {
    if (!TryLock()) return false;
    bool found = false;
    if (listIndex < unsigned(m_currentCount)) {
        const unsigned index = m_currentList[listIndex];
        found = InitialiseItemFromRecord(index, item, pool, true);
        if (found) item.SetShowLanguage(m_handler.HasSameIssueInOtherLanguage(index));
    }
    Unlock();
    return found;
}

bool MediaManager::GetSeries(unsigned seriesIndex, MediaItem& item, Memory::MemoryPool* pool) {
    if (!TryLock()) return false;
    const bool found =
        m_seriesCount > 0 && seriesIndex < unsigned(m_seriesCount) &&
        InitialiseItemFromRecord(m_seriesList[seriesIndex].recordIndex, item, pool, true);
    Unlock();
    return found;
}

bool MediaManager::GetTagOrderTable(TagOrderTable* table) {
    if (!table || !TryLock()) return false;
    bool filled = false;
    for (int i = 0; i < m_currentCount; ++i) {
        DatabaseRecord record = m_handler.GetRecord(m_currentList[i]);
        if (!record.IsValid()) {
            filled = false;
            break;
        }
        filled = table->AddTag(unsigned(i), record.GetSeriesName()) || filled;
    }
    Unlock();
    return filled;
}

bool MediaManager::GetSeriesTagOrderTable(TagOrderTable* table) {
    if (!table || !TryLock()) return false;
    bool filled = false;
    for (int i = 0; i < m_seriesCount; ++i) {
        DatabaseRecord record = m_handler.GetRecord(m_seriesList[i].recordIndex);
        if (!record.IsValid()) {
            filled = false;
            break;
        }
        filled = table->AddTag(unsigned(i), record.GetSeriesName()) || filled;
    }
    Unlock();
    return filled;
}

bool MediaManager::FindMedia(MediaItem& item) {
    if (!LockWaiting()) return false;
    m_registry.Sort(true);
    const char* path = item.GetArchivePath();
    const char* slash = std::strrchr(path, '/');
    DatabaseRecord byFile(m_registry.FindByFileName(slash ? slash + 1 : path));
    const bool found = byFile.IsValid();
    char series[kSeriesTextSize + 1] = {};
    char language[sizeof(DatabaseEntry::language) + 1] = {};
    unsigned issue = 0;
    if (found) {
        std::memcpy(series, byFile.GetSeriesName(), kSeriesTextSize);
        std::memcpy(language, byFile.GetLanguage(), sizeof(DatabaseEntry::language));
        issue = byFile.GetIssueNum();
    }
    m_registry.Sort(false);
    if (found) {
        DatabaseRecord record = m_handler.FindByCatalogueName(series, issue, language);
        if (record.IsValid()) {
            item.SetArchiveInfo(*record.GetArchiveInfo());
            item.SetSeries(record.GetSeriesName(), record.GetIssueNum());
            item.SetLanguage(language);
            item.SetAgeRating(record.GetAgeRating());
        }
    }
    Unlock();
    return found;
}

bool MediaManager::HasNextIssue(const MediaItem& item, MediaItem& next, Memory::MemoryPool* pool) {
    if (!LockWaiting()) return false;
    const MetadataInfo& metadata = item.GetMetadata();
    char title[kSeriesTextSize] = {};
    String titleText(title, sizeof title);
    const auto* issue =
        static_cast<const int32_t*>(metadata.GetElementData(MetadataInfo::kElementSeriesNumber, 0));
    bool valid = false;
    if (metadata.GetElementLocalised(MetadataInfo::kElementSeries, titleText, 0, nullptr) &&
        issue) {
        const LanguageText language(metadata);
        DatabaseRecord record =
            m_handler.FindByCatalogueName(title, unsigned(*issue) + 1, language.text);
        valid = record.IsValid();
        if (valid) {
            // The caller puts the media folder in front itself.
            next.Initialise(record.GetArchiveName(), pool);
            next.SetArchiveInfo(*record.GetArchiveInfo());
            next.SetSeries(record.GetSeriesName(), record.GetIssueNum());
            char code[sizeof(DatabaseEntry::language) + 1] = {};
            std::memcpy(code, record.GetLanguage(), sizeof(DatabaseEntry::language));
            next.SetLanguage(code);
            next.SetAgeRating(record.GetAgeRating());
        }
    }
    Unlock();
    return valid;
}

int MediaManager::GetListIndex(const MediaItem& item) {
    if (!LockWaiting()) return -1;
    unsigned record = 0;
    int found = -1;
    if (FindItemRecord(item, record))
        for (int i = 0; i < m_currentCount && found < 0; ++i)
            if (m_currentList[i] == record) found = i;
    Unlock();
    return found;
}

bool MediaManager::DeleteDbEntry(unsigned recordIndex) {
    DatabaseRecord record = m_handler.GetRecord(recordIndex);
    if (!record.IsValid() || !DatabaseRecord::IsPlainFileName(record.GetArchiveName()))
        return false;
    char path[MediaItem::kPathSize];
    if (!JoinPath(path, sizeof path, m_mediaFolder, record.GetArchiveName())) return false;
    FileManager* files = FileManager::ms_pSingleton;
    if (!files || !files->Delete(path)) return false;
    m_handler.MarkEntryInvalid(recordIndex);
    return true;
}

bool MediaManager::DeleteMedia(unsigned listIndex) {
    if (!TryLock()) return false;
    if (listIndex >= unsigned(m_currentCount) || !DeleteDbEntry(m_currentList[listIndex])) {
        Unlock();
        return false;
    }
    SaveDb(false);
    UpdateCurrentList();
    unsigned genres = 0, series = 0, publishers = 0;
    m_handler.GetFilterCounts(m_filterType, genres, series, publishers);
    m_genreCount = int(genres);
    m_seriesCount = int(series);
    m_publisherCount = int(publishers);
    m_typeCount = int(m_handler.GetNumTypes());
    m_refreshPending = true;
    Unlock();
    return true;
}

bool MediaManager::DeleteSeries(unsigned seriesIndex) {
    if (!TryLock()) return false;
    if (m_seriesCount <= 0 || seriesIndex >= unsigned(m_seriesCount)) {
        Unlock();
        return false;
    }
    DatabaseRecord first = m_handler.GetRecord(m_seriesList[seriesIndex].recordIndex);
    if (!first.IsValid()) {
        Unlock();
        return false;
    }
    char series[kSeriesTextSize + 1] = {};
    std::memcpy(series, first.GetSeriesName(), kSeriesTextSize);
    unsigned short list[kMaxListEntries];
    const unsigned count =
        m_handler.GetList(list, m_filterType, m_filterGenre, m_filterPublisher, series, nullptr);
    for (unsigned i = 0; i < count; ++i) DeleteDbEntry(list[i]);
    SaveDb(false);
    unsigned genres = 0, seriesCount = 0, publishers = 0;
    m_currentCount = int(m_handler.GetFilterCounts(m_filterType, genres, seriesCount, publishers));
    m_genreCount = int(genres);
    m_publisherCount = int(publishers);
    UpdateSeriesList();
    if (m_filterPublisher) UpdatePublisherList();
    m_refreshPending = true;
    Unlock();
    return true;
}

// ---- reading status

bool MediaManager::GetLastPositionInfo(const MediaItem& item, const char*& launchData,
                                       MediaPosition& position) {
    unsigned index = 0;
    DatabaseEntry::Position stored;
    if (!FindItemRecord(item, index) || !m_handler.GetLastPositionInfo(index, stored)) return false;
    const MetadataInfo& metadata = item.GetMetadata();
    if (launchData) {
        const uint32_t id = metadata.GetLaunchDataId(launchData);
        // An unknown launch text matches no stored position, not even another unknown one.
        if (id == MetadataInfo::kLaunchDataNone || id != stored.launchDataId) return false;
    } else {
        launchData = metadata.GetLaunchDataFromId(stored.launchDataId);
        if (!launchData) return false;
    }
    std::memcpy(&position, &stored.position, sizeof position);
    return true;
}

void MediaManager::SetLastPositionInfo(MediaItem& item, const char* launchData,
                                       const MediaPosition& position) {
    unsigned index = 0;
    if (!launchData || !FindItemRecord(item, index)) return;
    DatabaseEntry::Position stored;
    std::memset(&stored, 0, sizeof stored);
    DateTime now;
    now.Set();
    stored.time = uint64_t(now.GetPosixTime());
    stored.launchDataId = item.GetMetadata().GetLaunchDataId(launchData);
    std::memcpy(&stored.position, &position, sizeof position);
    m_handler.SetLastPositionInfo(index, stored);
}

void MediaManager::ClearLastPositionInfo(MediaItem& item) {
    unsigned index = 0;
    if (FindItemRecord(item, index)) m_handler.ClearLastPositionInfo(index);
}

bool MediaManager::HasLastReadMedia() {
    if (!TryLock()) return false;
    unsigned index = 0;
    const bool found = m_handler.GetLastReadEntryIdx(index);
    Unlock();
    return found;
}

bool MediaManager::GetLastReadMedia(MediaItem& item, Memory::MemoryPool* pool) {
    if (!TryLock()) return false;
    unsigned index = 0;
    const bool found =
        m_handler.GetLastReadEntryIdx(index) && InitialiseItemFromRecord(index, item, pool, true);
    if (found) item.SetShowLanguage(false);
    Unlock();
    return found;
}

void MediaManager::ClearLastReadMedia() {
    if (!TryLock()) return;
    m_handler.ClearLastRead();
    Unlock();
}

int MediaManager::LocaliseAndCompareTypes(const void* a, const void* b) {
    return CompareLocalisedTags(
        MetadataInfo::GetTypeTagByFlag(static_cast<const DatabaseHandler::ListRecord*>(a)->flag),
        MetadataInfo::GetTypeTagByFlag(static_cast<const DatabaseHandler::ListRecord*>(b)->flag));
}

int MediaManager::LocaliseAndCompareGenres(const void* a, const void* b) {
    return CompareLocalisedTags(
        MetadataInfo::GetGenreTagByFlag(static_cast<const DatabaseHandler::ListRecord*>(a)->flag),
        MetadataInfo::GetGenreTagByFlag(static_cast<const DatabaseHandler::ListRecord*>(b)->flag));
}
