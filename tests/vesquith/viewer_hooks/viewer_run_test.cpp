// The Viewer run by the engine kernel over the program's packed UI archive, headless: start-up
// ends in the first state with the main context hidden and the archive given to the heap;
// a UI description that does not parse ends the program during start-up.
#include <gtest/gtest.h>
#include <kiv/testing.h>

#include <string>
#include <vector>

#include "App/FrontendManager.h"
#include "App/Viewer.h"
#include "App/ViewerMediaLibrary.h"
#include "Archive/ArchiveManager.h"
#include "Kernel/AppKernel.h"
#include "UiSystem/source/GadgetAbilities.h"
#include "lodex_writer.h"
#include "ui_fakes.h"

extern unsigned char* kUiLodex;
extern unsigned int kUiLodexSize;

namespace {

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
    }
    void Run() override {
        Viewer::Run();
        states.push_back(GetState());
        if (++m_frame >= m_frames) AppKernel::ms_pSingleton->Quit();
    }
    void Shutdown() override {
        Viewer::Shutdown();
        shutDown = true;
    }

    int stateAfterInit = -1;
    unsigned char* lodexAfterInit = reinterpret_cast<unsigned char*>(1);
    unsigned lodexSizeAfterInit = 1;
    bool coreViewHidden = false;
    bool uiReady = false;
    bool shutDown = false;
    std::vector<int> states;

private:
    int m_frames;
    int m_frame = 0;
};

TEST(ViewerRunTest, StartUpEndsInTheFirstStateWithTheArchiveGivenToTheHeap) {
    kivTestReset();
    ASSERT_NE(kUiLodex, nullptr);
    ui_test::TestRendererFactory renderers;
    ui_test::TestResourceFactory resources;
    ViewerMediaLibrary library;
    HeadlessViewer viewer(3);
    viewer.SetLibrary(&library);
    viewer.SetUiFactories(&renderers, &resources);
    { AppKernel kernel(&viewer); }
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

TEST(ViewerRunDeathTest, ABrokenUiDescriptionEndsTheProgramDuringStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static std::vector<uint8_t> archive = BrokenUiArchive();
            kUiLodex = archive.data();
            kUiLodexSize = unsigned(archive.size());
            ui_test::TestRendererFactory renderers;
            ui_test::TestResourceFactory resources;
            ViewerMediaLibrary library;
            HeadlessViewer viewer(3);
            viewer.SetLibrary(&library);
            viewer.SetUiFactories(&renderers, &resources);
            { AppKernel kernel(&viewer); }
            // Reached only when start-up went on.
            std::exit(viewer.states.empty() ? 3 : 4);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
