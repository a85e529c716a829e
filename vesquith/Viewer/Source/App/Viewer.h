// Viewer: the comic reader's application module: start-up of the front end, save data, the
// library and the online back end, the 16-state frame machine with its input routing, the
// open comic's session, the dialogs and the database-status handling.
#pragma once

#include <cstdint>
#include <string>

#include "App/BannersDataSource.h"
#include "App/DbObserver.h"
#include "App/LanguageHandler.h"
#include "App/MediaItem.h"
#include "App/MediaState.h"
#include "App/SduHandler.h"
#include "App/SimpleMediaViewer.h"
#include "App/StoreFeedText.h"
#include "App/ViewerDialogs.h"
#include "App/ViewerLinks.h"
#include "Comic/MediaPosition.h"
#include "Frontend/ComicLaunchListener.h"
#include "Frontend/CoverDataSources.h"
#include "Frontend/FrontendViewer.h"
#include "Frontend/MenuAnimationListener.h"
#include "Frontend/ReaderMenuListener.h"
#include "Frontend/TapRedirectionListener.h"
#include "Input/TouchGestureSys.h"
#include "Kernel/AppModule.h"
#include "Resources/Resource.h"
#include "UiSystem/source/Gadget.h"

class Allocator;
class Bank;
class ComicController;
class EntryHelpListener;
class Reader;
class SearchListener;
class ShortcutsListener;
class ViewerLibrary;
class ViewerBookmarkCovers;
class ViewerMediaItemLoader;
class ViewerBookmarks;
class ViewerReaderHelper;
namespace UiResources {
class IFactory;
}
namespace UiSystem {
class DataPlugHelper;
class IGadgetRendererFactory;
class UiContext;
class UiManager;
}  // namespace UiSystem

class Locale;

class Viewer : public AppModule, public IMediaStateAwareness, public FrontendViewer {
public:
    enum ViewerState : int {
        STATE_NONE = 0,
        STATE_INTRO_DESCRIBE_AUTOSAVE = 1,
        STATE_INTRO_TEST_KX = 2,
        STATE_INTRO_CHECK_TOTAL_SPACE = 3,
        STATE_INTRO_DTBS_DATA = 4,
        STATE_INTRO_BKMK_DATA = 5,
        STATE_FRONTEND_UI = 6,
        STATE_INIT_CREDITS = 7,
        STATE_INIT_EULA = 8,
        STATE_INIT_CHANGELOG = 9,
        STATE_RUN_SMV = 10,
        STATE_DEINIT_SMV = 11,
        STATE_VIEW_COMIC = 12,
        STATE_COMIC_END = 13,
        STATE_COMIC_UI = 14,
        STATE_MODAL_INSTRUCTIONS = 15,
        STATE_COMIC_UI_FULLSCREEN = 16,
    };
    static const char* const kStateNames[16];

    // Buttons (engine input ids) and UI actions.
    static constexpr int kNoAction = 22;
    static constexpr int kNoButton = 22;
    static const int kButtonToAction[16];
    static const int kActionToButton[20];
    enum CheckMode : int {
        kCheckPulse = 0,
        kCheckPulseRepeat = 1,
        kCheckPressed = 2,
        kCheckSpecial = 3
    };
    struct ButtonCheck {
        int id;
        CheckMode mode;
    };
    // The buttons polled for the UI each frame; triangle among them, or the screens' tertiary
    // answers (resuming the last comic, sorting the bookmarks) could never be given.
    static constexpr int kNumButtonToChecks = 12;
    static const ButtonCheck kCheckList[kNumButtonToChecks];
    static constexpr int kGestureSlots = 23;
    static constexpr int kMaxActionsPerFrame = 16;

    // One scripted page: its string table and description, read from the UI archive.
    struct SimpleMediaConfig {
        const char* localeFile = nullptr;
        char* localeData = nullptr;
        unsigned localeSize = 0;
        const char* configFile = nullptr;
        char* configData = nullptr;
        unsigned configSize = 0;
        unsigned vertexCapacity = 16384;
    };
    enum ScriptedPage : int { kCredits = 0, kLicence = 1, kChangeLog = 2, kNumScriptedPages = 3 };

    static constexpr const char* kMediaDir = "comics";
    static constexpr const char* kDatabaseDir = "ZORB\\SAVEDATA\\QZXW40417DTBS";
    static constexpr unsigned kMediaPathSize = 80;
    static constexpr unsigned kNextMediaPathSize = 1024;

    Viewer(int argc, char** argv);
    ~Viewer() override;
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    void Init() override;
    void Run() override;
    // The open comic's tile loads and a save-data request that goes on by itself.
    bool HasBackgroundWork() const override;
    void Shutdown() override;

    // The library the module works over (the program's, or a test's).
    void SetLibrary(ViewerLibrary* library) { m_library = library; }
    ViewerLibrary* GetLibrary() const { return m_library; }
    void SetSduHandler(SduHandler* handler) { m_sduHandler = handler; }
    SduHandler* GetSduHandler() const { return m_sduHandler; }
    // The renderers and UI resources the UI description is built with (the program's own,
    // started on the UI pool before Init).
    void SetUiFactories(const UiSystem::IGadgetRendererFactory* renderers,
                        UiResources::IFactory* resources) {
        m_rendererFactory = renderers;
        m_resourceFactory = resources;
    }

    // The state machine.
    void SetState(int state) override;
    int GetState() const override { return m_state; }
    void JumpToTopMenu(bool updateTopMenu) override;
    void SetTopMenuState();
    void ResetTopMenuAnimations() override;
    void OnMediaStateChange(IMediaStateAwareness::State state) override;
    void ShowKxDialog(bool show);
    void HandleInputForMediaView();
    void ChannelInputToUiSystem();
    bool HandleGesture(UiSystem::InputAction* record, unsigned gestureId,
                       const TouchGestureSys::GestureParams& params);
    // The UI's input poll without the module's state, for this module and for whatever drives
    // the screens without it. A pressed button of a kCheckSpecial row (start, select) goes to
    // the caller, which answers whether the button's action is pushed as well.
    using SpecialButtonCb = bool (*)(int id, void* user);
    // This frame's recognised gestures, then the kCheckList buttons, as UI actions: filled into
    // `records` and pushed onto `actions` in that order. Returns whether a gesture was waiting,
    // the control model the UI is then handed the actions in.
    static bool PollUiActions(TouchGestureSys& gestures, const int* gestureSlots,
                              SpecialButtonCb onSpecialButton, void* user,
                              UiSystem::InputAction (&records)[kMaxActionsPerFrame],
                              UiSystem::InputActions& actions);
    // Hands a frame's actions to `ui` (pointer model after a gesture, else focus) and empties
    // them; a frame without actions leaves the UI alone.
    static void HandUiActions(UiSystem::UiManager* ui, UiSystem::InputActions& actions,
                              bool gestureWaiting);
    // Start in `state` with `focus` primary opens the shortcut menu when the main context
    // `mainContext` is current, and is no UI action then.
    static bool StartOpensShortcutMenu(int state, const UiSystem::GadgetBase* focus,
                                       const UiSystem::UiContext* mainContext);
    // Registers the UI's gestures; each of the kGestureSlots `slots` gets its registration id,
    // -1 where no gesture gives that slot's action.
    static void RegisterUiGestures(TouchGestureSys& gestures, int* slots);
    // The first of the kGestureSlots `slots` holding `gestureId`, or kNoAction.
    static int FindGestureSlot(const int* slots, unsigned gestureId);
    static int ConvertInputIdToAction(int id);
    int ConvertActionToInputId(int action) const override { return ActionToInputId(action); }
    static int ActionToInputId(int action);
    // The value a held button's pulse carries to the UI: the first pulse of a press moves a
    // carousel one row, its key repeats push harder.
    static float PulseValue(bool firstPulse);
    int ConvertGestureIdToAction(unsigned gestureId) const;
    bool CanTakeInput() const;
    // The per-frame parts of Run, in their order there.
    void UpdateState();
    void DoLibraryStateWork();
    void DoReaderFrame();
    void DoUiInputFrame();
    void RegisterGestures();

    // The reader session.
    int InitReader(const char* mediaName, unsigned launchDataId, const MediaPosition* start);
    int InitReader(const char* archive, unsigned launchDataId,
                   const FrontendReader::Position* position) override;
    bool OpenReader() override;
    bool CloseReader() override;
    void DropReader(bool toTopMenu, bool saveDb) override;
    void SaveMediaReadStatus(bool saveDb);
    void SetMediaTitle(const char* title);
    const char* GetMediaTitle() const { return m_title.c_str(); }
    bool RetrieveMediaInformation(const char* path);
    bool RetrieveNextMediaInformation();
    bool DoSwitchToNextMedia();
    bool BookmarkExists(int* index) const override;
    int AddBookmark(int a, int b) override;
    void CancelLoadedSetTasks() override;
    int GetNumMediaTypes() const override;
    const char* GetSingleMediaTypeTag() const override;
    void ShowMediaEntryHelp();
    void ResetMusicScreen() override {}
    void CheckBookmarkHasLastViewed() {}

    // Scripted pages.
    void InitSimpleMediaViewer(SimpleMediaConfig* config);
    void StartSimpleMediaViewer();
    void ShutdownSimpleMediaViewer() { m_simpleMediaViewer.Terminate(); }
    void OnEndSMV() { SetState(STATE_DEINIT_SMV); }
    static void OnRequestEndSMV(void* viewer);
    SimpleMediaConfig& GetSimpleMediaConfig(int page) { return m_simpleMediaConfigs[page]; }
    SimpleMediaViewer& GetSimpleMediaViewer() { return m_simpleMediaViewer; }

    // Dialogs and the database status.
    void ShowDialog(int id, const char* heading, const char* body) override;
    void DoShowDialog();
    void SetDbCheckInProgress();
    void SetDbCheckDone();
    void SetDbRebuildInProgress(unsigned itemCount);
    void SetDbRebuildDone();
    bool HandleCorruptDb();
    void CheckDatabaseStatus();
    void SetCorruptDbPending() { m_corruptDbPending = true; }

    // What the front-end screens ask besides.
    bool IsComicOpen() const override { return m_reader != nullptr; }
    void SetClosedForLanguageChange() override { m_readerClosedForRebuild = true; }
    bool HasPendingMediaInsertion() const override { return m_cardCheckPending; }
    void RequestRebuildDb() override { m_corruptDbPending = true; }
    void RequestDropToTopMenu() override { m_dropReaderPending = true; }
    void RequestNextIssue() override { m_switchToNextPending = true; }
    const char* GetMediaDir() const override { return kMediaDir; }
    const char* GetDatabaseDir() const { return kDatabaseDir; }
    bool HasLastReadMedia() const override;
    bool GetLastReadMedia(const MediaItem** item) override;
    void ShowStoreFeed(int feed) override { m_storeFeed.Choose(ServerComms::FeedType(feed)); }

    // State read by tests and the front end.
    Reader* GetReader() const { return m_reader; }
    uint32_t GetReaderPathHash() const { return m_readerPathHash; }
    bool IsReaderDropped() const { return m_readerDropped; }
    bool IsDialogPending() const { return m_dialogs.IsDialogPending(); }
    bool IsKxDialogShown() const { return m_kxDialogShown; }
    bool IsDbChecking() const { return m_dbChecking; }
    bool IsDbRebuilding() const { return m_dbRebuilding; }
    bool IsCorruptDbPending() const { return m_corruptDbPending; }
    bool IsDropReaderPending() const { return m_dropReaderPending; }
    bool IsCardCheckPending() const { return m_cardCheckPending; }
    MediaState& GetMediaState() { return m_mediaState; }
    ViewerDialogs& GetDialogs() { return m_dialogs; }
    ISduClient& GetSduClient() { return m_sduClient; }
    const int* GetGestureSlots() const { return m_gestureSlots; }
    unsigned GetQueuedActionCount() const { return m_inputActions.Size(); }
    TouchGestureSys& GetGestures() { return m_gestures; }
    const MediaItem& GetMediaItem() const { return m_mediaItem; }
    void SetContexts(UiSystem::UiContext* coreView, UiSystem::UiContext* shortcutMenu,
                     UiSystem::UiContext* entryHelp);
    struct PendingFlags {
        bool bookmarksLoad, bookmarksSave, optionsLoad, optionsSave, dbLoad, dbSave, dataRefresh;
    };
    PendingFlags GetPendingFlags() const;
    void SetPendingFlags(const PendingFlags& flags);

    static void ExitCb(unsigned user);
    static void HoldSwitchCb(bool on, unsigned user);
    void AtExit();
    static void OnLanguageChange(LanguageId language, void* viewer);

    // Start-up and shutdown steps.
    void SetupSaveDataManager(int uiArchiveId);
    void InitializeOnlineBackend();
    void SetupUiSystem(int uiArchiveId, Allocator* loadAllocator);
    void SetupMediaState();
    void LoadSimpleMediaConfigs(int uiArchiveId);
    void RecycleUiLodexIntoUsableMemory();
    void InitializeAllocators();
    void ShutdownUiSystem();
    void ShutdownOnlineBackend();
    void UnloadSimpleMediaConfigs();
    void ReleaseAllocators();
    // Pumps the save handlers until no request is in progress, for at most kSaveDrainMicros.
    void DrainSaves();
    void SetNormalClockFrequency() {}
    void SetHighClockFrequency() {}
    void SetReducedClockFrequency() {}
    void SetIdleClockFrequency(bool) {}
    void PrintCurrentState() {}
    const char* GetVersion() const { return m_version; }
    // Whether Init got as far as the UI (a UI description that does not parse ends it).
    bool IsUiReady() const { return m_coreViewContext != nullptr; }
    // How long Shutdown pumps the save handlers for requests still in progress.
    static constexpr unsigned kSaveDrainMicros = 5000000;
    static constexpr unsigned kFrameMicros = 16666;

private:
    UiSystem::UiManager* Ui() const;
    UiSystem::GadgetBase* FindGadget(const char* name) const;
    void HandOff(const char* gadget, UiSystem::EventType event) const;
    // After a scripted page: the options list that opened it, as it was left.
    void ReturnToOptions() const;
    bool IsSduIdle() const;
    bool IsSduDialogUp() const;
    bool IsCardPresent() const { return m_mediaState.CheckKxInserted(); }
    // Whether `context` (null: never) is the UI's current context.
    static bool IsCurrentContext(const UiSystem::UiContext* context);
    void SwitchContext(UiSystem::UiContext* context) const;
    // "%s/%s" of the media folder and a name; false when it does not fit.
    static bool BuildMediaPath(char* out, unsigned size, const char* name);
    void TellNextIssue(bool hasNext, const char* nextPath);
    // Leaving for the carousel the comic was opened from, the comic read last is the one it
    // shows: the series' next issue read on from there, or another opened from a bookmark.
    void HighlightInReturnCarousel() const;
    // The open comic's controller (null: none) for the front end and the end-of-comic panel.
    void LinkComicController(ComicController* controller);
    static bool OnSpecialButton(int id, void* viewer);
    void StartScriptedPage(int page);

    int m_mediaFileServerType = 1;
    int m_state = STATE_NONE;
    bool m_cardCheckPending = false;
    bool m_bookmarksLoadPending = true;
    bool m_bookmarksSavePending = false;
    bool m_optionsLoadPending = true;
    bool m_optionsSavePending = false;
    bool m_dbLoadPending = false;
    bool m_dbSavePending = false;
    bool m_dataRefreshPending = false;
    bool m_switchToNextPending = false;
    bool m_holdSwitchOn = false;
    MediaState m_mediaState;
    DbObserver m_dbObserver;
    bool m_readerDropped = false;
    bool m_readerOpen = false;
    Reader* m_reader = nullptr;
    ViewerReaderHelper* m_readerHelper = nullptr;
    bool m_dropReaderPending = false;
    UiSystem::DataPlugHelper* m_titlePlug = nullptr;
    std::string m_title;
    MediaItem m_mediaItem;
    MediaItem m_nextMediaItem;
    uint32_t m_readerPathHash = 0;
    TouchGestureSys m_gestures;
    int m_gestureSlots[kGestureSlots];
    UiSystem::InputActions m_inputActions;
    UiSystem::UiContext* m_coreViewContext = nullptr;
    UiSystem::UiContext* m_shortcutMenuContext = nullptr;
    UiSystem::UiContext* m_entryHelpContext = nullptr;
    ViewerDialogs m_dialogs;
    bool m_kxDialogShown = false;
    bool m_dbRebuilding = false;
    bool m_dbRebuildDoneRequest = false;
    bool m_cardEjectedDuringRebuild = false;
    bool m_dbChecking = false;
    bool m_readerReopenedAfterRebuild = false;
    bool m_bookmarksLoading = false;
    bool m_readerClosedForRebuild = false;
    bool m_corruptDbPending = false;
    BannersDataSource m_bannersDataSource;
    StoreFeedText m_storeFeed;
    const UiSystem::IGadgetRendererFactory* m_rendererFactory = nullptr;
    UiResources::IFactory* m_resourceFactory = nullptr;
    MediaItemCoverDataSource m_mediaItemCovers;
    StoreItemCoverDataSource m_storeItemCovers;
    ComicLaunchListener m_comicLaunchListener;
    ReaderMenuListener m_readerMenuListener;
    TapRedirectionListener m_tapRedirectionListener;
    LanguageHandler m_languageHandler;
    Locale* m_mainLocale = nullptr;
    ShortcutsListener* m_shortcutsListener = nullptr;
    EntryHelpListener* m_entryHelpListener = nullptr;
    SearchListener* m_searchListener = nullptr;
    // Made with the UI and ended before it: it lets go of its gadgets when it ends.
    MenuAnimationListener* m_menuAnimationListener = nullptr;
    SduHandler* m_ownSduHandler = nullptr;
    ResourcePtr m_sduResources[5];
    const char* m_version = "1.20.005-WYT";
    Allocator* m_resourceAllocator = nullptr;
    Bank* m_uiBank = nullptr;
    bool m_pushedFileServer = false;
    SimpleMediaConfig m_simpleMediaConfigs[kNumScriptedPages];
    SimpleMediaViewer m_simpleMediaViewer;
    SduHandler* m_sduHandler = nullptr;
    ISduClient m_sduClient;
    ViewerLibrary* m_library = nullptr;
    ViewerFrontendReader m_frontendReader;
    ViewerComicControllerLink m_comicControllerLink;
    ViewerReaderFrontend m_readerFrontend;
    // The last-read media as the screens were last handed it.
    MediaItem m_lastReadItem;
    // The bookmark screens' store and covers: made before the UI description is parsed (its
    // gadgets take them when they are built), ended after the UI.
    ViewerBookmarks* m_frontendBookmarks = nullptr;
    ViewerBookmarkCovers* m_bookmarkCovers = nullptr;
    ViewerMediaItemLoader* m_mediaItemLoader = nullptr;
};
