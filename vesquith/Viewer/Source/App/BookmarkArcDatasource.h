// BookmarkArcDatasource: the bookmark screen's covers, one per bookmarked comic, in a sliding
// window of slots that a worker thread of its own fills, and the page preview of the bookmark
// under the cursor through the comic previewers.
#pragma once

#include <kiv/kernel.h>

#include <atomic>
#include <mutex>

#include "App/LoadedSetManager.h"
#include "App/MediaItem.h"
#include "Comic/ComicPreviewer.h"
#include "Os/Thread.h"
#include "Textures/Texture.h"

// One slot of the window: the media item of a bookmarked comic and its cover.
class BookmarkArcEntry : public MediaItem {
public:
    BookmarkArcEntry() = default;
    ~BookmarkArcEntry();

    void Clear();
    void SetTex(const TexturePtr& texture);
    // Adopts the registered archive, loads the item and keeps its cover; false without one.
    bool LoadCover(int archiveId);

    // 2 when the entry holds a loaded item, 0 when cleared; read by the main thread while the
    // worker fills the entry, so the cover is published before the state.
    std::atomic<int> state{0};
    std::atomic<bool> hasCover{false};
    // The bookmark group the entry shows; -1 when empty.
    std::atomic<int> index{-1};
    TexturePtr cover;
    unsigned coverWidth = 0;
    unsigned coverHeight = 0;
    // The item's display title, made with its cover.
    static constexpr unsigned kTitleSize = 128;
    char title[kTitleSize] = {};
};

class BookmarkArcDatasource : public LoadedSetManager {
public:
    static constexpr unsigned kPathSize = 80;
    static constexpr int kFormats = 3;
    static constexpr unsigned kWorkerStackSize = 10240;
    static constexpr unsigned kPollMicros = 100;

    BookmarkArcDatasource();
    ~BookmarkArcDatasource() override;

    // The media folder the bookmarks' archive names are found in; the caller keeps it alive.
    void SetMediaFolder(const char* folder) { m_mediaFolder = folder; }
    const char* GetMediaFolder() const { return m_mediaFolder; }

    // Window of visible + 3 x margin slots.
    void Initialise(unsigned char visible, unsigned char margin) override;
    void Refresh(MediaState state, bool notify) override;
    int GetNumItems() const override;
    int GetSlotFromIndex(unsigned int index) const override;
    void GetLowHighIndices(unsigned int& low, unsigned int& high) const override;
    void RequestItems(int first, int last, Side side) override;
    void DebugDumpAbstractedSet() override {}

    // 0 none, 1 pending, 2 ready (with the entry).
    int GetItem(int index, BookmarkArcEntry** entry);
    void CancelAllRequests(bool refresh);
    void ClosePreviewer();
    // Whether a preview job was started.
    bool FetchPreview(int mediaIndex, int bookmarkIndex, int pagePosition);
    bool CancelFetchPreview();
    void InvalidatePreview();
    void SetPreviewPosition(int x, int y, int width, int height);
    void SetScissorRegionOffset(int offset);

    ComicPreviewer* GetPreviewer() const { return m_previewer.load(); }
    int GetPreviewMedia() const { return m_previewMedia.load(); }
    bool IsWorkerIdle() const { return m_workerIdle.load(); }
    // Until the job handed to the worker is done (at once without a worker).
    void WaitUntilIdle() const;
    int GetEntryCount() const { return m_entryCount; }

private:
    // What the worker needs of one bookmark group, copied on the main thread when the job is
    // handed over: the bookmark list may change while the worker runs.
    struct ItemJob {
        char path[kPathSize];
        bool pathFits;
    };
    struct JobData {
        int first = 0;
        int last = -1;
        Side side = kRight;
        int fileServerType = 0;
    };
    struct PreviewJobData {
        int mediaIndex = -1;
        int bookmarkIndex = -1;
        int pagePosition = 0;
        bool found = false;
        bool pathFits = false;
        int format = -1;
        unsigned ageRating = 0;
        uint32_t launchDataId = 0;
        int fileServerType = 0;
        char path[kPathSize] = {};
    };

    static int WorkerEntry(void* datasource);
    void WorkerLoop();
    void RetrieveItem(int group, const ItemJob& job);
    void RunPreviewJob();
    // The launch text the job's bookmark was made with, from the comic's own metadata; empty
    // when the metadata cannot be read (the reader then reads the default binary too).
    static void ReadLaunchData(const PreviewJobData& job, char* out, unsigned size);
    // Closes every previewer on the worker and waits for it.
    void CloseCycle();
    // Takes the idle worker for a job; false when there is no worker.
    bool ClaimWorker();
    bool HasWorker() const { return Thread::IsValidHandle(m_worker); }
    int CurrentFileServerType() const;
    // "%s/%s" of the media folder and an archive name; false when it does not fit.
    bool BuildPath(char* out, const char* archiveName) const;

    const char* m_mediaFolder = nullptr;
    BookmarkArcEntry* m_entries = nullptr;
    ItemJob* m_itemJobs = nullptr;
    int m_entryCount = 0;
    unsigned char m_margin = 0;
    KivUID m_worker = -1;
    std::atomic<bool> m_quit{false};
    JobData m_job;
    PreviewJobData m_previewJob;
    std::atomic<bool> m_previewPending{false};
    std::atomic<int> m_previewMedia{-1};
    std::atomic<bool> m_workerIdle{false};
    std::atomic<bool> m_cancel{false};
    ComicPreviewer* m_previewers[kFormats] = {};
    std::atomic<ComicPreviewer*> m_previewer{nullptr};
    std::atomic<bool> m_closePreviewers{false};
    std::atomic<bool> m_previewSuperseded{false};
    // The window's slot list and the entries' indices are read by the main thread while the
    // worker moves them.
    mutable std::recursive_mutex m_windowLock;
};
