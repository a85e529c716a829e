// ViewerBookmarks: the bookmark screens' view of the application's bookmark store, handing out
// each stored record converted to the screens' form.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "App/BookmarkManager.h"
#include "Frontend/FrontendBookmarks.h"

class ViewerBookmarks : public FrontendBookmarks {
public:
    // Works over `store` (null: no bookmarks), which outlives this view.
    explicit ViewerBookmarks(BookmarkManager* store);
    ViewerBookmarks(const ViewerBookmarks&) = delete;
    ViewerBookmarks& operator=(const ViewerBookmarks&) = delete;

    int TrawlBookmarks(int n) const override;
    int GetNumBookmarksForMediaItem(int group) const override;
    FrontendBookmark* GetBookmark(int group, int index) override;
    bool RemoveBookmark(int group, int index) override;
    int GetLastAccessed(int* index) const override;
    void Save(bool synchronous) override;
    bool IsSaveComplete() const override;
    void RegisterLoadCb(LoadCallback callback, void* user) override;
    int GetCount() const override;
    bool IsOrderedByPage() const override;
    void SetOrderedByPage(bool byPage) override;
    FrontendBookmark& GetResumeBookmark() override { return m_resume; }

    // The screens' form of a stored record: texts cut to the screens' fields, except an archive
    // name that does not fit, which is left empty so that no other archive is opened by it.
    static void Convert(const Bookmark& record, FrontendBookmark& out);

private:
    // The store calls this on the main thread once a load has ended; `generation` tells the
    // view that registered from any that came before it.
    static void OnStoreLoaded(int count, void* generation);
    void TakeResumeBookmark();

    BookmarkManager* m_store;
    uintptr_t m_generation;
    // Each record's converted form, at the record's place in the store: rebuilt whenever the
    // record is handed out, never read back.
    FrontendBookmark m_views[BookmarkManager::kMaxBookmarks];
    FrontendBookmark m_resume;
    std::vector<std::pair<LoadCallback, void*>> m_loadCallbacks;
};
