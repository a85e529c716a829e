// The Viewer run by the engine kernel over the program's packed UI archive, headless: start-up
// ends in the first state with the main context hidden, the archive given to the heap and the
// bookmark screens served; a UI description that does not parse ends the program during start-up.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/MediaManager.h"
#include "App/Viewer.h"
#include "App/ViewerMediaLibrary.h"
#include "Archive/ArchiveManager.h"
#include "Frontend/FrontendBookmarks.h"
#include "Frontend/MediaitemGadget.h"
#include "Kernel/AppKernel.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "fresh_ui_archive.h"
#include "lodex_writer.h"
#include "ui_fakes.h"

extern "C" void __lsan_disable() __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using viewer_runs::ForgetEarlierRun;
using viewer_runs::GiveFreshUiArchive;
using viewer_runs::kArchiveKept;

// Runs a number of frames and records what start-up left.
class HeadlessViewer : public Viewer {
public:
    explicit HeadlessViewer(int frames) : Viewer(0, nullptr), m_frames(frames) {}
    void Init() override {
        Viewer::Init();
        stateAfterInit = GetState();
        lodexAfterInit = kUiLodex;
        lodexSizeAfterInit = kUiLodexSize;
        UiSystem::GadgetBase* core =
            FrontendManager::ms_pSingleton->GetUiManager()->FindGadget("CoreView");
        const auto* showable = core ? core->Find<UiSystem::IShowableAbility>() : nullptr;
        coreViewHidden = showable && !showable->IsVisible();
        uiReady = IsUiReady();
        bookmarksAfterInit = bool(FrontendBookmarks::ms_pSingleton);
        coversAfterInit = bool(BookmarkCoverSource::ms_pSingleton);
        itemLoaderAfterInit = bool(MediaItemLoader::ms_pSingleton);
    }
    void Run() override {
        Viewer::Run();
        states.push_back(GetState());
        if (++m_frame >= m_frames) AppKernel::ms_pSingleton->Quit();
    }
    void Shutdown() override {
        Viewer::Shutdown();
        shutDown = true;
        bookmarksAfterShutdown = bool(FrontendBookmarks::ms_pSingleton);
        coversAfterShutdown = bool(BookmarkCoverSource::ms_pSingleton);
        itemLoaderAfterShutdown = bool(MediaItemLoader::ms_pSingleton);
    }

    int stateAfterInit = -1;
    unsigned char* lodexAfterInit = reinterpret_cast<unsigned char*>(1);
    unsigned lodexSizeAfterInit = 1;
    bool coreViewHidden = false;
    bool uiReady = false;
    bool shutDown = false;
    bool bookmarksAfterInit = false, coversAfterInit = false;
    bool bookmarksAfterShutdown = true, coversAfterShutdown = true;
    bool itemLoaderAfterInit = false, itemLoaderAfterShutdown = true;
    std::vector<int> states;

private:
    int m_frames;
    int m_frame = 0;
};

// The kernel runs the module over the library with the UI toolkit's test renderers.
void RunProgram(Viewer& viewer, ViewerLibrary& library) {
    ui_test::TestRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    viewer.SetLibrary(&library);
    viewer.SetUiFactories(&renderers, &resources);
    AppKernel kernel(&viewer);
}

TEST(ViewerRunTest, StartUpEndsInTheFirstStateWithTheArchiveGivenToTheHeap) {
    kivTestReset();
    ASSERT_TRUE(kArchiveKept);
    GiveFreshUiArchive();
    ViewerMediaLibrary library;
    HeadlessViewer viewer(3);
    RunProgram(viewer, library);
    EXPECT_TRUE(viewer.uiReady);
    EXPECT_EQ(viewer.stateAfterInit, Viewer::STATE_INTRO_DESCRIBE_AUTOSAVE);
    EXPECT_TRUE(viewer.coreViewHidden);
    EXPECT_EQ(viewer.lodexAfterInit, nullptr);
    EXPECT_EQ(viewer.lodexSizeAfterInit, 0u);
    EXPECT_TRUE(viewer.GetPendingFlags().bookmarksLoad);
    EXPECT_STREQ(viewer.GetMediaDir(), "comics");
    EXPECT_STREQ(viewer.GetDatabaseDir(), "ZORB\\SAVEDATA\\QZXW40417DTBS");
    ASSERT_EQ(viewer.states.size(), 3u);
    EXPECT_TRUE(viewer.shutDown);
    // The bookmark screens' store and covers live from start-up to shutdown.
    EXPECT_TRUE(viewer.bookmarksAfterInit);
    EXPECT_TRUE(viewer.coversAfterInit);
    EXPECT_FALSE(viewer.bookmarksAfterShutdown);
    EXPECT_FALSE(viewer.coversAfterShutdown);
    // So do the thumbnails' item loader.
    EXPECT_TRUE(viewer.itemLoaderAfterInit);
    EXPECT_FALSE(viewer.itemLoaderAfterShutdown);
}

// The program's own archive with a broken description in place of the real one.
std::vector<uint8_t> BrokenUiArchive() {
    std::vector<kivlodex::File> files = {
        {"frontend/frontend.xml", kivlodex::Bytes{'<', 'u', 'i', 's', 'y', 's'}, false},
        {"locale_main.xml", kivlodex::Bytes{'<', 'x', '/', '>'}, false}};
    kivlodex::Bytes archive;
    std::string error;
    EXPECT_TRUE(kivlodex::Write(files, kivlodex::Options{}, &archive, &error)) << error;
    return archive;
}

// The database records whether its save was asked to finish at once.
class RecordingLibrary : public ViewerMediaLibrary {
public:
    bool SaveDb(bool synchronous) override {
        (synchronous ? synchronousSaves : saves) += 1;
        return ViewerMediaLibrary::SaveDb(synchronous);
    }
    int saves = 0;
    int synchronousSaves = 0;
};

// Saves still owed when the program ends are made at once in Shutdown: here the last frame
// leaves the database, options and bookmarks unsaved.
class OwingViewer : public HeadlessViewer {
public:
    OwingViewer() : HeadlessViewer(3) {}
    // Automatic saving counts as explained, so no dialog waits at the end.
    void Init() override {
        HeadlessViewer::Init();
        GetSduClient().done = true;
    }
    void Run() override {
        HeadlessViewer::Run();
        if (states.size() == 3) SetPendingFlags({false, true, false, true, false, true, false});
    }
};

// The program's save folder is shared by the runs of this file's test processes, so this one
// only looks for a bookmark file written during its own run.
TEST(ViewerRunTest, ShutdownSavesWhatIsStillOwed) {
    kivTestReset();
    const fs::path store = fs::path(std::getenv("KIV_ROOT")) / "savedata0" / "QZXW40417";
    const auto started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(kArchiveKept);
    GiveFreshUiArchive();
    RecordingLibrary library;
    OwingViewer viewer;
    RunProgram(viewer, library);
    EXPECT_TRUE(viewer.shutDown);
    EXPECT_EQ(library.synchronousSaves, 1);
    const Viewer::PendingFlags left = viewer.GetPendingFlags();
    EXPECT_FALSE(left.bookmarksSave);
    EXPECT_FALSE(left.optionsSave);
    bool bookmarksWritten = false;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(store, error))
        if (entry.path().filename() == "BKMKDATA.DAT")
            bookmarksWritten |= fs::last_write_time(entry.path(), error) >= started;
    EXPECT_TRUE(bookmarksWritten);
}

TEST(ViewerRunDeathTest, ABrokenUiDescriptionEndsTheProgramDuringStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Ending at once leaves the engine to the end of the process: no leak report.
            if (__lsan_disable) __lsan_disable();
            static std::vector<uint8_t> archive = BrokenUiArchive();
            kUiLodex = archive.data();
            kUiLodexSize = unsigned(archive.size());
            ViewerMediaLibrary library;
            HeadlessViewer viewer(3);
            RunProgram(viewer, library);
            // Reached only when start-up went on.
            std::exit(viewer.states.empty() ? 3 : 4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
