// The Viewer module over the engine pieces its frames use, without the kernel: a UI with the
// gadgets the module hands events to, the pad, a recording library, and the sample comics in
// the run root's media folder (their comic views replaced by recording ones).
#pragma once

#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/LocaleManager.h"
#include "App/Viewer.h"
#include "App/ViewerLibrary.h"
#include "Comic/Comic.h"
#include "Fp/FwMem.h"
#include "Frontend/FrontendGadgets.h"
#include "Input/Input.h"
#include "System/CallbackMgr.h"
#include "Textures/TextureCache.h"
#include "Textures/TextureManager.h"
#include "recording_comic.h"
#include "ui_fakes.h"
#include "vesquith/archive_manager/archive_fixture.h"

namespace viewer_test {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The library, its answers set by the test and its calls logged.
class RecordingLibrary : public ViewerLibrary {
public:
    // Arguments are left out of most entries, so a bare name such as "Create" is all a test can
    // match; the methods that build a longer text say what they add.
    void Create(const char*, const char*) override { Log("Create"); }
    void Close() override { Log("Close"); }
    void Initialise(const char*, SduHandler*, ResourcePtr, ResourcePtr) override {
        Log("Initialise");
    }
    // True from construction on, whether or not Initialise or LoadDb has been called.
    bool IsDbInitialised() const override { return true; }
    void Update() override {}
    void LoadDb() override { Log("LoadDb"); }
    // Both kinds of save are logged even when saveSucceeds makes them fail. Called compares whole
    // strings, so Called("SaveDb") does not find a synchronous save; that one is "SaveDb sync".
    bool SaveDb(bool synchronous) override {
        Log(synchronous ? "SaveDb sync" : "SaveDb");
        return saveSucceeds;
    }
    // Gives 560012, a whole number of neither thousands nor KiB: 546 KiB is 559104, which leaves
    // 908 bytes over. Code that rounds the size up therefore gets another figure than code that
    // cuts it.
    unsigned GetDbSaveSize() const override { return 560 * 1000 + 12; }
    void RefreshLanguage() override { Log("RefreshLanguage"); }
    void RemoveFromUnreadList(const MediaItem& item) override {
        Log(std::string("RemoveFromUnreadList ") + item.GetArchiveName());
    }
    // Of the position only the spread goes into the log: spread 4 gives "SetLastPositionInfo 4",
    // whatever the animation fields or the path hold.
    void SetLastPositionInfo(MediaItem&, const char*, const MediaPosition& position) override {
        Log("SetLastPositionInfo " + std::to_string(position.spreadIndex));
    }
    void ClearLastPositionInfo(MediaItem&) override { Log("ClearLastPositionInfo"); }
    void ClearLastReadMedia() override { Log("ClearLastReadMedia"); }
    // Answers false and leaves the output item untouched, as HasNextIssue does, so no test here
    // gets a comic to resume or a following issue from the library.
    bool GetLastReadMedia(MediaItem&, Memory::MemoryPool*) override { return false; }
    bool HasNextIssue(const MediaItem&, MediaItem&, Memory::MemoryPool*) override { return false; }
    int GetNumTypes() const override { return 2; }
    const char* GetFirstTypeTag() const override { return "type_comic"; }
    UpdateReport GetUpdateReport() const override { return report; }
    bool IsBusy() const override { return busy; }
    // The flags are appended only when set, in this order: Refresh(2, true, false) logs "Refresh 2
    // notify", and with both flags set it is "Refresh 2 notify reset".
    void Refresh(int state, bool notify, bool reset) override {
        Log("Refresh " + std::to_string(state) + (notify ? " notify" : "") +
            (reset ? " reset" : ""));
    }
    void CancelLoadTasks() override { Log("CancelLoadTasks"); }
    void ReleaseVault() override { Log("ReleaseVault"); }
    void AcquireVault() override { Log("AcquireVault"); }
    void ClearFilter(bool) override {}
    void RebuildDb(bool, bool) override { Log("RebuildDb"); }
    // Not logged, and damaged is not cleared by being read: the answer stays true on every call
    // until the test resets the field.
    bool CheckStatus() override { return damaged; }
    void OnKxEjected() override { Log("OnKxEjected"); }
    void SetKxStatus(int status) override { Log("SetKxStatus " + std::to_string(status)); }
    void CheckOnMediaStateChange(int) override { Log("CheckOnMediaStateChange"); }
    // There is one slot, not a list: a second attach replaces the first observer, and a detach
    // empties the slot whichever observer is passed. The pointer is not owned. Tests send database
    // events through it, so it must be attached by then.
    void AttachObserver(MediaLoadedSetObserver* added) override { observer = added; }
    void DetachObserver(MediaLoadedSetObserver*) override { observer = nullptr; }

    void Log(const std::string& call) { calls.push_back(call); }
    // Tells only that the exact text was logged at least once, not when or how often. Calls pile
    // up until the test clears them, so clear the list before checking that a step makes a call
    // again.
    bool Called(const std::string& call) const {
        for (const std::string& made : calls)
            if (made == call) return true;
        return false;
    }

    Calls calls;
    UpdateReport report;
    bool busy = false;
    bool damaged = false;
    bool saveSucceeds = true;
    MediaLoadedSetObserver* observer = nullptr;
};

// The real front-end manager with its sounds and activity icon recorded.
class RecordingFrontend : public FrontendManager {
public:
    void PlayUiSound(const char* name) override { sounds.push_back(name); }
    Calls sounds;
};

// SetUp looks up every id in kWatched and uses the result unchecked, and it creates contexts on
// CoreView, shtctmenu and focusHolderEntryHelp. Those ids, and menu1 inside CoreView, must stay
// here and in any description that replaces this one.
constexpr const char kViewerUi[] = R"(<uisystem><global><canvas w="480" h="272"/></global>
<sockets><socket id="vwmenu1hdg" type="string"/><socket id="text_dialogGeneric_hdg" type="string"/>
<socket id="text_dialogGeneric_body" type="string"/></sockets><gadgets>
  <gadget id="CoreView" type="group">
    <gadget id="menu1" type="group"><gadget id="m1a" type="button"/></gadget>
    <gadget id="modalSearchKX" type="button"/><gadget id="inputViewerFacilitator" type="button"/>
    <gadget id="alertInputhandlerLeave" type="button"/>
    <gadget id="focusHolderReaderCtrls" type="button"/>
    <gadget id="emptyFocuser" type="button"/><gadget id="menuOptions" type="button"/>
    <gadget id="thumbResume" type="button"/>
  </gadget>
  <gadget id="shtctmenu" type="group"><gadget id="s1" type="button"/></gadget>
  <gadget id="focusHolderEntryHelp" type="group"><gadget id="e1" type="button"/></gadget>
  <gadget id="dialogUnsupportedVersion" type="group"><gadget id="d0" type="button"/></gadget>
  <gadget id="dialogDbCorrupt" type="group"><gadget id="d1" type="button"/></gadget>
  <gadget id="dialogGeneric" type="group"><plug socket="text_dialogGeneric_hdg"/>
    <plug socket="text_dialogGeneric_body"/><gadget id="d2" type="button"/></gadget>
  <gadget id="dialogDbMaxCapacity" type="group"><gadget id="d4" type="button"/></gadget>
  <gadget id="dialogDbCorruptedMedia" type="group"><gadget id="d5" type="button"/></gadget>
  <gadget id="dialogDbRebuild" type="group"><gadget id="r1" type="button"/></gadget>
</gadgets></uisystem>)";

// Gadgets whose events the tests read from the shared log.
constexpr const char* kWatched[] = {"m1a",
                                    "s1",
                                    "modalSearchKX",
                                    "inputViewerFacilitator",
                                    "alertInputhandlerLeave",
                                    "focusHolderReaderCtrls",
                                    "thumbResume",
                                    "menu1"};

// A derived fixture calls this SetUp before its own steps and this TearDown after them, because
// the viewer and library exist only in between.
class ViewerFixture : public archive_manager_test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        kivTestReset();
        // KIV_ROOT must be set in the environment, since a null result cannot be made into a path.
        const fs::path comics = fs::path(std::getenv("KIV_ROOT")) / "host0" / "comics";
        fs::create_directories(comics);
        // The copies are not removed by TearDown, so a later test finds them in place; without
        // overwrite_existing its copy would fail.
        for (const char* name : {"ltr.lodex", "rtl.lodex", "damaged.lodex"})
            fs::copy_file(fs::path(KIV_SAMPLE_COMICS) / name, comics / name,
                          fs::copy_options::overwrite_existing);
        // The maker is a static setting that outlives this fixture, which is why TearDown sets it
        // back to null.
        Comic::SetMaker(MakeRecordingComic);
        textures = std::make_unique<TextureManager>();
        frontend = std::make_unique<RecordingFrontend>();
        UiSystem::UiManager* ui = frontend->GetUiManager();
        // Under the engine's memory manager the UI lives in its UI pool.
        ASSERT_TRUE(pool.SetPool(MemManager::ms_pSingleton->GetUiPool()));
        ASSERT_EQ(ui->Initialise(pool, &resources, UiSystem::kControlModelFocus), 0);
        // Parse builds gadgets through this factory, so the front end's own types have to be
        // registered before it runs.
        RegisterFrontendGadgets(ui->GetFactory(), pool);
        // Description is virtual and is called from SetUp rather than a constructor, so a derived
        // fixture's version is used. The local string gives Parse a buffer of its own.
        std::string text = Description();
        ASSERT_EQ(ui->Parse(text.data(), unsigned(text.size()), &renderers, nullptr), 0);
        for (const char* id : kWatched) {
            // The gadgets get plain pointers, while the vector owns the listeners and keeps them
            // alive until after TearDown has shut the UI down.
            listeners.emplace_back(new ui_test::RecordingListener(id));
            ui->FindGadget(id)->AddListener(listeners.back().get());
        }
        frontend->LinkMenuHelpers(nullptr);
        viewer = std::make_unique<Viewer>(0, nullptr);
        viewer->SetLibrary(&library);
        core = ui->CreateContext("CoreView", "menu1");
        shortcut = ui->CreateContext("shtctmenu", nullptr);
        entryHelp = ui->CreateContext("focusHolderEntryHelp", nullptr);
        viewer->SetContexts(core, shortcut, entryHelp);
        viewer->GetDialogs().Setup(ui);
        viewer->SetupMediaState();
        viewer->SetPendingFlags({});  // as after the first library frames
        // Drops the events caused by the setup itself, so Logged sees only what the test does. The
        // library's calls and the recorded sounds are not cleared here.
        ui_test::Log().clear();
    }
    void TearDown() override {
        // Teardown runs against the order of setup: the reader goes while the viewer and UI still
        // exist, the viewer goes before the contexts it was given, and those go before the UI
        // manager that made them shuts down.
        viewer->DropReader(false, false);
        viewer.reset();
        UiSystem::UiManager* ui = frontend->GetUiManager();
        for (UiSystem::UiContext* context : {core, shortcut, entryHelp}) ui->DropContext(context);
        ui->Shutdown();
        frontend.reset();
        textures.reset();
        Comic::SetMaker(nullptr);
        ArchiveFixture::TearDown();
        FwMem::Initialise(nullptr, true);
        kivTestReset();
    }
    // The UI the Viewer runs over; a test may give a larger one.
    virtual std::string Description() const { return kViewerUi; }
    // Constructed in place in the caller's pool, so the object must not be released with a plain
    // delete. A failed allocation gives null instead of a comic.
    static Comic* MakeRecordingComic(ReaderHelper*, Memory::MemoryPool* pool) {
        void* memory = pool->MemoryAllocate(sizeof(comic_test::RecordingComic));
        return memory ? new (memory) comic_test::RecordingComic : nullptr;
    }
    // Presses or releases a button and lets the pad see it.
    void Pad(const std::string& command) {
        ASSERT_EQ(kivTestInput(command.c_str()), 0) << command;
        // The vblank has to pass before Update, which then reads the new state. Each call is one
        // input frame, so a press and its release take two calls.
        kivTestStepVblanks(1);
        input.Update();
    }
    // Needs the whole line, gadget id and event together, as in "menu1:kFocus"; only gadgets in
    // kWatched have a listener writing such lines.
    bool Logged(const std::string& line) const {
        for (const std::string& made : ui_test::Log())
            if (made == line) return true;
        return false;
    }
    UiSystem::UiContext* Current() const { return UiSystem::UiManager::ms_currentContext; }
    // Makes the library's main context the current one, as the shortcut menu's own cancel
    // would.
    void BackToCoreView() {
        UiSystem::UiManager* ui = frontend->GetUiManager();
        // Cancelling may already lead back to the main context, so the next line reads the current
        // context afresh and switches only if it is still another one. A context other than the
        // shortcut menu is left without being cancelled.
        if (Current() == shortcut) ui->CancelContext(shortcut);
        if (Current() != core) ui->SwitchContext(core);
    }
    // The card notification the system would send.
    void Card(bool inserted) {
        // Calls the static callback directly, with the viewer's media state as its user pointer,
        // so the notification has been delivered when Card returns.
        MediaState::TavrinCb(inserted ? MediaState::kFlagInserted : MediaState::kFlagEjected, 0,
                             &viewer->GetMediaState());
    }

    // The starting id is replaced in SetUp by the engine's UI pool before the UI manager is
    // initialised with it.
    Memory::MemoryPoolID pool{0xFFFFFFFDu};
    ui_test::TestRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    TextureCache cache;
    std::unique_ptr<TextureManager> textures;
    std::unique_ptr<RecordingFrontend> frontend;
    Input input;
    CallbackMgr callbacks;
    RecordingLibrary library;
    std::unique_ptr<Viewer> viewer;
    // The three contexts are made by the UI manager and given back through DropContext; the
    // fixture never deletes them.
    UiSystem::UiContext* core = nullptr;
    UiSystem::UiContext* shortcut = nullptr;
    UiSystem::UiContext* entryHelp = nullptr;
    std::vector<std::unique_ptr<ui_test::RecordingListener>> listeners;
};

}  // namespace viewer_test
