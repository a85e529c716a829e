// Viewer: construction, the frame's order of work, the exit and hold-switch callbacks, the
// scripted pages and the UI look-ups the other parts of the module share.
#include "App/Viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/Locale.h"
#include "App/LocaleManager.h"
#include "App/OptionsManager.h"
#include "App/SduHandler.h"
#include "App/ViewerBookmarkCovers.h"
#include "App/ViewerBookmarks.h"
#include "App/ViewerLibrary.h"
#include "App/ViewerMediaItemLoader.h"
#include "Comic/QOMAReader.h"
#include "Comic/Reader.h"
#include "Comic/TileCache.h"
#include "Fp/FpXml/FpXmlParser.h"
#include "Fp/FwMem.h"
#include "Fp/String.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/AppKernel.h"
#include "Os/DateTime.h"
#include "Os/Thread.h"
#include "Resources/AsyncLoader.h"
#include "System/CallbackMgr.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"

namespace {

// The callback manager's user value is 32 bits: the module is found through this instead.
Viewer* g_viewer = nullptr;

}  // namespace

// Sets up what must exist before the first frame: page file names, the bookmark store, the system
// callbacks and the random seed.
Viewer::Viewer(int, char**) {
    for (int& slot : m_gestureSlots) slot = -1;
    std::printf("v%s; Sep  1 2010; 15:01:32\n", m_version);
    m_simpleMediaConfigs[kCredits].localeFile = "locale_credits.xml";
    m_simpleMediaConfigs[kCredits].configFile = "simplemediaconfigs/credits.xml";
    m_simpleMediaConfigs[kLicence].configFile = "simplemediaconfigs/eula.xml";
    m_simpleMediaConfigs[kChangeLog].configFile = "simplemediaconfigs/changelog.xml";
    // The pointer is not kept here; the destructor deletes the manager through ms_pSingleton.
    if (!BookmarkManager::ms_pSingleton) new BookmarkManager();
    // Set before the callbacks are registered, because they reach the module through it and do
    // nothing while it is null.
    g_viewer = this;
    if (CallbackMgr* callbacks = CallbackMgr::ms_pSingleton) {
        callbacks->AddExitUserCb(ExitCb, 0);
        // Takes the switch's present position; later changes arrive through HoldSwitchCb.
        m_holdSwitchOn = callbacks->GetHoldSwitchState();
        callbacks->AddHoldSwitchUserCb(HoldSwitchCb, 0);
    }
    m_mediaState.Initialise();
    String::BuildUtf8ComparisonTable();
    DateTime now;
    now.Set();
    std::srand(unsigned(now.GetPosixTime() & 0xFFFF));
}

Viewer::~Viewer() {
    // Cleared only if it still points here, so a viewer constructed later keeps its callbacks.
    if (g_viewer == this) g_viewer = nullptr;
    UnloadSimpleMediaConfigs();
    // A module ended without Shutdown lets go of the bookmark screens' view before its store.
    delete m_bookmarkCovers;
    delete m_frontendBookmarks;
    delete m_mediaItemLoader;
    delete BookmarkManager::ms_pSingleton;
}

void Viewer::ExitCb(unsigned) {
    if (g_viewer) g_viewer->AtExit();
}

void Viewer::HoldSwitchCb(bool on, unsigned) {
    if (g_viewer) g_viewer->m_holdSwitchOn = on;
}

// Closes the reader and cancels the library's tasks before flushing the loader, so loads they had
// queued are covered by the flush. The pause comes last, after all the cancelling.
void Viewer::AtExit() {
    DropReader(false, true);
    JumpToTopMenu(false);
    if (m_library) m_library->CancelLoadTasks();
    if (AsyncLoader* loader = AsyncLoader::ms_pSingleton) loader->CancelAndFlushAllLoads();
    Thread::Delay(100000);
}

// The viewer comes in as an untyped pointer and may be null; the locale is switched even then. The
// data refresh is only flagged here, not done inside the callback.
void Viewer::OnLanguageChange(LanguageId language, void* viewer) {
    auto* self = static_cast<Viewer*>(viewer);
    if (self && self->m_library) self->m_library->RefreshLanguage();
    if (FrontendManager* frontend = FrontendManager::ms_pSingleton)
        frontend->GetLocaleManager()->SetCurrentLanguage(language);
    if (self) self->m_dataRefreshPending = true;
}

// One frame. Services and input are updated first, then pending requests and state changes are
// handled, then the reader and the UI input. Drawing comes last, so it shows the state this frame
// has reached.
void Viewer::Run() {
    if (m_sduHandler) m_sduHandler->Update();
    if (m_library) m_library->Update();
    if (Input* input = Input::ms_pSingleton) input->Update();
    if (Touch* touch = Touch::ms_pSingleton) touch->Update();
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    // The screens time their animations by the engine's frame.
    if (frontend && AppKernel::ms_pSingleton)
        frontend->SetFrameTimeMs(AppKernel::ms_pSingleton->GetFrameTime());
    OptionsManager* options = frontend ? frontend->GetOptions() : nullptr;
    if (options) options->Update();
    m_bannersDataSource.Update();
    m_storeFeed.Update();
    // The request stays pending, and is tried again each frame, until the SDU handler has no
    // client and the library is not busy.
    if (m_optionsLoadPending && IsSduIdle() && (!m_library || !m_library->IsBusy())) {
        if (options) options->Load();
        m_optionsLoadPending = false;
    }
    UpdateState();
    CheckDatabaseStatus();
    DoLibraryStateWork();
    BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton;
    if (bookmarks) bookmarks->Update();
    // A missing bookmark manager counts as finished, so the flag cannot stay set for ever.
    if (m_bookmarksLoading && (!bookmarks || bookmarks->IsLoadComplete()))
        m_bookmarksLoading = false;
    if (m_switchToNextPending) DoSwitchToNextMedia();
    if (m_dropReaderPending) {
        // Cleared before the work, so a new request raised during the drop is kept for the next
        // frame.
        m_dropReaderPending = false;
        DropReader(true, true);
        SetState(STATE_FRONTEND_UI);
        JumpToTopMenu(true);
    }
    if (m_dialogs.IsDialogPending()) DoShowDialog();
    DoReaderFrame();
    DoUiInputFrame();
    if (UiSystem::UiManager* ui = Ui()) {
        ui->Update(nullptr);
        ui->Render();
    }
    if (m_state == STATE_RUN_SMV) m_simpleMediaViewer.Render();
}

// True while tiles wait to be loaded or an SDU request runs. The cast gives null for no reader or
// another reader type, and then only the SDU request counts.
bool Viewer::HasBackgroundWork() const {
    const auto* reader = dynamic_cast<const QOMAReader*>(m_reader);
    const Comic* comic = reader ? reader->GetComic() : nullptr;
    return (comic && comic->GetTileCache() && comic->GetTileCache()->CountPendingLoads()) ||
           (m_sduHandler && m_sduHandler->IsRequestRunning());
}

// Prepares a page from its loaded locale and script bytes. Both pass in turn through one temporary
// buffer sized for the larger: 300 and 500 bytes need 500. The copies leave the bytes held in
// config untouched.
void Viewer::InitSimpleMediaViewer(SimpleMediaConfig* config) {
    m_simpleMediaViewer.InitialiseRenderer(config->vertexCapacity);
    const unsigned size =
        config->localeSize > config->configSize ? config->localeSize : config->configSize;
    char* buffer =
        size ? static_cast<char*>(FwMem::CallAllocCallback(size, 16, nullptr, 0)) : nullptr;
    // Reached when both sizes are 0 or the allocation fails; the renderer is set up but no script
    // is.
    if (!buffer) return;
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    LocaleManager* locales = frontend ? frontend->GetLocaleManager() : nullptr;
    Locale* locale = nullptr;
    if (config->localeData && locales) {
        std::memcpy(buffer, config->localeData, config->localeSize);
        locale = locales->Add(LocaleManager::kTransient, buffer, int(config->localeSize), nullptr);
    }
    if (config->configData) {
        // Overwrites the locale text in the shared buffer, so it must follow the Add call.
        std::memcpy(buffer, config->configData, config->configSize);
        FpXmlParser parser;
        if (parser.SetXmlData(buffer, config->configSize, false))
            m_simpleMediaViewer.InitialiseScript(parser, nullptr, "CoreView");
    }
    // The locale is registered only while the script is set up, and is removed before the buffer
    // it was read from is freed.
    if (locale && locales) locales->Remove(locale);
    FwMem::CallFreeCallback(buffer);
}

void Viewer::StartSimpleMediaViewer() {
    // Set before Begin, so an end request made while the page starts is not missed.
    m_simpleMediaViewer.SetRequestEndCallback(OnRequestEndSMV, this);
    m_simpleMediaViewer.Begin();
}

// The page is used as an index without a check, so it must be one of the config constants such as
// kCredits.
void Viewer::StartScriptedPage(int page) {
    InitSimpleMediaViewer(&m_simpleMediaConfigs[page]);
    StartSimpleMediaViewer();
}

// Only changes the state; the page is not torn down inside its own callback.
void Viewer::OnRequestEndSMV(void* viewer) {
    if (viewer) static_cast<Viewer*>(viewer)->SetState(STATE_DEINIT_SMV);
}

// Pointers and sizes are zeroed after freeing, so a second call, such as the destructor's, frees
// nothing twice. The file names stay.
void Viewer::UnloadSimpleMediaConfigs() {
    for (SimpleMediaConfig& config : m_simpleMediaConfigs) {
        if (config.localeData) FwMem::CallFreeCallback(config.localeData);
        if (config.configData) FwMem::CallFreeCallback(config.configData);
        config.localeData = config.configData = nullptr;
        config.localeSize = config.configSize = 0;
    }
}

// Null while there is no frontend; the helpers below pass that on or do nothing.
UiSystem::UiManager* Viewer::Ui() const {
    FrontendManager* frontend = FrontendManager::ms_pSingleton;
    return frontend ? frontend->GetUiManager() : nullptr;
}

UiSystem::GadgetBase* Viewer::FindGadget(const char* name) const {
    UiSystem::UiManager* ui = Ui();
    return ui ? ui->FindGadget(name) : nullptr;
}

void Viewer::HandOff(const char* gadget, UiSystem::EventType event) const {
    if (UiSystem::GadgetBase* found = FindGadget(gadget)) found->HandoffEvent(nullptr, event);
}

// No handler counts as idle, so work waiting on this is not held up without one.
bool Viewer::IsSduIdle() const {
    return !m_sduHandler || !m_sduHandler->HasClient();
}

bool Viewer::IsSduDialogUp() const {
    return m_sduHandler && m_sduHandler->IsDialogAwaitingAnswer();
}

// A null context is never current, even when the UI has no current context.
bool Viewer::IsCurrentContext(const UiSystem::UiContext* context) {
    return context && UiSystem::UiManager::ms_currentContext == context;
}

void Viewer::SwitchContext(UiSystem::UiContext* context) const {
    UiSystem::UiManager* ui = Ui();
    if (ui && context) ui->SwitchContext(context);
}

void Viewer::SetContexts(UiSystem::UiContext* coreView, UiSystem::UiContext* shortcutMenu,
                         UiSystem::UiContext* entryHelp) {
    m_coreViewContext = coreView;
    m_shortcutMenuContext = shortcutMenu;
    m_entryHelpContext = entryHelp;
}

// The braces fill the struct by position, so this order must follow the member order of
// PendingFlags.
Viewer::PendingFlags Viewer::GetPendingFlags() const {
    return {m_bookmarksLoadPending, m_bookmarksSavePending, m_optionsLoadPending,
            m_optionsSavePending,   m_dbLoadPending,        m_dbSavePending,
            m_dataRefreshPending};
}

// Overwrites all seven flags. To change one, start from GetPendingFlags, or requests still waiting
// are lost.
void Viewer::SetPendingFlags(const PendingFlags& flags) {
    m_bookmarksLoadPending = flags.bookmarksLoad;
    m_bookmarksSavePending = flags.bookmarksSave;
    m_optionsLoadPending = flags.optionsLoad;
    m_optionsSavePending = flags.optionsSave;
    m_dbLoadPending = flags.dbLoad;
    m_dbSavePending = flags.dbSave;
    m_dataRefreshPending = flags.dataRefresh;
}
