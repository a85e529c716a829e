// BookmarkArcDatasource: the worker hand-over (idle flag, jobs copied on the main thread, the
// close cycle), the cover loads of the window's slots and the preview jobs.
#include "App/BookmarkArcDatasource.h"

#include <cstdio>
#include <memory>

#include "App/BookmarkManager.h"
#include "Archive/ArchiveManager.h"
#include "Comic/CodedStringParser.h"
#include "Comic/ComicPreviewerFactory.h"
#include "Fp/String.h"
#include "Fs/FileServerStack.h"

// Shares one worker thread between three kinds of job: loading covers into the window's slots,
// preparing a page preview and closing the previewers. The calling thread waits for the worker to
// go idle, fills in the job and wakes it, so the job data needs no lock. m_windowLock guards the
// slots, and the worker lets go of it while it opens an archive. Raising m_cancel makes the
// remaining cover loads clear their slots instead.
BookmarkArcEntry::~BookmarkArcEntry() {
    cover.Reset();
}

void BookmarkArcEntry::Clear() {
    // Drops to 0 first, so a reader sees the entry as not ready before its contents go.
    state = 0;
    hasCover = false;
    index = -1;
    cover.Reset();
    coverWidth = coverHeight = 0;
    title[0] = '\0';
    // The item's own records and cover go too: the next load replaces its allocator.
    Reset();
}

void BookmarkArcEntry::SetTex(const TexturePtr& texture) {
    cover = texture;
    coverWidth = coverHeight = 0;
    if (cover) cover->GetCoverSize(coverWidth, coverHeight);
}

bool BookmarkArcEntry::LoadCover(int archiveId) {
    Open(archiveId);
    Load();
    String name(title, sizeof title);
    // Made before the cover is checked, so an item without a cover still gets its title.
    GetMetadata().MakeDisplayName(name);
    TexturePtr texture = GetCover();
    // Closing unregisters the adopted archive.
    Close();
    if (!texture) return false;
    texture->WaitForLoad();
    SetTex(texture);
    return true;
}

BookmarkArcDatasource::BookmarkArcDatasource() {
    // The worker begins by sleeping, so it does not look at the previewers, which are created
    // after it, until a job wakes it.
    m_worker = Thread::Spawn("BkmkArcDatasourceWorkerThread", WorkerEntry,
                             Thread::GetUserHighestPriority() + 32, kWorkerStackSize, this, 0);
    for (int format = 0; format < kFormats; ++format)
        m_previewers[format] = ComicPreviewerFactory::Create(format, 3, nullptr, false);
}

BookmarkArcDatasource::~BookmarkArcDatasource() {
    if (HasWorker()) {
        // The worker may still be writing entries or using a previewer, so it is ended before they
        // are deleted. The flag goes up before the wake-up because the loop tests it right after
        // sleeping.
        m_quit = true;
        Thread::WakeUp(m_worker);
        Thread::WaitEnd(m_worker, 0);
        Thread::Destroy(m_worker);
    }
    delete[] m_entries;
    delete[] m_itemJobs;
    for (ComicPreviewer*& previewer : m_previewers) {
        ComicPreviewerFactory::Delete(previewer);
        previewer = nullptr;
    }
}

int BookmarkArcDatasource::WorkerEntry(void* datasource) {
    static_cast<BookmarkArcDatasource*>(datasource)->WorkerLoop();
    return 0;
}

void BookmarkArcDatasource::WorkerLoop() {
    for (;;) {
        m_workerIdle = true;
        Thread::Sleep();
        if (m_quit) return;
        if (m_closePreviewers) {
            for (ComicPreviewer* previewer : m_previewers)
                if (previewer) previewer->Close();
            m_closePreviewers = false;
        } else if (m_previewPending) {
            RunPreviewJob();
            m_previewPending = false;
        } else {
            for (int group = m_job.first; group <= m_job.last; ++group)
                RetrieveItem(group, m_itemJobs[group - m_job.first]);
        }
    }
}

// Fills one slot and then adds it to the set on the requested side. A slot that already shows the
// group keeps its cover and is not loaded again.
void BookmarkArcDatasource::RetrieveItem(int group, const ItemJob& job) {
    std::unique_lock<std::recursive_mutex> window(m_windowLock);
    int slot = GetNewSetSlot(m_job.side);
    if (slot < 0 || slot >= m_entryCount) return;
    BookmarkArcEntry& entry = m_entries[slot];
    if (m_cancel) {
        entry.Clear();
        return;
    }
    if (entry.index == -1 && m_slotsInUse < m_windowSize) ++m_slotsInUse;
    if (entry.index != group) {
        entry.Clear();
        // The slot shows the group as pending while its archive is opened, outside the lock:
        // the main thread keeps reading the window.
        entry.index = group;
        window.unlock();
        if (job.pathFits) {
            if (ArchiveManager* archives = ArchiveManager::ms_pSingleton) {
                int id = archives->Register(m_job.fileServerType, job.path, nullptr, true);
                if (ArchiveManager::IsValidArchiveId(id)) entry.hasCover = entry.LoadCover(id);
            }
        }
        window.lock();
    }
    // State 2 is set even when the path did not fit or no cover was found; hasCover tells the
    // cases apart.
    entry.state = 2;
    AddItemToSet(m_job.side);
}

void BookmarkArcDatasource::ReadLaunchData(const PreviewJobData& job, char* out, unsigned size) {
    // Set before the early returns, so the caller gets an empty string on failure.
    out[0] = '\0';
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives) return;
    const int id = archives->Register(job.fileServerType, job.path, nullptr, true);
    if (!ArchiveManager::IsValidArchiveId(id)) return;
    // Held apart from the worker's small stack; closing unregisters the adopted archive.
    auto item = std::make_unique<MediaItem>();
    item->Open(id);
    const char* launchData =
        item->LoadMetadata() ? item->GetMetadata().GetLaunchDataFromId(job.launchDataId) : nullptr;
    // Copied before Close, since the text comes from the item's metadata.
    std::snprintf(out, size, "%s", launchData ? launchData : "");
    item->Close();
}

void BookmarkArcDatasource::RunPreviewJob() {
    const PreviewJobData& job = m_previewJob;
    if (job.mediaIndex != m_previewMedia) {
        if (ComicPreviewer* current = m_previewer.load()) current->Reset(false);
        ComicPreviewer* previewer = nullptr;
        if (job.found && job.format >= 0 && job.format < kFormats)
            previewer = m_previewers[job.format];
        m_previewer = previewer;
        // The page is read from the binary the reader reads when the bookmark opens.
        char launchData[CodedStringParser::kTextSize];
        // launchData is filled under the same two conditions that let the test below get as far as
        // Initialize, so it is not read unset.
        if (previewer && job.pathFits) ReadLaunchData(job, launchData, sizeof launchData);
        if (!previewer || !job.pathFits ||
            !previewer->Initialize(job.fileServerType, job.path, launchData, job.ageRating,
                                   ArchiveManager::kPriority2)) {
            m_previewMedia = -1;
            return;
        }
        m_previewMedia = job.mediaIndex;
    }
    ComicPreviewer* previewer = m_previewer.load();
    if (!previewer) return;
    if (previewer->Load(job.pagePosition, true) && !m_previewSuperseded) return;
    // A failed or superseded load forgets the comic, so the next FetchPreview sets it up again
    // even for the same page.
    m_previewMedia = -1;
    m_previewSuperseded = false;
    previewer->Invalidate();
}

// Must not be called with m_windowLock held: RetrieveItem needs that lock to finish, so neither
// thread would get on.
void BookmarkArcDatasource::WaitUntilIdle() const {
    while (HasWorker() && !m_workerIdle) Thread::Delay(kPollMicros);
}

bool BookmarkArcDatasource::ClaimWorker() {
    if (!HasWorker()) return false;
    WaitUntilIdle();
    // Lowered here and not by the worker, so a wait that follows the wake-up at once cannot
    // mistake the new job for a finished one.
    m_workerIdle = false;
    return true;
}

void BookmarkArcDatasource::CloseCycle() {
    if (!ClaimWorker()) return;
    // The request is up before the worker wakes, so it cannot take the wake-up for an item job.
    m_closePreviewers = true;
    // If the worker cannot be woken, both flags go back; otherwise the waits on them would not
    // end.
    if (!Thread::WakeUp(m_worker)) {
        m_closePreviewers = false;
        m_workerIdle = true;
        return;
    }
    while (m_closePreviewers) Thread::Delay(kPollMicros);
    WaitUntilIdle();
}

int BookmarkArcDatasource::CurrentFileServerType() const {
    FileServerStack* servers = FileServerStack::ms_pSingleton;
    return servers ? servers->GetFileServerType() : 0;
}

bool BookmarkArcDatasource::BuildPath(char* out, const char* archiveName) const {
    int written = std::snprintf(out, kPathSize, "%s/%s", m_mediaFolder ? m_mediaFolder : "",
                                archiveName ? archiveName : "");
    // snprintf returns the length the whole path needs: 79 characters fit in the 80 bytes with the
    // terminator, 80 do not.
    return written > 0 && unsigned(written) < kPathSize;
}

void BookmarkArcDatasource::Initialise(unsigned char visible, unsigned char margin) {
    m_margin = margin;
    // Five visible slots and a margin of 2 give 5 + 3 * 2 = 11. The sum has to fit in an unsigned
    // char.
    unsigned char size = static_cast<unsigned char>(visible + 3 * margin);
    // RetrieveItem keeps a reference to an entry while the lock is released, so the lock alone
    // does not protect the arrays replaced below.
    WaitUntilIdle();
    {
        std::lock_guard<std::recursive_mutex> window(m_windowLock);
        LoadedSetManager::Initialise(size, margin);
        delete[] m_entries;
        delete[] m_itemJobs;
        m_entryCount = size;
        m_entries = size ? new BookmarkArcEntry[size] : nullptr;
        m_itemJobs = size ? new ItemJob[size] : nullptr;
    }
    Refresh(kUnchanged, true);
}

void BookmarkArcDatasource::Refresh(MediaState, bool) {
    // Raised before waiting, so the rest of a running cover job clears its slots rather than
    // opening archives.
    m_cancel = true;
    WaitUntilIdle();
    CloseCycle();
    m_cancel = false;
    {
        std::lock_guard<std::recursive_mutex> window(m_windowLock);
        LoadedSetManager::Refresh(kUnchanged, true);
        for (int i = 0; i < m_entryCount; ++i) m_entries[i].Clear();
    }
    for (ComicPreviewer* previewer : m_previewers)
        if (previewer) previewer->Reset(true);
    m_previewMedia = -1;
}

int BookmarkArcDatasource::GetNumItems() const {
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    return bookmarks ? bookmarks->TrawlBookmarks(-1) : 0;
}

int BookmarkArcDatasource::GetSlotFromIndex(unsigned int index) const {
    std::lock_guard<std::recursive_mutex> window(m_windowLock);
    for (int slot = 0; slot < m_entryCount; ++slot) {
        int shown = m_entries[slot].index;
        if (shown != -1 && unsigned(shown) == index) return slot;
    }
    return -1;
}

void BookmarkArcDatasource::GetLowHighIndices(unsigned int& low, unsigned int& high) const {
    std::lock_guard<std::recursive_mutex> window(m_windowLock);
    // An empty window leaves low above high. Slots showing 7, -1 and 4 give 4 and 7.
    low = 0xFFFFFFFFu;
    high = 0;
    for (int slot = 0; slot < m_entryCount; ++slot) {
        int shown = m_entries[slot].index;
        if (shown == -1) continue;
        if (unsigned(shown) < low) low = unsigned(shown);
        if (unsigned(shown) > high) high = unsigned(shown);
    }
}

void BookmarkArcDatasource::RequestItems(int first, int last, Side side) {
    // A request made while the worker is busy is dropped, not queued.
    if (!HasWorker() || !m_workerIdle || !m_itemJobs) return;
    CloseCycle();
    // m_itemJobs has one job per slot: with 11 slots, a request for 0 to 19 ends at 10.
    if (last - first + 1 > m_entryCount) last = first + m_entryCount - 1;
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    for (int group = first; group <= last; ++group) {
        ItemJob& job = m_itemJobs[group - first];
        const Bookmark* bookmark = bookmarks ? bookmarks->GetBookmark(group, 0) : nullptr;
        // A path cut to the buffer would name another archive: it gets no cover.
        job.pathFits = bookmark && BuildPath(job.path, bookmark->archiveName);
    }
    if (!ClaimWorker()) return;
    m_job.first = first;
    m_job.last = last;
    m_job.side = side;
    m_job.fileServerType = CurrentFileServerType();
    Thread::WakeUp(m_worker);
}

int BookmarkArcDatasource::GetItem(int index, BookmarkArcEntry** entry) {
    if (entry) *entry = nullptr;
    std::lock_guard<std::recursive_mutex> window(m_windowLock);
    int result = LoadedSetManager::GetItem(index);
    if (result != 2) return result;
    int slot = GetSlotFromIndex(unsigned(index));
    if (slot < 0) return 0;
    BookmarkArcEntry& found = m_entries[slot];
    // The index is published before the archive is opened, so a slot can be found while its entry
    // is still loading.
    if (found.state != 2) return 1;
    if (entry) *entry = &found;
    return 2;
}

void BookmarkArcDatasource::CancelAllRequests(bool refresh) {
    m_cancel = true;
    if (!m_workerIdle) {
        WaitUntilIdle();
        if (refresh) Refresh(kUnchanged, true);
        // Refresh lowers the flag when it is done, so it is raised again.
        m_cancel = true;
        WaitUntilIdle();
    }
    CloseCycle();
    m_cancel = false;
}

void BookmarkArcDatasource::ClosePreviewer() {
    WaitUntilIdle();
    CloseCycle();
}

// Returns false both when the worker is busy and when the page is already showing. A preview job
// in progress is marked superseded, so the caller has to ask again later.
bool BookmarkArcDatasource::FetchPreview(int mediaIndex, int bookmarkIndex, int pagePosition) {
    if (!HasWorker()) return false;
    if (!m_workerIdle) {
        if (m_previewPending) m_previewSuperseded = true;
        return false;
    }
    ComicPreviewer* current = m_previewer.load();
    if (mediaIndex == m_previewMedia && (!current || current->GetPositionIndex() == pagePosition))
        return false;
    if (!ClaimWorker()) return false;
    PreviewJobData& job = m_previewJob;
    job.mediaIndex = mediaIndex;
    job.bookmarkIndex = bookmarkIndex;
    job.pagePosition = pagePosition;
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    const Bookmark* bookmark =
        bookmarks ? bookmarks->GetBookmark(mediaIndex, bookmarkIndex) : nullptr;
    job.found = bookmark != nullptr;
    job.format = bookmark ? bookmark->format : -1;
    job.ageRating = bookmark ? bookmark->ageRating : 0;
    job.launchDataId = bookmark ? bookmark->launchDataId : 0;
    job.pathFits = bookmark && BuildPath(job.path, bookmark->archiveName);
    job.fileServerType = CurrentFileServerType();
    // Raised before the wake-up: without it the worker would run the item job again.
    m_previewPending = true;
    Thread::WakeUp(m_worker);
    return true;
}

bool BookmarkArcDatasource::CancelFetchPreview() {
    // Waits for the running preview job to end, then closes the previewers; the result is false in
    // either case.
    if (m_previewPending) {
        m_cancel = true;
        WaitUntilIdle();
        CloseCycle();
        m_cancel = false;
    }
    return false;
}

void BookmarkArcDatasource::InvalidatePreview() {
    if (ComicPreviewer* current = m_previewer.load()) current->Invalidate();
}

void BookmarkArcDatasource::SetPreviewPosition(int x, int y, int width, int height) {
    // Given to each previewer, not just the current one, so a change of format needs no new
    // position.
    for (ComicPreviewer* previewer : m_previewers)
        if (previewer) previewer->SetPreviewPosition(x, y, width, height);
}

void BookmarkArcDatasource::SetScissorRegionOffset(int offset) {
    for (ComicPreviewer* previewer : m_previewers)
        if (previewer) previewer->SetScissorRegionOffset(offset);
}
