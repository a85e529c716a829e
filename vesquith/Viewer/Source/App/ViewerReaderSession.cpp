// Viewer reader session: opening a media file in a reader, dropping it with its pool, the
// read status and position, the next issue of a series, bookmarks and the screens' queries.
#include <cstdio>
#include <cstring>
#include <new>

#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/FrontendPositions.h"
#include "App/OptionsManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Archive/ArchiveManager.h"
#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ViewerReaderHelper.h"
#include "Fp/FwCrc.h"
#include "Fp/String.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/PageValueGadget.h"
#include "Frontend/PlugText.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "System/CallbackMgr.h"
#include "Task/TaskManager.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"

namespace {

// A comic that is there but cannot be read: its archive or its comic data is damaged. A missing
// archive, a refused position or a lack of memory has other answers.
bool IsDamagedArchive(int result) {
    // Every code not listed counts as damage, so a new result code brings up the damaged-comic
    // dialog until it is added here. kNotSupported is listed because InitReader answers it with a
    // dialog of its own.
    switch (result) {
        case ArchiveResult::kAllOk:
        case ArchiveResult::kNotFound:
        case ArchiveResult::kOutOfMemory:
        case ArchiveResult::kInvalidParameter:
        case ArchiveResult::kCancelled:
        case ArchiveResult::kNotSupported:
            return false;
        default:
            return true;
    }
}

// Null when there is no memory manager, so users of the pool test it before allocating or
// resetting.
Memory::MemoryPool* MediaCachePool() {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetMediaCachePool() : nullptr;
}

OptionsManager* Options() {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    return frontend ? frontend->GetOptions() : nullptr;
}

// The value of an option, or -1 when it is missing.
int OptionValue(int set, const char* tag) {
    OptionsManager* options = Options();
    Option* option = options ? options->GetOption(set, tag) : nullptr;
    int value = -1;
    // A failed read may have touched the value, so it is put back to -1. Callers compare with 0,
    // which means a missing or unreadable option does not count as switched off.
    if (option && !option->GetValue(value)) value = -1;
    return value;
}

}  // namespace

// snprintf returns the length the whole path needs, without the terminator. For a 64-byte buffer,
// 63 characters fit and give true, while 64 means the path was cut and gives false. A null name is
// replaced first, since %s must not get a null pointer.
bool Viewer::BuildMediaPath(char* out, unsigned size, const char* name) {
    const int written = std::snprintf(out, size, "%s/%s", kMediaDir, name ? name : "");
    return written > 0 && unsigned(written) < size;
}

// Called with the controller when a comic opens and with null when DropReader ends the session.
// Both go through here so that the front end, the link and the end-of-comic gadget change
// together.
void Viewer::LinkComicController(ComicController* controller) {
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
        frontend->SetComicController(controller);
    // The controller ends with its reader: the panel must not keep it past the session.
    m_comicControllerLink.SetController(controller);
    // The gadget gets the address of the link rather than the controller itself. A missing gadget
    // makes the cast null and the step is skipped.
    if (auto* end = dynamic_cast<EndOfComicGadget*>(FindGadget("endOfComicHandler")))
        end->SetComicController(controller ? &m_comicControllerLink : nullptr);
}

// A null path is how the gadget learns that the series has no next issue, so this is called for
// the negative answer too and replaces what an earlier comic had set.
void Viewer::TellNextIssue(bool hasNext, const char* nextPath) {
    if (auto* end = dynamic_cast<EndOfComicGadget*>(FindGadget("endOfComicHandler")))
        end->SetHasNextIssue(hasNext ? nextPath : nullptr,
                             hasNext ? m_mediaItem.GetMetadata().m_ageRating : 0);
}

// Opens the named archive, or moves within it when it is the one already open. The steps are: free
// the library's vault, compare path hashes, drop the old reader, build helper and reader from the
// media cache pool, then publish the reader to the screens. A failure after the reader was made or
// moved goes through DropReader, so the screens are not left with a half-opened comic.
int Viewer::InitReader(const char* mediaName, unsigned launchDataId, const MediaPosition* start) {
    if (m_library) {
        m_library->CancelLoadTasks();
        m_library->ReleaseVault();
    }
    char path[kMediaPathSize];
    // A name cut to the path buffer would open another archive.
    if (!BuildMediaPath(path, sizeof path, mediaName)) {
        DropReader(true, false);
        return ArchiveResult::kInvalidParameter;
    }
    const uint32_t key = FwHashedString(path).GetHash();
    int result = ArchiveResult::kAllOk;
    // The hash of the open path is 0 with no reader, and is set at the end of a successful open.
    // An equal hash means the same archive is open, so the costly rebuild is skipped.
    if (key != m_readerPathHash) {
        // This has to come before anything below allocates, because DropReader resets the whole
        // pool. It also saves the old comic's position while its reader still exists. With no
        // reader or helper it returns at once and leaves m_mediaItem as it is.
        DropReader(false, true);
        Memory::MemoryPool* pool = MediaCachePool();
        // An item already prepared by RetrieveMediaInformation or DoSwitchToNextMedia is kept.
        if (!m_mediaItem.HasArchiveName()) m_mediaItem.Initialise(path, pool);
        if (m_mediaItem.IsPopulated() || m_mediaItem.LoadMetadata()) {
            char nextPath[kNextMediaPathSize] = {};
            bool hasNext = m_library && m_library->HasNextIssue(m_mediaItem, m_nextMediaItem, pool);
            // A next issue whose path does not fit the buffer is treated as no next issue.
            if (hasNext)
                hasNext =
                    BuildMediaPath(nextPath, sizeof nextPath, m_nextMediaItem.GetArchiveName());
            TellNextIssue(hasNext, nextPath);
        }
        void* memory = pool ? pool->MemoryAllocate(sizeof(ViewerReaderHelper)) : nullptr;
        if (!memory) return ArchiveResult::kOutOfMemory;
        // Built in place in pool memory, so plain delete must not be used on it: DropReader runs
        // the destructor by hand and gives the block back to the pool.
        m_readerHelper = new (memory) ViewerReaderHelper(pool, Ui(), Options(), &m_readerFrontend);
        ArchiveResult::ErrorConstants error = ArchiveResult::kAllOk;
        m_reader = ReaderFactory::Create(m_mediaItem, pool, m_readerHelper, error);
        result = error;
        // The factory can report success and still return no reader; the branch below turns that
        // into kOutOfMemory.
        if (result == ArchiveResult::kAllOk && m_reader)
            result = m_reader->Initialise(
                m_mediaItem.GetMetadata().GetLaunchDataFromId(launchDataId), true, start);
        else if (result == ArchiveResult::kAllOk)
            result = ArchiveResult::kOutOfMemory;
    } else if (start && (!m_reader || !m_reader->SetCurrentPosition(*start))) {
        // Reached when the archive is already open but its reader refuses the asked position.
        // Without a start position the open reader stays where it is and the result remains
        // kAllOk.
        result = ArchiveResult::kInvalidParameter;
    }

    // Dialogs appear for an unsupported version and for damage. The other failures, such as a
    // missing archive or a refused position, return to the menu and leave the answer to the caller
    // through the result.
    if (result != ArchiveResult::kAllOk) {
        DropReader(true, false);
        if (result == ArchiveResult::kNotSupported)
            ShowDialog(ViewerDialogs::kUnsupportedVersion, nullptr, nullptr);
        else if (IsDamagedArchive(result))
            ShowDialog(ViewerDialogs::kGeneric, "database_sd_sdtitle", "prompts_comic_damaged");
        return result;
    }
    SetState(STATE_VIEW_COMIC);
    char title[256] = {};
    // The String writes into the title buffer, which is why title can be passed on below after
    // MakeDisplayName filled name.
    String name(title, sizeof title);
    m_mediaItem.GetMetadata().MakeDisplayName(name);
    SetMediaTitle(title);
    // The session's state is set here, past the failure exit, so the hash names an archive that
    // did open.
    m_readerOpen = true;
    m_readerDropped = false;
    m_readerPathHash = key;
    m_frontendReader.SetReader(m_reader);
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    if (frontend) frontend->SetReader(&m_frontendReader);
    // The controller, the input focus and the entry help belong to comics; other formats skip
    // them.
    if (m_mediaItem.GetArchiveInfo().m_format == ArchiveInfo::kFormatComic) {
        auto* comic = dynamic_cast<QOMAReader*>(m_reader);
        if (comic) LinkComicController(&comic->GetController());
        HandOff("inputViewerFacilitator", UiSystem::kFocus);
        if (OptionValue(1, "options_help") == 0) SwitchContext(m_entryHelpContext);
    }
    if (auto* pages = dynamic_cast<PageValueGadget*>(FindGadget("pagevalueadjust")))
        pages->SetBounds(0, int(m_reader->GetMaxPositionIndex()) - 1);
    return result;
}

// Converts the front end's position type and hands over to the overload above. The cast of nullptr
// is needed to choose that overload, as a bare nullptr would match both.
int Viewer::InitReader(const char* archive, unsigned launchDataId,
                       const FrontendReader::Position* position) {
    if (!position)
        return InitReader(archive, launchDataId, static_cast<const MediaPosition*>(nullptr));
    const MediaPosition start = ToMediaPosition(*position);
    return InitReader(archive, launchDataId, &start);
}

// The reader reports failure with a negative number; zero and above count as open. Having no
// reader gives false here but true in CloseReader, where nothing is left to close.
bool Viewer::OpenReader() {
    return m_reader && m_reader->Open() >= 0;
}

bool Viewer::CloseReader() {
    return !m_reader || m_reader->Close() >= 0;
}

// Ends the session in a fixed order: save what needs the live reader, detach the screens, reset
// the items, destroy the helper, then empty the pool they used. With toTopMenu false another comic
// is about to open, so the menu state and the library's vault stay untouched.
void Viewer::DropReader(bool toTopMenu, bool saveDb) {
    if (!m_reader && !m_readerHelper) return;
    if (m_reader) {
        // Needs both the reader's current position and m_mediaItem, so it comes before either is
        // released.
        SaveMediaReadStatus(saveDb);
        ReaderFactory::Delete(m_reader);
    }
    // Looks up the row of m_mediaItem, which is reset a few lines below.
    if (toTopMenu) HighlightInReturnCarousel();
    m_frontendReader.SetReader(nullptr);
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton) frontend->SetReader(nullptr);
    m_readerFrontend.DismissPageBar();
    LinkComicController(nullptr);
    m_nextMediaItem.Reset();
    m_mediaItem.Reset();
    // SetMediaTitle ignores an empty string, so a single space is what replaces the old title on
    // screen.
    SetMediaTitle(" ");
    m_readerPathHash = 0;
    m_readerOpen = false;
    Memory::MemoryPool* pool = MediaCachePool();
    if (m_readerHelper) {
        m_readerHelper->~ViewerReaderHelper();
        if (pool) pool->MemoryDeallocate(m_readerHelper);
        m_readerHelper = nullptr;
    }
    // Every tile, texture and buffer the comic left goes at once; its archive's loads were
    // cancelled when the reader ended, so none is in flight into the pool.
    if (ArchiveManager* archives = ArchiveManager::ms_pSingleton) archives->WaitWhileBusy();
    // Everything built in the pool has to be finished by now, as the reset takes back its memory
    // as a whole.
    if (pool) pool->Reset(false);
    m_readerDropped = true;
    if (toTopMenu) {
        // A reader that was reopened after a rebuild does not switch to the menu here; the pending
        // flag puts that off.
        if (m_readerReopenedAfterRebuild) {
            m_readerReopenedAfterRebuild = false;
            m_dropReaderPending = true;
        } else {
            SetTopMenuState();
        }
        // The counterpart of ReleaseVault in InitReader, made after the comic's pool memory is
        // free.
        if (m_library) m_library->AcquireVault();
    }
}

// Moves the selection to the comic just read, provided the reader returns to the browser carousel.
// A comic missing from the list gives a negative row and the selection stays.
void Viewer::HighlightInReturnCarousel() const {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::IGadget* back = frontend ? frontend->GetReaderReturnGadget() : nullptr;
    if (!m_library || !back || !back->HasId("browserCarousel")) return;
    const int row = m_library->GetListIndex(m_mediaItem);
    if (row >= 0) PlugText::WriteSocketInt("selectorindex", row);
}

// Updates the library first and then asks for the save, so a save that is skipped or fails still
// leaves the new status in memory.
void Viewer::SaveMediaReadStatus(bool saveDb) {
    if (!m_library || !m_library->IsDbInitialised() || !m_reader) return;
    m_library->RemoveFromUnreadList(m_mediaItem);
    MediaPosition position;
    if (m_reader->GetCurrentPosition(position)) {
        // The index counts from 0: with 30 positions, index 29 gives 30 == 30 and the comic counts
        // as finished, so its resume data is cleared. Index 28 is stored as the place to resume.
        if (position.spreadIndex + 1 == m_reader->GetMaxPositionIndex()) {
            m_library->ClearLastPositionInfo(m_mediaItem);
            m_library->ClearLastReadMedia();
        } else {
            m_library->SetLastPositionInfo(m_mediaItem, m_reader->GetLaunchData(), position);
        }
    }
    if (!saveDb || m_dbLoadPending) return;
    CallbackMgr* callbacks = CallbackMgr::ms_pSingleton;
    const bool exiting = callbacks && callbacks->IsExitRequested();
    // At exit with the card gone the save could only fail; the position stays in memory.
    if (exiting && !IsCardPresent()) return;
    // At exit the save is synchronous, since no later update would finish it. A refused save sets
    // the flag that Shutdown looks at again.
    if (!m_library->SaveDb(exiting)) m_dbSavePending = true;
}

// A null or empty title keeps the old text, yet the plug is still committed.
void Viewer::SetMediaTitle(const char* title) {
    if (title && *title) m_title = title;
    UiSystem::DataPlug<String>* plug = m_titlePlug ? m_titlePlug->GetPlug<String>() : nullptr;
    if (!plug) return;
    if (title && *title) {
        // The size includes the terminating null, hence the + 1.
        const String value(const_cast<char*>(m_title.c_str()), unsigned(m_title.size() + 1));
        plug->SetValue(value);
    }
    m_titlePlug->Commit();
}

// Names the item without loading its metadata; RetrieveNextMediaInformation loads that when it is
// needed.
bool Viewer::RetrieveMediaInformation(const char* path) {
    if (!m_mediaItem.HasArchiveName()) m_mediaItem.Initialise(path, MediaCachePool());
    return true;
}

bool Viewer::RetrieveNextMediaInformation() {
    if (!m_mediaItem.IsPopulated() && !m_mediaItem.LoadMetadata()) return false;
    char nextPath[kNextMediaPathSize] = {};
    bool hasNext =
        m_library && m_library->HasNextIssue(m_mediaItem, m_nextMediaItem, MediaCachePool());
    if (hasNext)
        hasNext = BuildMediaPath(nextPath, sizeof nextPath, m_nextMediaItem.GetArchiveName());
    TellNextIssue(hasNext, nextPath);
    return hasNext;
}

bool Viewer::DoSwitchToNextMedia() {
    char name[256];
    // Copied first because DropReader resets m_nextMediaItem, and the name would go with it.
    std::snprintf(name, sizeof name, "%s", m_nextMediaItem.GetArchiveName());
    DropReader(false, false);
    char path[kNextMediaPathSize];
    bool opened = false;
    if (BuildMediaPath(path, sizeof path, name)) {
        // With the old reader gone, the DropReader inside InitReader returns at once, so the item
        // prepared here survives into the open.
        m_mediaItem.Initialise(path, MediaCachePool());
        if (m_mediaItem.LoadMetadata()) {
            const MetadataInfo& metadata = m_mediaItem.GetMetadata();
            opened =
                InitReader(name, metadata.GetLaunchDataId(metadata.m_launchData),
                           static_cast<const MediaPosition*>(nullptr)) == ArchiveResult::kAllOk;
        }
    }
    m_switchToNextPending = false;
    // The drop above did not save the database, so after a failed switch the save is still owed
    // and the flags ask for it. The gadget gets a cancel in place of the new comic. The return
    // value is true in this case too.
    if (!opened) {
        HandOff("endOfComicHandler", UiSystem::kActionCancel);
        m_dbSavePending = m_bookmarksSavePending = true;
    }
    return true;
}

bool Viewer::BookmarkExists(int* index) const {
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    if (!m_reader || !bookmarks) return false;
    // The open path's hash is the key, so the answer concerns the comic being read.
    return bookmarks->BookmarkExistsForMediaItem(m_readerPathHash, index);
}

int Viewer::AddBookmark(int a, int b) {
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    if (!m_reader || !bookmarks) return -1;
    const MetadataInfo& metadata = m_mediaItem.GetMetadata();
    // Bookmarks are keyed and grouped by the media path, as BookmarkExists looks them up.
    return bookmarks->AddBookmarkToListForCurrentState(
        m_mediaItem.GetArchivePath(), m_mediaItem.GetArchiveName(),
        metadata.GetLaunchDataId(m_reader->GetLaunchData()), m_reader,
        m_mediaItem.GetArchiveInfo().m_format, metadata.m_ageRating, a, b);
}

void Viewer::CancelLoadedSetTasks() {
    if (m_library) m_library->CancelLoadTasks();
    auto* resume = dynamic_cast<MediaitemGadget*>(FindGadget("thumbResume"));
    // The thumbnail's load ends with its completion, which the task manager's update delivers.
    TaskManager* tasks = TaskManager::ms_pSingleton;
    // Both updates are needed: the first delivers the completion and the second lets the gadget
    // take it up. The state is tested again before the delay so that a finished load does not cost
    // another wait.
    while (tasks && resume && resume->GetMediaState() == 2) {
        tasks->Update();
        resume->Update();
        if (resume->GetMediaState() == 2) Thread::Delay(100);
    }
}

int Viewer::GetNumMediaTypes() const {
    return m_library ? m_library->GetNumTypes() : 0;
}

// Gives an empty string, not null, while the database is not ready, so callers can use the result
// directly.
const char* Viewer::GetSingleMediaTypeTag() const {
    const char* tag = m_library && m_library->IsDbInitialised() ? m_library->GetFirstTypeTag() : "";
    return tag ? tag : "";
}

void Viewer::ShowMediaEntryHelp() {
    if (OptionValue(1, "options_help") == 0) SwitchContext(m_entryHelpContext);
}

bool Viewer::HasLastReadMedia() const {
    MediaItem last;
    return m_library && m_library->GetLastReadMedia(last, nullptr);
}

// The returned pointer refers to m_lastReadItem, which the next call resets, so callers must not
// keep it beyond that. Passing null asks for the yes or no alone, though the metadata is loaded
// all the same. On failure the caller's pointer is null.
bool Viewer::GetLastReadMedia(const MediaItem** item) {
    if (item) *item = nullptr;
    m_lastReadItem.Reset();
    if (!m_library || !m_library->GetLastReadMedia(m_lastReadItem, nullptr) ||
        !m_lastReadItem.LoadMetadata())
        return false;
    if (item) *item = &m_lastReadItem;
    return true;
}
