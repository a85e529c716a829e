// ViewerBookmarkCovers: the bookmark screens' covers and page previews, served by the
// application's bookmark archive data source and its worker.
#pragma once

#include <string>
#include <vector>

#include "App/BookmarkArcDatasource.h"
#include "Frontend/FrontendBookmarks.h"

class ViewerBookmarkCovers : public BookmarkCoverSource {
public:
    // Starts the data source's worker; it ends with this object.
    ViewerBookmarkCovers() = default;
    ViewerBookmarkCovers(const ViewerBookmarkCovers&) = delete;
    ViewerBookmarkCovers& operator=(const ViewerBookmarkCovers&) = delete;

    void Initialise(unsigned char before, unsigned char after) override;
    void SetMediaDir(const char* dir) override;
    void Refresh(int state, bool notify) override;
    void CancelAllRequests(bool wait) override;
    int GetItem(int group, Entry** entry) override;
    bool FetchPreview(int group, int index, int pagePosition) override;
    void InvalidatePreview() override;
    void SetPreviewPosition(int x, int y, int width, int height) override;
    void SetScissorRegionOffset(int offset) override;
    IComicPreviewView* GetCurrentPreviewer() override;
    bool IsPreviewRequestPending() const override { return !m_source.IsWorkerIdle(); }

    BookmarkArcDatasource& GetDatasource() { return m_source; }

private:
    // The data source's current previewer as the preview renderer draws it.
    class PreviewView : public IComicPreviewView {
    public:
        explicit PreviewView(const BookmarkArcDatasource& source) : m_source(source) {}
        bool IsReady() const override;
        bool IsLoading() const override;
        void Render() override;

    private:
        const BookmarkArcDatasource& m_source;
    };

    // Lets go of the covers handed out (the data source's slots are being emptied).
    void ReleaseEntries();
    // On virtual frames the covers and the preview a call handed to the worker are loaded
    // before the frame goes on: the screens read them in the frame that asked for them, and a
    // worker running beside the frame would reach them then or not as the machine's speed allows.
    void AwaitWorkerOnVirtualFrames() const;

    BookmarkArcDatasource m_source;
    PreviewView m_preview{m_source};
    // The data source keeps the folder's pointer.
    std::string m_mediaDir;
    // One entry per slot of the window, filled from the slot whenever its group is asked for.
    std::vector<Entry> m_entries;
};
