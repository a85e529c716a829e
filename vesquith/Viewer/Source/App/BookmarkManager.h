// The reader's bookmarks: up to 200 reading positions grouped by comic, kept in one block that
// is stored as "BKMKDATA.DAT" through save data.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "App/SduHandler.h"
#include "Comic/MediaPosition.h"
#include "Fp/FwSingleton.h"
#include "Os/DateTime.h"
#include "Resources/Resource.h"

class Reader;
class SaveDataSerialiser;

// One bookmark as it is stored (little-endian, 768 bytes).
struct Bookmark {
    static constexpr unsigned kPathSize = 600;
    static constexpr unsigned kArchiveNameSize = 80;

    Bookmark() { Clear(); }
    void Clear();
    void Init(const char* path, const char* archiveName, int32_t format, uint32_t ageRating,
              uint32_t launchDataId, const MediaPosition& position, bool isCover,
              uint32_t firstPage, uint32_t pageCount);
    bool IsValid() const { return archiveName[0] != '\0'; }
    void GetSpreadPageNumbers(bool& cover, uint32_t& first, uint32_t& count) const;

    char path[kPathSize];
    char archiveName[kArchiveNameSize];
    int32_t format;
    uint32_t mediaKey;
    uint32_t ageRating;
    DateTime created;
    uint32_t launchDataId;
    MediaPosition position;
    uint8_t isCover;
    uint8_t padding[3];
    uint32_t firstPage;
    uint32_t pageCount;
};
static_assert(sizeof(Bookmark) == 768, "Bookmark is stored");
static_assert(offsetof(Bookmark, format) == 680 && offsetof(Bookmark, mediaKey) == 684 &&
                  offsetof(Bookmark, ageRating) == 688 && offsetof(Bookmark, created) == 692 &&
                  offsetof(Bookmark, launchDataId) == 704 && offsetof(Bookmark, position) == 708 &&
                  offsetof(Bookmark, isCover) == 756 && offsetof(Bookmark, firstPage) == 760 &&
                  offsetof(Bookmark, pageCount) == 764,
              "Bookmark is stored");

class BookmarkManager : public FwSingleton<BookmarkManager> {
public:
    static constexpr int kMaxBookmarks = 200;
    static constexpr const char* kUserId = "BKMK";
    static constexpr const char* kFileName = "BKMKDATA.DAT";
    static constexpr char kHeader[4] = {'B', 'K', 'M', 'K'};
    static constexpr float kVersion = 0.7f;

    // "BKMKDATA.DAT" as it is stored.
    struct Data {
        char header[4];
        float version;
        Bookmark records[kMaxBookmarks];
        int32_t count;
        int32_t lastMedia;
        int32_t lastBookmark;
        Bookmark lastViewed;
    };
    static constexpr unsigned kDataSize = 154388;
    static_assert(sizeof(Data) == kDataSize, "the bookmark data is stored");
    static_assert(offsetof(Data, count) == 153608 && offsetof(Data, lastViewed) == 153620,
                  "the bookmark data is stored");

    using LoadCallback = void (*)(int count, void* user);

    BookmarkManager();
    ~BookmarkManager();

    void SetSduData(SduHandler* handler, ResourcePtr icon, ResourcePtr picture);
    void SetSduData(SaveDataSerialiser* serialiser);
    bool Load();
    bool IsLoadComplete() const;
    bool IsLoading() const;
    bool Save(bool synchronous);
    bool IsSaveComplete() const;
    void RegisterLoadCb(LoadCallback callback, void* user);
    // Main thread, once per frame: tells the load callbacks of a load that has ended.
    void Update();

    // The reader keeps its media item to itself, so the caller passes the item's archive
    // format and age rating.
    int AddBookmarkToListForCurrentState(const char* path, const char* archiveName,
                                         uint32_t launchDataId, const Reader* reader,
                                         int32_t format, uint32_t ageRating, int mediaIndex,
                                         int bookmarkIndex);
    bool CreateBookmarkForCurrentState(Bookmark& bookmark, const char* path,
                                       const char* archiveName, uint32_t launchDataId,
                                       const Reader* reader, int32_t format, uint32_t ageRating);
    int Add(const Bookmark& bookmark);
    Bookmark* GetBookmark(int mediaIndex, int bookmarkIndex);
    Bookmark* GetOrderedBookmark(int mediaIndex, int bookmarkIndex);
    int Overwrite(int mediaIndex, int bookmarkIndex, const Bookmark& bookmark);
    bool RemoveBookmark(int recordIndex);
    bool RemoveBookmark(int mediaIndex, int bookmarkIndex);
    int TrawlBookmarks(int mediaIndex) const;
    int GetNumBookmarksForMediaItem(int mediaIndex) const;
    bool BookmarkExistsForMediaItem(uint32_t mediaKey, int* mediaIndex = nullptr) const;
    int GetLastAccessed(int* bookmarkIndex = nullptr) const;
    void SetLastAccessed(int mediaIndex, int bookmarkIndex);
    bool HasLastViewed(const char* mediaFolder) const;
    void Clear();

    // The save-data worker reads a load straight into the block: until it has handed the load
    // back the block holds no bookmarks to count.
    int GetCount() const { return m_data && !IsLoading() ? m_data->count : 0; }
    bool IsSortByPosition() const { return m_sortByPosition; }
    void SetSortByPosition(bool sort) { m_sortByPosition = sort; }
    const Data* GetData() const { return m_data; }

    static int SortByPosition(const Bookmark* a, const Bookmark* b);
    static void LoadCb(int size, intptr_t manager);
    static void OnSerialiseCb(char* data, unsigned size, bool loaded, void* manager);

private:
    void ResetHeader();
    // Makes a loaded block safe to use: a bad header or count empties it, every text ends in
    // a NUL, and bookmarks of archive names that are not one plain file name go.
    void Validate(bool loaded);

    std::vector<std::pair<LoadCallback, void*>> m_loadCallbacks;
    SaveDataSerialiser* m_serialiser = nullptr;
    SduHandler* m_sduHandler = nullptr;
    ResourcePtr m_icon;
    ResourcePtr m_picture;
    ISduClient m_loadClient;
    ISduClient m_saveClient;
    unsigned m_dataSize = kDataSize;
    bool m_sortByPosition = false;
    Data* m_data = nullptr;
    bool m_ownsData = false;
    bool m_loadRequested = false;
    std::atomic<bool> m_loadEnded{false};
    std::atomic<bool> m_callbacksPending{false};
};
