// One frame of the Viewer (the frame machine, the card and deferred-work checks, input routing
// and the UI's update and draw) against the work of that frame done directly: on the library
// screen the UI manager's update and draw with the pad read; on an open spread also the
// reader's update with the pad, its draw and its details. The ratio is what the module adds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "App/FrontendManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Comic/Prefetcher.h"
#include "Comic/QOMAReader.h"
#include "Comic/Reader.h"
#include "Comic/TileCache.h"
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
#include "reader_engine.h"

extern "C" KivUInt32 kivLibcHeapSize;
KivUInt32 kivLibcHeapSize = 0x8000000;
unsigned char* kUiLodex = nullptr;
unsigned int kUiLodexSize = 0;

namespace {

struct HeadlessDisplay {
    HeadlessDisplay() {
        setenv("KIV_VBLANK", "virtual", 0);
        setenv("KIV_DISPLAY", "headless", 0);
        setenv("KIV_ROOT", KIV_BENCH_RUN_ROOT, 0);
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
// shortcut menu and the entry help; the reader's input holder.
std::string LibraryUi() {
    std::string text = R"(<uisystem><global><canvas w="480" h="272"/></global><gadgets>)"
                       R"(<gadget id="CoreView" type="group">)"
                       R"(<gadget id="inputViewerFacilitator" type="button"/>)";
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

// The library frame's Viewer with "ltr.lodex" open on its first spread (state 12), its tile
// cache filled by the prefetcher; the comic is left when the case ends.
struct OpenSpread {
    explicit OpenSpread(benchmark::State& state) : frame(Frame()) {
        if (!engine.ok) {
            state.SkipWithError("the graphics cannot start");
            return;
        }
        if (frame.viewer->InitReader("ltr.lodex", 0, static_cast<const MediaPosition*>(nullptr)) !=
            ArchiveResult::kAllOk) {
            state.SkipWithError("ltr.lodex does not open");
            return;
        }
        reader = frame.viewer->GetReader();
        Comic* comic = static_cast<QOMAReader*>(reader)->GetComic();
        auto* prefetcher = static_cast<Prefetcher*>(comic->GetPrefetcher());
        for (int i = 0; i < 5000; ++i) {
            Step([&] { frame.viewer->Run(); });
            if ((prefetcher->GetLevel() == Prefetcher::kFinished || prefetcher->IsCacheFull()) &&
                comic->GetTileCache()->CountPendingLoads() == 0 && !comic->IsWaitingForSpread())
                return;
            Thread::Delay(200);
        }
        reader = nullptr;
        state.SkipWithError("the prefetcher does not settle");
    }
    ~OpenSpread() { frame.viewer->DropReader(false, false); }
    template <typename Work>
    void Step(Work work) {
        engine.graphics.BeginFrame();
        work();
        engine.graphics.EndFrame();
    }
    LibraryFrame& frame;  // first: the engine stands on its memory manager and thread table
    kiv_bench::ReaderEngine engine{{.ownMemoryManager = false, .initialiseThreads = false}};
    Reader* reader = nullptr;
};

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

void BM_SpreadFrame_Ours(benchmark::State& state) {
    OpenSpread open(state);
    if (!open.reader) return;
    for (auto _ : state) open.Step([&] { open.frame.viewer->Run(); });
    state.counters["state"] = open.frame.viewer->GetState();
}
BENCHMARK(BM_SpreadFrame_Ours)->Name("ViewerFrame/spread/ours");

void BM_SpreadFrame_Reference(benchmark::State& state) {
    OpenSpread open(state);
    if (!open.reader) return;
    UiSystem::UiManager* ui = open.frame.frontend->GetUiManager();
    Input& input = open.frame.input;
    for (auto _ : state)
        open.Step([&] {
            input.Update();
            open.reader->Update(&input);
            open.reader->Render(true);
            open.reader->ShowDetails();
            ui->Update(nullptr);
            ui->Render();
        });
}
BENCHMARK(BM_SpreadFrame_Reference)->Name("ViewerFrame/spread/reference");

}  // namespace

KIV_BENCH_MAIN_WITH_RATIOS()
