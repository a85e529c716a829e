// What the bookmark screens ask of the application: the bookmark store, its records, and the
// source of the bookmarked comics' covers and page previews.
#pragma once

#include <cstdint>
#include <cstring>

#include "Fp/FwSingleton.h"
#include "Frontend/FrontendManager.h"
#include "Textures/Texture.h"
#include "Ui/GadgetViews.h"

struct BookmarkDateTime {
    uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The date as text in the order the option "options_format" of set 3 chooses (non-zero: month
// first), at most size - 1 characters.
void FormatBookmarkDate(const BookmarkDateTime& date, char* out, unsigned size);

// One stored bookmark as save data holds it: the texts are fixed fields that need not end in a
// zero byte, so they are read through the bounded getters.
struct FrontendBookmark {
    static constexpr unsigned kTextSize = 64;

    char title[kTextSize] = {};
    char archive[kTextSize] = {};
    BookmarkDateTime date;
    uint32_t launchDataId = 0;  // the word stored after the date
    FrontendReader::Position position;
    bool isCover = false;
    int firstPage = 1;
    int pageCount = 1;

    // Copies a field into `out` (at most size - 1 bytes, terminated), stopping at the field's end.
    static void CopyField(const char (&field)[kTextSize], char* out, unsigned size) {
        if (!size) return;
        unsigned n = 0;
        while (n < kTextSize && n + 1 < size && field[n]) ++n;
        std::memcpy(out, field, n);
        out[n] = 0;
    }
    void GetSpreadPageNumbers(bool* cover, int* first, int* count) const {
        if (cover) *cover = isCover;
        if (first) *first = firstPage;
        if (count) *count = pageCount;
    }
    void Clear() { *this = FrontendBookmark(); }
};

// The bookmark store: up to 200 bookmarks, grouped by comic.
class FrontendBookmarks : public FwSingleton<FrontendBookmarks> {
public:
    using LoadCallback = void (*)(unsigned count, void* user);

    virtual ~FrontendBookmarks() = default;
    // With -1 the number of groups; else the index of the first bookmark of group n (-1 absent).
    virtual int TrawlBookmarks(int n) const = 0;
    virtual int GetNumBookmarksForMediaItem(int group) const = 0;
    virtual FrontendBookmark* GetBookmark(int group, int index) = 0;
    virtual bool RemoveBookmark(int group, int index) = 0;
    // Group of the last accessed bookmark (-1 none), its index in `*index`.
    virtual int GetLastAccessed(int* index) const = 0;
    virtual void Save(bool) = 0;
    virtual bool IsSaveComplete() const = 0;
    virtual void RegisterLoadCb(LoadCallback callback, void* user) = 0;
    // All bookmarks held; 0 without a bookmark store.
    virtual int GetCount() const = 0;
    // Order within a group: by page when set, else stored order (newest first).
    virtual bool IsOrderedByPage() const = 0;
    virtual void SetOrderedByPage(bool byPage) = 0;
    // The bookmark the home screen offers to resume.
    virtual FrontendBookmark& GetResumeBookmark() = 0;
};

// Covers and page previews of a window of bookmarked comics, loaded off the main loop; the
// application makes one before the description is parsed.
class BookmarkCoverSource : public FwSingleton<BookmarkCoverSource> {
public:
    struct Entry {
        static constexpr unsigned kTitleSize = 128;

        bool archivePresent = false;
        TexturePtr cover;
        unsigned width = 0, height = 0;
        char title[kTitleSize] = {};  // the comic's display title, empty when unknown
    };
    virtual ~BookmarkCoverSource() = default;
    virtual void Initialise(unsigned char before, unsigned char after) = 0;
    virtual void SetMediaDir(const char* dir) = 0;
    // Waits for the worker, refreshes the window, clears the entries and previews.
    virtual void Refresh(int state, bool) = 0;
    virtual void CancelAllRequests(bool wait) = 0;
    // 2 with the entry when its cover is ready, 1 while loading, 0 outside the window.
    virtual int GetItem(int group, Entry** entry) = 0;
    // Requests a page preview; true when a new request was placed.
    virtual bool FetchPreview(int group, int index, int) = 0;
    virtual void InvalidatePreview() = 0;
    // Where the previewers draw and their scissor offset; the current previewer (null until a
    // preview was requested) and whether a request waits for the worker. A source without
    // previews keeps these.
    virtual void SetPreviewPosition(int, int, int, int) {}
    virtual void SetScissorRegionOffset(int) {}
    virtual IComicPreviewView* GetCurrentPreviewer() { return nullptr; }
    virtual bool IsPreviewRequestPending() const { return false; }
};
