// The application module as the front-end screens see it: the open comic's reader, the module's
// states and requests, a comic's metadata and archive, and the filtered view of the library.
#pragma once

#include "Fp/FwSingleton.h"
#include "Frontend/FrontendReader.h"
#include "Textures/Texture.h"

class FrontendMediaItem;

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
    virtual bool GetLastReadMedia(const FrontendMediaItem** item) = 0;
};

// One comic's metadata, as far as the screens read it.
class FrontendMetadata {
public:
    virtual ~FrontendMetadata() = default;
    virtual bool HasExtras() const = 0;
    virtual bool HasChapters() const = 0;
    virtual bool HasCredits() const = 0;
    // Whether the metadata carries the comic's format and kit versions.
    virtual bool HasFormatVersion() const = 0;
    virtual unsigned GetLaunchDataId(const char* launchText) const = 0;
    // The localised text of a metadata element (8 the series); false when it is missing.
    virtual bool GetElementLocalised(int element, char* out, unsigned size) const = 0;
    // Title with issue number and subtitle.
    virtual void MakeDisplayName(char* out, unsigned size) const = 0;
    // Size of a thumbnail image ("cover_sd", "cover_hd"); 0 when it is absent.
    virtual int GetThumbImageWidth(const char* name) const = 0;
    virtual int GetThumbImageHeight(const char* name) const = 0;
    // Length of a list element (14 chapters, 18 extras) and its index-th record: a title key
    // and a launch-data name; false outside the list.
    virtual int GetElementCount(int element) const = 0;
    virtual bool GetElementData(int element, int index, const char** titleKey,
                                const char** launchName) const = 0;
};

// One comic archive of the library.
class FrontendMediaItem {
public:
    virtual ~FrontendMediaItem() = default;
    virtual const char* GetArchiveName() const = 0;
    virtual const char* GetDefaultLaunchText() const = 0;
    virtual const FrontendMetadata* GetMetadata() const = 0;
};

// Hears of changes of the loaded set: 0 rebuilt (a non-null argument asks for a reset), 1 about
// to change, 8 change done.
class LoadedSetObserver {
public:
    virtual ~LoadedSetObserver() = default;
    virtual void OnDatabaseStatusUpdate(int event, void* argument) = 0;
};

// The filtered view of the media library, as far as the carousels use it.
class MediaLoadedSet : public FwSingleton<MediaLoadedSet> {
public:
    static constexpr const char* kRecentlyAddedListName = "RA";
    virtual ~MediaLoadedSet() = default;
    // Whether the media database is usable yet (the media manager's ready flag).
    virtual bool IsMediaManagerReady() const = 0;
    virtual void PushFilter(int element, const char* tag, bool noRefresh) = 0;
    virtual void RefreshIfWasCancelled() = 0;
    // 2 with the metadata when the item is ready, 1 while it loads, 0 outside the set.
    virtual int GetItem(int index, const FrontendMetadata** metadata) = 0;
    // The same answers; when 2 and asked, the counted cover texture too.
    virtual int GetItemCover(int index, const FrontendMetadata** metadata, TexturePtr* cover) = 0;
    virtual int GetMediaItem(int index, const FrontendMediaItem** item) = 0;
    // -1 while unknown, 0 while rebuilding, else the rows of the current filter level.
    virtual int GetNumFilteredItems() const = 0;
    virtual bool IsGrouped() const = 0;
    // 0 no filter, 1 virtual, 2 an element with an empty value, 3 an element with a value.
    virtual int GetFilterType() const = 0;
    virtual int GetFilterKeyElement() const = 0;
    // Items in the series or group of a row.
    virtual int GetFilterItemCount(unsigned row) const = 0;
    // Move `row` to the first row of the previous or next jump tag and return that tag.
    virtual unsigned JumpToPrevTag(unsigned& row, unsigned tag) = 0;
    virtual unsigned JumpToNextTag(unsigned& row, unsigned tag) = 0;
    virtual void DeleteMedia(unsigned row) = 0;
    virtual void PopFilter(bool noRefresh) = 0;
    virtual void AttachObserver(LoadedSetObserver* observer) = 0;
    // Wraps an index into the row range.
    virtual int NormaliseIndex(int index) const = 0;
    virtual void ClearFilter(bool refresh) = 0;
    virtual void RebuildDb(bool, bool) = 0;
    // The tag of the index-th item of the current filter level, its item count in `*count`
    // (-2 when unknown); null outside the level.
    virtual const char* GetFilterItem(unsigned index, int* count) = 0;
    // Groups of a virtual filter on an element (8 series, 7 genres, 4 types, 3 publishers).
    virtual int GetNumItemsFromVirtualFilter(int* count, int element, const char* tag) = 0;
    virtual bool IsBusy() const = 0;
    virtual void Refresh(int state, bool, bool) = 0;
    virtual void RefreshMedia() = 0;
    virtual int GetNumRepositoryItems() const = 0;
    virtual int GetNumRecentItems() const = 0;
    virtual int GetNumUnreadItems() const = 0;
};
