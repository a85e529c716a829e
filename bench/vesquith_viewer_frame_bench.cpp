// One frame of the Viewer on the library screen (the frame machine, the card and deferred-work
// checks, input routing and the UI's update and draw) against the UI manager's own update and
// draw of that frame with the pad read: what the module adds to a library frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "App/FrontendManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Fp/FwMem.h"
#include "Input/Input.h"
#include "Memory/MemManager.h"
#include "Os/Thread.h"
#include "System/CallbackMgr.h"
#include "UiSystem/source/BuiltinGadgets.h"
#include "UiSystem/source/Renderer.h"
#include "UiSystem/source/UiManager.h"
#include "UiSystem/source/UiResources.h"
#include "ratio_reporter.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
unsigned char* kUiLodex = nullptr;
unsigned int kUiLodexSize = 0;

namespace {

struct HeadlessDisplay {
    HeadlessDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
    }
} g_headlessDisplay;

// A library with nothing to report: the frame's own work is what is measured.
class QuietLibrary : public ViewerLibrary {
public:
    void Create(const char*, const char*) override {}
    void Close() override {}
    void Initialise(const char*, SduHandler*, ResourcePtr, ResourcePtr) override {}
    bool IsDbInitialised() const override { return true; }
    void Update() override {}
    void LoadDb() override {}
    bool SaveDb(bool) override { return true; }
    unsigned GetDbSaveSize() const override { return 0; }
    void RefreshLanguage() override {}
    void RemoveFromUnreadList(const MediaItem&) override {}
    void SetLastPositionInfo(MediaItem&, const char*, const MediaPosition&) override {}
    void ClearLastPositionInfo(MediaItem&) override {}
    void ClearLastReadMedia() override {}
    bool GetLastReadMedia(MediaItem&, Memory::MemoryPool*) override { return false; }
    bool HasNextIssue(const MediaItem&, MediaItem&, Memory::MemoryPool*) override { return false; }
    int GetNumTypes() const override { return 1; }
    const char* GetFirstTypeTag() const override { return ""; }
    UpdateReport GetUpdateReport() const override { return {}; }
    bool IsBusy() const override { return false; }
    void Refresh(int, bool, bool) override {}
    void CancelLoadTasks() override {}
    void ReleaseVault() override {}
    void AcquireVault() override {}
    void ClearFilter(bool) override {}
    void RebuildDb(bool, bool) override {}
    bool CheckStatus() override { return false; }
    void OnKxEjected() override {}
    void SetKxStatus(int) override {}
    void CheckOnMediaStateChange(int) override {}
    void AttachObserver(MediaLoadedSetObserver*) override {}
    void DetachObserver(MediaLoadedSetObserver*) override {}
};

// Gadgets without renderers and resources without files: the UI's own walk is the work.
class NoRenderers : public UiSystem::IGadgetRendererFactory {
public:
    UiSystem::IGadgetRenderer* CreateGadgetRenderer(const char*) const override { return nullptr; }
    void DestroyGadgetRenderer(UiSystem::IGadgetRenderer*) const override {}
    void UpdateAnimations() const override {}
};

// A library screen's size: eight menus of twelve items under the main context, beside the
// shortcut menu and the entry help.
std::string LibraryUi() {
    std::string text = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>)"
                       R"(<gadget id="CoreView" type="group">)";
    for (int menu = 1; menu <= 8; ++menu) {
        text += "<gadget id=\"menu" + std::to_string(menu) + "\" type=\"group\">";
        for (int item = 0; item < 12; ++item)
            text += "<gadget id=\"m" + std::to_string(menu) + "i" + std::to_string(item) +
                    "\" type=\"button\"/>";
        text += "</gadget>";
    }
    text += R"(</gadget><gadget id="shtctmenu" type="group"><gadget id="s" type="button"/>)"
            R"(</gadget><gadget id="focusHolderEntryHelp" type="group">)"
            R"(<gadget id="h" type="button"/></gadget></gadgets></uisystem>)";
    return text;
}

// The engine pieces a library frame uses, and the Viewer in its library state.
struct LibraryFrame {
    LibraryFrame() {
        Thread::InitialiseEnvironment();
        memory = std::make_unique<MemManager>();
        frontend = std::make_unique<FrontendManager>();
        UiSystem::UiManager* ui = frontend->GetUiManager();
        pool.SetPool(memory->GetUiPool());
        ui->Initialise(pool, nullptr, UiSystem::kControlModelFocus);
        std::string text = LibraryUi();
        ui->Parse(text.data(), unsigned(text.size()), &renderers, nullptr);
        viewer = std::make_unique<Viewer>(0, nullptr);
        viewer->SetLibrary(&library);
        core = ui->CreateContext("CoreView", "menu1");
        viewer->SetContexts(core, ui->CreateContext("shtctmenu", nullptr),
                            ui->CreateContext("focusHolderEntryHelp", nullptr));
        viewer->SetupMediaState();
        viewer->SetPendingFlags({});
        ui->SwitchContext(core);
        viewer->SetState(Viewer::STATE_FRONTEND_UI);
    }
    Memory::MemoryPoolID pool;
    std::unique_ptr<MemManager> memory;
    std::unique_ptr<FrontendManager> frontend;
    NoRenderers renderers;
    Input input;
    CallbackMgr callbacks;
    QuietLibrary library;
    std::unique_ptr<Viewer> viewer;
    UiSystem::UiContext* core = nullptr;
};

LibraryFrame& Frame() {
    static LibraryFrame frame;
    return frame;
}

void BM_LibraryFrame_Ours(benchmark::State& state) {
    LibraryFrame& frame = Frame();
    for (auto _ : state) frame.viewer->Run();
}
BENCHMARK(BM_LibraryFrame_Ours)->Name("ViewerFrame/library/ours");

void BM_LibraryFrame_Reference(benchmark::State& state) {
    LibraryFrame& frame = Frame();
    UiSystem::UiManager* ui = frame.frontend->GetUiManager();
    for (auto _ : state) {
        frame.input.Update();
        ui->Update(nullptr);
        ui->Render();
    }
}
BENCHMARK(BM_LibraryFrame_Reference)->Name("ViewerFrame/library/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
