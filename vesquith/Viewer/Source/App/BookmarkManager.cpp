// The bookmark list: grouped insertion, lookups by group, ordering by position, and the
// bookmark file's load, checks and save.
#include "App/BookmarkManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "App/LanguageHandler.h"
#include "App/LocaleManager.h"
#include "App/SaveDataSerialiser.h"
#include "Comic/Reader.h"
#include "Fp/FwCrc.h"
#include "Fp/FwMem.h"
#include "Fp/String.h"
#include "Fs/FileManager.h"
#include "SaveData/SaveDataMgr.h"

namespace {

// Keeps bookmarks in one fixed block whose record order carries the grouping: a run of equal
// mediaKey values is one group, numbered from 0. Callers address a bookmark by group and slot, and
// TrawlBookmarks finds the group's first record by walking the runs, so group numbers shift as
// groups come and go. The block is loaded through the save-data handler or through the serialiser,
// which wins when both are set. Either route ends in a callback that runs Validate and raises two
// atomic flags; Update later passes the result to the registered listeners. A SetSduData overload
// has to run before Load or Save can reach storage.
void CopyCut(char* out, const char* in, unsigned size) {
    if (!in) in = "";
    // One byte is kept back for the NUL, so a 600-byte field takes at most 599 bytes of text. The
    // size must be at least 1, because size - 1 would wrap at 0.
    const size_t length = strnlen(in, size - 1);
    std::memcpy(out, in, length);
    out[length] = '\0';
}

// Without a locale manager the key itself becomes the text, so the caller's buffer is filled
// either way.
void LookupInto(const char* key, char* out, unsigned size) {
    String text(out, size);
    if (LocaleManager* locales = LocaleManager::ms_pSingleton)
        locales->Lookup(FwHashedString(key), text, nullptr, kLanguageNone);
    else
        text.SetTo(key);
}

// One file name inside the media folder: no folder part, no device prefix, not "." or "..".
bool IsPlainFileName(const char* name) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\:") == nullptr;
}

}  // namespace

// Empties the texts through their first byte alone: older bytes stay behind the NUL, and the
// creation time is left as it was. The empty archive name is what makes IsValid return false.
void Bookmark::Clear() {
    path[0] = '\0';
    archiveName[0] = '\0';
    format = -1;
    mediaKey = 0;
    ageRating = 0;
    launchDataId = 0;
    std::memset(&position, 0, sizeof position);
    isCover = 0;
    firstPage = 0;
    pageCount = 0;
}

void Bookmark::Init(const char* newPath, const char* newArchiveName, int32_t newFormat,
                    uint32_t newAgeRating, uint32_t newLaunchDataId,
                    const MediaPosition& newPosition, bool cover, uint32_t first, uint32_t count) {
    CopyCut(path, newPath, kPathSize);
    CopyCut(archiveName, newArchiveName, kArchiveNameSize);
    format = newFormat;
    // Hashed from the stored path, after any cut to 599 bytes, so two bookmarks with the same
    // stored path share a key and belong to one group.
    mediaKey = FwHashedString(path).GetHash();
    ageRating = newAgeRating;
    launchDataId = newLaunchDataId;
    std::memcpy(&position, &newPosition, sizeof position);
    isCover = cover ? 1 : 0;
    firstPage = first;
    pageCount = count;
    created.Set();
}

void Bookmark::GetSpreadPageNumbers(bool& cover, uint32_t& first, uint32_t& count) const {
    cover = isCover != 0;
    first = firstPage;
    count = pageCount;
}

BookmarkManager::BookmarkManager() {
    m_loadCallbacks.reserve(4);
}

BookmarkManager::~BookmarkManager() {
    if (m_data) {
        // The count may come from a loaded block, so the loop is bounded by the array size as
        // well.
        for (int i = 0; i < m_data->count && i < kMaxBookmarks; ++i) m_data->records[i].Clear();
        // A block taken over from the serialiser is not ours to free; only the one allocated in
        // SetSduData is.
        if (m_ownsData) FwMem::CallFreeCallback(m_data);
    }
    m_data = nullptr;
    m_icon = ResourcePtr();
    m_picture = ResourcePtr();
}

// Makes the list empty by setting the count to 0. The records and the last viewed entry keep their
// bytes, so a caller that wants those gone has to clear them itself.
void BookmarkManager::ResetHeader() {
    if (!m_data) return;
    std::memcpy(m_data->header, kHeader, sizeof kHeader);
    m_data->version = kVersion;
    m_data->count = 0;
    m_data->lastMedia = 0;
    m_data->lastBookmark = 0;
}

void BookmarkManager::SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture) {
    m_sduHandler = handler;
    m_icon = icon;
    m_picture = picture;
    // An existing block is reused and only emptied, so a second call does not allocate again.
    if (!m_data) {
        void* block = FwMem::CallAllocCallback(kDataSize, 16, __FILE__, __LINE__);
        if (!block) return;
        m_data = new (block) Data;
        m_ownsData = true;
    }
    m_data->lastViewed.Clear();
    for (Bookmark& record : m_data->records) record.Clear();
    ResetHeader();
    // Runs after the allocation because both clients store the address of the block. The load
    // client also carries this manager as its callback argument, which LoadCb casts back; the save
    // client has no callback and is polled through its done flag.
    auto fill = [this](ISduClient& client, ISduClient::Callback callback) {
        client.userId = kUserId;
        client.fileName = kFileName;
        client.buffer = m_data;
        client.size = kDataSize;
        client.flags = 0;
        client.callback = callback;
        client.argument = callback ? reinterpret_cast<intptr_t>(this) : 0;
        client.ResetResult();
    };
    fill(m_loadClient, LoadCb);
    fill(m_saveClient, nullptr);
}

// The serialiser is adopted only if it accepts the registration. From then on Load, Save and the
// completion queries use it in preference to the handler.
void BookmarkManager::SetSduData(SaveDataSerialiser* serialiser) {
    if (serialiser && serialiser->RegisterDataType(kUserId, kDataSize, OnSerialiseCb, this))
        m_serialiser = serialiser;
}

// Starts a load and returns true even when neither route is set, so the result says nothing about
// success. Callers poll IsLoadComplete or register a callback.
bool BookmarkManager::Load() {
    // Cleared before the request goes out; a callback that ran first would otherwise have its end
    // mark wiped.
    m_loadEnded = false;
    m_loadRequested = true;
    if (m_serialiser)
        m_serialiser->Load();
    else if (m_sduHandler)
        m_sduHandler->Load(&m_loadClient);
    return true;
}

// Stays false until Update has taken the pending mark, so completion is not reported while the
// listeners' turn is still outstanding. Before the first load it is false too.
bool BookmarkManager::IsLoadComplete() const {
    if (m_callbacksPending) return false;
    if (m_serialiser) return m_serialiser->IsLoadComplete() && m_loadEnded;
    return m_loadClient.done && m_loadEnded;
}

bool BookmarkManager::IsLoading() const {
    // The load's callback ends it (a release of the block it filled); a load the worker gave
    // up without one ends with the request.
    if (!m_loadRequested || m_loadEnded) return false;
    return m_serialiser ? !m_serialiser->IsLoadComplete() : !m_loadClient.done;
}

// With a serialiser the result is true as soon as the request is passed on. With the handler,
// false means that nothing was started: no block, a handler that already has a client, or save
// data that is not ready.
bool BookmarkManager::Save(bool synchronous) {
    if (m_serialiser) {
        m_serialiser->Save(synchronous);
        return true;
    }
    if (!m_sduHandler || !m_data || m_sduHandler->HasClient()) return false;
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!saveData || !saveData->IsReady()) return false;
    char title[128], subtitle[128], detail[512];
    LookupInto("bookmark_sd_title", title, sizeof title);
    LookupInto("bookmark_sd_sdtitle", subtitle, sizeof subtitle);
    LookupInto("bookmark_sd_detail", detail, sizeof detail);
    saveData->SetSysFile(SaveDataMgr::kIcon0, m_icon);
    if (m_picture) saveData->SetSysFile(SaveDataMgr::kPic1, m_picture);
    saveData->SetSysFileParamInfo(title, subtitle, detail, 1);
    // Reset before the request is handed over, so that IsSaveComplete does not report the previous
    // save as this one.
    m_saveClient.done = false;
    return m_sduHandler->Save(&m_saveClient, synchronous);
}

bool BookmarkManager::IsSaveComplete() const {
    if (m_serialiser) return m_serialiser->IsSaveComplete();
    return m_saveClient.done;
}

void BookmarkManager::RegisterLoadCb(LoadCallback callback, void* user) {
    m_loadCallbacks.emplace_back(callback, user);
}

void BookmarkManager::Update() {
    // The exchange reads and clears the mark in one step, so one finished load is announced once,
    // and a load that ends during the loop sets the mark again for a later call.
    if (!m_callbacksPending.exchange(false)) return;
    const int count = GetCount();
    // Every listener gets the count read before the loop. A callback must not call RegisterLoadCb,
    // since growing the vector would invalidate this iteration.
    for (const auto& [callback, user] : m_loadCallbacks)
        if (callback) callback(count, user);
}

void BookmarkManager::Validate(bool loaded) {
    if (!m_data) return;
    // The count is checked before any record is touched, because it bounds the loop below and the
    // memmove in RemoveBookmark. A failed load takes the same way out and leaves an empty list.
    if (!loaded || std::memcmp(m_data->header, kHeader, sizeof kHeader) != 0 ||
        m_data->version != kVersion || m_data->count < 0 || m_data->count > kMaxBookmarks) {
        ResetHeader();
        return;
    }
    // Forces a NUL into the last byte of each text, so that the string functions used afterwards
    // stop inside the field.
    auto terminate = [](Bookmark& record) {
        record.path[Bookmark::kPathSize - 1] = '\0';
        record.archiveName[Bookmark::kArchiveNameSize - 1] = '\0';
    };
    terminate(m_data->lastViewed);
    if (!IsPlainFileName(m_data->lastViewed.archiveName)) m_data->lastViewed.Clear();
    // Runs from the end because RemoveBookmark moves later records down. With records 0 to 4 and
    // number 2 removed, old 3 and 4 have been checked already, and the loop goes on with 1.
    for (int i = m_data->count - 1; i >= 0; --i) {
        Bookmark& record = m_data->records[i];
        terminate(record);
        if (!IsPlainFileName(record.archiveName)) {
            record.Clear();
            RemoveBookmark(i);
        }
    }
    // The indices of the last access must address a bookmark that is still there.
    if (!GetBookmark(m_data->lastMedia, 0)) {
        m_data->lastMedia = 0;
        m_data->lastBookmark = 0;
    }
}

void BookmarkManager::LoadCb(int size, intptr_t manager) {
    auto* self = reinterpret_cast<BookmarkManager*>(manager);
    // Only a full block of 154388 bytes counts as loaded; any other size makes Validate empty the
    // list.
    self->Validate(size == int(kDataSize));
    self->m_callbacksPending = true;
    // Set after Validate, so a thread that reads true here also sees the checked block.
    self->m_loadEnded = true;
}

void BookmarkManager::OnSerialiseCb(char* data, unsigned size, bool loaded, void* manager) {
    auto* self = static_cast<BookmarkManager*>(manager);
    // The serialiser's buffer replaces our own block only if it is large enough to be read as
    // Data. Otherwise the present block stays and is the one validated.
    if (data && size >= kDataSize) {
        // The owned block is freed before its pointer is overwritten. Pointers obtained earlier
        // from GetBookmark or GetData are dangling after this.
        if (self->m_ownsData) FwMem::CallFreeCallback(self->m_data);
        self->m_data = reinterpret_cast<Data*>(data);
        self->m_ownsData = false;
    }
    self->Validate(loaded);
    self->m_callbacksPending = true;
    self->m_loadEnded = true;
}

// Fills the bookmark only if the reader can give a position; on false the caller's bookmark is
// unchanged.
bool BookmarkManager::CreateBookmarkForCurrentState(Bookmark& bookmark, const char* path,
                                                    const char* archiveName, uint32_t launchDataId,
                                                    const Reader* reader, int32_t format,
                                                    uint32_t ageRating) {
    if (!reader) return false;
    MediaPosition position;
    std::memset(&position, 0, sizeof position);
    if (!reader->GetCurrentPosition(position)) return false;
    bool cover = false;
    unsigned first = 0, count = 0;
    reader->GetCurrentPositionPageInfo(cover, first, count);
    bookmark.Init(path, archiveName, format, ageRating, launchDataId, position, cover, first,
                  count);
    return true;
}

int BookmarkManager::AddBookmarkToListForCurrentState(const char* path, const char* archiveName,
                                                      uint32_t launchDataId, const Reader* reader,
                                                      int32_t format, uint32_t ageRating,
                                                      int mediaIndex, int bookmarkIndex) {
    Bookmark local;
    if (!CreateBookmarkForCurrentState(local, path, archiveName, launchDataId, reader, format,
                                       ageRating))
        return -1;
    // Both indices at -1 ask for a new record; anything else replaces an existing one, and a pair
    // that addresses none returns -1.
    if (mediaIndex == -1 && bookmarkIndex == -1) return Add(local);
    Bookmark* target = GetBookmark(mediaIndex, bookmarkIndex);
    if (!target) return -1;
    *target = local;
    SetLastAccessed(mediaIndex, bookmarkIndex);
    return mediaIndex;
}

// Inserts in front of the first record whose path is not smaller, ignoring case. This keeps groups
// in path order and puts the newest bookmark of a path in slot 0. Returns the group number, or -1
// when the list is full or there is no block.
int BookmarkManager::Add(const Bookmark& bookmark) {
    if (!m_data || m_data->count >= kMaxBookmarks) return -1;
    Bookmark* records = m_data->records;
    int group = -1;
    for (int i = 0; i < m_data->count; ++i) {
        // The number goes up at each change of key. For paths A, A, C the new path B stops at
        // record 2, where the number is 1; B is stored there as group 1 and C becomes group 2.
        if (i == 0 || records[i].mediaKey != records[i - 1].mediaKey) ++group;
        if (Utf8StrNCaseCmp(records[i].path, bookmark.path, -1) >= 0) {
            // Moves the tail up by one record. The check for a full list above guarantees the free
            // slot at the end.
            std::memmove(&records[i + 1], &records[i], sizeof(Bookmark) * (m_data->count - i));
            records[i] = bookmark;
            ++m_data->count;
            // A new group in front of group `group` takes its number; so does the same path.
            m_data->lastMedia = group;
            m_data->lastBookmark = 0;
            return group;
        }
    }
    records[m_data->count++] = bookmark;
    // The new path sorts after all the others, so it opens a group at the end; in an empty list
    // the number is -1 + 1 = 0.
    m_data->lastMedia = group + 1;
    m_data->lastBookmark = 0;
    return group + 1;
}

// Has two uses: a group number gives the index of the group's first record, or -1 if there is no
// such group, while -1 gives the number of groups. With keys 7, 7, 9, argument 1 returns 2,
// argument 2 returns -1 and argument -1 returns 2.
int BookmarkManager::TrawlBookmarks(int mediaIndex) const {
    if (!m_data) return mediaIndex == -1 ? 0 : -1;
    int group = -1;
    for (int i = 0; i < m_data->count; ++i) {
        if (i == 0 || m_data->records[i].mediaKey != m_data->records[i - 1].mediaKey) {
            ++group;
            if (group == mediaIndex) return i;
        }
    }
    return mediaIndex == -1 ? group + 1 : -1;
}

int BookmarkManager::GetNumBookmarksForMediaItem(int mediaIndex) const {
    // Turned away here because TrawlBookmarks would answer -1 with a count of groups, not a record
    // index.
    if (mediaIndex < 0) return 0;
    const int first = TrawlBookmarks(mediaIndex);
    if (first < 0) return 0;
    int last = first + 1;
    while (last < m_data->count &&
           m_data->records[last].mediaKey == m_data->records[first].mediaKey)
        ++last;
    return last - first;
}

// The meaning of the slot depends on the sort setting: storage order, or rank by reading position.
// The pointer leads into the block, so an insertion or removal can leave it on a different
// bookmark.
Bookmark* BookmarkManager::GetBookmark(int mediaIndex, int bookmarkIndex) {
    if (!m_data || mediaIndex < 0 || bookmarkIndex < 0) return nullptr;
    if (m_sortByPosition) return GetOrderedBookmark(mediaIndex, bookmarkIndex);
    const int first = TrawlBookmarks(mediaIndex);
    if (first < 0) return nullptr;
    const int index = first + bookmarkIndex;
    // A slot past the end of its group would land in the next comic's records, so the key is
    // compared as well as the count.
    if (index >= m_data->count ||
        m_data->records[index].mediaKey != m_data->records[first].mediaKey)
        return nullptr;
    return &m_data->records[index];
}

// Orders by spread, then by animation step within the same spread. Spread 4 step 2 against spread
// 4 step 0 gives 2, so the second comes first.
int BookmarkManager::SortByPosition(const Bookmark* a, const Bookmark* b) {
    const int spread = int(a->position.spreadIndex - b->position.spreadIndex);
    if (spread != 0) return spread;
    return int(uint32_t(a->position.animIndex) - uint32_t(b->position.animIndex));
}

Bookmark* BookmarkManager::GetOrderedBookmark(int mediaIndex, int bookmarkIndex) {
    if (!m_data || bookmarkIndex < 0) return nullptr;
    const int first = TrawlBookmarks(mediaIndex);
    if (mediaIndex < 0 || first < 0) return nullptr;
    // Only pointers are sorted; the records stay in place, so the stored order and the group
    // numbers do not change.
    Bookmark* group[kMaxBookmarks];
    int collected = 0;
    for (int i = first; i < m_data->count && collected < kMaxBookmarks &&
                        m_data->records[i].mediaKey == m_data->records[first].mediaKey;
         ++i)
        group[collected++] = &m_data->records[i];
    if (bookmarkIndex >= collected) return nullptr;
    // Stable, so bookmarks at the same position keep their stored order.
    std::stable_sort(group, group + collected,
                     [](const Bookmark* a, const Bookmark* b) { return SortByPosition(a, b) < 0; });
    return group[bookmarkIndex];
}

int BookmarkManager::Overwrite(int mediaIndex, int bookmarkIndex, const Bookmark& bookmark) {
    Bookmark* target = GetBookmark(mediaIndex, bookmarkIndex);
    if (!target) return -1;
    *target = bookmark;
    SetLastAccessed(mediaIndex, bookmarkIndex);
    return mediaIndex;
}

// Takes an index into the whole array, not a group number; the overload with two arguments
// translates to it.
bool BookmarkManager::RemoveBookmark(int recordIndex) {
    if (!m_data || recordIndex < 0 || recordIndex >= m_data->count) return false;
    Bookmark* records = m_data->records;
    // Closes the gap: with 5 records and index 3, one record moves down. For the last record the
    // size is 0 and nothing moves.
    std::memmove(&records[recordIndex], &records[recordIndex + 1],
                 sizeof(Bookmark) * (m_data->count - recordIndex - 1));
    // The old last slot still holds a copy after the move and is cleared while the count still
    // includes it.
    records[m_data->count - 1].Clear();
    --m_data->count;
    return true;
}

bool BookmarkManager::RemoveBookmark(int mediaIndex, int bookmarkIndex) {
    if (mediaIndex < 0 || bookmarkIndex < 0) return false;
    const int first = TrawlBookmarks(mediaIndex);
    if (first < 0) return false;
    const int inGroup = GetNumBookmarksForMediaItem(mediaIndex);
    if (bookmarkIndex >= inGroup) return false;
    // Removing the group's last slot leaves no bookmark at that index, so the last access goes
    // back to 0, 0. After removing an earlier slot, the next record of the group has moved into
    // the index.
    if (inGroup == 1 || bookmarkIndex == inGroup - 1) SetLastAccessed(0, 0);
    return RemoveBookmark(first + bookmarkIndex);
}

// Finds the group for a key and reports its number; the output is written only when the result is
// true.
bool BookmarkManager::BookmarkExistsForMediaItem(uint32_t mediaKey, int* mediaIndex) const {
    if (!m_data) return false;
    int group = -1;
    for (int i = 0; i < m_data->count; ++i) {
        if (i == 0 || m_data->records[i].mediaKey != m_data->records[i - 1].mediaKey) ++group;
        if (m_data->records[i].mediaKey == mediaKey) {
            if (mediaIndex) *mediaIndex = group;
            return true;
        }
    }
    return false;
}

// Returns -1 only without a block. An empty list gives 0, so the result does not prove that a
// bookmark exists.
int BookmarkManager::GetLastAccessed(int* bookmarkIndex) const {
    if (!m_data) return -1;
    if (bookmarkIndex) *bookmarkIndex = m_data->lastBookmark;
    return m_data->lastMedia;
}

void BookmarkManager::SetLastAccessed(int mediaIndex, int bookmarkIndex) {
    if (!m_data) return;
    m_data->lastMedia = mediaIndex;
    m_data->lastBookmark = bookmarkIndex;
}

bool BookmarkManager::HasLastViewed(const char* mediaFolder) const {
    if (!m_data || !m_data->lastViewed.IsValid() || !mediaFolder) return false;
    FileManager* files = FileManager::ms_pSingleton;
    if (!files) return false;
    // The two extra bytes are for the slash and the NUL.
    char path[Bookmark::kPathSize + Bookmark::kArchiveNameSize + 2];
    std::snprintf(path, sizeof path, "%s/%s", mediaFolder, m_data->lastViewed.archiveName);
    return files->FileExists(path);
}

// The last viewed entry survives this, since only the header, the count and the last access are
// reset.
void BookmarkManager::Clear() {
    ResetHeader();
}
