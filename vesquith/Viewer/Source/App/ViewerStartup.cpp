// Viewer start-up and shutdown: the UI archive packed into the program, save data, the online
// back end, the UI system with its gadgets, listeners and dialogs, and the orderly teardown
// that lets pending saves finish.
#include <cstring>

#include "App/BannerManager.h"
#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "App/MediaLoadedSet.h"
#include "App/NetworkImageLoader.h"
#include "App/OptionsManager.h"
#include "App/SecureFileId.h"
#include "App/ServerComms.h"
#include "App/Viewer.h"
#include "App/ViewerBookmarkCovers.h"
#include "App/ViewerMediaItemLoader.h"
#include "App/ViewerBookmarks.h"
#include "App/ViewerLibrary.h"
#include "Archive/ArchiveManager.h"
#include "Audio/SoundManager.h"
#include "Comic/TouchRegionAnywhere.h"
#include "Fp/FwMem.h"
#include "Fp/String.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/EndOfComicGadget.h"
#include "Frontend/EntryHelpListener.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/ListMenuGadget.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/OptionsGroupGadget.h"
#include "Frontend/SearchListener.h"
#include "Frontend/ShortcutsListener.h"
#include "Fs/FileServerStack.h"
#include "Graphics/Graphics.h"
#include "Memory/Allocator.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "SaveData/SaveDataMgr.h"
#include "System/CallbackMgr.h"
#include "System/PowerSave.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"
#include "UiSystem/source/UiParser.h"

// The UI archive in the program's data, writable so that it becomes heap once it was read.
extern unsigned char* kUiLodex;
// Goes to zero together with the pointer once the bytes have been given to the heap.
extern unsigned int kUiLodexSize;

namespace {

constexpr const char* kProductCode = "QZXW40417";
constexpr unsigned kDefaultPoolId = 0xFFFFFFFDu;
// The values index kSduResourceNames and m_sduResources, so the order here and in the name table
// must stay the same. The online icon has its own slot but loads the same picture as the options
// icon.
enum SduResource { kBookmarkIcon = 0, kOptionsIcon, kDatabaseIcon, kOnlineIcon, kPicture };
constexpr const char* kSduResourceNames[5] = {
    "savedata/sdusysicon0_bkmk.png", "savedata/sdusysicon0_opts.png",
    "savedata/sdusysicon0_dtbs.png", "savedata/sdusysicon0_opts.png", "savedata/PIC1.PNG"};

Memory::MemoryPool* MediaCachePool() {
    MemManager* memory = MemManager::ms_pSingleton;
    return memory ? memory->GetMediaCachePool() : nullptr;
}

// Memory goes back the way it came: to the allocator that the load was given, or to the
// framework's free callback when it was given none. Null is accepted, so callers pass on the
// result of a failed load without a test.
void FreeLoaded(void* bytes, Allocator* allocator) {
    if (!bytes) return;
    if (allocator)
        allocator->Free(bytes);
    else
        FwMem::CallFreeCallback(bytes);
}

// Handed to the front end as a callback by Init. Gadgets that are not list menus are ignored.
void ResetMenu(UiSystem::IGadget* menu, bool refresh) {
    if (auto* list = dynamic_cast<ListMenuGadget*>(menu)) list->Reset(refresh);
}

// Gives null for a missing UI, an unknown name or a gadget of another type, so one test at the
// caller covers the three cases.
template <class Gadget>
Gadget* Find(UiSystem::UiManager* ui, const char* name) {
    return ui ? dynamic_cast<Gadget*>(ui->FindGadget(name)) : nullptr;
}

}  // namespace

// Brings the parts up in order of need: archive, locale, online texts, options, UI, then the users
// of the save-data handler that the UI set-up makes. The packed archive serves the loads up to its
// unregistering; after that its bytes are turned into heap and nothing further can be loaded from
// it.
void Viewer::Init() {
    m_kxDialogShown = false;
    // The result is kept so that Shutdown pops a file server only if one was pushed here.
    if (FileServerStack* servers = FileServerStack::ms_pSingleton)
        m_pushedFileServer = servers->PushFileServerType(m_mediaFileServerType);
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    if (!frontend) frontend = new FrontendManager();
    // The screens reach the stored reading positions through the manager.
    frontend->SetLibrary(m_library);
    m_languageHandler.RegisterOnChange(OnLanguageChange, this);

    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    // Stays -1 if nothing is registered. Later code unregisters the archive only for an id above
    // 0.
    int uiArchiveId = -1;
    if (archives && kUiLodex) {
        ArchiveRegisterRequest request;
        request.Initialise("Ui.lodex", nullptr);
        request.LoadFromMemory(reinterpret_cast<char*>(kUiLodex), kUiLodexSize);
        uiArchiveId = archives->Register(request, true);
    }

    m_sduClient.userId = "SYSM";
    m_sduClient.fileName = nullptr;
    m_sduClient.buffer = nullptr;
    m_sduClient.size = 0x20000;
    m_sduClient.size2 = m_sduClient.size3 = m_sduClient.flags = 0;
    m_sduClient.callback = nullptr;
    m_sduClient.argument = 0;
    m_sduClient.ResetResult();
    // The picture requests start here, early, because the online back end, the options, the
    // bookmarks and the library are all given these resources further down.
    SetupSaveDataManager(uiArchiveId);
    if (m_library) m_library->Create(kMediaDir, kDatabaseDir);
    m_dbObserver.Initialise(this, m_library);

    // Used for the files needed briefly during start-up. The same allocator must be passed to
    // FreeLoaded for them.
    Allocator loadAllocator("ViewerInitAlloc", MediaCachePool());
    unsigned size = 0;
    void* locale = archives
                       ? archives->LoadFile(uiArchiveId, "locale_main.xml", &size, &loadAllocator)
                       : nullptr;
    if (locale)
        m_mainLocale = frontend->GetLocaleManager()->Add(
            LocaleManager::kStatic, static_cast<char*>(locale), int(size), nullptr);
    FreeLoaded(locale, &loadAllocator);

    // Comes after the main locale was added, since it looks up three texts there.
    InitializeOnlineBackend();
    OptionsManager* options = frontend->GetOptions();
    options->InsertInternalKeys();
    options->ParseSpec(uiArchiveId, "options.xml");
    // The option can be found only after ParseSpec has read the options from the archive.
    m_languageHandler.LinkOption(options->GetOption(5, "options_applanguage"));
    frontend->LinkOptions();

    // The id is published for the time the UI is being built and withdrawn right after, before the
    // archive itself goes.
    frontend->SetUiArchiveId(uiArchiveId);
    SetupUiSystem(uiArchiveId, &loadAllocator);
    frontend->SetUiArchiveId(-1);
    if (!IsUiReady()) {
        // The UI description did not parse: the program cannot go on.
        if (archives && uiArchiveId > 0) archives->Unregister(uiArchiveId);
        CallbackMgr::ExitGameNow();
    }
    frontend->LinkMenuHelpers(ResetMenu);
    SetupMediaState();
    LoadSimpleMediaConfigs(uiArchiveId);
    // The save-data pictures, the bank, textures and fonts were loaded from the archive: every
    // load from it has ended before its bytes stop being an archive.
    for (ResourcePtr& resource : m_sduResources)
        if (resource) resource->WaitForLoad();
    if (archives) {
        archives->WaitWhileBusy();
        if (uiArchiveId > 0) archives->Unregister(uiArchiveId);
    }
    // Must follow the unregistering: once the bytes are an arena, allocations overwrite the
    // archive.
    RecycleUiLodexIntoUsableMemory();

    if (m_library) {
        // The vault is taken before the library is initialised.
        m_library->AcquireVault();
        // m_sduHandler is filled in by SetupUiSystem when it was not set before, so this cannot
        // move above that call.
        m_library->Initialise(kDatabaseDir, m_sduHandler, m_sduResources[kDatabaseIcon],
                              m_sduResources[kPicture]);
    }
    options->SetSduData(m_sduHandler, m_sduResources[kOptionsIcon], m_sduResources[kPicture]);
    if (BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton)
        bookmarks->SetSduData(m_sduHandler, m_sduResources[kBookmarkIcon],
                              m_sduResources[kPicture]);
    InitializeAllocators();
    SetState(STATE_INTRO_DESCRIBE_AUTOSAVE);
    if (PowerSave* power = PowerSave::ms_pSingleton) power->SetPowerSetup(1);
    if (Graphics* graphics = Graphics::ms_pSingleton) graphics->SetAutoClear(false);
    m_gestures.Initialise();
    if (ServerComms* comms = ServerComms::ms_pSingleton) comms->Init();
    RegisterGestures();
}

// The pictures are requested before the test for a save-data manager, because other parts receive
// them whether or not there is one.
void Viewer::SetupSaveDataManager(int uiArchiveId) {
    if (ArchiveManager* archives = ArchiveManager::ms_pSingleton)
        for (int i = 0; i < 5; ++i)
            m_sduResources[i] =
                archives->RequestResource(uiArchiveId, kSduResourceNames[i],
                                          ArchiveManager::kPriority2, nullptr, nullptr, nullptr);
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (!saveData) return;
    saveData->SetSecureFileId(GetSecureFileId());
    saveData->SetProductCode(kProductCode);
    saveData->SetSysFileParamInfo("Title", "SaveDataTitle", "Detail\nMore detail", 1);
    // The database, option, bookmark and online saves use these ids as their users, and the
    // manager is told of them before a save is made.
    for (const char* userId : {"DTBS", "OPTS", "BKMK", "NETW"})
        saveData->AddListValidUserId(userId);
    saveData->SetNewFileSaveDataTitle("New Save");
}

void Viewer::InitializeOnlineBackend() {
    // The pointers are not stored because these classes keep themselves in ms_pSingleton, as the
    // use below relies on. ShutdownOnlineBackend deletes them through it.
    if (!ServerComms::ms_pSingleton) new ServerComms();
    if (!NetworkImageLoader::ms_pSingleton) new NetworkImageLoader();
    if (!BannerManager::ms_pSingleton) new BannerManager();
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    // Zeroed so that a text without a translation, or without a front end, is passed on as an
    // empty string.
    char texts[3][256] = {};
    const char* keys[3] = {"online_sd_title", "online_sd_sdtitle", "online_sd_detail"};
    for (int i = 0; i < 3; ++i) {
        // The String writes into its row of texts, which is then handed over as plain characters.
        String out(texts[i], sizeof texts[i]);
        if (frontend)
            frontend->GetLocaleManager()->Lookup(FwHashedString(keys[i]), out, nullptr,
                                                 kLanguageNone);
    }
    ServerComms::ms_pSingleton->SetSduData(m_sduResources[kOnlineIcon], m_sduResources[kPicture],
                                           texts[0], texts[1], texts[2], 1);
}

// Works in three stages: register the gadget types and data sources, parse the description that
// names them, then wire listeners, carousels and option groups to the gadgets it built. A failed
// parse returns before the third stage, and Init then finds the UI not ready.
void Viewer::SetupUiSystem(int uiArchiveId, Allocator* loadAllocator) {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend->GetUiManager();
    // The memory manager's UI pool, or the default pool without one.
    Memory::MemoryPoolID uiPool(kDefaultPoolId);
    if (MemManager* memory = MemManager::ms_pSingleton) uiPool.SetPool(memory->GetUiPool());
    ui->Initialise(uiPool, m_resourceFactory, UiSystem::kControlModelPointer);
    // The factory has to know the gadget types before Parse creates gadgets from the description.
    RegisterFrontendGadgets(ui->GetFactory(), uiPool);
    ui->GetParser().RegisterDataSource("dsMediaItemCovers", &m_mediaItemCovers);
    ui->GetParser().RegisterDataSource("dsStoreItemCovers", &m_storeItemCovers);
    ui->GetParser().RegisterDataSource("dsBanners", &m_bannersDataSource);
    // The bookmark screens' gadgets find the bookmarks and their covers when they are built.
    if (!m_frontendBookmarks)
        m_frontendBookmarks = new ViewerBookmarks(BookmarkManager::ms_pSingleton);
    if (!m_bookmarkCovers) m_bookmarkCovers = new ViewerBookmarkCovers();
    // The thumbnails outside the carousels make and load their items through it.
    if (!m_mediaItemLoader) m_mediaItemLoader = new ViewerMediaItemLoader();

    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    unsigned size = 0;
    // A missing description gives no bytes (the retrying load would wait for ever).
    void* description =
        archives ? archives->LoadFile(uiArchiveId, "frontend/frontend.xml", &size, loadAllocator)
                 : nullptr;
    // A missing description takes the same -1 path as one that does not parse, so the test below
    // handles both.
    const int parsed =
        description ? ui->Parse(static_cast<char*>(description), size, m_rendererFactory, nullptr)
                    : -1;
    // Freed ahead of the early return, so a failed parse does not leak the text.
    FreeLoaded(description, loadAllocator);
    if (parsed < 0) return;

    // The contexts come first because the shortcuts and entry-help listeners are given theirs in
    // Init.
    m_coreViewContext = ui->CreateContext("CoreView", "menu1");
    m_shortcutMenuContext = ui->CreateContext("shtctmenu", nullptr);
    m_entryHelpContext = ui->CreateContext("focusHolderEntryHelp", nullptr);
    m_tapRedirectionListener.Init(*ui);
    m_comicLaunchListener.Init(this, ui, kMediaDir);
    frontend->SetLaunchListener(&m_comicLaunchListener);
    m_readerMenuListener.Init(this, ui);
    m_shortcutsListener = new ShortcutsListener();
    m_shortcutsListener->Init(ui, m_shortcutMenuContext);
    m_entryHelpListener = new EntryHelpListener();
    m_entryHelpListener->Init(ui, m_entryHelpContext);
    m_searchListener = new SearchListener();
    m_searchListener->Init(this, ui);
    m_menuAnimationListener = new MenuAnimationListener();
    m_menuAnimationListener->Init(*ui);
    m_mediaItemCovers.Init();
    m_storeItemCovers.Init(10);
    m_bannersDataSource.Init(3);
    m_dialogs.Setup(ui);

    // A handler set earlier is used as it is. One made here is also noted in m_ownSduHandler, and
    // ShutdownUiSystem deletes that one alone.
    if (!m_sduHandler) m_sduHandler = m_ownSduHandler = new SduHandler();
    m_sduHandler->Init(&m_mediaState, ui, frontend->GetOptions()->GetOption(4, "options_autosave"));

    for (const char* name : {"browserCarousel", "recentlyAddedCarousel"})
        if (auto* carousel = Find<MediaItemCarouselGadget>(ui, name)) {
            // Both carousels draw on the same loaded set, so they show the same media source.
            carousel->SetDatasource(MediaLoadedSet::ms_pSingleton);
            carousel->SetViewer(this);
        }
    if (auto* store = Find<CarouselBaseGadget>(ui, "browserStoreCarousel")) {
        store->SetDatasource(&m_bannersDataSource);
        store->SetViewer(this);
    }
    if (auto* selector = Find<BookmarkSelectorGadget>(ui, "bmselector")) {
        selector->SetUiManager(ui);
        selector->SetViewer(this);
        selector->SetMediaState(&m_mediaState);
    }
    // These names are looked up as the base carousel type, so any gadget derived from it is
    // accepted.
    for (const char* name : {"menu2", "tertiarygroup"})
        if (auto* menu = Find<CarouselBaseGadget>(ui, name)) {
            menu->SetViewer(this);
            menu->SetUiManager(ui);
        }
    auto* options = Find<OptionsGroupGadget>(ui, "menuOptions");
    auto* optionsB = Find<OptionsGroupGadget>(ui, "menuOptionsB");
    for (OptionsGroupGadget* group : {options, optionsB})
        if (group) {
            // Each group is given the other one as its partner: menuOptions gets menuOptionsB and
            // the reverse. The partner is null when that gadget does not exist.
            group->Setup(this, ui, group == options ? optionsB : options);
            group->SetOptionsSource(frontend->GetOptions());
        }

    if (archives) {
        m_uiBank = archives->RequestSoundBank(uiArchiveId, "audio/Vesquith_UI.bnk",
                                              ArchiveManager::kPriority2, nullptr);
        // The wait ends the load while the archive is still registered; the front end is then
        // handed a finished bank.
        if (m_uiBank) m_uiBank->WaitForLoad();
        frontend->SetUiBank(m_uiBank);
    }
    m_titlePlug = ui->CreateDataPlug(uiPool, "vwmenu1hdg", nullptr, nullptr);
    if (m_titlePlug) m_titlePlug->Subscribe();
    if (auto* end = Find<EndOfComicGadget>(ui, "endOfComicHandler")) end->SetViewer(this);
    // The core view starts hidden.
    if (m_coreViewContext) HandOff("CoreView", UiSystem::kHide);
}

void Viewer::SetupMediaState() {
    m_mediaState.RegisterMediaStateAwareness(this);
}

// Runs while the UI archive is still registered. Credits is the one entry that also gets locale
// data; the configuration file is loaded for each entry. No allocator is given, so the data does
// not depend on Init's local one and can outlive it.
void Viewer::LoadSimpleMediaConfigs(int uiArchiveId) {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    if (!archives) return;
    SimpleMediaConfig& credits = m_simpleMediaConfigs[kCredits];
    credits.localeData = static_cast<char*>(
        archives->LoadFile(uiArchiveId, credits.localeFile, &credits.localeSize, nullptr));
    for (SimpleMediaConfig& config : m_simpleMediaConfigs)
        config.configData = static_cast<char*>(
            archives->LoadFile(uiArchiveId, config.configFile, &config.configSize, nullptr));
}

// The usable size is one less than the total, rounded down to a multiple of four: 1003 bytes give
// 1002 and then 1000, while 1000 give 999 and then 996. A size of 0 or 1 adds nothing.
void Viewer::RecycleUiLodexIntoUsableMemory() {
    if (kUiLodex && kUiLodexSize > 1)
        if (MemManager* memory = MemManager::ms_pSingleton)
            memory->AddArena(kUiLodex, (kUiLodexSize - 1) & ~3u);
    // Cleared even without a memory manager, so that later code does not take the old bytes for an
    // archive.
    kUiLodex = nullptr;
    kUiLodexSize = 0;
}

void Viewer::InitializeAllocators() {
    m_resourceAllocator = new Allocator("ViewerResourceAllocator", MediaCachePool());
}

// The pointer is cleared as well, so a second call deletes null and does nothing.
void Viewer::ReleaseAllocators() {
    delete m_resourceAllocator;
    m_resourceAllocator = nullptr;
}

// Takes the program down in dependency order: finish the saves, stop the loads, close the library,
// end the UI, and last the front end and online parts that the earlier steps still use.
void Viewer::Shutdown() {
    m_gestures.Terminate(true);
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    if (ServerComms* comms = ServerComms::ms_pSingleton) {
        comms->SaveCache();
        // The cache save makes progress through the save-data manager's update, which is why the
        // loop pumps it on each pass until the request is gone.
        while (comms->IsSaveRequested()) {
            Thread::Delay(kFrameMicros);
            if (saveData) saveData->Update();
        }
    }
    // Saves the reading position while the library is still open. If that save is refused,
    // m_dbSavePending is set and the step further down tries once more.
    DropReader(true, true);
    m_mediaItem.Reset();
    m_nextMediaItem.Reset();
    m_lastReadItem.Reset();  // its metadata's locale goes back to the locale manager

    // A database, option or bookmark save the handler is still busy with at exit is pumped to
    // its end (for at most five seconds), and what is still unsaved then is saved at once.
    DrainSaves();
    // Saving is tried only with an idle handler and a card present; otherwise the flags stay set
    // and the shutdown goes on.
    if (IsSduIdle() && IsCardPresent()) {
        // The flag is cleared on success alone, and the library is not asked when nothing is
        // pending.
        if (m_dbSavePending && m_library && m_library->SaveDb(true)) m_dbSavePending = false;
        BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
        if (m_bookmarksSavePending && bookmarks && bookmarks->Save(true))
            m_bookmarksSavePending = false;
        // The options only save through the handler's worker: it is pumped to the end too.
        FrontendManager* frontend = FrontendManager::ms_pSingleton;
        if (m_optionsSavePending && frontend && frontend->GetOptions()->Save())
            m_optionsSavePending = false;
        // Waits for the option save that was just started; with nothing running it returns on its
        // first test.
        DrainSaves();
    }

    // The carousels' cover rows hold covers whose data the resource allocator owns.
    m_mediaItemCovers.ReleaseRows();
    m_storeItemCovers.Shutdown();
    // Follows the release of the cover rows, whose data this allocator owns.
    ReleaseAllocators();
    if (m_pushedFileServer) FileServerStack::ms_pSingleton->PopFileServerType();
    m_pushedFileServer = false;
    // The covers' worker loads from archives: it is stopped before their requests are flushed.
    if (m_bookmarkCovers) m_bookmarkCovers->CancelAllRequests(true);
    if (ArchiveManager* archives = ArchiveManager::ms_pSingleton)
        archives->CancelAndFlushAllRequests();
    if (AsyncLoader* loader = AsyncLoader::ms_pSingleton) loader->CancelAndFlushAllLoads();
    UnloadSimpleMediaConfigs();
    // The observer was initialised with the library, so it ends before the library closes.
    m_dbObserver.Terminate();
    if (m_library) m_library->Close();
    m_dialogs.Terminate();
    // Needs the front end manager to reach the UI, so it runs before that manager is deleted.
    ShutdownUiSystem();
    // The bookmark screens are gone: the covers' worker ends, then the view of the bookmark
    // store (the store itself goes with the module).
    delete m_bookmarkCovers;
    m_bookmarkCovers = nullptr;
    delete m_frontendBookmarks;
    m_frontendBookmarks = nullptr;
    // The thumbnails have let go of their items: their loads end before the task worker does.
    delete m_mediaItemLoader;
    m_mediaItemLoader = nullptr;
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    // The locale added by Init is taken out while its manager still exists.
    if (frontend && m_mainLocale) frontend->GetLocaleManager()->Remove(m_mainLocale);
    m_mainLocale = nullptr;
    if (frontend) frontend->SetLaunchListener(nullptr);
    delete frontend;
    ShutdownOnlineBackend();
    // Puts back the automatic clearing that Init switched off.
    if (Graphics* graphics = Graphics::ms_pSingleton) graphics->SetAutoClear(true);
}

// Pumps the save-data handler and manager until both are at rest. It gives up when
// kSaveDrainMicros of delays have passed; the time spent inside the updates is not counted, so the
// real wait can be somewhat longer. Callers test for idleness afterwards, as returning does not
// prove that the saves ended.
void Viewer::DrainSaves() {
    SaveDataMgr* saveData = SaveDataMgr::ms_pSingleton;
    for (unsigned waited = 0; waited < kSaveDrainMicros; waited += kFrameMicros) {
        // Tested before the first delay, so an exit with nothing to save costs no wait.
        if (IsSduIdle() && (!saveData || saveData->IsReady())) return;
        // A dialog waiting for its answer will not get one any more.
        if (IsSduDialogUp()) return;
        if (m_sduHandler) m_sduHandler->Update();
        if (saveData) saveData->Update();
        Thread::Delay(kFrameMicros);
    }
}

// Releases what refers to gadgets before the UI that owns them is shut down. Each pointer is
// cleared after its release, and parts that were not created are skipped.
void Viewer::ShutdownUiSystem() {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    UiSystem::UiManager* ui = frontend ? frontend->GetUiManager() : nullptr;
    if (ui && m_titlePlug) ui->ReleaseDataPlug(m_titlePlug);
    m_titlePlug = nullptr;
    if (ui) {
        // Dropped in the reverse of the order in which SetupUiSystem created them.
        for (UiSystem::UiContext* context :
             {m_entryHelpContext, m_shortcutMenuContext, m_coreViewContext})
            if (context) ui->DropContext(context);
    }
    m_entryHelpContext = m_shortcutMenuContext = m_coreViewContext = nullptr;
    // The front end lets go of the bank before it is deleted, so it does not hold a dangling
    // pointer.
    if (frontend) frontend->SetUiBank(nullptr);
    delete m_uiBank;
    m_uiBank = nullptr;
    // The entry-help, search and menu animation listeners let go of their gadgets when they end, so
    // they end before the UI; the shortcuts listener stays with its gadget to the end.
    delete m_entryHelpListener;
    m_entryHelpListener = nullptr;
    delete m_searchListener;
    m_searchListener = nullptr;
    delete m_menuAnimationListener;
    m_menuAnimationListener = nullptr;
    // The save-data handler closes its dialog on its gadgets when it ends.
    if (m_sduHandler == m_ownSduHandler) m_sduHandler = nullptr;
    delete m_ownSduHandler;
    m_ownSduHandler = nullptr;
    if (ui) ui->Shutdown();
    delete m_shortcutsListener;
    m_shortcutsListener = nullptr;
}

// Deleted in the reverse of their creation. Deleting null has no effect, so this also works when
// one of them was not made.
void Viewer::ShutdownOnlineBackend() {
    delete BannerManager::ms_pSingleton;
    delete NetworkImageLoader::ms_pSingleton;
    delete ServerComms::ms_pSingleton;
}
