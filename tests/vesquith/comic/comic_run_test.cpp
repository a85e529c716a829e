// A comic read end to end: a module under the kernel opens a sample through the reader factory
// over the real comic view, follows an input script frame by frame on the virtual clock, and
// its captured frames are compared with golden pictures (written only by --update-goldens).
#include <gtest/gtest.h>
#include <kiv/display.h>
#include <kiv/testing.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Comic/Comic.h"
#include "Comic/QOMAReader.h"
#include "Comic/ReaderFactory.h"
#include "Comic/ReaderHelper.h"
#include "Comic/TileCache.h"
#include "Fs/FileServerStack.h"
#include "Graphics/GraphicsPlatform.h"
#include "Input/Input.h"
#include "Input/Touch.h"
#include "Kernel/AppKernel.h"
#include "Kernel/AppModule.h"
#include "Memory/MemManager.h"
#include "Os/Fs.h"
#include "Os/Thread.h"
#include "System/CallbackMgr.h"
#include "common/comic_media_item.h"
#include "common/golden_frame.h"
#include "common/rgb_png.h"
#include "vesquith/archive/engine_memory_fixture.h"

namespace {

namespace fs = std::filesystem;

// The runs follow their scripts on the virtual clock. The host takes the clock's mode at its
// first reading, which any test of the program may make first: it is chosen before any static.
struct VirtualClock {
    VirtualClock() { setenv("KIV_CLOCK", "virtual", 1); }
} g_virtualClock __attribute__((init_priority(101)));

// Frames the display thread has put on the screen.
std::atomic<int> g_framesShown{0};

GraphicsPlatform UnpacedGraphics() {
    GraphicsPlatform table = GraphicsPlatform::kHost;
    table.kivDisplayWaitVblankStart = [] { return KivInt32(0); };
    table.kivDisplaySetFrameBuf = [](const void* base, KivUInt32 pitch, KivUInt32 format,
                                     KivInt32 timing) {
        const KivInt32 result = kivDisplaySetFrameBuf(base, pitch, format, timing);
        ++g_framesShown;
        return result;
    };
    return table;
}
const GraphicsPlatform g_unpacedGraphics = UnpacedGraphics();

bool UpdatingGoldens() {
    for (std::string const& argument : ::testing::internal::GetArgvs())
        if (argument == "--update-goldens") return true;
    return kivtest::UpdatingGoldenFrames();
}

// A plain helper: page turns on, control scheme 0, the busy icon remembered.
struct PlainHelper : ReaderHelper {
    bool GetDoPageTurnAnimation() const override { return true; }
    void ShowBusy() override { busy = true; }
    void HideBusy() override { busy = false; }
    bool busy = false;
};

// Each frame: the reader's update and render, then the loads it asked for are let finish
// before the script's next vertical blank, so that what a capture shows does not depend on
// the loading thread's speed.
class ComicModule : public AppModule {
public:
    ComicModule(char const* path, int frames, char const* launch = "")
        : m_launch(launch), m_frames(frames) {
        PointAtComic(m_item, path);
    }
    void Init() override {
        m_shownAtStart = g_framesShown.load();
        FileServerStack::ms_pSingleton->PushFileServerType(0);  // host0:
        ArchiveResult::ErrorConstants error;
        m_reader = ReaderFactory::Create(m_item, MemManager::ms_pSingleton->GetMediaCachePool(),
                                         &helper, error);
        result = m_reader ? m_reader->Initialise(m_launch, true, nullptr) : int(error);
        opened = result == ArchiveResult::kAllOk;
    }
    void Run() override {
        if (opened) {
            Touch::ms_pSingleton->Update();
            Input::ms_pSingleton->Update();
            m_reader->Update(Input::ms_pSingleton);
            m_reader->Render(true);
            Comic* comic = static_cast<QOMAReader*>(m_reader)->GetComic();
            spreads.push_back(int(comic->GetCurrentSpreadIndex()) +
                              (comic->IsBackCoverShown() ? 100 : 0));
            turning.push_back(comic->IsTurning());
            float x = 0, y = 0, height = 0;
            comic->GetViewFrame().GetAsPosAndHeight(x, y, height);
            views.push_back({x, y, height});
            TileCache* cache = comic->GetTileCache();
            for (int i = 0; i < 40000 && cache->CountPendingLoads() > 0; ++i) Thread::Delay(500);
        }
        // Every frame ended so far has been flipped onto the screen by the display thread, so a
        // capture at this blank shows the last frame, not sometimes the one before it.
        for (int i = 0; i < 10000 && g_framesShown.load() - m_shownAtStart < m_frame; ++i)
            Thread::Delay(500);
        if (++m_frame >= m_frames || !opened) CallbackMgr::ms_pSingleton->ExitGame();
        kivTestStepVblanks(1);
    }
    void Shutdown() override { ReaderFactory::Delete(m_reader); }

    PlainHelper helper;
    bool opened = false;
    int result = 0;
    std::vector<int> spreads;  // per frame; 100 more while the back cover is shown
    std::vector<bool> turning;
    struct View {
        float x, y, height;
    };
    std::vector<View> views;  // the view frame per frame

private:
    MediaItem m_item;
    char const* m_launch;
    Reader* m_reader = nullptr;
    int m_frames;
    int m_frame = 0;
    int m_shownAtStart = 0;
};

class ComicRunTest : public archive_test::EngineMemoryFixture {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(Thread::InitialiseEnvironment());
        Fs::InitialiseEnvironment();
    }
    void SetUp() override {
        captures = fs::temp_directory_path() /
                   ("comic_run_" + std::to_string(getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(captures);
        setenv("KIV_CAPTURE_DIR", captures.c_str(), 1);
        GraphicsPlatform::Set(&g_unpacedGraphics);
        kivTestReset();
    }
    void TearDown() override {
        kivTestReset();
        GraphicsPlatform::Set(nullptr);
        fs::remove_all(captures);
        EngineMemoryFixture::TearDown();
    }
    void Run(ComicModule& module, std::string const& script) {
        char error[128];
        ASSERT_EQ(kivTestLoadScript(script.c_str(), error, sizeof error), 0) << error;
        { AppKernel kernel(&module); }
        ASSERT_TRUE(module.opened) << module.result;
    }
    void ExpectGolden(std::string const& name) {
        SCOPED_TRACE(name);
        fs::path golden = fs::path(KIV_COMIC_GOLDENS) / name;
        kivtest::RgbImage shot;
        ASSERT_TRUE(kivtest::ReadRgbPng((captures / name).string(), &shot)) << "no capture";
        std::vector<uint8_t> rgba(size_t(shot.width) * shot.height * 4, 255);
        for (size_t i = 0; i < size_t(shot.width) * shot.height; ++i)
            for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = shot.rgb[i * 3 + c];
        if (UpdatingGoldens()) {
            setenv("KIV_GXM_UPDATE_GOLDEN", "1", 1);
            EXPECT_TRUE(kivtest::MatchesGoldenFrame(golden.string(), rgba.data(), shot.width,
                                                    shot.height, 2));
            unsetenv("KIV_GXM_UPDATE_GOLDEN");
            return;
        }
        EXPECT_TRUE(
            kivtest::MatchesGoldenFrame(golden.string(), rgba.data(), shot.width, shot.height, 2));
    }
    CallbackMgr callbacks;
    fs::path captures;
};

TEST_F(ComicRunTest, AComicOpensCurlsZoomsAndPans) {
    ComicModule module("comics/ltr.lodex", 200);
    Run(module,
        "0 event activate\n"
        "40 capture cover.png\n"
        "41 press right\n43 release right\n"  // the cover's panel, played forward
        "55 press right\n57 release right\n"  // at its end: a turn
        "90 capture mid-curl.png\n"
        "118 capture next-spread.png\n"
        "111 press r\n120 release r\n"
        "125 capture zoom.png\n"
        "126 stick L 200 128\n140 stick L 128 128\n"
        "145 capture pan.png\n"
        "146 touch 0 down 1 200 136\n147 touch 0 down 2 280 136\n"
        "148 touch 0 move 2 330 136\n149 touch 0 move 2 360 136\n"
        "150 touch 0 up 2\n151 touch 0 up 1\n"
        "160 capture pinch.png\n"
        "170 press triangle\n172 release triangle\n"
        "190 capture whole-page.png\n");
    ASSERT_EQ(module.spreads.size(), 200u);
    EXPECT_EQ(module.spreads[40], 0);
    EXPECT_TRUE(module.turning[90]);
    // The turn ends on spread 1, shown whole in the frame it ended (every tile prefetched).
    auto began = std::find(module.turning.begin(), module.turning.end(), true);
    auto ended = std::find(began, module.turning.end(), false);
    ASSERT_NE(ended, module.turning.end());
    EXPECT_EQ(module.spreads[size_t(ended - module.turning.begin())], 1);
    EXPECT_LT(ended - module.turning.begin(), 118);
    for (char const* name : {"cover.png", "mid-curl.png", "next-spread.png", "zoom.png", "pan.png",
                             "pinch.png", "whole-page.png"})
        ExpectGolden(name);
}

// A curl from a page onto the wide spread after it and back: the frames show the page below
// around the turning page and under its back as the goldens keep them, however little of the
// page below is drawn.
TEST_F(ComicRunTest, ACurlOntoAWiderSpreadAndBackShowsThePageBelowAroundIt) {
    ComicModule module("comics/ltr.lodex", 420);
    // The page key up glides the cover whole, then turns forward; down turns back: up to
    // spread 3, onto the wide spread 4, back to 3.
    std::string script = "0 event activate\n41 press up\n43 release up\n";
    for (int turn = 0; turn < 4; ++turn)
        script += std::to_string(55 + 70 * turn) + " press up\n" + std::to_string(57 + 70 * turn) +
                  " release up\n";
    script += "335 press down\n337 release down\n";
    const char* names[] = {"onto-wide-1.png", "onto-wide-2.png", "onto-wide-3.png",
                           "from-wide-1.png", "from-wide-2.png", "from-wide-3.png"};
    for (int i = 0; i < 6; ++i)
        script +=
            std::to_string((i < 3 ? 285 : 355) + 12 * (i % 3)) + " capture " + names[i] + "\n";
    Run(module, script);
    ASSERT_EQ(module.spreads.size(), 420u);
    for (int frame : {285, 309, 355, 379}) EXPECT_TRUE(module.turning[size_t(frame)]) << frame;
    EXPECT_EQ(module.spreads[330], 4);
    EXPECT_EQ(module.spreads[419], 3);
    for (char const* name : names) ExpectGolden(name);
}

// Zoomed in, the direction pad pans instead of turning pages or stepping panels (a held down
// once turned page after page back), and neither the arrows nor a long drag take the spread off
// the screen.
TEST_F(ComicRunTest, ZoomedInTheArrowsPanAndTheSpreadStaysOnScreen) {
    ComicModule module("comics/ltr.lodex", 330);
    Run(module,
        "0 event activate\n"
        "41 press right\n43 release right\n55 press right\n57 release right\n"  // spread 1
        "130 press r\n160 release r\n"                                          // zoomed in
        "170 press down\n230 release down\n"
        "235 capture panned-down.png\n"
        "240 press left\n300 release left\n"
        "305 touch 0 down 1 100 136\n307 touch 0 move 1 500 136\n309 touch 0 move 1 900 136\n"
        "311 touch 0 up 1\n"
        "325 capture dragged-far.png\n");
    ASSERT_EQ(module.views.size(), 330u);
    for (size_t frame = 125; frame < 330; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(module.spreads[frame], 1) << "no page turns";
        const ComicModule::View& view = module.views[frame];
        const float aspect = 768.0f / 1088.0f, halfWidth = view.height * 480.0f / 272.0f * 0.5f;
        EXPECT_GT(std::min(view.x + halfWidth, aspect) - std::max(view.x - halfWidth, 0.0f), 0.1f)
            << "the spread is in view across";
        EXPECT_GT(std::min(view.y + view.height * 0.5f, 1.0f) -
                      std::max(view.y - view.height * 0.5f, 0.0f),
                  0.1f)
            << "the spread is in view up and down";
    }
    EXPECT_LT(module.views[165].height, 0.9f) << "zoomed in";
    EXPECT_GT(module.views[230].y, module.views[165].y + 0.05f) << "down moved the view down";
    EXPECT_LT(module.views[300].x, module.views[230].x - 0.05f) << "left moved it left";
    for (char const* name : {"panned-down.png", "dragged-far.png"}) ExpectGolden(name);
}

// The sample keeps its binary and its tiles in an inner archive, the comic's content that the
// reader mounts: its first page shows on its white paper, not a black screen.
TEST_F(ComicRunTest, ARightToLeftComicOpensOnItsFirstSpread) {
    ComicModule module("comics/rtl.lodex", 40, "comic:rtl.lodex/media.lodex");
    Run(module, "0 event activate\n30 capture rtl.png\n");
    EXPECT_EQ(module.spreads[30], 0);
    kivtest::RgbImage shot;
    ASSERT_TRUE(kivtest::ReadRgbPng((captures / "rtl.png").string(), &shot));
    const uint8_t* paper = shot.At(160, 30);
    EXPECT_GT(paper[0] + paper[1] + paper[2], 600) << "the page's paper is drawn";
    ExpectGolden("rtl.png");
}

// The sample's missing tile is the first of the sharpest level: zoomed in over it, the
// coarser level shows through where it would be, and nothing waits for it.
TEST_F(ComicRunTest, AMissingTileLeavesItsPlaceToTheCoarserLevel) {
    ComicModule module("comics/missing-tile.lodex", 80);
    Run(module,
        "0 event activate\n10 press r\n40 release r\n"
        "45 stick L 0 0\n60 stick L 128 128\n70 capture missing-tile.png\n");
    EXPECT_FALSE(module.helper.busy);
    ExpectGolden("missing-tile.png");
}

// A comic whose second spread has no tile that decodes: the cover shows as it does in a sound
// comic, the damaged spread is turned to and past without waiting on it, and the third spread
// shows whole. The reader has no message for a damaged page: what cannot be shown stays empty.
TEST_F(ComicRunTest, ASpreadWithoutATileThatDecodesIsTurnedPastAndTheNextShows) {
    ComicModule module("comics/cut-spread-1.lodex", 200);
    Run(module,
        "0 event activate\n"
        "40 capture cover.png\n"
        "41 press right\n43 release right\n55 press right\n57 release right\n"
        "118 capture cut-spread.png\n"
        "121 press right\n123 release right\n"
        "190 capture after-cut-spread.png\n");
    ASSERT_EQ(module.spreads.size(), 200u);
    EXPECT_EQ(module.spreads[40], 0);
    EXPECT_EQ(module.spreads[118], 1);
    EXPECT_EQ(module.spreads[190], 2);
    EXPECT_FALSE(module.turning[190]);
    EXPECT_FALSE(module.helper.busy);
    for (char const* name : {"cover.png", "cut-spread.png", "after-cut-spread.png"})
        ExpectGolden(name);
}

}  // namespace
