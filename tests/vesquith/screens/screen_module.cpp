// The screen run's module: set-up as the program does it, the frame, the script's lines.
#include "screen_module.h"

#include <kiv/testing.h>

#include <cstdio>

#include "Archive/ArchiveManager.h"
#include "Fp/FwMem.h"
#include "Frontend/BookmarkSelectorGadget.h"
#include "Frontend/CarouselBaseGadget.h"
#include "Frontend/EntryHelpListener.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/LibraryMenuGadgets.h"
#include "Frontend/ListMenuGadget.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/MediaitemGadget.h"
#include "Frontend/OptionsGroupGadget.h"
#include "Frontend/RendererAnimations.h"
#include "Frontend/SearchListener.h"
#include "Frontend/ShortcutsListener.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/AppKernel.h"
#include "Memory/MemManager.h"
#include "screen_checks.h"
#include "ui_archive.h"

namespace screens {
namespace {

// The media folder archive names are relative to.
constexpr const char* kMediaDir = "comics";

// The test covers of the archive, with the width of the picture inside each standard cover.
const std::pair<const char*, int> kCoverFiles[] = {{"covers/cover_sd.dds", 180},
                                                   {"covers/cover_quad_a.dds", 128},
                                                   {"covers/cover_quad_b.dds", 128},
                                                   {"covers/cover_padded.dds", 100}};

// Gives null both for an id the description lacks and for a gadget of another class, so callers
// test the result before use.
template <class Gadget>
Gadget* Find(UiSystem::UiManager* ui, const char* id) {
    return dynamic_cast<Gadget*>(ui->FindGadget(id));
}

// Passed to LinkMenuHelpers as a plain function. Menus that are not list menus are left as they
// are.
void ResetMenu(UiSystem::IGadget* menu, bool refresh) {
    if (auto* list = dynamic_cast<ListMenuGadget*>(menu)) list->Reset(refresh);
}

// Puts a parsed line back together for messages, for example "12 check focus menu1".
std::string LineText(const uirender::RunLine& line) {
    std::string text = std::to_string(line.frame) + " " + line.verb;
    for (const std::string& word : line.words) text += " " + word;
    return text;
}

}  // namespace

ScreenModule::ScreenModule(const std::string& archivePath, std::vector<uirender::RunLine> lines,
                           int lastFrame)
    : m_archivePath(archivePath),
      m_lines(std::move(lines)),
      m_lastFrame(lastFrame),
      m_app(std::make_unique<ScreenApplication>()) {}

// Frees none of the listeners held by raw pointer; Shutdown does that at the points their gadgets
// need.
ScreenModule::~ScreenModule() = default;

// Nothing sets `m_ok` back to true, so one failure decides the run. Run sees it at the end of its
// frame and quits the kernel.
void ScreenModule::Fail(const std::string& reason) {
    std::fprintf(stderr, "vesquith_frontend_run: %s\n", reason.c_str());
    m_ok = false;
}

bool ScreenModule::RegisterArchive() {
    std::string error;
    m_archiveId = uirender::RegisterUiArchive(m_archivePath, m_archiveImage, error);
    if (m_archiveId < 0) {
        Fail(error);
        return false;
    }
    m_app->frontend.SetUiArchiveId(m_archiveId);
    return true;
}

// The program's main locale table and its option descriptions, from the archive.
bool ScreenModule::ReadAppFiles() {
    ArchiveManager* archives = ArchiveManager::ms_pSingleton;
    unsigned size = 0;
    void* locale = archives->LoadFile(m_archiveId, "locale_main.xml", &size, nullptr);
    if (!locale) {
        Fail("the archive has no locale_main.xml");
        return false;
    }
    // Only the result is kept here; it is tested further down, together with the options, so that
    // the file's buffer is released on the failing path too.
    m_locale = m_app->frontend.GetLocaleManager()->Add(
        LocaleManager::kStatic, static_cast<char*>(locale), int(size), nullptr);
    FwMem::CallFreeCallback(locale);
    OptionsManager* options = m_app->frontend.GetOptions();
    options->InsertInternalKeys();
    if (!m_locale || !options->ParseSpec(m_archiveId, "options.xml")) {
        Fail("the archive's locale or options.xml do not read");
        return false;
    }
    return true;
}

void ScreenModule::LoadCovers() {
    for (auto [name, width] : kCoverFiles) {
        TexturePtr texture = ArchiveManager::ms_pSingleton->RequestTexture(
            m_archiveId, name, ArchiveManager::kPriority2, nullptr, nullptr, 0);
        // A cover that is absent or does not load only shortens the list; it does not fail the
        // run.
        if (!texture) continue;
        // Blocks until the load has ended, so that IsReady tells success from failure and not
        // merely "still loading".
        texture->WaitForLoad();
        if (texture->IsReady()) m_app->coverTextures.emplace_back(texture, width);
    }
}

// The order matters: gadget builders and data sources are registered before the description that
// names them is parsed, contexts and listeners look up parsed gadgets, and the bindings come last.
bool ScreenModule::SetupUi() {
    UiSystem::UiManager* ui = m_app->ui;
    ui->Initialise(m_pool, &m_resources, UiSystem::kControlModelPointer);
    RegisterFrontendGadgets(ui->GetFactory(), m_pool);
    ui->GetParser().RegisterDataSource("dsMediaItemCovers", &m_mediaItemCovers);
    ui->GetParser().RegisterDataSource("dsStoreItemCovers", &m_storeItemCovers);
    ui->GetParser().RegisterDataSource("dsBanners", &m_banners);
    m_renderers.Initialise(m_pool);
    unsigned size = 0;
    m_description = static_cast<char*>(
        ArchiveManager::ms_pSingleton->LoadFile(m_archiveId, "frontend/frontend.xml", &size));
    // A missing file takes the same path as a parse error: -1 is printed as 0xFFFFFFFF.
    const int parsed = m_description ? ui->Parse(m_description, size, &m_renderers, nullptr) : -1;
    // Set before the result is tested, because the manager is initialised by now and Shutdown has
    // to take it down even when the parse failed. The contexts and listeners are still null then,
    // which Shutdown allows for.
    m_uiUp = true;
    if (parsed < 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", unsigned(parsed));
        Fail(std::string("frontend/frontend.xml does not parse: ") + code);
        return false;
    }
    m_mainContext = ui->CreateContext("CoreView", "menu1");
    m_shortcutContext = ui->CreateContext("shtctmenu", nullptr);
    m_entryHelpContext = ui->CreateContext("focusHolderEntryHelp", nullptr);
    ScreenViewer* viewer = &m_app->viewer;
    m_tapRedirection.Init(*ui);
    m_launcher.Init(viewer, ui, kMediaDir);
    m_app->frontend.launcher = &m_launcher;
    m_readerMenu.Init(viewer, ui);
    // Made with new, unlike the listeners that are members, so that Shutdown can end each one
    // before or after the UI as it requires.
    m_shortcuts = new ShortcutsListener();
    m_shortcuts->Init(ui, m_shortcutContext);
    m_entryHelp = new EntryHelpListener();
    m_entryHelp->Init(ui, m_entryHelpContext);
    m_search = new SearchListener();
    m_search->Init(viewer, ui);
    m_menuAnimation = new MenuAnimationListener();
    m_menuAnimation->Init(*ui);
    m_mediaItemCovers.Init();
    m_storeItemCovers.Init(10);
    m_banners.Init(3);
    BindGadgets();
    m_app->frontend.LinkMenuHelpers(ResetMenu);
    return true;
}

// Connects the parsed gadgets to the doubles. A gadget that is not found is skipped without a
// message, so a wrong id shows up only as a gadget without data or viewer.
void ScreenModule::BindGadgets() {
    UiSystem::UiManager* ui = m_app->ui;
    ScreenViewer* viewer = &m_app->viewer;
    for (const char* id : {"browserCarousel", "recentlyAddedCarousel"})
        if (auto* carousel = Find<MediaItemCarouselGadget>(ui, id)) {
            carousel->SetDatasource(&m_app->library);
            carousel->SetViewer(viewer);
        }
    if (auto* store = Find<CarouselBaseGadget>(ui, "browserStoreCarousel")) {
        store->SetDatasource(&m_banners);
        store->SetViewer(viewer);
    }
    if (auto* selector = Find<BookmarkSelectorGadget>(ui, "bmselector")) {
        selector->SetUiManager(ui);
        selector->SetViewer(viewer);
        // Called directly, once the selector has its manager and viewer.
        selector->OnMediaStateChange(IMediaStateAwareness::kInserted);
    }
    for (const char* id : {"menu2", "criteriagroup", "tertiarygroup"})
        if (auto* menu = Find<LibraryMenuGadget>(ui, id)) {
            menu->SetViewer(viewer);
            menu->SetUiManager(ui);
        }
    auto* options = Find<OptionsGroupGadget>(ui, "menuOptions");
    auto* optionsB = Find<OptionsGroupGadget>(ui, "menuOptionsB");
    for (OptionsGroupGadget* group : {options, optionsB})
        if (group) {
            // Each group is given the other as its partner: menuOptions gets menuOptionsB and the
            // reverse. When only one exists, its partner is null.
            group->Setup(viewer, ui, group == options ? optionsB : options);
            group->SetOptionsSource(m_app->frontend.GetOptionsSource());
        }
    if (auto* end = Find<EndOfComicGadget>(ui, "endOfComicHandler")) end->SetViewer(viewer);
}

// The home screen offers the last read comic when there is one, as the program's top menu does.
void ScreenModule::ShowResume() {
    UiSystem::UiManager* ui = m_app->ui;
    auto* thumb = Find<MediaitemGadget>(ui, "thumbResume");
    // The test for an empty container also guards the begin() below, which could not be
    // dereferenced otherwise.
    if (!thumb || !m_app->viewer.hasLastRead || m_app->frontend.lastPositions.empty()) return;
    const std::string path =
        std::string(kMediaDir) + "/" + m_app->frontend.lastPositions.begin()->first;
    // The home menu moves aside for the thumbnail.
    if (UiSystem::IGadgetRenderer* top = RendererAnim::First(ui->FindGadget("screenTop")))
        RendererAnim::Trigger(top, "OffsetLeft");
    // The archive is set before the show event, so the thumbnail already has its comic when it is
    // shown. A first entry X becomes "comics/X".
    thumb->SetArchive(path.c_str(), 0);
    thumb->HandoffEvent(nullptr, UiSystem::kShow);
}

// Each early return follows a call to Fail, so Run finds `m_ok` false, leaves the half-built UI
// alone and quits.
void ScreenModule::Init() {
    if (!m_pool.SetPool(MemManager::ms_pSingleton->GetUiPool())) {
        Fail("no UI pool");
        return;
    }
    if (!RegisterArchive() || !ReadAppFiles()) return;
    LoadCovers();
    m_app->MakeCatalogue();
    // The default store comes before the set-up lines, so that a "bookmarks" line can replace it.
    m_app->MakeBookmarks("three");
    if (!RunSetups(0, true) || !SetupUi()) return;
    m_app->library.SetFrame(0);
    if (Touch* touch = Touch::ms_pSingleton) touch->EnableSensor(Touch::kFront);
    m_input.Initialise();
    // The router compares the current context with the main one, so this has to be current before
    // the first frame.
    m_app->ui->SwitchContext(m_mainContext);
    ShowResume();
    // The bookmarks have loaded: the selector counts them.
    if (m_app->bookmarks.callback)
        m_app->bookmarks.callback(unsigned(m_app->bookmarks.GetCount()),
                                  m_app->bookmarks.callbackUser);
    // The second half of frame 0's lines, those that need the UI. The result is not tested because
    // Fail has already recorded a failure.
    RunSetups(0, false);
}

// Frame 0 is read in two passes, before and after the UI is made. Script order holds within a pass
// but not across them: a "comic open 2" written above "types 1" still runs after it. For later
// frames `beforeUi` has no effect.
bool ScreenModule::RunSetups(int frame, bool beforeUi) {
    for (const uirender::RunLine& line : m_lines) {
        if (line.verb != "setup" || line.frame != frame) continue;
        // Opening a comic and the UI's own steps need the UI; the library and the stores are
        // made before it.
        const std::string what = line.words.empty() ? "" : line.words[0];
        const bool needsUi = what == "comic" || what == "dialog" || what == "activity";
        // Skips the lines of the other pass: "comic" while `beforeUi` is true, "types" while it is
        // false.
        if (frame == 0 && needsUi == beforeUi) continue;
        std::string error;
        if (!m_app->Setup(line.words, error)) {
            Fail("line " + std::to_string(line.number) + ": " + error + ": " + LineText(line));
            return false;
        }
    }
    return true;
}

// Unlike RunSetups, goes on after a failure, so that every failing check of the frame is printed
// before the run stops.
void ScreenModule::RunChecks(int frame) {
    for (const uirender::RunLine& line : m_lines) {
        if (line.verb != "check" || line.frame != frame) continue;
        std::string found;
        if (!HoldsCheck(line.words, *m_app->ui, *m_app, found))
            Fail("line " + std::to_string(line.number) + ": " + LineText(line) + ": found \"" +
                 found + "\"");
    }
}

void ScreenModule::Run() {
    // Script lines of frame N were applied at vertical blank N; this frame is shown at N + 1.
    const int frame = int(kivTestVblankCount());
    if (m_ok) {
        m_app->BeginFrame(frame);
        // Init has already carried out the lines of frame 0; running them here would apply them
        // twice.
        if (frame > 0) RunSetups(frame, false);
        // Input and touch are sampled before routing, which reads presses and gestures from them.
        if (Input* input = Input::ms_pSingleton) input->Update();
        if (Touch* touch = Touch::ms_pSingleton) touch->Update();
        m_input.Route(*m_app, m_mainContext, m_shortcutContext);
        m_app->ui->Update(nullptr);
        m_app->ui->Render();
        // Checks come after the update and the render, so they see the effect of this frame's
        // set-up lines and input.
        RunChecks(frame);
    }
    // The last frame is still run in full: with a last frame of 5, frame 5 is drawn and checked
    // before the kernel is told to quit. `m_ok` is read again here, so a check that failed just
    // above ends the run at once.
    if (!m_ok || frame >= m_lastFrame) AppKernel::ms_pSingleton->Quit();
}

// Also has to cope with an Init that stopped early, hence the test before each release. It can run
// only once, since `m_app` is gone afterwards.
void ScreenModule::Shutdown() {
    m_input.Terminate();
    UiSystem::UiManager* ui = m_app->ui;
    if (m_uiUp) {
        m_app->DropContexts();
        // The reverse of the order in which SetupUi created them.
        for (UiSystem::UiContext* context : {m_entryHelpContext, m_shortcutContext, m_mainContext})
            if (context) ui->DropContext(context);
        // These listeners let go of their gadgets when they end, so they end before the UI; the
        // shortcuts listener stays with its gadget to the end.
        delete m_entryHelp;
        delete m_search;
        delete m_menuAnimation;
        m_entryHelp = nullptr;
        m_search = nullptr;
        m_menuAnimation = nullptr;
        m_renderers.Shutdown();
        ui->Shutdown();
        delete m_shortcuts;
        m_shortcuts = nullptr;
    }
    // Freed only after the UI has shut down, as the parsed description still points into this
    // buffer.
    if (m_description) FwMem::CallFreeCallback(m_description);
    m_description = nullptr;
    // Needs the locale manager inside `m_app`, so it comes before the reset below.
    if (m_locale) m_app->frontend.GetLocaleManager()->Remove(m_locale);
    m_locale = nullptr;
    m_app->coverTextures.clear();
    m_app.reset();
    // The archive goes last, after the textures and the application that used it. The id is still
    // -1 when registration failed, and the test keeps that from being unregistered.
    if (ArchiveManager::IsValidArchiveId(m_archiveId))
        ArchiveManager::ms_pSingleton->Unregister(m_archiveId);
}

}  // namespace screens
