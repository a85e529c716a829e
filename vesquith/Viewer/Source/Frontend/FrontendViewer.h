// The application module as the front-end screens see it: the open comic's reader, the module's
// states and requests, and the library's browse model.
#pragma once

#include "App/MediaItem.h"
#include "App/MediaLoadedSet.h"
#include "Frontend/FrontendReader.h"

// The application module, as far as the front end switches its states and drops its reader.
class FrontendViewer {
public:
    enum State : int {
        STATE_FRONTEND_UI = 6,
        STATE_INIT_CREDITS = 7,
        STATE_INIT_EULA = 8,
        STATE_INIT_CHANGELOG = 9,
        STATE_DEINIT_SMV = 11,
        STATE_VIEW_COMIC = 12,
        STATE_COMIC_END = 13,
        STATE_COMIC_UI = 14,
        STATE_COMIC_UI_FULLSCREEN = 16,
    };
    virtual ~FrontendViewer() = default;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    virtual bool IsComicOpen() const = 0;
    virtual bool CloseReader() = 0;
    virtual void DropReader(bool, bool) = 0;
    virtual void CancelLoadedSetTasks() = 0;
    virtual void JumpToTopMenu(bool) = 0;
    virtual void ResetMusicScreen() = 0;
    virtual void ResetTopMenuAnimations() = 0;
    // Raises the flag that the open comic was closed for a language change.
    virtual void SetClosedForLanguageChange() = 0;
    // Schedules one of the application's dialogs (0: new version required); null texts keep
    // the description's.
    virtual void ShowDialog(int dialog, const char* heading, const char* body) = 0;
    // Opens a comic archive at its launch data and, when given, a position; 0 on success.
    virtual int InitReader(const char* archive, unsigned launchDataId,
                           const FrontendReader::Position* position) = 0;
    // Closes and reopens the open comic while the bookmark screen is shown over it.
    virtual bool OpenReader() = 0;
    // Media types of the library, and the locale key of the one used when there are fewer
    // than three.
    virtual int GetNumMediaTypes() const = 0;
    virtual const char* GetSingleMediaTypeTag() const = 0;
    // A memory card was inserted and is not yet processed.
    virtual bool HasPendingMediaInsertion() const = 0;
    // Requests polled on the application's next frame.
    virtual void RequestRebuildDb() = 0;
    virtual void RequestDropToTopMenu() = 0;
    virtual void RequestNextIssue() = 0;
    // (-1, -1): stores the reading position as a new bookmark and returns its group (-1 when
    // no comic is open or the store is full); else overwrites that bookmark.
    virtual int AddBookmark(int group, int index) = 0;
    // Whether the open comic has bookmarks, with their group.
    virtual bool BookmarkExists(int* group) const = 0;
    // The input id of a UI action code; codes 23 and above give 22.
    virtual int ConvertActionToInputId(int action) const = 0;
    // The media folder the archive names are relative to.
    virtual const char* GetMediaDir() const = 0;
    virtual bool HasLastReadMedia() const = 0;
    // The last read comic with its metadata; false when it cannot be read.
    virtual bool GetLastReadMedia(const MediaItem** item) = 0;
    // The Store screen shows a store feed (0 what is new, 1 the top sellers).
    virtual void ShowStoreFeed(int) {}
};
