// ViewerBookmarkCovers: the bookmark screens' covers and previews from the bookmark archive data
// source.
#include "App/ViewerBookmarkCovers.h"

#include <cstring>

#include "Kernel/BackgroundWork.h"

// Serves covers and page previews by forwarding requests to the data source and mirroring its
// slots in entries owned here. GetItem copies a slot into the entry of the same index and hands
// out that entry, so a caller doesn't hold the slot itself. Initialise sizes the entries and must
// run before GetItem can deliver one. Refreshing or cancelling blanks them, and a group has to be
// asked for again.
void ViewerBookmarkCovers::Initialise(unsigned char before, unsigned char after) {
    ReleaseEntries();
    m_source.Initialise(before, after);
    m_entries.assign(size_t(m_source.GetEntryCount()), Entry());
}

void ViewerBookmarkCovers::SetMediaDir(const char* dir) {
    m_mediaDir = dir ? dir : "";
    m_source.SetMediaFolder(m_mediaDir.c_str());
}

void ViewerBookmarkCovers::Refresh(int state, bool notify) {
    // A state outside the enum's range counts as kUnchanged, so the cast can't yield an undeclared
    // value.
    const auto mediaState =
        state >= LoadedSetManager::kMediaAvailable && state <= LoadedSetManager::kUnchanged
            ? LoadedSetManager::MediaState(state)
            : LoadedSetManager::kUnchanged;
    m_source.Refresh(mediaState, notify);
    ReleaseEntries();
}

void ViewerBookmarkCovers::CancelAllRequests(bool wait) {
    m_source.CancelAllRequests(wait);
    ReleaseEntries();
}

void ViewerBookmarkCovers::AwaitWorkerOnVirtualFrames() const {
    if (AreFramesVirtual()) m_source.WaitUntilIdle();
}

int ViewerBookmarkCovers::GetItem(int group, Entry** entry) {
    BookmarkArcEntry* slot = nullptr;
    const int state = m_source.GetItem(group, &slot);
    AwaitWorkerOnVirtualFrames();
    // The state was taken before the wait and isn't read again; unless it is 2, *entry stays
    // untouched.
    if (state != 2 || !slot) return state;
    const int index = m_source.GetSlotFromIndex(unsigned(group));
    // With 5 entries, index -1 or 5 returns 1, so 2 always comes with a filled entry.
    if (index < 0 || size_t(index) >= m_entries.size()) return 1;
    Entry& out = m_entries[size_t(index)];
    // Read once, so cover, width and height follow the same answer.
    out.archivePresent = slot->hasCover.load();
    out.cover = out.archivePresent ? slot->cover : TexturePtr();
    out.width = out.archivePresent ? slot->coverWidth : 0;
    out.height = out.archivePresent ? slot->coverHeight : 0;
    static_assert(sizeof out.title == sizeof slot->title, "the title travels whole");
    std::memcpy(out.title, slot->title, sizeof out.title);
    if (entry) *entry = &out;
    return state;
}

bool ViewerBookmarkCovers::FetchPreview(int group, int index, int pagePosition) {
    const bool started = m_source.FetchPreview(group, index, pagePosition);
    AwaitWorkerOnVirtualFrames();
    return started;
}

void ViewerBookmarkCovers::InvalidatePreview() {
    m_source.InvalidatePreview();
}

void ViewerBookmarkCovers::SetPreviewPosition(int x, int y, int width, int height) {
    m_source.SetPreviewPosition(x, y, width, height);
}

void ViewerBookmarkCovers::SetScissorRegionOffset(int offset) {
    m_source.SetScissorRegionOffset(offset);
}

IComicPreviewView* ViewerBookmarkCovers::GetCurrentPreviewer() {
    return m_source.GetPreviewer() ? &m_preview : nullptr;
}

void ViewerBookmarkCovers::ReleaseEntries() {
    // Blanked in place: the count stays, and pointers from GetItem remain valid until Initialise
    // reassigns the vector.
    for (Entry& entry : m_entries) entry = Entry();
}

// Without a previewer, both this and IsLoading answer false.
bool ViewerBookmarkCovers::PreviewView::IsReady() const {
    const ComicPreviewer* previewer = m_source.GetPreviewer();
    return previewer && previewer->IsReady();
}

bool ViewerBookmarkCovers::PreviewView::IsLoading() const {
    const ComicPreviewer* previewer = m_source.GetPreviewer();
    return previewer && previewer->IsLoading();
}

void ViewerBookmarkCovers::PreviewView::Render() {
    if (ComicPreviewer* previewer = m_source.GetPreviewer()) previewer->Render();
}
