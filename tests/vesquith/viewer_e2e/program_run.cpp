// The program's run in this process: a fresh copy of the packed UI archive for every run (a
// run gives the one it read to its heap), the input script through the host's settings, every
// flip shown before the next frame (so that each frame reads its own blank's input), and a
// Viewer that records each frame.
#include "program_run.h"

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>

#include "App/BookmarkManager.h"
#include "App/FrontendManager.h"
#include "App/SduHandler.h"
#include "Comic/Reader.h"
#include "System/CallbackMgr.h"
#include "UiSystem/source/DataPlug.h"
#include "UiSystem/source/UiManager.h"
#include "UiSystem/source/UiMemory.h"
#include "Vesquith/VesquithProgram.h"
#include "run_root.h"
#include "vesquith/viewer_hooks/fresh_ui_archive.h"

namespace e2e {

namespace {

// The callback manager is made before main and lives to the process's end: a run's exit
// request and the exit callbacks of its Viewer would end the next run at once. Each run starts
// with one made afresh in its place, as a program of its own would.
void StartCallbacksAfresh() {
    CallbackMgr* callbacks = CallbackMgr::ms_pSingleton;
    if (!callbacks) return;
    callbacks->~CallbackMgr();
    new (callbacks) CallbackMgr;
}

// The gadgets whose focus the runs look at.
constexpr const char* kWatchedFocus[] = {"menu1",
                                         "menu1opt1",
                                         "menu1opt2",
                                         "menu1opt3",
                                         "menu1opt4",
                                         "menu1opt5",
                                         "criteriagroup",
                                         "crit_label1",
                                         "browserCarousel",
                                         "tabs",
                                         "bmselector",
                                         "bmmenu",
                                         "bmmenuopt1",
                                         "vwmenu1",
                                         "vwmenu1opt1",
                                         "vwmenu1opt2",
                                         "vwmenu1opt3",
                                         "alertInputhandlerLeave",
                                         "menuOptions",
                                         "menuOptionsB",
                                         "inputViewerFacilitator",
                                         "focusHolderEntryHelp",
                                         "emptyFocuser",
                                         "endOfComicHandler"};

std::string FocusName() {
    UiSystem::GadgetBase* focus = UiSystem::UiManager::GetPrimaryFocusGadget();
    for (const char* id : kWatchedFocus)
        if (focus && focus->HasId(id)) return id;
    return "";
}

int SpreadOf(const Reader* reader) {
    MediaPosition position;
    return reader && reader->GetCurrentPosition(position) ? int(position.spreadIndex) : -1;
}

class RecordingViewer : public Viewer {
public:
    RecordingViewer(ProgramRun& run, const std::function<void(Viewer&, uint64_t)>& everyFrame)
        : Viewer(0, nullptr), m_run(run), m_everyFrame(everyFrame) {}

    // The kernel waits for the worker threads around each frame (the blank is virtual), so that
    // a frame's content follows the script and not the machine's speed.
    void Run() override {
        Viewer::Run();
        FrameRecord frame;
        frame.vblank = kivTestVblankCount();
        frame.state = GetState();
        const UiSystem::UiContext* current = UiSystem::UiManager::ms_currentContext;
        frame.saveDataDialogUp =
            current && current->GetRoot() && current->GetRoot()->HasId(SduHandler::kDialogRoot);
        if (frame.saveDataDialogUp) frame.saveDataDialogText = DialogText();
        frame.readerPathHash = GetReaderPathHash();
        frame.spread = SpreadOf(GetReader());
        frame.focus = FocusName();
        m_run.frames.push_back(frame);
        if (m_everyFrame) m_everyFrame(*this, frame.vblank);
    }
    void Shutdown() override {
        m_run.end.state = GetState();
        m_run.end.readerPathHash = GetReaderPathHash();
        m_run.end.spread = SpreadOf(GetReader());
        if (BookmarkManager* bookmarks = BookmarkManager::ms_pSingleton)
            m_run.end.bookmarkCount = bookmarks->GetCount();
        m_run.end.dbSavePending = GetPendingFlags().dbSave;
        if (m_dialogText)
            FrontendManager::ms_pSingleton->GetUiManager()->ReleaseDataPlug(m_dialogText);
        m_dialogText = nullptr;
        Viewer::Shutdown();
    }

private:
    // The key of the text the save-data dialog shows, read from its socket.
    std::string DialogText() {
        FrontendManager* frontend = FrontendManager::ms_pSingleton;
        if (!m_dialogText && frontend) {
            m_dialogText = frontend->GetUiManager()->CreateDataPlug(
                UiSystem::UiPoolFinder::GetPool(), "text_kx", nullptr, nullptr);
            if (m_dialogText) m_dialogText->Subscribe();
        }
        if (!m_dialogText) return "";
        const String& text =
            UiSystem::SocketValue<String>(m_dialogText->GetPlug<String>()->GetSocket());
        return text.Begin() ? text.Begin() : "";
    }

    UiSystem::DataPlugHelper* m_dialogText = nullptr;
    ProgramRun& m_run;
    const std::function<void(Viewer&, uint64_t)>& m_everyFrame;
};

}  // namespace

const FrameRecord* ProgramRun::At(uint64_t vblank) const {
    for (const FrameRecord& frame : frames)
        if (frame.vblank >= vblank) return &frame;
    return nullptr;
}

bool ProgramRun::AnyFrame(const std::function<bool(const FrameRecord&)>& test) const {
    return std::any_of(frames.begin(), frames.end(), test);
}

std::string ProgramRun::Timeline() const {
    std::string text;
    const FrameRecord* last = nullptr;
    for (const FrameRecord& frame : frames) {
        if (last && last->state == frame.state && last->focus == frame.focus &&
            last->spread == frame.spread && last->saveDataDialogText == frame.saveDataDialogText &&
            last->saveDataDialogUp == frame.saveDataDialogUp)
            continue;
        text += "frame " + std::to_string(frame.vblank) + ": state " + std::to_string(frame.state) +
                ", focus \"" + frame.focus + "\", spread " + std::to_string(frame.spread) +
                (frame.saveDataDialogUp ? ", save-data dialog \"" + frame.saveDataDialogText + "\""
                                        : "") +
                "\n";
        last = &frame;
    }
    return text;
}

ProgramRun RunProgram(const std::string& script,
                      const std::function<void(Viewer&, uint64_t)>& everyFrame) {
    ProgramRun run;
    EXPECT_TRUE(viewer_runs::kArchiveKept);
    const std::filesystem::path input = RunRoot() / "input.txt";
    std::ofstream(input) << script;
    setenv("KIV_INPUT", input.c_str(), 1);
    kivTestReset();
    viewer_runs::GiveFreshUiArchive();
    StartCallbacksAfresh();
    RunVesquith(new RecordingViewer(run, everyFrame), [](Viewer* viewer) { delete viewer; });
    return run;
}

}  // namespace e2e
