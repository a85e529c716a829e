// Page turns as a person sees them, every frame: a comic of a person's own pictures (portrait
// pages, landscape pages, a page of 16 pixels) is read as an exact virtual-frame script, and each
// frame of each turn is looked at. The curl shows pages from its first frame to its last, never
// black where a page is; the tiny page is there as soon as it has turned, and a press made
// just after that is not lost. Leaving the comic just after a turn takes its page bar along.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "imggen.h"
#include "reader_journey.h"
#include "rgb_png.h"
#include "scripted_run.h"

using namespace kivtest;
namespace fs = std::filesystem;

namespace {

// The comic's spreads, in reading order: what each picture is and where it lies on the screen
// when shown whole (480 x 272, a page shown a screen high and centred).
struct Spread {
    const char* picture;
    const char* description;  // for imggen
    int left, right;          // the screen columns it covers
};
constexpr Spread kSpreads[] = {
    {"p1.png", "png 192x272 seed=1", 144, 336}, {"p2.png", "png 192x272 seed=2", 144, 336},
    {"l3.png", "png 480x272 seed=3", 0, 480},   {"l4.png", "png 480x272 seed=4", 0, 480},
    {"t5.png", "png 16x16 seed=5", 104, 376},   {"p6.png", "png 192x272 seed=6", 144, 336},
};

void PackComic(const JourneyRunRoot& root) {
    const fs::path folder = root / "turn_pages";
    fs::create_directories(folder);
    std::ofstream text(folder / "comic.txt");
    text << "title Turns\n";
    for (const Spread& spread : kSpreads) {
        imggen::Generated image;
        std::string error;
        ASSERT_TRUE(imggen::Generate(spread.description, &image, &error)) << error;
        std::ofstream(folder / spread.picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.bytes.data()),
                   std::streamsize(image.bytes.size()));
        text << "spread " << spread.picture << "\n";
    }
    text.close();
    const std::string command = std::string("'") + KIV_KIVCOMIC + "' pack '" +
                                (folder / "comic.txt").string() + "' '" +
                                (root / "host0" / "comics" / "turns.lodex").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The share of a frame's columns [left, right) that is black.
double BlackShare(const RgbImage& frame, int left, int right) {
    size_t black = 0, all = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (int x = left; x < right; ++x, ++all) {
            const uint8_t* p = frame.At(uint32_t(x), y);
            if (p[0] < 12 && p[1] < 12 && p[2] < 12) ++black;
        }
    return all ? double(black) / double(all) : 0.0;
}

// The red mark of the page bar in a frame's lowest six rows, where the bar runs along the
// screen.
int PageBarMarks(const RgbImage& frame) {
    int marks = 0;
    for (uint32_t y = frame.height - 6; y < frame.height; ++y)
        for (uint32_t x = 0; x < frame.width; ++x) {
            const uint8_t* p = frame.At(x, y);
            if (p[0] > 120 && p[1] < 80 && p[2] < 80) ++marks;
        }
    return marks;
}

class PageTurnFramesTest : public ::testing::Test {
protected:
    explicit PageTurnFramesTest(const std::vector<std::string>& comics = {}) : root(comics) {}

    // Presses the button at `frame` for 7 frames (about 120 ms).
    void Press(int frame, const char* button) {
        script << frame << " press " << button << "\n"
               << frame + 7 << " release " << button << "\n";
    }
    // Captures every frame of [first, last].
    void Watch(int first, int last) {
        for (int frame = first; frame <= last; ++frame)
            script << frame << " capture f" << frame << ".png\n";
    }
    RgbImage Frame(int frame) {
        RgbImage image;
        EXPECT_TRUE(ReadRgbPng((folder / ("f" + std::to_string(frame) + ".png")).string(), &image))
            << "frame " << frame;
        return image;
    }
    void Run(int quitFrame) {
        script << quitFrame << " event quit\n";
        int status = -1;
        const std::string output = RunScripted(
            KIV_JOURNEY_PROGRAM, folder, script.str(), quitFrame + 600, &status,
            "cd '" + root.path().string() + "' && KIV_ROOT='" + root.path().string() + "' ");
        ASSERT_EQ(status, 0) << output;
    }

    JourneyRunRoot root;
    fs::path folder = root / "turn_frames";
    std::ostringstream script;
};

TEST_F(PageTurnFramesTest, EveryFrameOfATurnShowsPagesAndATinyPageTakesTheNextPressAtOnce) {
    PackComic(root);
    fs::create_directories(folder);
    // The notice, Collection, All, the comic, its details' Read, the reader's help closed.
    for (int frame = 100; frame <= 600; frame += 100) Press(frame, "cross");
    // Portrait onto portrait, portrait onto landscape, landscape onto landscape, landscape onto
    // the tiny page; each turn ends within 70 frames of its press.
    Press(700, "right");
    Watch(700, 800);
    Press(900, "right");
    Press(1100, "right");
    Watch(1100, 1200);
    Press(1300, "right");
    Watch(1300, 1374);
    // Just after the tiny page has turned in: the next page is asked for (a second press,
    // should the first come while the turn still runs).
    Press(1375, "right");
    Press(1390, "right");
    Watch(1480, 1480);
    Run(1500);

    struct Span {
        int first, last;
        const Spread& page;  // where a page lies all through the span
    };
    const Span spans[] = {
        {700, 800, kSpreads[0]}, {1100, 1200, kSpreads[2]}, {1300, 1374, kSpreads[4]}};
    for (const Span& span : spans)
        for (int frame = span.first; frame <= span.last; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const RgbImage image = Frame(frame);
            ASSERT_EQ(image.width, 480u);
            EXPECT_LT(BlackShare(image, span.page.left, span.page.right), 0.02);
        }
    // The press landed: the last page is shown, its black margin where the tiny page lay.
    const RgbImage last = Frame(1480);
    ASSERT_EQ(last.width, 480u);
    EXPECT_GT(BlackShare(last, kSpreads[4].left, kSpreads[5].left), 0.98);
    EXPECT_LT(BlackShare(last, kSpreads[5].left, kSpreads[5].right), 0.02);
}

// The build's samples, for a comic resumed from the top menu and left back to it.
class LeavingFramesTest : public PageTurnFramesTest {
protected:
    LeavingFramesTest() : PageTurnFramesTest({"ltr.lodex", "rtl.lodex", "panels.lodex"}) {}
};

// Read two pages and left, the comic is resumed from the top menu on its second page; the page
// key back brings the bar, which waits and fades for three seconds; circle and cross leave for
// the top menu well within them, and the bar goes with the comic.
TEST_F(LeavingFramesTest, LeavingJustAfterATurnTakesThePageBarAlong) {
    fs::create_directories(folder);
    // The notice, Collection, All, the comic, its details' Read, the reader's help closed.
    for (int frame : {90, 190, 260, 330, 400, 500}) Press(frame, "cross");
    Press(570, "right");
    Press(640, "right");
    // Circle asks, cross leaves for the carousel, circle twice goes home.
    Press(710, "circle");
    Press(780, "cross");
    Press(850, "circle");
    Press(920, "circle");
    // Triangle resumes, cross closes the help, the page key turns back.
    Press(1040, "triangle");
    Press(1140, "cross");
    Press(1210, "down");
    Watch(1280, 1280);
    Press(1290, "circle");
    Press(1310, "cross");
    Watch(1320, 1400);
    Run(1420);

    const RgbImage turned = Frame(1280);
    ASSERT_EQ(turned.width, 480u);
    EXPECT_GT(PageBarMarks(turned), 0) << "the bar shows after the turn";
    for (int frame = 1320; frame <= 1400; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const RgbImage image = Frame(frame);
        ASSERT_EQ(image.width, 480u);
        EXPECT_EQ(PageBarMarks(image), 0);
    }
}

}  // namespace
