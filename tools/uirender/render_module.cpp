// uirender's module: set-up, the frame step and the checks of a run.
#include "render_module.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Archive/ArchiveManager.h"
#include "Fp/FwBaseAssert.h"
#include "Frontend/FrontendGadgets.h"
#include "Frontend/MediaItemCarouselGadget.h"
#include "Frontend/ScrollbarGadgets.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/AppKernel.h"
#include "Memory/MemManager.h"
#include "app_doubles.h"
#include "ui_archive.h"

namespace uirender {
namespace {

// Elements the parser leaves out are reported through the console; a checked run counts them.
int g_leftOut = 0;

// One message adds at most one to g_leftOut, even if it holds both phrases. The text is formatted
// once and then printed, because a va_list cannot be walked a second time without a copy.
// Characters past the 511th are cut before both the search and the print.
int CountingPrintf(const char* format, va_list arguments) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (std::strstr(text, " left out") || std::strstr(text, "unknown type")) ++g_leftOut;
    return std::printf("%s", text);
}

bool ReadFile(const std::string& path, std::vector<char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// "ui/main.xml" gives "ui" and "main.xml" gives ".". "/main.xml" gives an empty text, which still
// names the root folder once the caller adds "/strings.txt" to it.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The reader's buttons and the UI actions they give (cross primary, square secondary,
// triangle tertiary, circle cancel, the d-pad navigation).
struct ButtonAction {
    int32_t input;
    UiSystem::Action action;
};
constexpr ButtonAction kButtonActions[] = {{10, 0},
                                           {11, 1},
                                           {8, 2},
                                           {9, 7},
                                           {2, UiSystem::kActionCodeNavigateUp},
                                           {4, UiSystem::kActionCodeNavigateDown},
                                           {5, UiSystem::kActionCodeNavigateLeft},
                                           {3, UiSystem::kActionCodeNavigateRight}};

}  // namespace

RenderModule::RenderModule(const Options& options, int lastFrame)
    : m_options(options), m_lastFrame(lastFrame) {}

// Only records the failure, so the caller still has to return. Nothing sets m_ok back to true: Run
// then skips the UI and quits the kernel.
void RenderModule::Fail(const std::string& reason) {
    std::fprintf(stderr, "uirender: %s\n", reason.c_str());
    m_ok = false;
}

bool RenderModule::RegisterArchive() {
    if (m_options.archive.empty()) return true;
    std::string error;
    m_archiveId = RegisterUiArchive(m_options.archive, m_archiveImage, error);
    if (m_archiveId < 0) {
        Fail(error);
        return false;
    }
    m_frontend.SetUiArchiveId(m_archiveId);
    OpenSampleLibrary(m_archiveId);
    return true;
}

bool RenderModule::ParseDescription() {
    if (!ReadFile(m_options.description, &m_description)) {
        Fail("cannot read " + m_options.description);
        return false;
    }
    if (!LoadStringTable(Folder(m_options.description) + "/strings.txt")) {
        Fail("cannot read the string table beside " + m_options.description);
        return false;
    }
    // The size is taken before the closing zero is added, so the parser is told the length without
    // it. The push_back has to come before the parse, since growing the vector can move the text
    // that the parser keeps using in place.
    const unsigned size = unsigned(m_description.size());
    m_description.push_back(0);
    g_leftOut = 0;
    // The handler is a static shared by the whole program, so it is swapped for the parse alone
    // and put back before the result is looked at, which covers the early returns below.
    FwBasePrintfCtrl::Handler console = FwBasePrintfCtrl::ms_pHandler;
    FwBasePrintfCtrl::ms_pHandler = CountingPrintf;
    const int result = m_ui.Parse(m_description.data(), size, &m_renderers, nullptr);
    FwBasePrintfCtrl::ms_pHandler = console;
    m_parsed = true;
    if (result < 0) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", unsigned(result));
        Fail(m_options.description + " does not parse: " + code);
        return false;
    }
    if (m_options.check && g_leftOut > 0) {
        Fail(m_options.description + ": " + std::to_string(g_leftOut) + " element(s) left out");
        return false;
    }
    return !m_options.check || CheckManifest();
}

// Needs a parsed description, since it looks the ids up among the UI's gadgets. A missing id does
// not stop the loop, so one run names them all.
bool RenderModule::CheckManifest() {
    if (m_options.manifest.empty()) return true;
    std::ifstream in(m_options.manifest);
    if (!in) {
        Fail("cannot read the manifest " + m_options.manifest);
        return false;
    }
    // Ids separated by white space; '#' comments to the end of its line.
    std::string line, id;
    bool all = true;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. "title back # footer"
        // checks title and back.
        std::istringstream words(line.substr(0, line.find('#')));
        while (words >> id)
            if (!m_ui.FindGadget(id.c_str())) {
                Fail("the manifest's \"" + id + "\" is not declared");
                all = false;
            }
    }
    return all;
}

// The gadget factory, data sources and renderers are set up before ParseDescription because the
// parse works with them. The carousels, the context and the page bar follow it because they look
// up parsed gadgets. A failure returns early and leaves ending the run to the first call of Run.
void RenderModule::Init() {
    if (!m_pool.SetPool(MemManager::ms_pSingleton->GetUiPool())) {
        Fail("no UI pool");
        return;
    }
    m_frontend.ui = &m_ui;
    m_ui.Initialise(m_pool, &m_resources, UiSystem::kControlModelFocus);
    RegisterFrontendGadgets(m_ui.GetFactory(), m_pool);
    m_covers.Init();
    m_storeCovers.Init(10);
    m_ui.GetParser().RegisterDataSource("dsMediaItemCovers", &m_covers);
    m_ui.GetParser().RegisterDataSource("dsStoreItemCovers", &m_storeCovers);
    m_renderers.Initialise(m_pool);
    if (!RegisterArchive() || !ParseDescription()) return;
    UiSystem::UiParser::GadgetTable const& gadgets = m_ui.GetParser().GetGadgetTable();
    if (gadgets.Entries().Empty()) return;
    const char* focus = m_options.focus.empty() ? nullptr : m_options.focus.c_str();
    if (focus && !m_ui.FindGadget(focus)) {
        Fail("no gadget \"" + m_options.focus + "\" to focus");
        return;
    }
    // The comic carousels browse the sample library, as the program's browse its loaded set.
    for (const char* name : {"browserCarousel", "recentlyAddedCarousel"})
        if (auto* carousel = dynamic_cast<MediaItemCarouselGadget*>(m_ui.FindGadget(name))) {
            carousel->SetDatasource(&m_library);
            carousel->Reset();
        }
    m_context = m_ui.CreateContext(gadgets.Entries()[0]->id, focus);
    m_ui.SwitchContext(m_context);
    if (Touch* touch = Touch::ms_pSingleton) touch->EnableSensor(Touch::kFront);
    if (m_options.pages > 0) {
        m_pageBar = dynamic_cast<ComicPageJumpbarGadget*>(m_ui.FindGadget("comicpagejumpbar"));
        if (!m_pageBar) {
            Fail("--pages without a \"comicpagejumpbar\" page bar");
            return;
        }
        m_pageBar->Initialize(unsigned(m_options.pages), false);
    }
}

// With --pages 3 and page 0 showing, a left would give -1 and is dropped, two rights reach page 2,
// and a third would give 3 and is dropped. The actions are only read here, so the UI still
// receives them. Needs m_pageBar, which HandleInput tests first.
void RenderModule::TurnPage(UiSystem::InputActions const& actions) {
    for (unsigned i = 0; i < actions.Size(); ++i) {
        const UiSystem::Action code = actions[i]->action;
        const int step = code == UiSystem::kActionCodeNavigateRight  ? 1
                         : code == UiSystem::kActionCodeNavigateLeft ? -1
                                                                     : 0;
        if (!step || m_page + step < 0 || m_page + step >= m_options.pages) continue;
        m_pageBar->SetNextPage(unsigned(m_page + step), unsigned(m_page), true);
        m_page += step;
    }
}

// Buttons give their actions in the focus model. The front panel's first finger is the UI
// pointer; lifting it taps: the primary action in the pointer model, as the reader's tap
// gesture gives it.
void RenderModule::HandleInput() {
    Input* input = Input::ms_pSingleton;
    input->Update();
    // The action list holds pointers into this array, so it must not move and must outlive the
    // m_ui.HandleInput call. One slot for each button and one for the tap cover the fullest frame.
    UiSystem::InputAction pressed[std::size(kButtonActions) + 1];
    UiSystem::InputActions actions;
    unsigned count = 0;
    for (const ButtonAction& button : kButtonActions)
        if (input->IsPressed(button.input)) {
            pressed[count] = UiSystem::InputAction(button.action, 1.0f);
            actions.PushBack(&pressed[count++]);
        }
    bool tapped = false;
    if (Touch* touch = Touch::ms_pSingleton) {
        touch->Update();
        const int32_t finger = touch->GetFirstActive(Touch::kFront);
        const bool down = finger >= 0;
        if (down) {
            const FwVector at = touch->GetTouchPosition(Touch::kFront, finger);
            // Set only while a finger is down, so after the lift the pointer still stands at the
            // last touched point and the tap lands there.
            m_ui.GetPointer().SetPosition(at.X(), at.Y(), 0);
        }
        // m_touching still holds the previous frame's state, so it is read before the next line
        // replaces it. Finger 0 in one frame and -1 in the next give a single tap.
        tapped = m_touching && !down;
        m_touching = down;
    }
    if (tapped) {
        pressed[count] = UiSystem::InputAction(0, 1.0f);  // the primary action
        actions.PushBack(&pressed[count++]);
    }
    if (m_pageBar) TurnPage(actions);
    // A frame without input leaves the control model as the last input set it.
    if (!count) return;
    // One model serves the whole frame: a button pressed in the same frame as a tap is handled in
    // the pointer model too.
    m_ui.SetControlModel(tapped ? UiSystem::kControlModelPointer : UiSystem::kControlModelFocus);
    m_ui.HandleInput(actions);
}

void RenderModule::Run() {
    // Frames count from 1, so with m_lastFrame at 1 a single frame is rendered before Quit.
    ++m_frame;
    SetLibraryFrame(m_frame);
    // The gadgets' timers and glides step by the kernel's frame time, as in the program.
    m_frontend.SetFrameTimeMs(AppKernel::ms_pSingleton->GetFrameTime());
    if (m_ok) {
        HandleInput();
        m_ui.Update(nullptr);
        m_ui.Render();
    }
    if (!m_ok || m_frame >= m_lastFrame) AppKernel::ms_pSingleton->Quit();
}

// The UI is shut down before the cover sources whose addresses its parser was given. The archive
// is unregistered last, while the m_archiveImage bytes behind it still exist.
void RenderModule::Shutdown() {
    if (m_context) m_ui.DropContext(m_context);
    m_renderers.Shutdown();
    m_ui.Shutdown();
    m_covers.ReleaseRows();
    m_storeCovers.Shutdown();
    CloseSampleLibrary();
    CloseStringTable();
    if (ArchiveManager::IsValidArchiveId(m_archiveId))
        ArchiveManager::ms_pSingleton->Unregister(m_archiveId);
}

}  // namespace uirender
