// ViewerBookmarks: the bookmark screens' view of the application's bookmark store.
#include "App/ViewerBookmarks.h"

#include <cstring>

#include "App/FrontendPositions.h"

namespace {

// Every view gets its own number: the store cannot forget a callback, so one registered by an
// earlier view must not reach a later view at the same address.
uintptr_t g_lastGeneration = 0;

// Copies a stored text into a screen field: it keeps at most kTextSize - 1 characters and fills
// the rest with zeros, so the result ends in a terminator and holds nothing of an earlier text.
template <unsigned N>
void CopyBounded(char (&out)[FrontendBookmark::kTextSize], const char (&field)[N]) {
    // The stored field may be full to its last byte with no terminator; the bound N keeps the scan
    // inside it.
    const size_t length = strnlen(field, N);
    const size_t kept = length < sizeof out ? length : sizeof out - 1;
    std::memcpy(out, field, kept);
    std::memset(out + kept, 0, sizeof out - kept);
}

}  // namespace

ViewerBookmarks::ViewerBookmarks(BookmarkManager* store)
    : m_store(store), m_generation(++g_lastGeneration) {
    // The store is given the generation number in place of a pointer to this view, so a late call
    // carries nothing that could dangle.
    if (m_store) m_store->RegisterLoadCb(OnStoreLoaded, reinterpret_cast<void*>(m_generation));
    TakeResumeBookmark();
}

void ViewerBookmarks::Convert(const Bookmark& record, FrontendBookmark& out) {
    out.Clear();
    CopyBounded(out.title, record.path);
    // A name of exactly the field's size fails this test too, since its terminator would not fit.
    if (strnlen(record.archiveName, sizeof record.archiveName) < sizeof out.archive)
        CopyBounded(out.archive, record.archiveName);
    const DateTime& created = record.created;
    out.date = {uint16_t(created.m_year), uint16_t(created.m_month),  uint16_t(created.m_day),
                uint16_t(created.m_hour), uint16_t(created.m_minute), uint16_t(created.m_second)};
    out.launchDataId = record.launchDataId;
    out.position = ToFrontendPosition(record.position);
    out.isCover = record.isCover != 0;
    out.firstPage = int(record.firstPage);
    out.pageCount = int(record.pageCount);
}

// Without a store a negative n gives 0 and any other n gives -1. RemoveBookmark relies on the
// result for a group being the index of that group's first record.
int ViewerBookmarks::TrawlBookmarks(int n) const {
    if (!m_store) return n < 0 ? 0 : -1;
    return m_store->TrawlBookmarks(n);
}

int ViewerBookmarks::GetNumBookmarksForMediaItem(int group) const {
    return m_store ? m_store->GetNumBookmarksForMediaItem(group) : 0;
}

// The returned pointer belongs to this view, and the next request for the same record overwrites
// what it points to.
FrontendBookmark* ViewerBookmarks::GetBookmark(int group, int index) {
    const Bookmark* record = m_store ? m_store->GetBookmark(group, index) : nullptr;
    if (!record) return nullptr;
    // The record's distance from the start of the store's array picks the slot, so different
    // records never share one.
    FrontendBookmark& view = m_views[record - m_store->GetData()->records];
    Convert(*record, view);
    return &view;
}

bool ViewerBookmarks::RemoveBookmark(int group, int index) {
    // The screens count in the order they show; the store removes by stored order.
    const Bookmark* record = m_store ? m_store->GetBookmark(group, index) : nullptr;
    if (!record) return false;
    // For example, a record at array index 7 in a group that starts at 5 is removed as stored
    // index 2, whatever index the screen showed it under.
    const int stored = int(record - m_store->GetData()->records) - m_store->TrawlBookmarks(group);
    return m_store->RemoveBookmark(group, stored);
}

int ViewerBookmarks::GetLastAccessed(int* index) const {
    if (index) *index = 0;
    if (!m_store) return -1;
    int bookmark = 0;
    const int group = m_store->GetLastAccessed(&bookmark);
    // The remembered index may lie beyond the group's end: index 3 in a group of 3 counts as no
    // last bookmark, and *index stays 0.
    if (group < 0 || bookmark >= m_store->GetNumBookmarksForMediaItem(group)) return -1;
    if (index) *index = bookmark;
    return group;
}

void ViewerBookmarks::Save(bool synchronous) {
    if (m_store) m_store->Save(synchronous);
}

bool ViewerBookmarks::IsSaveComplete() const {
    // No store counts as complete, so a caller waiting for the save does not wait for ever.
    return !m_store || m_store->IsSaveComplete();
}

void ViewerBookmarks::RegisterLoadCb(LoadCallback callback, void* user) {
    if (callback) m_loadCallbacks.emplace_back(callback, user);
}

int ViewerBookmarks::GetCount() const {
    return m_store ? m_store->GetCount() : 0;
}

bool ViewerBookmarks::IsOrderedByPage() const {
    return m_store && m_store->IsSortByPosition();
}

void ViewerBookmarks::SetOrderedByPage(bool byPage) {
    if (m_store) m_store->SetSortByPosition(byPage);
}

void ViewerBookmarks::OnStoreLoaded(int count, void* generation) {
    FrontendBookmarks* current = FrontendBookmarks::ms_pSingleton;
    // The cast gives null both when there is no current view and when it is of another class.
    auto* view = dynamic_cast<ViewerBookmarks*>(current);
    if (!view || view->m_generation != reinterpret_cast<uintptr_t>(generation)) return;
    // The resume bookmark is renewed before the callbacks run, so they already see the loaded one.
    view->TakeResumeBookmark();
    for (const auto& [callback, user] : view->m_loadCallbacks)
        callback(count < 0 ? 0u : unsigned(count), user);
}

void ViewerBookmarks::TakeResumeBookmark() {
    const BookmarkManager::Data* data = m_store ? m_store->GetData() : nullptr;
    if (data && data->lastViewed.IsValid())
        Convert(data->lastViewed, m_resume);
    else
        m_resume.Clear();
}
